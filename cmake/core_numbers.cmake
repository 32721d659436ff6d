# morvaine_core_number(VAR HEADER NAME): the value of a whole-number constant
# of the core's header, written `inline constexpr TYPE NAME = EXPR;` or
# `inline constexpr TYPE NAME{EXPR};` with EXPR of whole numbers, `<<` and
# `*`. The files the build writes for the page (its HTML, its service worker)
# take the core's numbers so, never a copy of them. A constant not found so
# stops the configure (or the script); a change of the header configures
# again.
function(morvaine_core_number out header name)
  file(READ "${header}" text)
  if(NOT text MATCHES "inline constexpr [^;=]* ${name}( = |{)([0-9u <*]+)}?;")
    message(FATAL_ERROR "${header} has no whole-number constant ${name}")
  endif()
  string(REPLACE "u" "" expression "${CMAKE_MATCH_2}")
  math(EXPR value "${expression}")
  set(${out} ${value} PARENT_SCOPE)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${header}")
  endif()
endfunction()
