// Whether what listens on the server's port is a service an administrator installed, as the
// tool decides before it offers Windows' sign-in: no server needed.
#include "PortListeners.h"
#include "ServerService.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#endif

#include <array>
#include <optional>
#include <string>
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

// Where a listener is bound, as Windows' tables give it: whether a client here reaches it. An IPv6
// socket bound to an IPv4 address written as IPv6 takes what comes to that IPv4 address.
struct AddressCase {
    const char* name;
    std::array<unsigned char, 16> address;
    bool reachable;
};

class ListenerAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ListenerAddressTest, ReachedFromThisMachineOnlyOnLoopbackOrEveryAddress)
{
    EXPECT_EQ(reachableIPv6(GetParam().address), GetParam().reachable);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ListenerAddressTest,
    ::testing::Values(
        AddressCase{"Every", {}, true},
        AddressCase{"Loopback", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, true},
        AddressCase{"MappedIPv4Loopback", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 127, 0, 0, 1},
                    true},
        AddressCase{"MappedIPv4Any", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0, 0, 0, 0}, true},
        AddressCase{"MappedLanAddress",
                    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 192, 168, 1, 20}, false},
        AddressCase{"LinkLocal", {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, false}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return info.param.name; });

// Which service runs the database server: its program, from the command line the service manager
// keeps, is a MariaDB or MySQL server program inside Program Files.
struct ProgramCase {
    const char* name;
    std::string commandLine;
    std::optional<std::string> program;
};

class ServerProgramTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ServerProgramTest, OnlyAServerProgramInProgramFilesCounts)
{
    const std::vector<std::string> programFiles = {"C:\\Program Files", "C:\\Program Files (x86)"};
    EXPECT_EQ(serverProgramOf(GetParam().commandLine, programFiles), GetParam().program);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, ServerProgramTest,
    ::testing::Values(
        ProgramCase{"MariaDbsInstaller",
                    "\"C:\\Program Files\\MariaDB 11.4\\bin\\mysqld.exe\" "
                    "\"--defaults-file=C:\\Program Files\\MariaDB 11.4\\data\\my.ini\" \"MariaDB\"",
                    "C:\\Program Files\\MariaDB 11.4\\bin\\mysqld.exe"},
        ProgramCase{"NewerMariaDbName", "\"C:\\Program Files\\MariaDB 11.8\\bin\\mariadbd.exe\"",
                    "C:\\Program Files\\MariaDB 11.8\\bin\\mariadbd.exe"},
        ProgramCase{"LetterCaseAside", "\"c:\\PROGRAM FILES (X86)\\MySQL\\bin\\MYSQLD.EXE\"",
                    "c:\\PROGRAM FILES (X86)\\MySQL\\bin\\MYSQLD.EXE"},
        // Any other program a service runs, wherever it is.
        ProgramCase{"AnotherProgram", "\"C:\\Program Files\\Backup\\agent.exe\" --port 3306",
                    std::nullopt},
        ProgramCase{"OutsideProgramFiles", "\"C:\\Users\\bob\\mysqld.exe\"", std::nullopt},
        ProgramCase{"AFolderThatOnlyStartsAlike", "\"C:\\Program Files Old\\bin\\mysqld.exe\"",
                    std::nullopt},
        ProgramCase{"OutOfProgramFilesByDotDot",
                    "\"C:\\Program Files\\..\\Users\\bob\\mysqld.exe\"", std::nullopt},
        // Unquoted, Windows tries C:\Program.exe first: the path is taken to its first blank.
        ProgramCase{"UnquotedWithBlanks", "C:\\Program Files\\MySQL\\bin\\mysqld.exe --console",
                    std::nullopt},
        ProgramCase{"NotAFullPath", "mysqld.exe", std::nullopt},
        ProgramCase{"UnclosedQuote", "\"C:\\Program Files\\MySQL\\bin\\mysqld.exe", std::nullopt}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return info.param.name; });

// Whether a file's or folder's rights, as Windows writes them (SDDL), let anyone but the
// administrators change it.
struct RightsCase {
    const char* name;
    std::string sddl;
    bool administratorsOnly;
};

class AdministratorsOnlyTest : public ::testing::TestWithParam<RightsCase> {};

TEST_P(AdministratorsOnlyTest, NobodyElseMayWriteDeleteOrChangeTheRights)
{
    EXPECT_EQ(onlyAdministratorsMayChange(GetParam().sddl), GetParam().administratorsOnly);
}

const std::string kTrustedInstaller =
    "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

INSTANTIATE_TEST_SUITE_P(
    Rights, AdministratorsOnlyTest,
    ::testing::Values(
        // A folder under Program Files as Windows makes it, and the installer's own.
        RightsCase{"ProgramFilesDefault",
                   "O:" + kTrustedInstaller + "D:AI(A;ID;FA;;;" + kTrustedInstaller
                       + ")(A;CIIOID;GA;;;" + kTrustedInstaller + ")(A;ID;0x1301bf;;;SY)"
                         "(A;OICIIOID;GA;;;SY)(A;ID;0x1301bf;;;BA)(A;OICIIOID;GA;;;BA)"
                         "(A;ID;0x1200a9;;;BU)(A;OICIIOID;GXGR;;;BU)(A;OICIIOID;GA;;;CO)"
                         "(A;ID;0x1200a9;;;AC)(A;OICIIOID;GXGR;;;AC)",
                   true},
        RightsCase{"TheInstallersProtectedFolder",
                   "O:BAD:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)", true},
        // Another program's installer opened its folder to the users.
        RightsCase{"UsersMayModify", "O:BAD:AI(A;OICI;FA;;;BA)(A;OICI;0x1301bf;;;BU)", false},
        RightsCase{"UsersMayAddFiles", "O:BAD:(A;;FA;;;BA)(A;;0x120089;;;BU)(A;;0x2;;;BU)", false},
        RightsCase{"EveryoneMayWrite", "O:BAD:(A;;FA;;;BA)(A;;FW;;;WD)", false},
        RightsCase{"AUserMayChangeTheRights", "O:BAD:(A;;FA;;;BA)(A;;RCWD;;;S-1-5-21-1-2-3-1001)",
                   false},
        // A user who owns it may always change its rights.
        RightsCase{"OwnedByAUser", "O:S-1-5-21-1-2-3-1001D:(A;;FA;;;BA)", false},
        RightsCase{"NoDacl", "O:BAD:NO_ACCESS_CONTROL", false},
        RightsCase{"NoDaclPart", "O:BA", false},
        // A deny only takes away; a right the rule does not know counts as a change.
        RightsCase{"ADenyForUsers", "O:BAD:(D;;FA;;;BU)(A;;FA;;;BA)", true},
        RightsCase{"AnUnknownRight", "O:BAD:(A;;FA;;;BA)(A;;QQ;;;BU)", false}),
    [](const ::testing::TestParamInfo<RightsCase>& info) { return info.param.name; });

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

    // Another program of this machine may listen on the same port number at another address (an
    // IPv6 one): this process's listener is among those found, reachable from here, and Windows
    // names this process as its owner (Wine 8 names none, 0, which is no service either).
    const std::vector<PortListener> listeners = listenersOnThisMachine(port);
    const auto ours = std::find_if(listeners.begin(), listeners.end(), [](const PortListener& found) {
        return found.reachableFromThisMachine
               && (found.processId == GetCurrentProcessId() || found.processId == 0);
    });
    ASSERT_NE(ours, listeners.end()) << listeners.size() << " listeners, none of them this one";
    const std::vector<unsigned long> services = runningServiceProcesses();
    EXPECT_FALSE(services.empty());
    EXPECT_EQ(std::count(services.begin(), services.end(), GetCurrentProcessId()), 0);
    // Wine's own services run no database server: none of them would be handed the sign-in.
    EXPECT_TRUE(serverServiceProcesses().empty());
    ConnectionSettings settings;
    settings.host = "127.0.0.1";
    settings.port = port;
    EXPECT_FALSE(mayHandOverWindowsSignIn(settings));

    closesocket(listening);
    WSACleanup();
}
#endif

} // namespace
