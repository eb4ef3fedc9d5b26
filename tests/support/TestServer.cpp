#include "TestServer.h"

#include "Connection.h"
#include "Query.h"
#include "Recorders.h"
#include "SecureTransport.h"

#include <mysql.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>

namespace testing_support {
namespace {

std::string readLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line))
        throw std::runtime_error("test server file missing: " + file.string());
    return line;
}

} // namespace

TestServer TestServer::shared()
{
    const char* state = std::getenv("TAVRIK_TEST_SERVER");
    if (!state)
        throw std::runtime_error("TAVRIK_TEST_SERVER is not set: run the tests through CTest");
    TestServer server{std::filesystem::path(state)};
    server.socket(); // fails now, with the reason, when the server was not started
    return server;
}

std::string TestServer::socket() const
{
    return readLine(state_ / "socket");
}

unsigned int TestServer::port() const
{
    return static_cast<unsigned int>(std::stoul(readLine(state_ / "port")));
}

namespace {

// A state folder no other test can have, made here under a name never used before. Runs in pid
// namespaces of their own share /tmp, where a process id tells no run from another: the script,
// finding another's state there, would stop that run's server and take its place.
std::filesystem::path newOwnServerFolder(const char* kind = "own-server")
{
    std::random_device random;
    std::uniform_int_distribution<unsigned long long> digits;
    for (;;) {
        char name[48];
        std::snprintf(name, sizeof name, "tavrik-%s-%016llx", kind, digits(random));
        const std::filesystem::path folder = ownServersBase() / name;
        if (std::filesystem::create_directory(folder))
            return folder;
    }
}

// A test's own server runs in the SQL mode the guide asks for, as the shared one does.
std::vector<std::string> withTheGuidesMode(std::vector<std::string> serverOptions)
{
    serverOptions.insert(serverOptions.begin(), "--guide-sql-mode");
    return serverOptions;
}

} // namespace

OwnServer::OwnServer(const std::vector<std::string>& serverOptions)
    : TestServer(newOwnServerFolder())
{
    runScript("start", state_, withTheGuidesMode(serverOptions));
}

OwnServer::~OwnServer()
{
    try {
        runScript("stop", state_);
    } catch (...) {
        // Nothing more to do in a destructor; the script reported why.
    }
}

std::string freeLoopbackPort()
{
    const std::filesystem::path folder = newOwnServerFolder("free-port");
    std::string port;
    try {
        runScript("free-port", folder);
        std::ifstream(folder / "free-port") >> port;
    } catch (...) {
        std::filesystem::remove_all(folder);
        throw;
    }
    std::filesystem::remove_all(folder);
    if (port.empty())
        throw std::runtime_error("the test server script chose no port");
    return port;
}

void OwnServer::kill()
{
    runScript("kill", state_);
}

void OwnServer::restart(const std::vector<std::string>& serverOptions)
{
    runScript("restart", state_, serverOptions.empty() ? serverOptions : withTheGuidesMode(serverOptions));
}

void OwnServer::pause()
{
    runScript("pause", state_);
}

void OwnServer::resume()
{
    runScript("resume", state_);
}

RestoreOnExit::~RestoreOnExit()
{
    for (const std::string& statement : statements_) {
        try {
            query(server_, statement);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "could not restore the test server: %s\n", error.what());
        }
    }
}

RootConnection connectAsRoot(const TestServer& server)
{
    RootConnection handle(mysql_init(nullptr), &mysql_close);
    mysql_options(handle.get(), MYSQL_SET_CHARSET_NAME, "latin2");
    const ledger::ConnectionSettings where = server.settings();
    // As the tool does: TLS over TCP where the server offers it (some servers require it).
    ledger::takeTlsWhereOffered(handle.get(), where);
    // The tests' own statements are read in latin2 and in a mode that MariaDB and MySQL both
    // know, with every row of an answer, whatever the server under test is configured with. The
    // tests make every account they grant to, so GRANT never has to refuse creating one.
    static const std::string readAsWritten =
        "SET SESSION sql_mode = 'STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
        "NO_ENGINE_SUBSTITUTION', SESSION sql_select_limit = 18446744073709551615";
    if (!mysql_real_connect(handle.get(), where.host.empty() ? nullptr : where.host.c_str(), "root",
                            nullptr, nullptr, where.port,
                            where.unixSocket.empty() ? nullptr : where.unixSocket.c_str(), 0)
        || mysql_set_character_set(handle.get(), "latin2") != 0
        || mysql_real_query(handle.get(), readAsWritten.data(), readAsWritten.size()) != 0)
        throw std::runtime_error("test connection failed: " + std::string(mysql_error(handle.get())));
    return handle;
}

std::vector<Row> query(const TestServer& server, const std::string& statement)
{
    return query(connectAsRoot(server), statement);
}

std::vector<Row> query(const RootConnection& handle, const std::string& statement)
{
    if (mysql_real_query(handle.get(), statement.data(), statement.size()) != 0)
        throw std::runtime_error("test query failed: " + std::string(mysql_error(handle.get()))
                                 + " in: " + statement);

    std::vector<Row> rows;
    std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> result(mysql_store_result(handle.get()),
                                                                     &mysql_free_result);
    if (!result)
        return rows;
    const unsigned int columns = mysql_num_fields(result.get());
    while (MYSQL_ROW row = mysql_fetch_row(result.get())) {
        const unsigned long* lengths = mysql_fetch_lengths(result.get());
        Row values;
        for (unsigned int i = 0; i < columns; ++i)
            values.push_back(row[i] ? std::optional<std::string>(std::string(row[i], lengths[i]))
                                    : std::nullopt);
        rows.push_back(std::move(values));
    }
    return rows;
}

std::optional<std::string> scalar(const TestServer& server, const std::string& statement)
{
    const std::vector<Row> rows = query(server, statement);
    if (rows.empty() || rows.front().empty())
        throw std::runtime_error("no value from: " + statement);
    return rows.front().front();
}

std::string serverVersion(const TestServer& server)
{
    return scalar(server, "SELECT VERSION()").value_or("");
}

// Known by what the server does, as the tool knows it (by the settings its session knew), not by
// the version text it announces (which a server started with --version may set to anything).
ServerFamily serverFamily(const TestServer& server)
{
    ledger::Connection connection(server.settings());
    connection.open();
    const ServerFamily family = connection.serverFamily();
    if (family == ServerFamily::Unknown)
        throw std::runtime_error("the test server showed neither family's settings");
    return family;
}

void runCommand(const TestServer& server, ledger::Command command)
{
    ledger::Connection connection(server.settings());
    ledger::Query runner(connection);
    CommandLog log(&runner);
    command(log, log);
}

std::string snapshotDatabases(const TestServer& server, const std::string& schemaCondition)
{
    std::string snapshot;
    for (const Row& table : query(server,
                                  "SELECT TABLE_SCHEMA, TABLE_NAME FROM information_schema.TABLES "
                                  "WHERE TABLE_SCHEMA NOT IN ('mysql', 'information_schema', "
                                  "'performance_schema', 'sys') AND TABLE_SCHEMA "
                                      + schemaCondition + " ORDER BY 1, 2")) {
        const std::string name = "`" + *table[0] + "`.`" + *table[1] + "`";
        snapshot += query(server, "SHOW CREATE TABLE " + name).front()[1].value_or("") + "\n";
        for (const Row& row : query(server, "SELECT * FROM " + name)) {
            for (const auto& value : row)
                snapshot += value.value_or("NULL") + "|";
            snapshot += "\n";
        }
    }
    return snapshot;
}

} // namespace testing_support
