// How close the tool comes to the server's own speed: the creation command through our runner
// against the same statements sent with the bare C API, the opening of the connection, and the
// round trips a command adds to its statements (the command lock, the idle connection's ping, the
// server's settings and the catalogue's reads of the ledger's objects before and after,
// and the check of each seeded table under its lock).
// Run by scripts/bench against a private server (TAVRIK_TEST_SERVER names its state folder).
#include "Connection.h"
#include "LedgerCommands.h"
#include "LedgerSchema.h"
#include "Latin2.h"
#include "Query.h"
#include "Recorders.h"
#include "ServerReadiness.h"
#include "TestServer.h"

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <memory>
#include <stdexcept>

using namespace ledger;
using testing_support::CommandLog;
using testing_support::TestServer;

namespace {

class NoProgress final : public Progress {
public:
    void report(int, std::string_view) override {}
};

// The texts the creation sends, as the server receives them.
std::vector<std::string> creationTexts()
{
    CommandLog log;
    createLedgerDatabase(log, log);
    std::vector<std::string> texts;
    for (const Statement& statement : log.statements)
        texts.push_back(utf8ToLatin2(joinLines(statement)));
    return texts;
}

using RawHandle = std::unique_ptr<MYSQL, decltype(&mysql_close)>;

RawHandle rawConnect(const TestServer& server)
{
    RawHandle handle(mysql_init(nullptr), &mysql_close);
    mysql_options(handle.get(), MYSQL_SET_CHARSET_NAME, "latin2");
    const std::string socket = server.socket();
    if (!mysql_real_connect(handle.get(), nullptr, nullptr, nullptr, nullptr, 3306, socket.c_str(), 0))
        throw std::runtime_error(mysql_error(handle.get()));
    return handle;
}

void prepareServer(const TestServer& server)
{
    testing_support::query(server, "CREATE USER IF NOT EXISTS `tavrik2010`@`localhost` "
                                   "IDENTIFIED BY 'Bench-2010'");
}

// A connection on which the ledger was just made, for what a creation adds around its statements.
struct LedgerMade {
    explicit LedgerMade(const TestServer& server) : connection(server.settings()), runner(connection)
    {
        prepareServer(server);
        NoProgress progress;
        createLedgerDatabase(runner, progress);
    }
    Connection connection;
    Query runner;
};

// Whether the ledger database stands before each creation. Where it does not, as on the run a
// user makes, each drop finds nothing and the server answers it with a note.
enum class Ledger { Exists, Absent };

void dropLedgerDatabaseUntimed(benchmark::State& state, const TestServer& server, Ledger ledger)
{
    if (ledger == Ledger::Exists)
        return;
    state.PauseTiming();
    testing_support::query(server, "DROP DATABASE IF EXISTS tavrik2010");
    state.ResumeTiming();
}

void creationThroughTheTool(benchmark::State& state, Ledger ledger)
{
    const TestServer server = TestServer::shared();
    prepareServer(server);
    Connection connection(server.settings());
    Query runner(connection);
    NoProgress progress;
    connection.open();
    for (auto _ : state) {
        dropLedgerDatabaseUntimed(state, server, ledger);
        createLedgerDatabase(runner, progress);
    }
}

void creationThroughTheBareApi(benchmark::State& state, Ledger ledger)
{
    const TestServer server = TestServer::shared();
    prepareServer(server);
    const std::vector<std::string> texts = creationTexts();
    RawHandle handle = rawConnect(server);
    for (auto _ : state) {
        dropLedgerDatabaseUntimed(state, server, ledger);
        for (const std::string& text : texts)
            if (mysql_real_query(handle.get(), text.data(), text.size()) != 0) {
                state.SkipWithError(mysql_error(handle.get()));
                return;
            }
    }
}

void creation(benchmark::State& state) { creationThroughTheTool(state, Ledger::Exists); }
void creation_raw(benchmark::State& state) { creationThroughTheBareApi(state, Ledger::Exists); }
void first_creation(benchmark::State& state) { creationThroughTheTool(state, Ledger::Absent); }
void first_creation_raw(benchmark::State& state) { creationThroughTheBareApi(state, Ledger::Absent); }

void connect(benchmark::State& state)
{
    const ConnectionSettings settings = TestServer::shared().settings();
    for (auto _ : state) {
        Connection connection(settings);
        connection.open();
    }
}

void connect_raw(benchmark::State& state)
{
    const TestServer server = TestServer::shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(rawConnect(server));
}

// What each command adds to its statements: the server-wide lock taken and given back.
void command_turn(benchmark::State& state)
{
    Connection connection(TestServer::shared().settings());
    connection.open();
    for (auto _ : state) {
        connection.beginCommand();
        connection.endCommand();
    }
}

// What the creation adds to read the ledger database's objects from the catalogue: it does so
// twice (before the grant, and once the tables are made).
void catalogue_read(benchmark::State& state)
{
    LedgerMade ledger(TestServer::shared());
    for (auto _ : state)
        benchmark::DoNotOptimize(ledger.runner.readRows(ledgerObjectsStatement()));
}

// What the creation adds to ask the server's settings whether it can take the ledger, once.
void settings_read(benchmark::State& state)
{
    Connection connection(TestServer::shared().settings());
    Query runner(connection);
    for (auto _ : state)
        benchmark::DoNotOptimize(readServerSettings(runner));
}

// What the creation adds around each of its four seed rows: the table's lock, the catalogue's
// word that the name holds a plain table, and the unlock.
void seed_guard(benchmark::State& state)
{
    LedgerMade ledger(TestServer::shared());
    ledger.runner.run(selectStatement());
    const LedgerTable& kontir = ledgerTable("kontir");
    for (auto _ : state) {
        ledger.runner.run(lockTableStatement(kontir));
        benchmark::DoNotOptimize(ledger.runner.readColumn(plainTableStatement(kontir)));
        ledger.runner.run(unlockTablesStatement());
    }
}

// What the creation adds around its drops over a standing ledger: the write locks of the eleven
// tables, taken at once, and their unlock.
void drop_guard(benchmark::State& state)
{
    LedgerMade ledger(TestServer::shared());
    ledger.runner.run(selectStatement());
    const Statement lock = lockTablesStatement(ledgerTablesInDropOrder());
    for (auto _ : state) {
        ledger.runner.run(lock);
        ledger.runner.run(unlockTablesStatement());
    }
}

// What a command adds after the window sat idle for more than a second: one ping.
void idle_check_raw(benchmark::State& state)
{
    RawHandle handle = rawConnect(TestServer::shared());
    for (auto _ : state)
        if (mysql_ping(handle.get()) != 0) {
            state.SkipWithError(mysql_error(handle.get()));
            return;
        }
}

} // namespace

BENCHMARK(creation)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(creation_raw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(first_creation)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(first_creation_raw)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(connect)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(connect_raw)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(command_turn)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(idle_check_raw)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(catalogue_read)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(settings_read)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(seed_guard)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(drop_guard)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
