// Whether what listens on the server's port is a service an administrator installed, as the
// tool decides before it offers Windows' sign-in: no server needed.
#include "PortListeners.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#endif

#include <vector>

using namespace ledger;

namespace {

constexpr unsigned long kServer = 4120; // the server's service process
constexpr unsigned long kStandIn = 7310; // a user's program

struct ListenersCase {
    const char* name;
    std::vector<PortListener> listeners;
    bool signInGoes;
};

class PortListenersTest : public ::testing::TestWithParam<ListenersCase> {};

TEST_P(PortListenersTest, SignInGoesOnlyWhereServicesAloneListen)
{
    const std::vector<unsigned long> services = {812, kServer, 5020};
    EXPECT_EQ(onlyServicesListen(GetParam().listeners, services), GetParam().signInGoes);
}

INSTANTIATE_TEST_SUITE_P(
    Listeners, PortListenersTest,
    ::testing::Values(
        ListenersCase{"TheServersService", {{true, kServer}}, true},
        ListenersCase{"TheServiceOnIPv4AndIPv6", {{true, kServer}, {true, kServer}}, true},
        // The server stopped: nobody, or a stand-in.
        ListenersCase{"Nobody", {}, false},
        ListenersCase{"AStandIn", {{true, kStandIn}}, false},
        // The server on IPv4 only, a stand-in on ::1, which the client tries first.
        ListenersCase{"AStandInBesideTheService", {{true, kServer}, {true, kStandIn}}, false},
        // A program on another address of the port (a LAN address) is not reached from here.
        ListenersCase{"AnUnreachableOtherBesideTheService", {{true, kServer}, {false, kStandIn}},
                      true},
        ListenersCase{"OnlyUnreachableListeners", {{false, kServer}}, false},
        // An owner Windows does not know (under Wine: a Linux process) is no service.
        ListenersCase{"AnUnknownOwner", {{true, 0}}, false}),
    [](const ::testing::TestParamInfo<ListenersCase>& info) { return info.param.name; });

#ifdef _WIN32
// What Windows tells any user: a port this process listens on is found, reachable from here, with
// this process as its owner; services run (Windows' own, and Wine's), and this process is none of
// them, so Windows' sign-in would not be handed to whatever answers there.
TEST(PortListenersOnWindowsTest, AProgramListeningOnAPortIsFoundAndIsNoService)
{
    WSADATA winsock;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &winsock), 0);
    const SOCKET listening = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(listening, INVALID_SOCKET);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listening, 1), 0);
    ASSERT_EQ(getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const unsigned int port = ntohs(address.sin_port);

    const std::vector<PortListener> listeners = listenersOnThisMachine(port);
    ASSERT_EQ(listeners.size(), 1u);
    EXPECT_TRUE(listeners.front().reachableFromThisMachine);
    // Windows names this process as the owner; Wine 8 names none (0), which is no service either.
    if (listeners.front().processId != 0) {
        EXPECT_EQ(listeners.front().processId, GetCurrentProcessId());
    }
    const std::vector<unsigned long> services = runningServiceProcesses();
    EXPECT_FALSE(services.empty());
    EXPECT_EQ(std::count(services.begin(), services.end(), GetCurrentProcessId()), 0);
    ConnectionSettings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    EXPECT_FALSE(mayHandOverWindowsSignIn(settings));

    closesocket(listening);
    WSACleanup();
}
#endif

} // namespace
