// A command's turn on the server: a connection the server closed while the window sat idle is
// opened anew before the command sends anything, and the commands of two copies of the tool never
// interleave.
#include "Connection.h"
#include "LedgerCommands.h"
#include "Query.h"
#include "Recorders.h"
#include "SqlError.h"
#ifndef _WIN32
#include "RefusingProxy.h"
#endif
#include "TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace ledger;
using namespace std::chrono_literals;
using testing_support::ActBeforeStatement;
using testing_support::CommandLog;
using testing_support::connectAsRoot;
using testing_support::query;
#ifndef _WIN32
using testing_support::RefusingProxy;
#endif
using testing_support::RestoreOnExit;
using testing_support::RootConnection;
using testing_support::scalar;
using testing_support::ServerFamily;
using testing_support::serverFamily;
using testing_support::snapshotDatabases;
using testing_support::TestServer;

namespace {

using ledger::Command;

struct NamedCommand {
    const char* name;
    Command command;
};
const NamedCommand kCommands[] = {{"creation", createLedgerDatabase},
                                  {"deletion", deleteLedgerDatabase}};

const std::string kLedgerOnly = "= 'tavrik2010'";
// The statement of the creation that comes right after the drops: the first table's.
constexpr std::size_t kFirstTableStatement = 15;

// The connection id of a client waiting for the command lock, once one is seen waiting (within
// 30 s, however busy the machine).
std::optional<std::string> connectionWaitingForTheTurn(const TestServer& server)
{
    for (int tries = 0; tries < 600; ++tries) {
        const auto rows = query(server, "SELECT ID FROM information_schema.PROCESSLIST "
                                        "WHERE INFO LIKE 'SELECT GET_LOCK(%'");
        if (!rows.empty())
            return rows.front().front();
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

// What the user reads when each command, in turn, is refused before it sends anything; a command
// that goes ahead is a failure of the test.
std::vector<std::string> refusalsOfEachCommand(CommandLog& log)
{
    std::vector<std::string> refusals;
    for (const NamedCommand& command : kCommands) {
        try {
            command.command(log, log);
            ADD_FAILURE() << "the " << command.name << " went ahead";
        } catch (const SqlError& error) {
            refusals.push_back(error.what());
        }
    }
    return refusals;
}

class CommandTurnsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        query(server, "DROP DATABASE IF EXISTS tavrik2010");
        query(server, "CREATE USER IF NOT EXISTS `tavrik2010`@`localhost` IDENTIFIED BY 'Teszt-2010'");
    }
    void TearDown() override { query(server, "DROP DATABASE IF EXISTS tavrik2010"); }

    // The database of one creation that nothing disturbed.
    std::string undisturbedCreation()
    {
        Connection connection(server.settings());
        Query runner(connection);
        CommandLog progress;
        createLedgerDatabase(runner, progress);
        const std::string snapshot = snapshotDatabases(server, kLedgerOnly);
        query(server, "DROP DATABASE tavrik2010");
        return snapshot;
    }

#ifndef _WIN32
    // A proxy in front of the server that refuses the queries holding `text`.
    RefusingProxy refusing(const std::string& text) const
    {
        const std::string serverSocket = server.settings().unixSocket;
        return RefusingProxy(serverSocket, serverSocket + ".refusing", text);
    }
    ConnectionSettings throughProxy(const RefusingProxy& proxy) const
    {
        ConnectionSettings settings = server.settings();
        settings.unixSocket = proxy.socketPath();
        return settings;
    }
#endif

    TestServer server = TestServer::shared();
};

TEST_F(CommandTurnsTest, AConnectionTheServerClosedWhileIdleIsOpenedAnewBeforeTheCommand)
{
    const RestoreOnExit restore(server, {"SET GLOBAL wait_timeout = "
                                         + scalar(server, "SELECT @@GLOBAL.wait_timeout").value()});
    query(server, "SET GLOBAL wait_timeout = 1");
    for (const NamedCommand& command : kCommands) {
        SCOPED_TRACE(command.name);
        Connection connection(server.settings());
        connection.open();
        Query runner(connection);
        std::this_thread::sleep_for(2500ms); // the window sits idle; the server hangs up after 1 s

        CommandLog log(&runner);
        ASSERT_NO_THROW(command.command(log, log));
        EXPECT_EQ(log.reports.size(), 11u);
    }
}

TEST_F(CommandTurnsTest, WhileAnotherCopyRunsACommandNoneStartsAndPastTheBoundTheUserIsTold)
{
    Connection otherCopy(server.settings());
    otherCopy.beginCommand(); // and it does not end within the bound
    const auto holder = query(server, "SELECT ID, USER, HOST FROM information_schema.PROCESSLIST "
                                      "WHERE ID = IS_USED_LOCK('Tavrik2010_Create')");
    ASSERT_EQ(holder.size(), 1u);

    ConnectionSettings settings = server.settings();
    settings.lockWaitSeconds = 2;
    Connection connection(settings);
    Query runner(connection);
    CommandLog log(&runner);
    for (const std::string& refusal : refusalsOfEachCommand(log))
        EXPECT_EQ(refusal, "SQL Error: A program egy másik példánya dolgozik ezen a szerveren (a "
                           "szerver " + holder[0][0].value() + ". kapcsolata: '"
                               + holder[0][1].value() + "'@'" + holder[0][2].value()
                               + "'); próbálja újra, ha az végzett");
    EXPECT_TRUE(log.statements.empty());
    EXPECT_TRUE(log.reports.empty());

    // Once the other copy is done, the next press goes through on the same connection.
    otherCopy.endCommand();
    createLedgerDatabase(log, log);
    EXPECT_EQ(log.reports.size(), 11u);
}

// Any login may take the marks of the connections still to come. A connection of the tool whose
// mark another holds is not used: otherwise its holding the command lock would be told to another
// copy as a foreign connection's, which the user would be advised to end in the middle of a
// command. The user is told who holds the mark, and the next press tries a new connection.
TEST_F(CommandTurnsTest, AConnectionWhoseMarkAnotherHoldsRunsNoCommand)
{
    RootConnection forger = connectAsRoot(server);
    const auto forgerRow = query(forger, "SELECT ID, USER, HOST FROM information_schema.PROCESSLIST "
                                         "WHERE ID = CONNECTION_ID()");
    ASSERT_EQ(forgerRow.size(), 1u);
    const std::string forgerId = forgerRow[0][0].value();
    // The ids of the next connections: nothing else connects to this server meanwhile.
    for (int ahead = 1; ahead <= 20; ++ahead)
        query(forger, "DO GET_LOCK(CONCAT('Tavrik2010_Create:', CONNECTION_ID() + "
                          + std::to_string(ahead) + "), 0)");

    Connection connection(server.settings());
    Query runner(connection);
    CommandLog log(&runner);
    for (const std::string& refusal : refusalsOfEachCommand(log)) {
        EXPECT_EQ(refusal.rfind("SQL Error: A program e kapcsolatának jelét (Tavrik2010_Create:", 0),
                  0u) << refusal;
        EXPECT_NE(refusal.find(") a szerver " + forgerId + ". kapcsolata tartja ('"
                               + forgerRow[0][1].value() + "'@'" + forgerRow[0][2].value()
                               + "'), nem a program egy másik példánya: a szerver "
                                 "rendszergazdája bonthatja (KILL " + forgerId
                               + "), majd próbálja újra"),
                  std::string::npos) << refusal;
    }
    EXPECT_TRUE(log.statements.empty());
    EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM information_schema.SCHEMATA "
                             "WHERE SCHEMA_NAME = 'tavrik2010'"),
              "0");

    // Once the marks are let go, the next press opens a connection of its own and goes through.
    query(forger, "DO RELEASE_ALL_LOCKS()");
    createLedgerDatabase(log, log);
    EXPECT_EQ(log.reports.size(), 11u);
}

// Any login can take the command lock, a plain client or one without any rights. Past the bound the
// user is told which connection holds it, and its account where this login may see it (PROCESS),
// so that an administrator can end it: it is no copy of the tool.
struct HolderCase {
    const char* name;
    bool toolSeesOtherAccounts;
    bool marksItself; // takes the mark of its own connection, as a copy of the tool does
};
class LockHolderTest : public CommandTurnsTest, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(LockHolderTest, PastTheBoundTheUserIsToldWhichConnectionHoldsTheTurn)
{
    RootConnection holder = connectAsRoot(server);
    const std::string holderId = query(holder, "SELECT CONNECTION_ID()").front().front().value();
    // Waited for: the holder of the case before may still be letting it go.
    ASSERT_EQ(query(holder, "SELECT GET_LOCK('Tavrik2010_Create', 10)").front().front(), "1");
    const auto account = query(server, "SELECT USER, HOST FROM information_schema.PROCESSLIST "
                                       "WHERE ID = " + holderId);
    ASSERT_EQ(account.size(), 1u);
    if (GetParam().marksItself)
        query(holder, "DO GET_LOCK(CONCAT('Tavrik2010_Create:', CONNECTION_ID()), 0)");

    ConnectionSettings settings = server.settings();
    settings.lockWaitSeconds = 2;
    query(server, "CREATE USER `bookkeeper`@`localhost` IDENTIFIED BY 'Konyv-2010'");
    const RestoreOnExit restore(server, {"DROP USER IF EXISTS `bookkeeper`@`localhost`"});
    query(server, "GRANT ALL PRIVILEGES ON tavrik2010.* TO `bookkeeper`@`localhost`");
    if (!GetParam().toolSeesOtherAccounts) {
        settings.user = "bookkeeper";
        settings.password = "Konyv-2010";
    }
    Connection connection(settings);
    try {
        connection.beginCommand();
        ADD_FAILURE() << "the tool took its turn while another connection held it";
    } catch (const SqlError& error) {
        const std::string shown = GetParam().toolSeesOtherAccounts
                                      ? "'" + account[0][0].value() + "'@'" + account[0][1].value() + "'"
                                      : "a fiókját a szerver nem mutatja meg";
        EXPECT_EQ(std::string(error.what()),
                  GetParam().marksItself
                      ? "SQL Error: A program egy másik példánya dolgozik ezen a szerveren (a szerver "
                            + holderId + ". kapcsolata: " + shown + "); próbálja újra, ha az végzett"
                      : "SQL Error: A program zárját a szerver " + holderId + ". kapcsolata tartja ("
                            + shown + "), nem a program egy másik példánya: a szerver "
                                      "rendszergazdája bonthatja (KILL " + holderId
                            + "), majd próbálja újra");
    }
}

INSTANTIATE_TEST_SUITE_P(Logins, LockHolderTest,
                         ::testing::Values(HolderCase{"AsRoot", true, false},
                                           HolderCase{"AsALoginWithoutProcess", false, false},
                                           HolderCase{"MarkedLikeACopy", true, true}),
                         [](const ::testing::TestParamInfo<HolderCase>& info) {
                             return info.param.name;
                         });

// An administrator who ends the tool's wait for its turn (KILL QUERY): MariaDB answers NULL, not
// the 0 of a wait that ran out, and MySQL its error; the user is not told another copy is at work.
TEST_F(CommandTurnsTest, AWaitForTheTurnThatTheServerEndsIsNotTakenForAnotherCopyAtWork)
{
    Connection otherCopy(server.settings());
    otherCopy.beginCommand();

    ConnectionSettings settings = server.settings();
    settings.lockWaitSeconds = 30;
    Connection connection(settings);
    connection.open();
    std::future<void> waiting =
        std::async(std::launch::async, [&] { connection.beginCommand(); });
    const std::optional<std::string> waiter = connectionWaitingForTheTurn(server);
    ASSERT_TRUE(waiter) << "the tool never waited for its turn";
    query(server, "KILL QUERY " + *waiter);

    try {
        waiting.get();
        ADD_FAILURE() << "the tool took its turn while another copy held it";
    } catch (const SqlError& error) {
        EXPECT_EQ(std::string(error.what()),
                  serverFamily(server) == ServerFamily::MariaDB
                      ? "SQL Error: A szerver nem válaszolt a program kérésére, hogy egyedül "
                        "dolgozhasson rajta; próbálja újra"
                      : "SQL Error: Query execution was interrupted");
    }
    otherCopy.endCommand();
}

#ifndef _WIN32
// The release of the turn refused by the server (as it answers a statement an administrator
// ended) on a connection that still works: the tool closes the connection, and with it the
// server lets the turn go, rather than keeping every other copy waiting while the window stays
// open.
TEST_F(CommandTurnsTest, ATurnWhoseReleaseTheServerRefusesIsLetGoWithTheConnection)
{
    RefusingProxy proxy = refusing("RELEASE_LOCK(");
    Connection connection(throughProxy(proxy));
    connection.beginCommand();
    ASSERT_EQ(scalar(server, "SELECT IS_FREE_LOCK('Tavrik2010_Create')"), "0");

    connection.endCommand();
    ASSERT_EQ(proxy.refusals(), 1) << "the release was not refused";
    std::optional<std::string> free;
    for (int tries = 0; tries < 100 && free != "1"; ++tries) {
        std::this_thread::sleep_for(50ms);
        free = scalar(server, "SELECT IS_FREE_LOCK('Tavrik2010_Create')");
    }
    EXPECT_EQ(free.value_or("no answer"), "1") << "the turn stayed taken after its release was refused";
}

// A seed row the server refuses on a connection that stays up (an administrator ended the
// statement): the command stops there, and its session keeps no table lock into the next one.
TEST_F(CommandTurnsTest, ASeedRowTheServerRefusesLeavesNoTableLockedInTheSession)
{
    RefusingProxy proxy = refusing("INSERT INTO `kod`");
    Connection connection(throughProxy(proxy));
    Query runner(connection);
    CommandLog log(&runner);

    EXPECT_THROW(createLedgerDatabase(log, log), SqlError);
    ASSERT_EQ(proxy.refusals(), 1) << "the seed row was not refused";
    EXPECT_EQ(log.reports.size(), 5u);
    // Under a table lock the session could read no table it did not lock.
    EXPECT_NO_THROW(runner.readRows({"SELECT COUNT(*) FROM tavrik2010.fej"}));
}
#endif

// Two copies pressing "Létrehoz" at nearly the same moment: the second starts while the first
// has dropped the tables and is about to create them, and would have time to run all of its own.
TEST_F(CommandTurnsTest, TwoCreationsAtOnceRunOneAfterTheOtherAndBothComplete)
{
    const std::string undisturbed = undisturbedCreation();

    Connection secondConnection(server.settings());
    Query secondRunner(secondConnection);
    CommandLog second(&secondRunner);
    std::future<void> secondDone;

    Connection firstConnection(server.settings());
    Query firstRunner(firstConnection);
    bool secondWaited = false;
    ActBeforeStatement secondStartsMeanwhile(firstRunner, kFirstTableStatement, [&] {
        secondDone = std::async(std::launch::async, [&] { createLedgerDatabase(second, second); });
        // The first goes on once the second waits for its turn, not before.
        secondWaited = connectionWaitingForTheTurn(server).has_value();
    });
    CommandLog first(&secondStartsMeanwhile);

    ASSERT_NO_THROW(createLedgerDatabase(first, first));
    ASSERT_TRUE(secondDone.valid());
    EXPECT_TRUE(secondWaited) << "the second creation never waited for its turn";
    ASSERT_NO_THROW(secondDone.get());
    EXPECT_EQ(first.reports.size(), 11u);
    EXPECT_EQ(second.reports.size(), 11u);
    EXPECT_EQ(snapshotDatabases(server, kLedgerOnly), undisturbed);
}

} // namespace
