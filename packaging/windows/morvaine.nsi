; The Windows game's installer, built by makensis (packaging/windows/
; CMakeLists.txt passes the defines below). Per machine: the program goes
; into Program Files, a Start-menu shortcut for all users starts it in
; that folder, and Add/Remove Programs lists it with its uninstaller.
;
; Defines: VERSION (1.0.0), VI_VERSION (1.0.0.0), PUBLISHER, PROGRAM, SOUND,
; README, ICON, OUTFILE, and LICENSE when the game has its licence file.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvaine"

Name "Morvaine"
Caption "Morvaine ${VERSION} Setup"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Morvaine"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Morvaine ${VERSION}"

VIProductVersion "${VI_VERSION}"
VIFileVersion "${VI_VERSION}"
VIAddVersionKey "ProductName" "Morvaine"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Morvaine ${VERSION} Setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright 2026 ${PUBLISHER}"

!ifdef LICENSE
LicenseData "${LICENSE}"
Page license
!endif
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Morvaine" SectionGame
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File "/oname=morvaine.exe" "${PROGRAM}"
  File "/oname=README.txt" "${README}"
!ifdef LICENSE
  File "/oname=LICENSE" "${LICENSE}"
!endif
  SetOutPath "$INSTDIR\audio"
  File "/oname=move.wav" "${SOUND}"

  ; The shortcut's working folder is the output path when it is made: the
  ; game looks for audio\move.wav in the current folder first.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\Morvaine.lnk" "$INSTDIR\morvaine.exe" "" "$INSTDIR\morvaine.exe" 0

  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Morvaine"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\morvaine.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${SectionGame} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only the files the installer put there: a folder the player chose, or put
; files of their own in, is not emptied.
Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Morvaine.lnk"
  Delete "$INSTDIR\morvaine.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE"
  Delete "$INSTDIR\audio\move.wav"
  RMDir "$INSTDIR\audio"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
