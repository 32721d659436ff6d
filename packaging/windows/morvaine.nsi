; The Windows game's installer, built by makensis (packaging/windows/
; CMakeLists.txt passes the defines below). Per machine: the program goes
; into Program Files, a Start-menu shortcut for all users starts it in
; that folder, and Add/Remove Programs lists it with its uninstaller.
;
; Before either changes anything, the installer and the uninstaller wait
; until no Morvaine runs: the player closes it and retries, or cancels. An
; upgrade replaces every file or, when one can't be replaced, none.
;
; Defines: VERSION (1.0.0), VI_VERSION (1.0.0.0), PUBLISHER, PROGRAM, SOUND,
; README, ICON, OUTFILE, RUNNING_MARK_HEADER (host/win32/running_mark.h),
; and LICENSE when the game has its licence file.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!include LogicLib.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvaine"
; The outermost folder above the install folder that the install made, for
; the uninstaller to take away again once it is empty.
!define CREATED_FOLDER_VALUE "MorvaineCreatedFolder"
; The files are laid out here, beside the ones they replace, and the ones
; they replace are moved here, until every one is in place.
!define NEW_FILES "$INSTDIR\~setup-new"
!define OLD_FILES "$INSTDIR\~setup-old"
!define SYNCHRONIZE 0x00100000
!define ERROR_ACCESS_DENIED 5

; The name of the mark a running game holds, as the program's source writes
; it (a C++ string, its backslash doubled).
!searchparse /file "${RUNNING_MARK_HEADER}" `kRunningMarkName[] = L"` RUNNING_MARK_IN_SOURCE `";`
!searchreplace RUNNING_MARK "${RUNNING_MARK_IN_SOURCE}" "\\" "\"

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

; Every file the installer puts in the install folder, each through MACRO.
!macro ForEachFile MACRO
  !insertmacro ${MACRO} "morvaine.exe"
  !insertmacro ${MACRO} "README.txt"
!ifdef LICENSE
  !insertmacro ${MACRO} "LICENSE"
!endif
  !insertmacro ${MACRO} "audio\move.wav"
  !insertmacro ${MACRO} "uninstall.exe"
!macroend

; Waits until no Morvaine runs. The player closes it and chooses Retry, or
; Cancel, which ends the run here with status 1; a silent run ends at once,
; with status 2. Nothing has changed by then.
!macro WaitUntilNoGameRuns UN
Function ${UN}waitUntilNoGameRuns
  ${Do}
    System::Call 'kernel32::OpenMutexW(i ${SYNCHRONIZE}, i 0, w "${RUNNING_MARK}") p.r0 ?e'
    Pop $1
    ; A mark of another user's game may be out of reach: it runs all the same.
    ${If} $0 P= 0
    ${AndIf} $1 <> ${ERROR_ACCESS_DENIED}
      Return
    ${EndIf}
    ${If} $0 P<> 0
      System::Call 'kernel32::CloseHandle(p r0)'
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Morvaine is running. Close the game, then choose Retry." /SD IDCANCEL IDRETRY retry
    ${If} ${Silent}
      SetErrorLevel 2
    ${Else}
      SetErrorLevel 1
    ${EndIf}
    Quit
    retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro WaitUntilNoGameRuns ""
!insertmacro WaitUntilNoGameRuns "un."

Function .onInit
  Call waitUntilNoGameRuns
FunctionEnd

Function un.onInit
  Call un.waitUntilNoGameRuns
FunctionEnd

Var createdFolder

; Sets $createdFolder to the outermost folder above $INSTDIR that does not
; exist yet (which the install then makes), or to the one an earlier install
; into this same folder made; otherwise "".
Function findCreatedFolder
  StrCpy $createdFolder ""
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    ReadRegStr $createdFolder HKLM "${UNINSTALL_KEY}" "${CREATED_FOLDER_VALUE}"
  ${EndIf}
  ${GetParent} $INSTDIR $0
  ${Do}
    ${If} $0 == ""
    ${OrIf} ${FileExists} "$0\*.*"
      ${Break}
    ${EndIf}
    StrCpy $createdFolder $0
    ${GetParent} $0 $0
  ${Loop}
FunctionEnd

!macro MoveIntoPlace NAME
  ${If} ${FileExists} "$INSTDIR\${NAME}"
    ClearErrors
    Rename "$INSTDIR\${NAME}" "${OLD_FILES}\${NAME}"
    IfErrors putBack
  ${EndIf}
  ClearErrors
  Rename "${NEW_FILES}\${NAME}" "$INSTDIR\${NAME}"
  IfErrors putBack
!macroend

; Undoes what MoveIntoPlace did to a file: a new file moved in goes, the old
; one comes back.
!macro PutBack NAME
  ${IfNot} ${FileExists} "${NEW_FILES}\${NAME}"
    Delete "$INSTDIR\${NAME}"
  ${EndIf}
  ${If} ${FileExists} "${OLD_FILES}\${NAME}"
    Rename "${OLD_FILES}\${NAME}" "$INSTDIR\${NAME}"
  ${EndIf}
!macroend

!macro CheckLaidOut NAME
  IfFileExists "${NEW_FILES}\${NAME}" +2
    SetErrors
!macroend

; Moves every new file into place, the old ones aside; when one of them can't
; be moved, puts every file back as it was and fails the install.
Function moveFilesIntoPlace
  CreateDirectory "${OLD_FILES}\audio"
  CreateDirectory "$INSTDIR\audio"
  !insertmacro ForEachFile MoveIntoPlace
  RMDir /r /REBOOTOK "${OLD_FILES}"
  RMDir /r "${NEW_FILES}"
  Return
  putBack:
  !insertmacro ForEachFile PutBack
  MessageBox MB_OK|MB_ICONSTOP "A file in $INSTDIR is in use and can't be replaced: nothing was changed." /SD IDOK
  Abort
FunctionEnd

Section "Morvaine" SectionGame
  SetShellVarContext all
  ; The game may have been started while the pages were shown.
  Call waitUntilNoGameRuns
  Call findCreatedFolder

  RMDir /r "${NEW_FILES}"
  RMDir /r "${OLD_FILES}"
  ClearErrors
  SetOutPath "${NEW_FILES}"
  File "/oname=morvaine.exe" "${PROGRAM}"
  File "/oname=README.txt" "${README}"
!ifdef LICENSE
  File "/oname=LICENSE" "${LICENSE}"
!endif
  SetOutPath "${NEW_FILES}\audio"
  File "/oname=move.wav" "${SOUND}"
  WriteUninstaller "${NEW_FILES}\uninstall.exe"
  ; Out of the folders that go: Windows keeps the current one.
  SetOutPath "$INSTDIR"
  !insertmacro ForEachFile CheckLaidOut
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "The files could not be written into $INSTDIR: nothing was changed." /SD IDOK
    Abort
  ${EndIf}
  Call moveFilesIntoPlace

  ; The shortcut's working folder is the output path when it is made, here
  ; $INSTDIR: the game looks for audio\move.wav in the current folder first.
  CreateShortcut "$SMPROGRAMS\Morvaine.lnk" "$INSTDIR\morvaine.exe" "" "$INSTDIR\morvaine.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Morvaine"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\morvaine.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ${If} $createdFolder != ""
    WriteRegStr HKLM "${UNINSTALL_KEY}" "${CREATED_FOLDER_VALUE}" "$createdFolder"
  ${Else}
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "${CREATED_FOLDER_VALUE}"
  ${EndIf}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${SectionGame} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; A failed install leaves no half-laid files, and no folder it made that
; is empty.
Function .onInstFailed
  SetOutPath "$TEMP"
  RMDir /r "${NEW_FILES}"
  RMDir /r "${OLD_FILES}"
  RMDir "$INSTDIR\audio"
  RMDir "$INSTDIR"
  Push $INSTDIR
  Call removeCreatedFolders
FunctionEnd

!macro RemoveCreatedFolders UN
; Removes the folders above the one on the stack, up to $createdFolder, as
; long as each is empty; nothing when $createdFolder is not above it.
Function ${UN}removeCreatedFolders
  Exch $0
  StrLen $1 "$createdFolder\"
  StrCpy $2 $0 $1
  ${If} $createdFolder != ""
  ${AndIf} $2 == "$createdFolder\"
    ${Do}
      ${GetParent} $0 $0
      ClearErrors
      RMDir $0
      ${IfThen} ${Errors} ${|} ${Break} ${|}
    ${LoopUntil} $0 == $createdFolder
  ${EndIf}
  Pop $0
FunctionEnd
!macroend
!insertmacro RemoveCreatedFolders ""
!insertmacro RemoveCreatedFolders "un."

!macro DeleteInstalled NAME
  Delete "$INSTDIR\${NAME}"
!macroend

; Only the files the installer put there: a folder the player chose, or put
; files of their own in, is not emptied. Above it, only the folders the
; install made, once they are empty.
Section "Uninstall"
  SetShellVarContext all
  ; The game may have been started while the page was shown.
  Call un.waitUntilNoGameRuns
  ; The program first: while it can't go, nothing else does either.
  ClearErrors
  Delete "$INSTDIR\morvaine.exe"
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "$INSTDIR\morvaine.exe is in use: nothing was removed." /SD IDOK
    Abort
  ${EndIf}
  StrCpy $createdFolder ""
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    ReadRegStr $createdFolder HKLM "${UNINSTALL_KEY}" "${CREATED_FOLDER_VALUE}"
  ${EndIf}
  Delete "$SMPROGRAMS\Morvaine.lnk"
  !insertmacro ForEachFile DeleteInstalled
  RMDir "$INSTDIR\audio"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Push $INSTDIR
  Call un.removeCreatedFolders
SectionEnd
