/*
 * Judges listener lists and raw address bytes without a system call: the reachability tests class
 * each bound address, and onlyServicesListen then asks whether known processes alone hold the
 * reachable ones.
 */
#include "PortListeners.h"

#include <algorithm>

namespace ledger {

bool onlyServicesListen(const std::vector<PortListener>& listeners,
                        const std::vector<unsigned long>& serviceProcessIds)
{
    // Stays false for an empty list or one with unreachable listeners only, so a port nobody
    // answers gives false.
    bool anyReachable = false;
    for (const PortListener& listener : listeners) {
        if (!listener.reachableFromThisMachine)
            continue;
        anyReachable = true;
        if (std::find(serviceProcessIds.begin(), serviceProcessIds.end(), listener.processId)
            == serviceProcessIds.end())
            return false;
    }
    return anyReachable;
}

bool reachableIPv4(std::uint32_t addressInNetworkOrder)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&addressInNetworkOrder);
    return addressInNetworkOrder == 0 || bytes[0] == 127;
}

bool reachableIPv6(const std::array<unsigned char, 16>& address)
{
    static const std::array<unsigned char, 16> any{};
    static const std::array<unsigned char, 16> loopback{0, 0, 0, 0, 0, 0, 0, 0,
                                                        0, 0, 0, 0, 0, 0, 0, 1};
    static const unsigned char mappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (address == any || address == loopback)
        return true;
    if (!std::equal(std::begin(mappedPrefix), std::end(mappedPrefix), address.begin()))
        return false;
    std::uint32_t v4 = 0;
    std::copy(address.begin() + 12, address.end(), reinterpret_cast<unsigned char*>(&v4));
    return reachableIPv4(v4);
}

#ifndef _WIN32
bool mayHandOverWindowsSignIn(const ConnectionSettings&)
{
    return true;
}
#endif

} // namespace ledger
