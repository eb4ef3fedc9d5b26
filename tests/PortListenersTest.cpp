// Whether what listens on the server's port is a service an administrator installed, as the
// tool decides before it offers Windows' sign-in: no server needed.
#include "PortListeners.h"

#include <gtest/gtest.h>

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

} // namespace
