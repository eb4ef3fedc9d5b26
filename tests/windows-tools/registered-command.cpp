// Runs a command that the installer registered for the product, as deployment tools run it:
//   registered-command.exe VALUE     (UninstallString, QuietUninstallString)
// It reads VALUE from the product's "Programs and Features" key, starts exactly that command
// line, waits for the process it started, and ends with that process's exit code (255 where it
// could not be read or started).
#include <windows.h>
#include <stdio.h>

static const wchar_t uninstallKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tavrik2010_Create";

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: registered-command VALUE\n");
        return 255;
    }
    wchar_t command[4096];
    DWORD size = sizeof command;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, uninstallKey, argv[1], RRF_RT_REG_SZ, NULL, command,
                     &size) != ERROR_SUCCESS) {
        fprintf(stderr, "registered-command: no value %ls\n", argv[1]);
        return 255;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessW(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process)) {
        fprintf(stderr, "registered-command: cannot start %ls (%lu)\n", command, GetLastError());
        return 255;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 255;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return (int)status;
}
