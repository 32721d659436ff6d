# Cross-compiling the Linux game for arm64 on an amd64 Debian machine (the
# arm64 preset): Debian's cross compilers, and the :arm64 -dev packages
# installed beside the machine's own with multiarch
# (scripts/install-deps.sh arm64). They live in the machine's own /usr,
# under lib/aarch64-linux-gnu, so there is no sysroot and no
# CMAKE_FIND_ROOT_PATH: re-rooting would break the -L paths pkg-config gives
# for them. Another Debian architecture takes another triple here.
set(MORVAINE_LINUX_TRIPLE aarch64-linux-gnu)
set(MORVAINE_DEB_ARCH arm64)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER ${MORVAINE_LINUX_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${MORVAINE_LINUX_TRIPLE}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${MORVAINE_LINUX_TRIPLE})
set(PKG_CONFIG_EXECUTABLE ${MORVAINE_LINUX_TRIPLE}-pkg-config CACHE FILEPATH "pkg-config for the target's libraries")

# Programs built here run through qemu-user, which this machine starts by
# name only (it has no binfmt_misc): every test and build step that starts a
# program of this build puts this in front of it. No -L: libc6:arm64
# provides the loader at its usual path.
find_program(MORVAINE_QEMU qemu-${CMAKE_SYSTEM_PROCESSOR} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MORVAINE_QEMU})
