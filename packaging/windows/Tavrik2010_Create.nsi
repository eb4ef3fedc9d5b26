; The Windows installer, in Hungarian: the program and its DLLs in Program Files, a Start-menu
; entry with its icon, an uninstaller that removes exactly what was installed, and in "Programs
; and Features" the publisher, the version, the size and the icon. scripts/package-windows passes:
;   PRODUCT_FACTS  the build's product.nsh: name, publisher, description, copyright, version
;   FILES          a file of File lines, one per installed file, in the zip's order
;   REMOVALS       a file of Delete and RMDir lines that undo them
;   SIZE_KB        the installed files' size, in KiB
;   ICON           the program's icon
;   OUTFILE        the installer to write
;   SIGN           the command that signs a program in place where a key is given
Unicode true
; A 64-bit installer: the program is 64-bit, and a 32-bit installer would see the 32-bit view of
; Program Files and of the registry.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "${PRODUCT_FACTS}"
!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"

Name "${PRODUCT}"
; Under the pages' buttons: the product and its version, rather than the installer maker's own.
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show
ShowUninstDetails show

; The uninstaller the installer writes, and the installer itself, signed as the program is.
!uninstfinalize '"${SIGN}" "%1"' = 0
!finalize '"${SIGN}" "%1"' = 0

VIProductVersion "${VERSION_DOTTED}"
VIFileVersion "${VERSION_DOTTED}"
VIAddVersionKey /LANG=1038 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1038 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1038 "FileDescription" "${PRODUCT} telepítő"
VIAddVersionKey /LANG=1038 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1038 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1038 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PRODUCT}.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Hungarian"

; "The program is running. Close it, then try again."
!define RUNNING_TEXT "A(z) ${PRODUCT} fut. Zárja be, majd próbálja újra."

; While the program runs it holds a mutex of its name (app/RunningMark.h): nothing is replaced or
; removed then: the box says so, and the run is aborted (exit code 2; silent runs without the box).
!macro RefuseWhileRunning un
Function ${un}RefuseWhileRunning
    ; SYNCHRONIZE access: enough to learn that it exists.
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${PRODUCT}") p .r0'
    ${If} $0 P<> 0
        System::Call 'kernel32::CloseHandle(p r0)'
        MessageBox MB_ICONSTOP|MB_OK "${RUNNING_TEXT}" /SD IDOK
        SetErrorLevel 2
        Abort "${RUNNING_TEXT}"
    ${EndIf}
FunctionEnd
!macroend
!insertmacro RefuseWhileRunning ""
!insertmacro RefuseWhileRunning "un."

; The outermost folder of the installation path that the installer makes (with /D= a folder the
; user named, parents and all), or "" where the folder exists: the uninstaller removes it again
; where it is left empty.
Function MadeFolder
    StrCpy $1 ""
    StrCpy $0 "$INSTDIR"
    ${DoWhile} $0 != ""
        ${IfThen} ${FileExists} "$0\*.*" ${|} ${ExitDo} ${|}
        StrCpy $1 $0
        ${GetParent} $0 $0
    ${Loop}
FunctionEnd

Section "${PRODUCT}"
    SetShellVarContext all
    Call RefuseWhileRunning
    ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "MadeFolder"
    Call MadeFolder
    ; An earlier version in this folder is removed first, by its own uninstaller, so that no file
    ; of it that this version does not have stays behind.
    ${If} ${FileExists} "$INSTDIR\Uninstall.exe"
        ExecWait '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR'
        Delete "$INSTDIR\Uninstall.exe"
    ${EndIf}
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PRODUCT}.exe" "" "$INSTDIR\${PRODUCT}.exe" 0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Comments" "${DESCRIPTION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; An earlier installation's made folder is still this one's.
    ${IfThen} $1 == "" ${|} StrCpy $1 $2 ${|}
    ${If} $1 != ""
        WriteRegStr HKLM "${UNINSTALL_KEY}" "MadeFolder" "$1"
    ${EndIf}
SectionEnd

; Only the files the installer wrote, then the folders if they are empty: a folder the user chose
; that held files of its own keeps them.
Section "Uninstall"
    SetShellVarContext all
    Call un.RefuseWhileRunning
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    !include "${REMOVALS}"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    ; The folders the installer made above it, up to the outermost, where empty.
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "MadeFolder"
    ${If} $1 != ""
        StrCpy $0 "$INSTDIR"
        ${DoWhile} $0 != $1
            ${GetParent} $0 $0
            ${IfThen} $0 == "" ${|} ${ExitDo} ${|}
            RMDir $0
        ${Loop}
    ${EndIf}
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
