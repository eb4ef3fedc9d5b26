/*
 * Decides whether a local client can reach only service processes, from lists the caller has
 * gathered.
 */
#include "PortListeners.h"

#include <algorithm>

namespace ledger {

bool onlyServicesListen(const std::vector<PortListener>& listeners,
                        const std::vector<unsigned long>& serviceProcessIds)
{
    bool anyReachable = false;
    for (const PortListener& listener : listeners) {
        if (!listener.reachableFromThisMachine)
            continue;
        anyReachable = true;
        if (std::find(serviceProcessIds.begin(), serviceProcessIds.end(), listener.processId)
            == serviceProcessIds.end())
            return false;
    }
    // False when nothing reachable listens, so an empty list never counts as a yes.
    return anyReachable;
}

#ifndef _WIN32
bool mayHandOverWindowsSignIn(const ConnectionSettings&)
{
    return true;
}
#endif

} // namespace ledger
