# Cross-compiling the Windows game on Debian with mingw-w64 (the windows
# preset). The posix-threads compilers, so that the standard library's
# threads and mutexes exist; everything is linked statically, so the program
# imports only DLLs that every Windows has (no libwinpthread-1.dll, no
# libstdc++-6.dll beside it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MORVAINE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MORVAINE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MORVAINE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MORVAINE_MINGW_TRIPLE}-windres)

# Libraries and headers only from mingw-w64's tree (and the cross-built
# picture libraries the build adds to it); programs from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${MORVAINE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Programs built here run under Debian's Wine, each in a prefix of its own
# copied from a template the build keeps in build-windows/wine-template.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tests/support/wine-run.sh;--template;${CMAKE_BINARY_DIR}/wine-template")

# What is shipped is stripped.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-s")
