; Quintaro's installer: the program in "Programmi\Quintaro", a Start-menu entry with the
; icon, the .quintaro association (a double click opens the project), the manual, and an
; uninstaller that leaves every user's own data (%APPDATA%\Quintaro) in place.
; makensis -DVERSIONE=x.y.z -DCARTELLA=<program folder> -DUSCITA=<setup.exe> -DICONA=<.ico> quintaro.nsi
; A 64-bit installer for a 64-bit program (and Wine without its 32-bit half runs it).
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"

Name "Quintaro ${VERSIONE}"
OutFile "${USCITA}"
InstallDir "$PROGRAMFILES64\Quintaro"
InstallDirRegKey HKLM "Software\Quintaro" "Cartella"
RequestExecutionLevel admin
!define MUI_ICON "${ICONA}"
!define MUI_UNICON "${ICONA}"
!define DISINSTALLA "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quintaro"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

Section "Quintaro"
  SetRegView 64
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${CARTELLA}\*.*"
  WriteRegStr HKLM "Software\Quintaro" "Cartella" "$INSTDIR"
  CreateDirectory "$SMPROGRAMS\Quintaro"
  CreateShortcut "$SMPROGRAMS\Quintaro\Quintaro.lnk" "$INSTDIR\quintaro.exe" "" "$INSTDIR\quintaro.exe" 0
  CreateShortcut "$SMPROGRAMS\Quintaro\Manuale di Quintaro.lnk" "$INSTDIR\archivi_pareti\quintaro_novembre.htm"
  CreateShortcut "$SMPROGRAMS\Quintaro\Disinstalla Quintaro.lnk" "$INSTDIR\disinstalla.exe"
  ; Projects open with a double click.
  WriteRegStr HKLM "Software\Classes\.quintaro" "" "Quintaro.Progetto"
  WriteRegStr HKLM "Software\Classes\Quintaro.Progetto" "" "Progetto di Quintaro"
  WriteRegStr HKLM "Software\Classes\Quintaro.Progetto\DefaultIcon" "" "$INSTDIR\quintaro.exe,0"
  WriteRegStr HKLM "Software\Classes\Quintaro.Progetto\shell\open\command" "" '"$INSTDIR\quintaro.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  WriteUninstaller "$INSTDIR\disinstalla.exe"
  WriteRegStr HKLM "${DISINSTALLA}" "DisplayName" "Quintaro ${VERSIONE}"
  WriteRegStr HKLM "${DISINSTALLA}" "DisplayVersion" "${VERSIONE}"
  WriteRegStr HKLM "${DISINSTALLA}" "Publisher" "Quintaro"
  WriteRegStr HKLM "${DISINSTALLA}" "DisplayIcon" "$INSTDIR\quintaro.exe,0"
  WriteRegStr HKLM "${DISINSTALLA}" "UninstallString" '"$INSTDIR\disinstalla.exe"'
  WriteRegDWORD HKLM "${DISINSTALLA}" "NoModify" 1
  WriteRegDWORD HKLM "${DISINSTALLA}" "NoRepair" 1
SectionEnd

; Only what the installer put there: the walls, materials and climates each user saved are
; in that user's %APPDATA%\Quintaro and stay.
Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\Quintaro\*.lnk"
  RMDir "$SMPROGRAMS\Quintaro"
  ReadRegStr $0 HKLM "Software\Classes\.quintaro" ""
  StrCmp $0 "Quintaro.Progetto" 0 +2
    DeleteRegKey HKLM "Software\Classes\.quintaro"
  DeleteRegKey HKLM "Software\Classes\Quintaro.Progetto"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\printsupport"
  RMDir /r "$INSTDIR\imageformats"
  RMDir /r "$INSTDIR\translations"
  RMDir /r "$INSTDIR\font"
  RMDir /r "$INSTDIR\documenti"
  RMDir /r "$INSTDIR\archivi_pareti"
  Delete "$INSTDIR\*.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\qt.conf"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${DISINSTALLA}"
  DeleteRegKey HKLM "Software\Quintaro"
SectionEnd
