; The uninstaller, built on its own so that it describes itself as the uninstaller: this script's
; installer only carries it, and is thrown away; the installer (Tavrik2010_Create.nsi) installs
; it as Uninstall.exe. scripts/package-windows passes, besides Common.nsh's:
;   REMOVALS     a file of Delete and RMDir lines that undo the installation's files
;   UNINSTALLER  where to keep the uninstaller, signed
;   OUTFILE      the carrying installer to write (thrown away)
!include "Common.nsh"
OutFile "${OUTFILE}"
!uninstfinalize '"${SIGN}" "%1" && cp "%1" "${UNINSTALLER}"' = 0

VIAddVersionKey /LANG=1038 "FileDescription" "${PRODUCT} eltávolító"
VIAddVersionKey /LANG=1038 "InternalName" "Uninstall"
VIAddVersionKey /LANG=1038 "OriginalFilename" "Uninstall.exe"

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Hungarian"

Section
    WriteUninstaller "$PLUGINSDIR\Uninstall.exe"
SectionEnd

!insertmacro RunningChecks "un."

; The pid of the uninstaller that handed its run over to this copy of it, or "".
Var Original

Function un.onInit
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/ORIGINAL=" $Original
    ${If} ${Errors}
        StrCpy $Original ""
        ${IfThen} $EXEDIR == $INSTDIR ${|} Call un.HandOver ${|}
    ${EndIf}
    Call un.WaitWhileRunning
FunctionEnd

; Run in the installation's own folder (as the registered commands run it: "_?=" keeps it there),
; the uninstaller could not remove its own file. It runs a copy of itself from a folder of its
; own, waits for it and ends with the copy's exit code: whoever started it, a deployment tool
; among them, learns whether anything was removed (0) or not (2, or 1 where the user cancelled).
; The copy ends this process with 0 once all but this file is removed, then removes the file.
Function un.HandOver
    InitPluginsDir
    CopyFiles /SILENT "$EXEPATH" "$PLUGINSDIR\Uninstall.exe"
    System::Call 'kernel32::GetCurrentProcessId() i .r0'
    StrCpy $1 ""
    ${IfThen} ${Silent} ${|} StrCpy $1 "/S " ${|}
    ClearErrors
    ExecWait '"$PLUGINSDIR\Uninstall.exe" $1/ORIGINAL=$0 _?=$INSTDIR' $2
    ${IfThen} ${Errors} ${|} StrCpy $2 2 ${|}
    SetErrorLevel $2
    Quit
FunctionEnd

; The copy, all else removed, ends the uninstaller that waits for it, with 0: only that process,
; the one that runs this installation's Uninstall.exe.
Function un.EndOriginal
    ${IfThen} $Original == "" ${|} Return ${|}
    ; PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE
    System::Call 'kernel32::OpenProcess(i 0x101001, i 0, i $Original) p .r0'
    ${If} $0 P<> 0
        StrCpy $1 ""
        System::Call 'kernel32::QueryFullProcessImageNameW(p r0, i 0, w .r1, *i ${NSIS_MAX_STRLEN})'
        ${If} $1 == "$INSTDIR\Uninstall.exe"
            System::Call 'kernel32::TerminateProcess(p r0, i 0)'
            System::Call 'kernel32::WaitForSingleObject(p r0, i 10000)'
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r0)'
    ${EndIf}
FunctionEnd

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
    Delete "${PROGRAM_SHORTCUT}"
    Delete "${GUIDE_SHORTCUT}"
    RMDir "${MENU_FOLDER}"
    !include "${REMOVALS}"
    ; The folders the installer made above the program's, up to the outermost: removed at the
    ; end, where empty.
    ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "MadeFolder"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    Call un.EndOriginal
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    ${If} $1 != ""
        StrCpy $0 "$INSTDIR"
        ${DoWhile} $0 != $1
            ${GetParent} $0 $0
            ${IfThen} $0 == "" ${|} ${ExitDo} ${|}
            RMDir $0
        ${Loop}
    ${EndIf}
    ; This copy, in the folder of the uninstaller it was handed over by, goes with the next start
    ; of Windows: a running program's file cannot be removed.
    ${If} $Original != ""
        Delete /REBOOTOK "$EXEPATH"
        RMDir /REBOOTOK "$EXEDIR"
    ${EndIf}
SectionEnd
