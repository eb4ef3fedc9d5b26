#pragma once

#include "ConnectionSettings.h"
#include "LedgerCommands.h"
#include "Progress.h"
#include "ServerFamily.h"
#include "Statement.h"

#include <mysql.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// The private MariaDB server that the test run started (its state folder is named by the
// environment variable TAVRIK_TEST_SERVER), or one of a test's own.
class TestServer {
public:
    // The run's shared server. Throws when the variable or the server's files are missing.
    static TestServer shared();

    // How its clients reach it: on Linux its socket, on Windows (under Wine) its loopback port.
    ledger::ConnectionSettings settings() const;
    std::string socket() const;
    unsigned int port() const;

protected:
    explicit TestServer(std::filesystem::path state) : state_(std::move(state)) {}
    std::filesystem::path state_;
};

// A server of the test's own, for tests that stop or kill it or that need it started with
// options of their own (mariadbd's command line): started on construction, removed on destruction.
class OwnServer : public TestServer {
public:
    explicit OwnServer(const std::vector<std::string>& serverOptions = {});
    ~OwnServer();
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    void kill();    // kill -9: the socket file stays behind
    // On the same data, socket and port; options given replace those it was started with.
    void restart(const std::vector<std::string>& serverOptions = {});
    void pause();   // SIGSTOP: connections are accepted, but nothing is answered
    void resume();  // SIGCONT
};

// Where no server answers: a socket file that does not exist on Linux; on Windows, where the tool
// reaches servers over TCP, a loopback port nobody listens on. The client library gives both the
// same error code (CR_CONNECTION_ERROR), with its own words for each.
struct UnreachableServer {
    ledger::ConnectionSettings settings;
    std::string message; // how the tool's error box begins
};
UnreachableServer unreachableServer();

// The platform's part of running scripts/test-server, and the folder the state folders of the
// tests' own servers go in.
void runScript(const std::string& action, const std::filesystem::path& state,
               const std::vector<std::string>& serverOptions = {});
std::filesystem::path ownServersBase();

// A loopback port for a listener of a test's own beside its server (a cluster's group port),
// chosen as the test servers' own ports are: outside the range the kernel gives clients'
// connections, where nobody listens.
std::string freeLoopbackPort();

// Runs statements that put the server's shared state back (a global variable, a database or an
// account a test made) when it goes out of scope: also when a step of the test fails or throws,
// so that one failing test cannot make later ones fail for the wrong reason.
class RestoreOnExit {
public:
    RestoreOnExit(const TestServer& server, std::vector<std::string> statements)
        : server_(server), statements_(std::move(statements)) {}
    ~RestoreOnExit();
    RestoreOnExit(const RestoreOnExit&) = delete;
    RestoreOnExit& operator=(const RestoreOnExit&) = delete;

private:
    const TestServer& server_;
    std::vector<std::string> statements_;
};

using Row = std::vector<std::optional<std::string>>;

// A connection of the server's root, in latin2 and the tests' own SQL mode. Whatever a test
// takes over it (a table lock, a global read lock) is held for as long as it lives.
using RootConnection = std::unique_ptr<MYSQL, decltype(&mysql_close)>;
RootConnection connectAsRoot(const TestServer& server);

// Runs one statement over the connection and returns the rows (values as the server sends them,
// in the connection's latin2). Throws on any error.
std::vector<Row> query(const RootConnection& connection, const std::string& statement);
// The same as the server's root over a connection of its own.
std::vector<Row> query(const TestServer& server, const std::string& statement);
// The first value of the first row.
std::optional<std::string> scalar(const TestServer& server, const std::string& statement);

// The two families of servers the tool meets: they differ in a few answers to the same statements.
// Known as the tool knows it (Connection::serverFamily), not by VERSION().
using ledger::ServerFamily;
ServerFamily serverFamily(const TestServer& server);
// VERSION(), as each suite prints it.
std::string serverVersion(const TestServer& server);

// Sets the server's SQL mode to the one the administrator's guide asks for: neither strict nor
// without the zero date (scripts/test-server --guide-sql-mode starts a server in it).
inline const std::string kSetTheGuidesMode = "SET GLOBAL sql_mode = 'NO_ENGINE_SUBSTITUTION'";

// Runs a command to its end over a connection of its own, as one run of the program does.
void runCommand(const TestServer& server, ledger::Command command);

// Every table of the databases that `schemaCondition` (an SQL condition on TABLE_SCHEMA) selects,
// system databases aside, with its definition and rows. Equal snapshots: nothing changed.
std::string snapshotDatabases(const TestServer& server, const std::string& schemaCondition);

} // namespace testing_support
