; The Windows installer, in Hungarian: the product's terms, the program and its DLLs in Program
; Files, a Start-menu folder with the program and its guide, the uninstaller (Uninstaller.nsi),
; and in "Programs and Features" one entry with the publisher, the version, the size and the icon.
; scripts/package-windows passes, besides Common.nsh's:
;   FILES        a file of File lines, one per installed file, in the zip's order
;   UNINSTALLER  the uninstaller, as Uninstaller.nsi made it
;   LICENCE      the terms the licence page shows: the product's and the third parties'
;   SIZE_KB      the installed files' size, in KiB
;   OUTFILE      the installer to write, and SETUP_NAME its file name
!include "Common.nsh"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
; The installer itself, signed as the program is.
!finalize '"${SIGN}" "%1"' = 0

VIAddVersionKey /LANG=1038 "FileDescription" "${PRODUCT} telepítő"
VIAddVersionKey /LANG=1038 "InternalName" "${PRODUCT}-setup"
VIAddVersionKey /LANG=1038 "OriginalFilename" "${SETUP_NAME}"

; The finish page offers to start nothing: whatever it started would run with the installer's
; rights, and the handing of a start to the signed-in user's own shell that could avoid that is not
; one Windows documents for every session (a custom shell, Explorer restarting, elevation from a
; standard user's session). The Start-menu entries start the program and open its guide.
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipFolderPageWhereInstalled
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE RefuseFolderForTheInstallation
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_LANGUAGE "Hungarian"

!insertmacro RunningChecks ""

Function .onInit
    Call RefuseIgnoredFolder
    Call WaitWhileRunning
FunctionEnd

; "The folder given with /D= cannot be used: ... Give a full path on an existing drive."
!define IGNORED_FOLDER_TEXT "A /D= kapcsolóval megadott mappa nem használható: $R1. Egy létező meghajtón lévő mappa teljes elérési útját adja meg."

; The installer engine ignores a /D= that names no full path on an existing drive, and would install
; into the default folder instead, reported as a success: where the folder given is not the one it
; took, nothing is installed, exit code 2. /D= is the command line's last option, to its end, and
; the engine leaves it out of $CMDLINE: it is read from the command line as Windows keeps it.
Function RefuseIgnoredFolder
    System::Call 'kernel32::GetCommandLineW() w .R0'
    StrLen $R2 $R0
    StrCpy $R3 0
    StrCpy $R1 ""
    ${DoWhile} $R3 < $R2
        StrCpy $R4 $R0 4 $R3
        ${If} $R4 == " /D="
            IntOp $R3 $R3 + 4
            StrCpy $R1 $R0 "" $R3
            ${ExitDo}
        ${EndIf}
        IntOp $R3 $R3 + 1
    ${Loop}
    ${IfThen} $R1 == "" ${|} Return ${|}
    ; The engine takes the folder without its trailing backslashes.
    ${DoWhile} $R1 != ""
        StrCpy $R4 $R1 1 -1
        ${IfThen} $R4 != "\" ${|} ${ExitDo} ${|}
        StrCpy $R1 $R1 -1
    ${Loop}
    ${If} $R1 != $INSTDIR
        MessageBox MB_ICONSTOP|MB_OK "${IGNORED_FOLDER_TEXT}" /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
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

; The folder of this machine's installation, or "": one installation, one entry in "Programs and
; Features". A recorded folder that no longer holds the program (removed by hand) is none.
Var InstalledIn
Function FindInstallation
    ReadRegStr $InstalledIn HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $InstalledIn == ""
    ${OrIfNot} ${FileExists} "$InstalledIn\${PRODUCT}.exe"
        StrCpy $InstalledIn ""
    ${EndIf}
FunctionEnd

; Installed already: a new version goes where it is (InstallDirRegKey chose that folder), with
; no folder to choose.
Function SkipFolderPageWhereInstalled
    Call FindInstallation
    ${IfThen} $InstalledIn != "" ${|} Abort ${|}
FunctionEnd

; "The program is installed in ... already: a new version too can only go there; to install it
; elsewhere, uninstall it first."
!define INSTALLED_ELSEWHERE_TEXT "A(z) ${PRODUCT} már telepítve van ide: $InstalledIn. Új változata is csak oda telepíthető; máshová az eltávolítása után telepítheti."

; A second installation elsewhere (silently, or with /D=) is refused, exit code 2: it would take
; over the entry of the first, whose files then no uninstaller would remove.
Function RefuseSecondInstallation
    Call FindInstallation
    ${If} $InstalledIn != ""
    ${AndIf} $InstalledIn != $INSTDIR
        MessageBox MB_ICONSTOP|MB_OK "${INSTALLED_ELSEWHERE_TEXT}" /SD IDOK
        SetErrorLevel 2
        Abort "${INSTALLED_ELSEWHERE_TEXT}"
    ${EndIf}
FunctionEnd

; "The earlier installation in ... could not be removed: nothing was changed."
!define EARLIER_STAYS_TEXT "A(z) $INSTDIR mappában lévő korábbi telepítés nem távolítható el: semmi sem változott."

; An earlier version here is removed first, by its own uninstaller, so that no file of it that this
; version does not have stays behind: only the uninstaller this product recorded for this very
; folder (an Uninstall.exe found in a folder chosen otherwise is some other program's, and is
; never run). It runs from a copy in a folder of the installer's own, so that it removes its own
; file too and the installer learns how it ended; where it removed nothing, nothing is installed.
Function RemoveEarlierVersion
    ${IfThen} $InstalledIn != $INSTDIR ${|} Return ${|}
    ${IfNotThen} ${FileExists} "$INSTDIR\Uninstall.exe" ${|} Return ${|}
    InitPluginsDir
    CopyFiles /SILENT "$INSTDIR\Uninstall.exe" "$PLUGINSDIR\earlier-uninstall.exe"
    ClearErrors
    ExecWait '"$PLUGINSDIR\earlier-uninstall.exe" /S _?=$INSTDIR' $0
    ${If} ${Errors}
    ${OrIf} $0 <> 0
        MessageBox MB_ICONSTOP|MB_OK "${EARLIER_STAYS_TEXT}" /SD IDOK
        SetErrorLevel 2
        Abort "${EARLIER_STAYS_TEXT}"
    ${EndIf}
FunctionEnd

; The installation folder's own rights, set before any file goes in, on a new installation and an
; upgrade alike: administrators and the system may change it, users only read and run it, and it
; takes nothing from its parent (a folder under Program Files that another program's installer
; opened to its users would otherwise hand that on); its owner is the Administrators group. The
; files then inherit these rights.
!define FOLDER_RIGHTS "O:BAD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)"
; "The rights of the folder ... could not be set: nothing was installed."
!define RIGHTS_NOT_SET_TEXT "A(z) $INSTDIR mappa jogai nem állíthatók be: semmi sem települt."
; OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION
!define OWNER_AND_PROTECTED_DACL 0x80000005

Function ProtectInstallationFolder
    CreateDirectory "$INSTDIR"
    StrCpy $R9 1
    System::Call 'advapi32::ConvertStringSecurityDescriptorToSecurityDescriptorW(w "${FOLDER_RIGHTS}", i 1, *p .R5, p 0) i .R6'
    ${If} $R6 <> 0
        System::Call 'advapi32::GetSecurityDescriptorDacl(p R5, *i .R7, *p .R8, *i .R6)'
        System::Call 'advapi32::GetSecurityDescriptorOwner(p R5, *p .R7, *i .R6)'
        System::Call 'advapi32::SetNamedSecurityInfoW(w "$INSTDIR", i 1, i ${OWNER_AND_PROTECTED_DACL}, p R7, p 0, p R8, p 0) i .R9'
        System::Call 'kernel32::LocalFree(p R5)'
    ${EndIf}
    ${If} $R9 <> 0
        MessageBox MB_ICONSTOP|MB_OK "${RIGHTS_NOT_SET_TEXT}" /SD IDOK
        SetErrorLevel 2
        Abort "${RIGHTS_NOT_SET_TEXT}"
    ${EndIf}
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

; "The folder ... is not empty and holds no installation of the program: its files could be another
; program's, which the installation would overwrite and its uninstaller delete. Choose a new or
; empty folder."
!define OTHERS_FOLDER_TEXT "A(z) $INSTDIR mappa nem üres, és nem a(z) ${PRODUCT} telepítése van benne: a fájljai egy másik programéi lehetnek, amelyeket a telepítés felülírna, az eltávolító pedig törölne. Válasszon új vagy üres mappát."

; Only a new folder, an empty one or this product's recorded installation takes the files: in the
; folder page the box says so and the page stays; silently, exit code 2, nothing changed.
Function RefuseFolderOfAnother
    Call FindInstallation
    ${IfThen} $InstalledIn == $INSTDIR ${|} Return ${|}
    ClearErrors
    FindFirst $0 $1 "$INSTDIR\*.*"
    ${DoUntil} ${Errors}
        ${If} $1 != "."
        ${AndIf} $1 != ".."
            FindClose $0
            MessageBox MB_ICONSTOP|MB_OK "${OTHERS_FOLDER_TEXT}" /SD IDOK
            SetErrorLevel 2
            Abort "${OTHERS_FOLDER_TEXT}"
        ${EndIf}
        FindNext $0 $1
    ${Loop}
    FindClose $0
FunctionEnd

Function RefuseFolderForTheInstallation
    Call RefuseFolderOthersCanChange
    Call RefuseFolderOfAnother
FunctionEnd

Section "${PRODUCT}"
    SetShellVarContext all
    ; Silently there was no folder page.
    Call RefuseFolderOthersCanChange
    Call RefuseSecondInstallation
    Call RefuseFolderOfAnother
    Call RefuseWhileRunning
    ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "MadeFolder"
    Call MadeFolder
    Call RemoveEarlierVersion
    Call ProtectInstallationFolder
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    File "/oname=Uninstall.exe" "${UNINSTALLER}"
    CreateDirectory "${MENU_FOLDER}"
    CreateShortcut "${PROGRAM_SHORTCUT}" "$INSTDIR\${PRODUCT}.exe" "" "$INSTDIR\${PRODUCT}.exe" 0
    CreateShortcut "${GUIDE_SHORTCUT}" "$INSTDIR\README.txt"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMajor" ${VERSION_MAJOR}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "VersionMinor" ${VERSION_MINOR}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Comments" "${DESCRIPTION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PRODUCT}.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    ; Run where they are ("_?="): the uninstaller then waits for its work, and its exit code says
    ; whether it removed the installation (0) or nothing (non-zero).
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" _?=$INSTDIR'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ; An earlier installation's made folder is still this one's.
    ${IfThen} $1 == "" ${|} StrCpy $1 $2 ${|}
    ${If} $1 != ""
        WriteRegStr HKLM "${UNINSTALL_KEY}" "MadeFolder" "$1"
    ${EndIf}
SectionEnd
