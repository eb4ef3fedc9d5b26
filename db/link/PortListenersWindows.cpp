/*
 * Asks Windows which processes listen on a TCP port and which running services are the database
 * server, and matches the two by process id. mayHandOverWindowsSignIn ties the parts together:
 * after the host check it gathers the listeners of both address families, then the processes of
 * services whose program and folders only administrators may change. A Windows query that fails
 * gives an empty result, not an exception, so without a list of services a reachable listener
 * leads to a refusal.
 */
#include "PortListeners.h"

#include "ServerService.h"
#include "WideText.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace ledger {
namespace {

// Asks a table of Windows' into a buffer of the size it says it needs (which may grow between
// the two calls).
template <typename Fill>
std::vector<unsigned char> tableOf(Fill fill)
{
    std::vector<unsigned char> buffer(16 * 1024);
    // Four tries bound the race with a growing table; any error other than a short buffer ends the
    // loop at once, and the caller gets an empty vector, which it skips.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD result = fill(buffer.data(), &size);
        if (result == NO_ERROR)
            return buffer;
        if (result != ERROR_INSUFFICIENT_BUFFER && result != ERROR_MORE_DATA)
            break;
        // The failed call left the needed size in size; the extra 4096 bytes leave room for rows
        // added before the next try.
        buffer.resize(size + 4096);
    }
    return {};
}

} // namespace

std::vector<PortListener> listenersOnThisMachine(unsigned int port)
{
    std::vector<PortListener> listeners;
    const auto v4 = tableOf([](void* table, DWORD* size) {
        return GetExtendedTcpTable(table, size, FALSE, AF_INET, TCP_TABLE_OWNER_PID_LISTENER, 0);
    });
    if (!v4.empty()) {
        const auto* table = reinterpret_cast<const MIB_TCPTABLE_OWNER_PID*>(v4.data());
        for (DWORD i = 0; i < table->dwNumEntries; ++i) {
            const auto& row = table->table[i];
            // The low 16 bits of dwLocalPort hold the port in network order: 3306 (0x0CEA) reads
            // as 0xEA0C on a little-endian machine until ntohs turns it back.
            if (ntohs(static_cast<u_short>(row.dwLocalPort)) == port)
                listeners.push_back({reachableIPv4(row.dwLocalAddr), row.dwOwningPid});
        }
    }
    const auto v6 = tableOf([](void* table, DWORD* size) {
        return GetExtendedTcpTable(table, size, FALSE, AF_INET6, TCP_TABLE_OWNER_PID_LISTENER, 0);
    });
    if (!v6.empty()) {
        const auto* table = reinterpret_cast<const MIB_TCP6TABLE_OWNER_PID*>(v6.data());
        for (DWORD i = 0; i < table->dwNumEntries; ++i) {
            const auto& row = table->table[i];
            if (ntohs(static_cast<u_short>(row.dwLocalPort)) != port)
                continue;
            std::array<unsigned char, 16> address{};
            std::copy(std::begin(row.ucLocalAddr), std::end(row.ucLocalAddr), address.begin());
            listeners.push_back({reachableIPv6(address), row.dwOwningPid});
        }
    }
    return listeners;
}

using ServiceManager = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, decltype(&CloseServiceHandle)>;

// The running services, with their processes. Any user may ask; only an administrator can install
// a service.
template <typename Each>
void forEachRunningService(SC_HANDLE manager, Each each)
{
    // Asked again with the size the last answer needed, from the start each time.
    std::vector<unsigned char> buffer;
    DWORD needed = 0, count = 0;
    for (int attempt = 0;; ++attempt) {
        // The first round offers a single byte, which fails with ERROR_MORE_DATA and sets needed
        // for the next one.
        buffer.resize(std::max<DWORD>(needed, 1));
        DWORD resume = 0;
        if (EnumServicesStatusExW(manager, SC_ENUM_PROCESS_INFO, SERVICE_WIN32, SERVICE_ACTIVE,
                                  buffer.data(), static_cast<DWORD>(buffer.size()), &needed, &count,
                                  &resume, nullptr))
            break;
        // Another error, or a list that still does not fit at the fifth call, returns before each
        // has been called: the caller sees no service, not a part of them.
        if (GetLastError() != ERROR_MORE_DATA || attempt == 4)
            return;
    }
    // The service names point into buffer, so each may use a name only during its call.
    const auto* entries = reinterpret_cast<const ENUM_SERVICE_STATUS_PROCESSW*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        if (entries[i].ServiceStatusProcess.dwProcessId != 0)
            each(entries[i].lpServiceName, entries[i].ServiceStatusProcess.dwProcessId);
}

// Takes every running service, whatever its program. Services that share a process put its id in
// more than once, which a search by id does not mind.
std::vector<unsigned long> runningServiceProcesses()
{
    std::vector<unsigned long> processIds;
    const ServiceManager manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ENUMERATE_SERVICE),
                                 &CloseServiceHandle);
    if (manager)
        forEachRunningService(manager.get(), [&](const wchar_t*, DWORD processId) {
            processIds.push_back(processId);
        });
    return processIds;
}

namespace {

// Program Files, as Windows knows it (never as a variable names it).
std::vector<std::string> programFilesFolders()
{
    std::vector<std::string> folders;
    for (const KNOWNFOLDERID& id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86}) {
        PWSTR path = nullptr;
        if (SHGetKnownFolderPath(id, 0, nullptr, &path) == S_OK)
            folders.push_back(utf8FromWide(path));
        // The path is to be freed whether or not the call succeeded; a null pointer is accepted.
        CoTaskMemFree(path);
    }
    return folders;
}

// A file's or folder's owner and DACL in SDDL, or "" where Windows does not tell.
std::string rightsOf(const std::string& path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const SECURITY_INFORMATION asked = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    if (GetNamedSecurityInfoW(wideFromUtf8(path).c_str(), SE_FILE_OBJECT, asked, nullptr, nullptr,
                              nullptr, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return {};
    LPWSTR text = nullptr;
    std::string sddl;
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, asked,
                                                             &text, nullptr))
        sddl = utf8FromWide(text);
    LocalFree(text);
    LocalFree(descriptor);
    return sddl;
}

// The server program and every folder it is in, up to Program Files, may be changed by
// administrators only: no user could have put another program in its place.
bool onlyAdministratorsMayChangeAlong(std::string path, const std::vector<std::string>& folders)
{
    // For C:\Program Files\X\bin\d.exe the rounds check d.exe, bin, X and Program Files itself,
    // since the rights are read before the path is compared with the end folders. One level that
    // others may change refuses the whole path.
    for (;;) {
        if (!onlyAdministratorsMayChange(rightsOf(path)))
            return false;
        if (std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
                return _stricmp(folder.c_str(), path.c_str()) == 0;
            }))
            return true;
        const std::size_t parent = path.rfind('\\');
        // A path outside the given folders ends here with false: in C:\X the last backslash is at
        // 2, so the walk stops before it would cut the path to a bare drive.
        if (parent == std::string::npos || parent < 3)
            return false;
        path.resize(parent);
    }
}

// The command line the service manager starts a service with.
std::string commandLineOf(SC_HANDLE manager, const wchar_t* service)
{
    const ServiceManager handle(OpenServiceW(manager, service, SERVICE_QUERY_CONFIG),
                                &CloseServiceHandle);
    if (!handle)
        return {};
    DWORD needed = 0;
    // This call is made only for the size. The buffer below never gets smaller than the structure,
    // so config has room to point at even if needed stayed 0.
    QueryServiceConfigW(handle.get(), nullptr, 0, &needed);
    std::vector<unsigned char> buffer(std::max<DWORD>(needed, sizeof(QUERY_SERVICE_CONFIGW)));
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (!QueryServiceConfigW(handle.get(), config, static_cast<DWORD>(buffer.size()), &needed)
        || !config->lpBinaryPathName)
        return {};
    return utf8FromWide(config->lpBinaryPathName);
}

} // namespace

std::vector<unsigned long> serverServiceProcesses()
{
    std::vector<unsigned long> processIds;
    const ServiceManager manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ENUMERATE_SERVICE),
                                 &CloseServiceHandle);
    if (!manager)
        return processIds;
    const std::vector<std::string> folders = programFilesFolders();
    forEachRunningService(manager.get(), [&](const wchar_t* service, DWORD processId) {
        // A service counts only if its command line yields a server program and that program's
        // whole path passes; the others are left out, and a listener they own then makes
        // onlyServicesListen refuse.
        const std::optional<std::string> program =
            serverProgramOf(commandLineOf(manager.get(), service), folders);
        if (program && onlyAdministratorsMayChangeAlong(*program, folders))
            processIds.push_back(processId);
    });
    return processIds;
}

namespace {

bool onThisMachine(const std::string& host)
{
    return host.empty() || host == "localhost" || host == "127.0.0.1" || host == "::1";
}

} // namespace

bool mayHandOverWindowsSignIn(const ConnectionSettings& settings)
{
    return onThisMachine(settings.host)
           && onlyServicesListen(listenersOnThisMachine(settings.port), serverServiceProcesses());
}

} // namespace ledger
