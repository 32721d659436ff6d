# Run by the install step (cmake --install, CPack): writes the menu entry
# with the installed program's full path, from the prefix installed to.
# Given MORVAINE_BINDIR, MORVAINE_DATADIR (as GNUInstallDirs has them) and
# MORVAINE_ENTRY_SOURCE, the entry with @MORVAINE_EXEC@ in it.
set(bindir "${MORVAINE_BINDIR}")
if(NOT IS_ABSOLUTE "${bindir}")
  set(bindir "${CMAKE_INSTALL_PREFIX}/${bindir}")
endif()
set(MORVAINE_EXEC "${bindir}/morvaine")
# The entry's Exec line quotes a path with a space, and doubles a '%' (its
# field codes); the characters it would have to escape twice are refused.
if(MORVAINE_EXEC MATCHES "[\"`$\\\\]")
  message(FATAL_ERROR "The menu entry can't name ${MORVAINE_EXEC}: install to a path without \" ` $ or \\")
endif()
string(REPLACE "%" "%%" MORVAINE_EXEC "${MORVAINE_EXEC}")
if(MORVAINE_EXEC MATCHES "[ \t'<>~|&;*?#()]")
  set(MORVAINE_EXEC "\"${MORVAINE_EXEC}\"")
endif()
set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${MORVAINE_DATADIR}/applications/morvaine.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${MORVAINE_ENTRY_SOURCE}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
