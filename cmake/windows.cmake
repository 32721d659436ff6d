# The Windows game (the windows preset, cmake/mingw-w64.cmake).
# Every Windows source sees the wide API and windows.h without its extras
# and without its min and max macros.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)

# The program's icon assembled from the picture generator's PNG icons.
# morvaine.ico: the PNG icons as they are (an icon file may hold PNG
# entries); for the program's resource and the installer. A target that
# uses it depends on morvaine-icon.
set(MORVAINE_WINDOWS_ICON "${PROJECT_BINARY_DIR}/packaging/windows/morvaine.ico")
set(icon_pngs "")
foreach(size 16 32 48 64 128 256)
  list(APPEND icon_pngs "${PROJECT_SOURCE_DIR}/packaging/icons/morvaine-${size}.png")
endforeach()
add_custom_command(
  OUTPUT "${MORVAINE_WINDOWS_ICON}"
  COMMAND sh "${PROJECT_SOURCE_DIR}/packaging/windows/make-ico.sh" "${MORVAINE_WINDOWS_ICON}" ${icon_pngs}
  DEPENDS ${icon_pngs} "${PROJECT_SOURCE_DIR}/packaging/windows/make-ico.sh"
  COMMENT "Assembling morvaine.ico from the PNG icons"
  VERBATIM)
add_custom_target(morvaine-icon ALL DEPENDS "${MORVAINE_WINDOWS_ICON}")
