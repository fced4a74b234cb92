; The Windows installer: the program folder (both programs, the Qt and runtime DLLs, plugins,
; fonts, examples, licences), Start-menu entries, the ".zi4" file type and an uninstaller that
; removes what was installed, file by file. /S installs or removes without a dialog.
; Built by scripts/package-windows:
;   makensis -DSRC=FOLDER -DFILES=files.nsh -DUNFILES=unfiles.nsh -DOUT=setup.exe
;            -DVERSION=4.5.51.0 -DSHORT=4.5.51 nivora.nsi
; The user's own settings (registry, application-data folder) are not the installer's and stay.

Unicode true
; A 64-bit stub: the programs are 64-bit, and wine then needs no 32-bit part.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define APP "Nivora"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define ZI4_CLASS "Nivora.Bearbeitungsstand"

Name "${APP} ${SHORT}"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\${APP}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1031 "ProductName" "${APP}"
VIAddVersionKey /LANG=1031 "ProductVersion" "${SHORT}"
VIAddVersionKey /LANG=1031 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1031 "FileDescription" "${APP} ${SHORT} Setup"
VIAddVersionKey /LANG=1031 "LegalCopyright" "The Nivora developers"

LoadLanguageFile "${NSISDIR}\Contrib\Language files\German.nlf"
LicenseData "${SRC}\doc\copyright"
Page license
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Section "Nivora"
  SetShellVarContext all
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${APP}"
  CreateShortcut "$SMPROGRAMS\${APP}\${APP}.lnk" "$INSTDIR\nivora.exe"
  CreateShortcut "$SMPROGRAMS\${APP}\Beispiele.lnk" "$INSTDIR\examples"
  CreateShortcut "$SMPROGRAMS\${APP}\${APP} deinstallieren.lnk" "$INSTDIR\uninstall.exe"

  ; ".zi4" opens in the viewer, which opens the measurement the processing state belongs to.
  WriteRegStr HKLM "Software\Classes\.zi4" "" "${ZI4_CLASS}"
  WriteRegStr HKLM "Software\Classes\${ZI4_CLASS}" "" "Nivora-Bearbeitungsstand"
  WriteRegStr HKLM "Software\Classes\${ZI4_CLASS}\DefaultIcon" "" "$INSTDIR\nivora.exe,0"
  WriteRegStr HKLM "Software\Classes\${ZI4_CLASS}\shell\open\command" "" '"$INSTDIR\nivora.exe" "%1"'

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP} ${SHORT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${SHORT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Nivora developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\nivora.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  ; Only the files installed: a folder chosen for the installation may hold others.
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\${APP}\${APP}.lnk"
  Delete "$SMPROGRAMS\${APP}\Beispiele.lnk"
  Delete "$SMPROGRAMS\${APP}\${APP} deinstallieren.lnk"
  RMDir "$SMPROGRAMS\${APP}"

  ; The file type only while it is still ours.
  ReadRegStr $0 HKLM "Software\Classes\.zi4" ""
  StrCmp $0 "${ZI4_CLASS}" 0 +2
    DeleteRegKey HKLM "Software\Classes\.zi4"
  DeleteRegKey HKLM "Software\Classes\${ZI4_CLASS}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
