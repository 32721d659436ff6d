# The Windows game and the browser game: Debian's giflib and libjpeg-turbo
# cross-built into the build tree once, at the first configure
# (scripts/build-deps.sh), where pkg-config finds them instead of the build
# machine's.
if(WIN32)
  set(cross_target windows)
else()
  set(cross_target web)
endif()
set(MORVAINE_CROSS_DEPS "${PROJECT_BINARY_DIR}/deps" CACHE PATH
    "Where the cross-built giflib and libjpeg-turbo go (scripts/build-deps.sh)")
if(NOT EXISTS "${MORVAINE_CROSS_DEPS}/.morvaine-deps")
  execute_process(COMMAND sh "${PROJECT_SOURCE_DIR}/scripts/build-deps.sh" ${cross_target} "${MORVAINE_CROSS_DEPS}" 4
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${MORVAINE_CROSS_DEPS}")
set(ENV{PKG_CONFIG_LIBDIR} "${MORVAINE_CROSS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
