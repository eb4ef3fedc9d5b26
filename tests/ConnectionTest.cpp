// The connection and the statement runner against a real server.
#include "ClientOptions.h"
#include "Connection.h"
#include "Latin2.h"
#include "Query.h"
#include "ServerCodes.h"
#include "SqlError.h"
#include "TestServer.h"

#include <errmsg.h>
#include <mysqld_error.h>

#include <memory>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ledger;
using testing_support::OwnServer;
using testing_support::query;
using testing_support::RestoreOnExit;
using testing_support::scalar;
using testing_support::ServerFamily;
using testing_support::serverFamily;
using testing_support::TestServer;

namespace {

// Gives each test a new database with an empty latin2 table t and a view v over it. The tests
// write through the runner and check with scalar, which asks the server separately from the
// connection under test.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removes what an interrupted run left behind; otherwise the creation below would fail.
        query(server, "DROP DATABASE IF EXISTS runner_test");
        // Table and database are latin2, so HEX(v) in the tests shows the bytes as latin2 stores
        // them.
        query(server, "CREATE DATABASE runner_test DEFAULT CHARACTER SET latin2 "
                      "COLLATE latin2_hungarian_ci");
        query(server, "CREATE TABLE runner_test.t (v VARCHAR(45) COLLATE latin2_hungarian_ci)");
        query(server, "CREATE VIEW runner_test.v AS SELECT * FROM runner_test.t");
    }
    void TearDown() override { query(server, "DROP DATABASE IF EXISTS runner_test"); }

    // The order of these three members matters: the connection takes its settings from the server,
    // and the runner works on the connection. They are destroyed in reverse, the runner first.
    TestServer server = TestServer::shared();
    Connection connection{server.settings()};
    Query runner{connection};
};

TEST_F(RunnerTest, JoinsTheLinesOfAStatementWithALineBreak)
{
    // The break falls inside the quoted value, so whatever joins the two lines is stored with it
    // and can be read back: 0D0A between the two words.
    runner.run({"INSERT INTO runner_test.t (v)", "VALUES ('first", "second')"});
    EXPECT_EQ(scalar(server, "SELECT HEX(v) FROM runner_test.t"),
              "6669727374" "0D0A" "7365636F6E64"); // "first" CR LF "second"
}

TEST_F(RunnerTest, AcceptsOneTrailingSemicolonFollowedByBlanks)
{
    // The semicolon may end the text, but not separate two statements: that is one of the refused
    // cases below.
    runner.run({"INSERT INTO runner_test.t (v) VALUES ('x');   "});
    EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM runner_test.t"), "1");
}

TEST_F(RunnerTest, StoresLatin2TextAsLatin2Bytes)
{
    // The source holds ó as the two UTF-8 bytes C3 B3, latin2 has the single byte F3. Text sent
    // unconverted would not give 4C616BF3. The double quotes delimit a string as long as the
    // session's mode lacks ANSI_QUOTES.
    runner.run({"INSERT INTO runner_test.t (v) VALUES (\"Lakó\")"});
    EXPECT_EQ(scalar(server, "SELECT HEX(v) FROM runner_test.t"), "4C616BF3");
}

TEST_F(RunnerTest, DrainsAResultSetSoTheNextStatementRuns)
{
    // The client library refuses a new statement while rows of the last one are unread ("commands
    // out of sync"), so the runner has to fetch or discard them even though nobody asked for them.
    runner.run({"SELECT * FROM runner_test.t"});
    runner.run({"INSERT INTO runner_test.t (v) VALUES ('after')"});
    EXPECT_EQ(scalar(server, "SELECT v FROM runner_test.t"), "after");
}

// One text the runner must refuse, with the error expected from it.
struct RefusedCase {
    // Also becomes the test's name once other characters are replaced, so two cases may not differ
    // in punctuation alone.
    const char* what;
    Statement statement;
    // The server's or the runner's number for the refusal; 0 where the text fails at the
    // conversion to latin2 and there is no server error to report.
    unsigned int code;
    // Compared as a beginning, since the server may go on with details such as the place of a
    // syntax error.
    std::string messageStart;
    // MySQL answers a view dropped as a table with the note of a missing table: the statement
    // passes and the view stays, and the creation after it is what stops (ServerDifferencesTest).
    bool refusedByMySQL = true;
};

// GoogleTest finds this by the argument's type and prints the case's name in its messages instead
// of the bytes of the struct.
void PrintTo(const RefusedCase& refused, std::ostream* out)
{
    *out << refused.what;
}

// Takes the database and the runner from RunnerTest and adds the parameter, so each case starts
// with an empty t and a standing view.
class RefusedStatementTest : public RunnerTest,
                             public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedStatementTest, RaisesSqlErrorWithTheServersMessage)
{
    const RefusedCase& refused = GetParam();
    // Where the server's family lets the statement pass, the test checks that it does no harm,
    // namely that the one view is still there, and ends.
    if (!refused.refusedByMySQL && serverFamily(server) == ServerFamily::MySQL) {
        EXPECT_NO_THROW(runner.run(refused.statement));
        EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM information_schema.VIEWS "
                                 "WHERE TABLE_SCHEMA = 'runner_test'"), "1");
        return;
    }
    try {
        runner.run(refused.statement);
        // FAIL records the failure and returns; it does not throw, so the handler below is not
        // reached by it.
        FAIL() << "the statement was accepted";
    } catch (const SqlError& error) {
        EXPECT_EQ(error.code(), refused.code);
        // rfind with position 0 can match at the very beginning alone, so a result of 0 means
        // "starts with".
        EXPECT_EQ(error.serverMessage().rfind(refused.messageStart, 0), 0u) << error.serverMessage();
        EXPECT_EQ(std::string(error.what()), "SQL Error: " + error.serverMessage());
        // The error carries the whole text as it was joined, line breaks included, not just the
        // line at fault.
        EXPECT_EQ(error.statement(), joinLines(refused.statement));
    }
    // Nothing of a refused text took effect, and the connection still serves.
    EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM runner_test.t"), "0");
    runner.run({"INSERT INTO runner_test.t (v) VALUES ('ok')"});
}

TEST_F(RunnerTest, OrdinaryNotesLetTheStatementPass)
{
    // Both statements draw a note because there is nothing to do. The runner must tell these from
    // the notes it turns into errors, such as a table created over an existing one.
    for (const char* noted : {"DROP TABLE IF EXISTS runner_test.not_there",
                              "CREATE DATABASE IF NOT EXISTS runner_test"}) {
        EXPECT_NO_THROW(runner.run({noted})) << noted;
        // information_schema.TABLES lists views as well, so t and v make 2, and neither statement
        // has changed that.
        EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM information_schema.TABLES "
                                 "WHERE TABLE_SCHEMA = 'runner_test'"), "2") << noted;
    }
    EXPECT_TRUE(connection.isOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Refused, RefusedStatementTest,
    ::testing::Values(
        RefusedCase{"syntax", {"INSRT INTO runner_test.t VALUES ('a')"}, ER_PARSE_ERROR,
                    "You have an error in your SQL syntax"},
        RefusedCase{"two statements in one text",
                    {"INSERT INTO runner_test.t (v) VALUES ('a');", "DROP TABLE runner_test.t"},
                    ER_PARSE_ERROR, "You have an error in your SQL syntax"},
        // The server's message comes back in latin2 and is shown with its Hungarian letter.
        RefusedCase{"unknown table", {"SELECT * FROM runner_test.`Lakó`"}, ER_NO_SUCH_TABLE,
                    "Table 'runner_test.Lakó' doesn't exist"},
        RefusedCase{"character latin2 cannot carry", {"INSERT INTO runner_test.t VALUES ('€')"}, 0,
                    "text cannot be converted"},
        // The server answers these with a note, not an error, and leaves the view standing.
        RefusedCase{"view dropped as a table", {"DROP TABLE IF EXISTS runner_test.v"},
                    kNoteIsAView, "'runner_test.v' is a view", false},
        RefusedCase{"table created over a view",
                    {"CREATE TABLE IF NOT EXISTS runner_test.v (v INT)"}, ER_TABLE_EXISTS_ERROR,
                    "Table 'v' already exists"},
        RefusedCase{"table created over a table",
                    {"CREATE TABLE IF NOT EXISTS runner_test.t (other INT)"}, ER_TABLE_EXISTS_ERROR,
                    "Table 't' already exists"}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in a name: "view dropped as a table"
        // becomes "view_dropped_as_a_table".
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(ConnectionOpenTest, WithoutTheDatabaseTestConnectsWithNoDefaultDatabase)
{
    // The test server, like current servers, has no database "test".
    const TestServer server = TestServer::shared();
    // A precondition: with such a database on the server the rest would prove nothing, so the test
    // stops here.
    ASSERT_EQ(scalar(server, "SELECT COUNT(*) FROM information_schema.SCHEMATA "
                             "WHERE SCHEMA_NAME = 'test'"), "0");
    Connection connection(server.settings());
    connection.open();
    EXPECT_TRUE(connection.isOpen());
    try {
        // A table name without a database needs a default one. ER_NO_DB_ERROR therefore shows that
        // none was selected, which isOpen alone cannot tell.
        connection.execute("CREATE TABLE no_database_here (a INT)");
        FAIL() << "a table was created without a database";
    } catch (const SqlError& error) {
        EXPECT_EQ(error.code(), ER_NO_DB_ERROR);
    }
}

// By the settings its session knew, never its version text; the test, which runs on servers of
// its own, may read that text to know what to expect.
TEST(ConnectionOpenTest, LearnsTheServersFamilyAndNoneBeforeItOpens)
{
    const TestServer server = TestServer::shared();
    Connection connection(server.settings());
    EXPECT_EQ(connection.serverFamily(), ledger::ServerFamily::Unknown);
    connection.open();
    const bool mariaDb = scalar(server, "SELECT VERSION()").value_or("").find("MariaDB") != std::string::npos;
    EXPECT_EQ(connection.serverFamily(),
              mariaDb ? ledger::ServerFamily::MariaDB : ledger::ServerFamily::MySQL);
    connection.close();
    EXPECT_EQ(connection.serverFamily(), ledger::ServerFamily::Unknown);
}

TEST(ConnectionOpenTest, UsesTheDatabaseTestWhereItExists)
{
    const TestServer server = TestServer::shared();
    query(server, "CREATE DATABASE test");
    // Declared before the connection and so destroyed after it: the database is dropped once the
    // tool's session is closed, also when an expectation has failed.
    const RestoreOnExit restore(server, {"DROP DATABASE IF EXISTS test"});
    Connection connection(server.settings());
    connection.open();
    // The name is unqualified on purpose: the table can land in test just because the connection
    // selected it.
    connection.execute("CREATE TABLE in_test (a INT)");
    EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM information_schema.TABLES "
                             "WHERE TABLE_SCHEMA = 'test' AND TABLE_NAME = 'in_test'"), "1");
}

TEST(ConnectionOpenTest, ALoginWithoutRightsOnTheDatabaseTestConnectsWithNoDefaultDatabase)
{
    const TestServer server = TestServer::shared();
    query(server, "CREATE DATABASE test");
    // The account gets no grants, so the server would turn away a login that asks for test as its
    // default database. open() must come through nevertheless.
    query(server, "CREATE USER `bookkeeper`@`localhost` IDENTIFIED BY 'Konyv-2010'");
    const RestoreOnExit restore(server, {"DROP USER IF EXISTS `bookkeeper`@`localhost`",
                                         "DROP DATABASE IF EXISTS test"});
    ConnectionSettings settings = server.settings();
    settings.user = "bookkeeper";
    settings.password = "Konyv-2010";
    Connection connection(settings);
    EXPECT_NO_THROW(connection.open());
    EXPECT_TRUE(connection.isOpen());
}

// The tool logs in without a password: a password another program left in the environment
// (MYSQL_PWD, which the client library reads where it is given none) is not sent, to the server
// or to whatever answers on its port.
TEST(ConnectionOpenTest, APasswordInTheEnvironmentIsNotSent)
{
    const TestServer server = TestServer::shared();
    // The account's password is the very one put into the environment below. If the library sent
    // it, the login would succeed, so the failure of open() shows that it was not sent.
    query(server, "CREATE USER `pwd_reader`@`localhost` IDENTIFIED BY 'Titok-2026'");
    const RestoreOnExit restore(server, {"DROP USER IF EXISTS `pwd_reader`@`localhost`"});
#ifdef _WIN32
    _putenv_s("MYSQL_PWD", "Titok-2026");
#else
    setenv("MYSQL_PWD", "Titok-2026", 1);
#endif
    ConnectionSettings settings = server.settings();
    // Only the user is changed; the password stays as the server's settings have it.
    settings.user = "pwd_reader";
    Connection connection(settings);
    EXPECT_THROW(connection.open(), SqlError);
#ifdef _WIN32
    // On Windows an empty value removes the variable. EXPECT_THROW continues after a failure, so
    // this is reached and later tests do not inherit the password.
    _putenv_s("MYSQL_PWD", "");
#else
    unsetenv("MYSQL_PWD");
#endif
}

TEST(ConnectionOpenTest, ForbidsAccountCreationByGrantEvenWhenTheServerAllowsIt)
{
    const TestServer server = TestServer::shared();
    // Read before the mode is changed, since the restoring statement below is built from it.
    const auto globalMode = scalar(server, "SELECT @@GLOBAL.sql_mode");
    const RestoreOnExit restore(server, {"SET GLOBAL sql_mode = '" + globalMode.value_or("") + "'"});
    // An empty global mode lacks NO_AUTO_CREATE_USER, so where a server knows that mode, nothing
    // but the tool's own session can forbid the account. It is set before open(), because a
    // session takes over the global mode on connecting.
    query(server, "SET GLOBAL sql_mode = ''");
    Connection connection(server.settings());
    connection.open();
    EXPECT_THROW(connection.execute("GRANT SELECT ON nowhere.* TO `nobody_here`@`localhost`"),
                 SqlError);
    // The exception alone would not prove that no account was left behind.
    EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM mysql.user WHERE User = 'nobody_here'"), "0");
}

TEST(ConnectionOpenTest, ReportsAnUnreachableServerAsSqlError)
{
    const auto nowhere = testing_support::unreachableServer();
    Connection connection(nowhere.settings);
    try {
        connection.open();
        FAIL() << "opened a connection to nothing";
    } catch (const SqlError& error) {
        EXPECT_EQ(error.code(), CR_CONNECTION_ERROR);
        EXPECT_EQ(std::string(error.what()).rfind(nowhere.message, 0), 0u) << error.what();
    }
    // A failed open leaves the object closed but usable, so the next statement tries again.
    EXPECT_FALSE(connection.isOpen());
    // A statement opens the connection first and fails the same way.
    EXPECT_THROW(connection.execute("SELECT 1"), SqlError);
}

// The client library gives no text for an option it refuses: the user's box names the option.
TEST(ConnectionOpenTest, AnOptionTheClientLibraryRefusesIsNamed)
{
    // mysql_init(nullptr) allocates the handle and may return null; mysql_close frees it even if
    // it was never connected.
    std::unique_ptr<MYSQL, decltype(&mysql_close)> handle(mysql_init(nullptr), &mysql_close);
    ASSERT_TRUE(handle);
    const unsigned int unknown = 0;
    try {
        setClientOption(handle.get(), static_cast<mysql_option>(99999), &unknown, "AN_UNKNOWN_OPTION");
        ADD_FAILURE() << "the client library took an option it does not know";
    } catch (const SqlError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "SQL Error: A MySQL kliens könyvtár nem fogadta el a beállítást: AN_UNKNOWN_OPTION");
    }
}

// This is why the runner tests can do without a call to open().
TEST(ConnectionOpenTest, AStatementOpensAConnectionThatIsNotOpen)
{
    Connection connection(TestServer::shared().settings());
    ASSERT_FALSE(connection.isOpen());
    connection.execute("SELECT 1");
    EXPECT_TRUE(connection.isOpen());
}

// The cipher of the connection's own session, empty where it is not encrypted.
std::string sessionCipher(Connection& connection, const TestServer& server)
{
    // The two families keep the session's status variables in different schemas, in tables of the
    // same columns.
    const char* statusTable = serverFamily(server) == ServerFamily::MariaDB
                                  ? "information_schema.SESSION_STATUS"
                                  : "performance_schema.session_status";
    // Asked through the connection under test: the status belongs to a session, and scalar would
    // give the cipher of another one.
    const auto cipher = connection.readRows(std::string("SELECT VARIABLE_VALUE FROM ") + statusTable
                                            + " WHERE VARIABLE_NAME = 'Ssl_cipher'");
    // No row, or a row without columns, counts as unencrypted; front() on an empty list would be
    // undefined.
    return cipher.empty() || cipher.front().empty() ? std::string() : cipher.front().front();
}

// A server that requires secure transport and offers TLS: the tool's TCP connection, the only
// one on Windows, takes it; on Linux the socket stays as it was, unencrypted.
class SecureTransportTest : public ::testing::Test {
protected:
    // The options take effect at the start of a server, so the shared one cannot serve here.
    // GoogleTest makes a new fixture for each test, and with it a new server.
    const OwnServer server{{"--with-certificate", "--require-secure-transport=ON"}};
};

TEST_F(SecureTransportTest, OverTcpTheConnectionIsEncrypted)
{
    ConnectionSettings settings = server.settings();
#ifndef _WIN32
    // Root logs in through the socket alone: a login of its own for the loopback address.
    query(server, "CREATE USER `over_tcp`@`127.0.0.1` IDENTIFIED BY 'Tcp-2010'");
    // The number, not "localhost": the client library takes that name to mean the socket on Unix.
    // The socket's path is cleared for the same reason.
    settings.host = "127.0.0.1";
    settings.port = server.port();
    settings.unixSocket.clear();
    settings.user = "over_tcp";
    settings.password = "Tcp-2010";
#endif
    // Makes sure that the settings really lead over TCP, or the check of the cipher would speak of
    // the wrong transport.
    ASSERT_TRUE(overTcp(settings));
    Connection connection(settings);
    connection.open();
    EXPECT_NE(sessionCipher(connection, server), "");
}

#ifndef _WIN32
// The server counts its Unix socket as secure transport, so it lets this login in without TLS
// although it requires security.
TEST_F(SecureTransportTest, ThroughTheSocketTheConnectionStaysUnencrypted)
{
    ASSERT_FALSE(overTcp(server.settings()));
    Connection connection(server.settings());
    connection.open();
    EXPECT_EQ(sessionCipher(connection, server), "");
}
#endif

TEST(ConnectionLossTest, TheStatementAfterALossFailsAndTheNextOpensAFreshConnection)
{
    // A server of its own, because killing the shared one would break the other tests.
    OwnServer server;
    Connection connection(server.settings());
    Query runner(connection);
    runner.run({"CREATE DATABASE survivor"});
    // Selects the database for this session alone; the server forgets it with the session.
    runner.run({"USE survivor"});

    server.kill();
    server.restart();

    try {
        runner.run({"CREATE TABLE lost (a INT)"});
        FAIL() << "a statement on a lost connection succeeded";
    } catch (const SqlError& error) {
        // Which of the two comes depends on when the client notices the loss: while sending the
        // statement or while waiting for its answer.
        EXPECT_TRUE(error.code() == CR_SERVER_GONE_ERROR || error.code() == CR_SERVER_LOST)
            << error.code() << " " << error.what();
    }
    EXPECT_FALSE(connection.isOpen());

    // The fresh connection starts without the database selected before the loss.
    EXPECT_THROW(runner.run({"CREATE TABLE lost (a INT)"}), SqlError);
    // The statement above failed for want of a database, not of a connection: it opened the new
    // one first.
    EXPECT_TRUE(connection.isOpen());
    // With the database named, the same connection works.
    runner.run({"CREATE TABLE survivor.found (a INT)"});
    // Looks for both names in all databases: 1 means that found exists and that neither attempt at
    // lost took effect late.
    EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM information_schema.TABLES "
                             "WHERE TABLE_NAME IN ('lost', 'found')"), "1");
}

// Every character of latin2's upper half gives its byte; the ASCII half stays as it is.
TEST(Latin2Test, ConvertsEveryCharacterOfLatin2)
{
    // The 96 characters for the bytes A0 to FF in order. The no-break space (A0) and the soft
    // hyphen (AD) are written as escapes because they cannot be seen in the source.
    const std::string upperHalf =
        "\u00A0Ą˘Ł¤ĽŚ§¨ŠŞŤŹ\u00ADŽŻ°ą˛ł´ľśˇ¸šşťź˝žżŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐ"
        "ŃŇÓÔŐÖ×ŘŮÚŰÜÝŢßŕáâăäĺćçčéęëěíîďđńňóôőö÷řůúűüýţ˙";
    std::string expected;
    // The counter is an int: an unsigned char would wrap from FF to 0 and the loop would not end.
    for (int byte = 0xA0; byte <= 0xFF; ++byte)
        expected += static_cast<char>(byte);
    EXPECT_EQ(utf8ToLatin2(upperHalf), expected);
    std::string lowerHalf;
    // Starts at 0, so the text contains a NUL; the conversion has to go by the string's length,
    // not stop at the first zero byte.
    for (int byte = 0; byte < 0x80; ++byte)
        lowerHalf += static_cast<char>(byte);
    EXPECT_EQ(utf8ToLatin2(lowerHalf), lowerHalf);
}

// The euro sign is E2 82 AC in UTF-8, so the last text is a letter followed by a euro sign short
// of its final byte. Its valid beginning does not save it: the conversion throws instead of
// returning "a".
TEST(Latin2Test, RefusesWhatLatin2CannotCarry)
{
    // Not in latin2, cut short, overlong, a surrogate, a stray continuation byte.
    for (const char* text : {"€", "ã", "\xC3", "\xC0\x80", "\xED\xA0\x80", "\x80", "a\xE2\x82"})
        EXPECT_THROW(utf8ToLatin2(text), std::invalid_argument) << text;
}

} // namespace
