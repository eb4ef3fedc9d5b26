/*
 * Finds out from Windows who listens on a TCP port and which processes run services, and decides
 * from both whether the Windows sign-in may be used. The host is checked first, then both lists
 * are read afresh and compared by process id in onlyServicesListen. Nothing is cached, so an
 * answer describes only the moment of the call.
 */
#include "PortListeners.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

namespace ledger {
namespace {

// Asks a table of Windows' into a buffer of the size it says it needs (which may grow between
// the two calls).
template <typename Fill>
std::vector<unsigned char> tableOf(Fill fill)
{
    std::vector<unsigned char> buffer(16 * 1024);
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = static_cast<DWORD>(buffer.size());
        // size goes in as the buffer's length and comes back as the length needed.
        const DWORD result = fill(buffer.data(), &size);
        if (result == NO_ERROR)
            return buffer;
        if (result != ERROR_INSUFFICIENT_BUFFER && result != ERROR_MORE_DATA)
            break;
        // The extra 4096 bytes leave room for rows added before the next try.
        buffer.resize(size + 4096);
    }
    // Empty means failure; a table without rows still fills a buffer.
    return {};
}

bool reachableIPv4(DWORD address)
{
    const unsigned char first = static_cast<unsigned char>(address & 0xff); // network order
    return address == INADDR_ANY || first == 127;
}

bool reachableIPv6(const UCHAR (&address)[16])
{
    static const UCHAR any[16] = {};
    static const UCHAR loopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    return std::equal(address, address + 16, any) || std::equal(address, address + 16, loopback);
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
            // The port sits in the low 16 bits in network order: 3306 (0x0CEA) reads as 0xEA0C
            // until ntohs swaps it.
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
            if (ntohs(static_cast<u_short>(row.dwLocalPort)) == port)
                listeners.push_back({reachableIPv6(row.ucLocalAddr), row.dwOwningPid});
        }
    }
    return listeners;
}

// Any user may ask; only an administrator can install a service.
std::vector<unsigned long> runningServiceProcesses()
{
    std::vector<unsigned long> processIds;
    // The deleter closes the handle on every return.
    std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, decltype(&CloseServiceHandle)> manager(
        OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ENUMERATE_SERVICE), &CloseServiceHandle);
    if (!manager)
        return processIds;
    // Asked again with the size the last answer needed, from the start each time.
    std::vector<unsigned char> buffer;
    DWORD needed = 0, count = 0;
    for (int attempt = 0;; ++attempt) {
        // One byte at first, only to learn the size needed.
        buffer.resize(std::max<DWORD>(needed, 1));
        DWORD resume = 0;
        if (EnumServicesStatusExW(manager.get(), SC_ENUM_PROCESS_INFO, SERVICE_WIN32,
                                  SERVICE_ACTIVE, buffer.data(), static_cast<DWORD>(buffer.size()),
                                  &needed, &count, &resume, nullptr))
            break;
        // Gives up on another error or after the fifth call. With an empty list onlyServicesListen
        // answers false.
        if (GetLastError() != ERROR_MORE_DATA || attempt == 4)
            return processIds;
    }
    const auto* entries = reinterpret_cast<const ENUM_SERVICE_STATUS_PROCESSW*>(buffer.data());
    // An id of 0 names no process to match. Services sharing a process repeat its id, which does
    // not disturb the search.
    for (DWORD i = 0; i < count; ++i)
        if (entries[i].ServiceStatusProcess.dwProcessId != 0)
            processIds.push_back(entries[i].ServiceStatusProcess.dwProcessId);
    return processIds;
}

namespace {

// Compares exact spellings: the machine's own name or another address counts as elsewhere.
bool onThisMachine(const std::string& host)
{
    return host.empty() || host == "localhost" || host == "127.0.0.1" || host == "::1";
}

} // namespace

bool mayHandOverWindowsSignIn(const ConnectionSettings& settings)
{
    // For another host the && stops before any table is read.
    return onThisMachine(settings.host)
           && onlyServicesListen(listenersOnThisMachine(settings.port), runningServiceProcesses());
}

} // namespace ledger
