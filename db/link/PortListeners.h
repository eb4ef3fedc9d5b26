#pragma once

#include "ConnectionSettings.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ledger {

// A program listening on the server's port: whether a client on this machine can reach it there
// (bound to a loopback address or to every address), and its process.
struct PortListener {
    bool reachableFromThisMachine = false;
    unsigned long processId = 0;
};

// Whatever answers the tool on this machine's port is a service that an administrator installed:
// at least one listener is reachable from this machine, and every one that is runs as one of the
// services (their processes). A listener of anyone else's (the server stopped; or on ::1 where the
// server listens on IPv4 only, which the client tries first) would get what the tool sends.
bool onlyServicesListen(const std::vector<PortListener>& listeners,
                        const std::vector<unsigned long>& serviceProcessIds);

// Whether a client on this machine reaches a listener bound to this address: every address, or a
// loopback one. An IPv6 listener on an IPv4 address written as IPv6 (::ffff:a.b.c.d) is reached
// through that IPv4 address.
bool reachableIPv4(std::uint32_t addressInNetworkOrder);
bool reachableIPv6(const std::array<unsigned char, 16>& address);

#ifdef _WIN32
// What Windows tells any user: the programs listening on this machine's TCP port, IPv4 and IPv6,
// the processes of the running services, and of those the ones that run the database server: a
// MariaDB or MySQL server program in Program Files that only administrators may change, like every
// folder it is in (serverProgramOf, onlyAdministratorsMayChange).
std::vector<PortListener> listenersOnThisMachine(unsigned int port);
std::vector<unsigned long> runningServiceProcesses();
std::vector<unsigned long> serverServiceProcesses();
#endif

// Whether the tool may hand Windows' sign-in (the gssapi login, a Kerberos ticket or an NTLM
// exchange of the user's) to whatever answers at these settings: on Windows, only to a server on
// this machine whose port is held by the database server's services alone; elsewhere the server is reached
// through a socket only its own account can make, and nothing changes.
bool mayHandOverWindowsSignIn(const ConnectionSettings& settings);

} // namespace ledger
