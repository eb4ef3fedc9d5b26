; What the installer (Tavrik2010_Create.nsi) and the uninstaller (Uninstaller.nsi) share: the
; product's facts, the look, the version information both carry, and the check whether the
; program runs. Before their pages. scripts/package-windows passes:
;   PRODUCT_FACTS  the build's product.nsh: name, publisher, description, copyright, version
;   ICON           the program's icon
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
; The Start menu's entries, for all users: the program by its Hungarian name, and its guide.
!define MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"
!define PROGRAM_SHORTCUT "${MENU_FOLDER}\${MENU_NAME}.lnk"
!define GUIDE_SHORTCUT "${MENU_FOLDER}\Útmutató.lnk"

Name "${PRODUCT}"
; Under the pages' buttons: the product and its version, rather than the installer maker's own.
BrandingText "${PRODUCT} ${VERSION}"
RequestExecutionLevel admin
; Sharp on screens of any scale, and known to the Windows versions it runs on.
ManifestDPIAware true
ManifestSupportedOS all
ShowInstDetails show
ShowUninstDetails show

; Explorer's Properties, in Hungarian; each file adds its description and names.
VIProductVersion "${VERSION_DOTTED}"
VIFileVersion "${VERSION_DOTTED}"
VIAddVersionKey /LANG=1038 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1038 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1038 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1038 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1038 "LegalCopyright" "${COPYRIGHT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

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
