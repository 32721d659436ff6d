# cmake [-DEMULATOR=...] -DPICTUREGEN=... -DCOMMITTED=... -DFRESH=... -P check_icons.cmake
# The picture generator remakes the committed icons byte for byte, and
# makes no icon that isn't committed. EMULATOR, when given, is what the
# generator is run through (a build for another machine).
separate_arguments(emulator UNIX_COMMAND "${EMULATOR}")
file(REMOVE_RECURSE "${FRESH}")
execute_process(COMMAND ${emulator} "${PICTUREGEN}" --icons "${FRESH}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "morvaine-picturegen --icons ended with ${status}")
endif()
file(GLOB made RELATIVE "${FRESH}" "${FRESH}/*")
file(GLOB kept RELATIVE "${COMMITTED}" "${COMMITTED}/*.png")
list(SORT made)
list(SORT kept)
if(NOT made STREQUAL kept)
  message(FATAL_ERROR "made: ${made}\ncommitted: ${kept}")
endif()
foreach(name IN LISTS made)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${FRESH}/${name}" "${COMMITTED}/${name}"
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${name} differs from the committed icon")
  endif()
endforeach()
file(REMOVE_RECURSE "${FRESH}")
list(LENGTH made count)
message(STATUS "the ${count} icons are remade byte for byte")
