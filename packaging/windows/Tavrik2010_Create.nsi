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
; The finish page starts the program as the signed-in user, not with the installer's rights:
; Explorer, asked from here, hands the start to the user's own shell.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsTheSignedInUser
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE RefuseFolderOthersCanChange
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Hungarian"

Function RunAsTheSignedInUser
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\${PRODUCT}.exe"'
FunctionEnd

; "The program is running. Close it, then try again."
!define RUNNING_TEXT "A(z) ${PRODUCT} fut. Zárja be, majd próbálja újra."

; Nothing is replaced or removed while the program runs, in any session and as any user: while a
; process runs the installed program's file. No name is involved that another program could take
; or hold: a process runs that file or it does not. Processes the installer may not look into
; (Windows' protected ones) are not the program.
!macro RunningChecks un
; $R9: 1 where the program runs from $INSTDIR, 0 otherwise.
Function ${un}ProgramRuns
    StrCpy $R0 "$INSTDIR\${PRODUCT}.exe"
    ; Room for 16384 process ids.
    System::Alloc 65536
    Pop $R1
    System::Call 'kernel32::K32EnumProcesses(p R1, i 65536, *i .R2) i .R3'
    StrCpy $R9 0
    ${If} $R3 <> 0
        IntOp $R2 $R2 / 4
        StrCpy $R4 0
        ${DoWhile} $R4 < $R2
            IntOp $R5 $R4 * 4
            IntPtrOp $R5 $R1 + $R5
            System::Call '*$R5(i .R6)'
            ; PROCESS_QUERY_LIMITED_INFORMATION
            System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i R6) p .R7'
            ${If} $R7 P<> 0
                StrCpy $R8 ""
                System::Call 'kernel32::QueryFullProcessImageNameW(p R7, i 0, w .R8, *i ${NSIS_MAX_STRLEN})'
                System::Call 'kernel32::CloseHandle(p R7)'
                ${If} $R8 == $R0
                    StrCpy $R9 1
                    ${ExitDo}
                ${EndIf}
            ${EndIf}
            IntOp $R4 $R4 + 1
        ${Loop}
    ${EndIf}
    System::Free $R1
FunctionEnd

; At the start, before any page: while the program runs, the box offers Retry (once it is closed)
; and Cancel, which ends the run with exit code 2; silent runs end so at once.
Function ${un}WaitWhileRunning
    ${Do}
        Call ${un}ProgramRuns
        ${IfThen} $R9 = 0 ${|} ${ExitDo} ${|}
        MessageBox MB_ICONSTOP|MB_RETRYCANCEL "${RUNNING_TEXT}" /SD IDCANCEL IDRETRY +3
        SetErrorLevel 2
        Quit
    ${Loop}
FunctionEnd

; Again as the files are replaced or removed (the program may have been started meanwhile, or the
; folder chosen since is another): the box says so, and the run is aborted (exit code 2).
Function ${un}RefuseWhileRunning
    Call ${un}ProgramRuns
    ${If} $R9 = 1
        MessageBox MB_ICONSTOP|MB_OK "${RUNNING_TEXT}" /SD IDOK
        SetErrorLevel 2
        Abort "${RUNNING_TEXT}"
    ${EndIf}
FunctionEnd
!macroend
!insertmacro RunningChecks ""
!insertmacro RunningChecks "un."

Function .onInit
    Call WaitWhileRunning
FunctionEnd

Function un.onInit
    Call un.WaitWhileRunning
FunctionEnd

; "The program can only be installed inside the Program Files folder (...): a folder elsewhere
; could be changed by the machine's other users too, and whoever runs the program as administrator
; would run what they put there."
!define ELSEWHERE_TEXT "A(z) ${PRODUCT} csak a Program Files mappán belül telepíthető ($PROGRAMFILES64 vagy $PROGRAMFILES32): egy máshol lévő mappát a gép többi felhasználója is módosíthatna, és aki rendszergazdaként futtatja a programot, az ő fájljaikat futtatná."

; Program Files is writable by administrators only, and so is every folder made in it: nothing a
; user put there can run with an administrator's rights, as the installer, the uninstaller and the
; program do. Any other folder (a drive's root gives its users the right to change what is made in
; it) is refused: in the folder page the box says so and the page stays; silently, exit code 2.
; The path is compared as Windows resolves it ("..", "."), letter case aside.
Function RefuseFolderOthersCanChange
    System::Call 'kernel32::GetFullPathNameW(w "$INSTDIR", i ${NSIS_MAX_STRLEN}, w .r0, p 0) i .r1'
    ${IfThen} $1 = 0 ${|} StrCpy $0 "" ${|}
    ${If} $0 != ""
        ${ForEach} $2 1 2 + 1
            ${IfThen} $2 = 1 ${|} StrCpy $3 "$PROGRAMFILES64\" ${|}
            ${IfThen} $2 = 2 ${|} StrCpy $3 "$PROGRAMFILES32\" ${|}
            StrLen $4 $3
            StrCpy $5 $0 $4
            StrCpy $6 $0 "" $4
            ${If} $5 == $3
            ${AndIf} $6 != ""
                StrCpy $INSTDIR $0
                Return
            ${EndIf}
        ${Next}
    ${EndIf}
    MessageBox MB_ICONSTOP|MB_OK "${ELSEWHERE_TEXT}" /SD IDOK
    SetErrorLevel 2
    Abort
FunctionEnd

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
    ; Silently there was no folder page.
    Call RefuseFolderOthersCanChange
    Call RefuseWhileRunning
    ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "MadeFolder"
    Call MadeFolder
    ; An earlier version in this folder is removed first, by its own uninstaller, so that no file
    ; of it that this version does not have stays behind: only the uninstaller this product
    ; recorded for this very folder. An Uninstall.exe found in a folder chosen otherwise is some
    ; other program's, and is never run.
    ReadRegStr $3 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $3 == $INSTDIR
    ${AndIf} ${FileExists} "$INSTDIR\Uninstall.exe"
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
; Whether the folder $0 is itself, not a junction or a link to another: Windows' own name for the
; folder it opens must be the one asked for. The uninstaller, with an administrator's rights,
; deletes fixed names under its folder: through a junction they would be another folder's files.
Function un.IsItself
    System::Call 'kernel32::CreateFileW(w "$0", i 0, i 7, p 0, i 3, i 0x02000000, p 0) p .r1'
    StrCpy $2 ""
    ${If} $1 P<> -1
        System::Call 'kernel32::GetFinalPathNameByHandleW(p r1, w .r2, i ${NSIS_MAX_STRLEN}, i 0) i .r3'
        System::Call 'kernel32::CloseHandle(p r1)'
        ${IfThen} $3 = 0 ${|} StrCpy $2 "" ${|}
    ${EndIf}
    ${If} $2 == "\\?\$0"
        StrCpy $0 1
    ${Else}
        StrCpy $0 0
    ${EndIf}
FunctionEnd

; "The folder ... leads to another folder (a junction or link): the uninstaller removes nothing."
!define REDIRECTED_TEXT "A(z) $0 mappa egy másik mappába vezet (csomópont vagy hivatkozás): az eltávolító semmit sem töröl."

; The program's folder and each folder in it must be themselves; otherwise nothing is removed and
; the box says which (silently: exit code 2).
Function un.RefuseRedirectedFolders
    StrCpy $0 "$INSTDIR"
    Call un.IsItself
    ${If} $0 = 1
        FindFirst $4 $5 "$INSTDIR\*"
        ${DoWhile} $5 != ""
            ${If} $5 != "."
            ${AndIf} $5 != ".."
            ${AndIf} ${FileExists} "$INSTDIR\$5\*.*"
                StrCpy $0 "$INSTDIR\$5"
                Call un.IsItself
                ${If} $0 = 0
                    StrCpy $0 "$INSTDIR\$5"
                    ${ExitDo}
                ${EndIf}
            ${EndIf}
            FindNext $4 $5
        ${Loop}
        FindClose $4
        ${IfThen} $0 = 1 ${|} Return ${|}
    ${Else}
        StrCpy $0 "$INSTDIR"
    ${EndIf}
    MessageBox MB_ICONSTOP|MB_OK "${REDIRECTED_TEXT}" /SD IDOK
    SetErrorLevel 2
    Abort "${REDIRECTED_TEXT}"
FunctionEnd

Section "Uninstall"
    SetShellVarContext all
    Call un.RefuseWhileRunning
    Call un.RefuseRedirectedFolders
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
