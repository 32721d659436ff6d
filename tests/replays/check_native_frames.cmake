# cmake -DEMULATOR=... -DREPLAY=... -DNATIVE_REPLAY=... -DSCRIPT=... -DOUT=... -P check_native_frames.cmake
#
# A cross build draws what the build machine draws: its replay tool, run
# through EMULATOR, writes the same PNG files, byte for byte, as the build
# machine's own replay tool (NATIVE_REPLAY) at power-on and, on SCRIPT (F1
# at 0, Right at 500), after F1, in the middle of the porter's jump and
# after his landing.
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
if(NOT EXISTS "${NATIVE_REPLAY}")
  message(FATAL_ERROR "no replay tool of the build machine at ${NATIVE_REPLAY}: build the ci preset first (make build-ci)")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
file(WRITE "${OUT}/empty.script" "# the power-on display\n")
set(frames power-on started jump landed)
foreach(side cross native)
  if(side STREQUAL cross)
    set(tool ${emulator} "${REPLAY}")
  else()
    set(tool "${NATIVE_REPLAY}")
  endif()
  execute_process(COMMAND ${tool} "${OUT}/empty.script" --until 0 --frame "0:${OUT}/${side}-power-on.png"
                  OUTPUT_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${side} replay tool failed with ${status} on the power-on display")
  endif()
  execute_process(COMMAND ${tool} "${SCRIPT}" --until 1000 --frame "100:${OUT}/${side}-started.png"
                          --frame "700:${OUT}/${side}-jump.png" --frame "1000:${OUT}/${side}-landed.png"
                  OUTPUT_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${side} replay tool failed with ${status} on ${SCRIPT}")
  endif()
endforeach()
foreach(frame IN LISTS frames)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/cross-${frame}.png" "${OUT}/native-${frame}.png"
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "the ${frame} frame differs from the build machine's: ${OUT}/cross-${frame}.png")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUT}")
message(STATUS "the frames ${frames} are the build machine's, byte for byte")
