# Each layer's library sees the headers of its own folder and, through what
# it links, those of the layers below it; nothing else. The include root of a
# layer holds only a link to its folder, so an include of a layer above (or
# beside) fails to compile.
function(morvaine_layer_headers target folder)
  string(REPLACE "/" "_" name "${folder}")
  set(root "${PROJECT_BINARY_DIR}/layers/${name}")
  get_filename_component(parent "${root}/${folder}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT EXISTS "${root}/${folder}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC "${root}")
endfunction()
