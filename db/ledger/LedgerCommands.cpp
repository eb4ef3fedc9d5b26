#include "LedgerCommands.h"

#include "LedgerSchema.h"
#include "ServerReadiness.h"
#include "SqlError.h"

#include <mysqld_error.h>

#include <array>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ledger {
namespace {

// What the user reads when views stand under ledger table names: "In the tavrik2010 database
// views stand in place of the program's tables, so nothing was changed: ..."
constexpr std::string_view kViewsInTheWay =
    "A tavrik2010 adatbázisban nézet (VIEW) áll a program táblájának helyén, ezért semmi sem "
    "változott: ";
// What the user reads when, once the tables are made, something else stands under a ledger table's
// name (another account renamed or replaced it meanwhile): "In the tavrik2010 database something
// else, or nothing, stands in place of the program's table: ..."
constexpr std::string_view kNotTheLedgersTables =
    "A tavrik2010 adatbázisban a program táblája helyén más áll, vagy semmi: ";
// What the user reads when another client used a ledger table the whole lock wait: "Another
// connection uses the program's tables, so the creation stopped before its first drop: every
// table and row of the tavrik2010 database is still there"; then, where the server tells, who
// holds which table; then "Close the program that uses them, or wait until it has finished, then
// press Létrehoz again".
constexpr std::string_view kTablesInUse =
    "A program tábláit egy másik kapcsolat használja, ezért a létrehozás az első törlés előtt "
    "leállt: a tavrik2010 adatbázis minden táblája és sora megmaradt";
constexpr std::string_view kHeldBy = ". Használja: ";
constexpr std::string_view kWorkingInTheDatabase = ". A tavrik2010 adatbázisban dolgozó kapcsolatok: ";
constexpr std::string_view kCloseAndPressAgain =
    ". Zárja be a táblákat használó programot, vagy várja meg, amíg végez, majd nyomja meg ismét "
    "a Létrehoz gombot";

std::string ledgerName(const LedgerTable& table)
{
    return std::string(kLedgerDatabase) + "." + std::string(table.name);
}

// A replica, a read-only server or a cluster that would keep the ledger's rows on one node would
// refuse the creation, or take it alone, only after the ledger's tables were dropped: the server's
// settings are asked before anything changes.
void refuseServerThatCannotTakeTheLedger(StatementRunner& runner)
{
    if (const std::optional<std::string> why = whyTheLedgerCannotBeMadeHere(readServerSettings(runner)))
        throw SqlError(ER_OPTION_PREVENTS_STATEMENT, *why, {});
}

// The ledger database's objects as the catalogue names them, each with its type. Names are
// compared byte for byte: where the server tells names apart by case, `Kod` is not `kod`.
struct LedgerObjects {
    std::map<std::string, std::string> typeOf;

    bool holds(std::string_view name, std::string_view type) const
    {
        const auto found = typeOf.find(std::string(name));
        return found != typeOf.end() && found->second == type;
    }
};

LedgerObjects readLedgerObjects(StatementRunner& runner)
{
    LedgerObjects objects;
    for (std::vector<std::string>& row : runner.readRows(ledgerObjectsStatement()))
        if (row.size() >= 2)
            objects.typeOf.emplace(std::move(row[0]), std::move(row[1]));
    return objects;
}

// Refuses, naming them, the ledger names that hold (or, where `mustHold`, do not hold) an object
// of this type.
void refuseLedgerNames(const LedgerObjects& objects, std::string_view type, bool mustHold,
                       std::string_view message)
{
    std::string listed;
    for (const LedgerTable& table : ledgerTables())
        if (objects.holds(table.name, type) != mustHold)
            listed += (listed.empty() ? "" : ", ") + ledgerName(table);
    if (!listed.empty())
        throw SqlError(ER_WRONG_OBJECT, std::string(message) + listed,
                       joinLines(ledgerObjectsStatement()));
}

// A view under a ledger table's name survives the table's drop (MySQL merely notes a missing
// table, and may keep that note from the session) and would stand where a table is to be made.
// The server is asked before anything changes; the notes of each statement still catch a view
// made meanwhile.
void refuseViewsInTheLedgersPlace(const LedgerObjects& objects)
{
    refuseLedgerNames(objects, "VIEW", false, kViewsInTheWay);
}

// Whatever another account put under a ledger table's name while the command ran, the command
// wrote nothing through it; it does not report a success it did not have either. Asked of the
// catalogue, never by reading the tables, which would run a view's code with the caller's rights.
void refuseAnythingButTheLedgersTables(StatementRunner& runner)
{
    refuseLedgerNames(readLedgerObjects(runner), "BASE TABLE", true, kNotTheLedgersTables);
}

// Under the table's write lock: what its name holds now is what the seed row goes into, so it
// must be a plain table, whoever made it. A view, or a table of another engine, that another
// account put there between the creation and the lock would run its code, or take the row
// elsewhere, with the caller's rights. A trigger needs no check: it runs with its definer's rights,
// and only an administrator may name another definer than itself, so whatever the ledger
// account's trigger does, the account could do itself once the command has ended.
void refuseAnythingButAPlainTable(StatementRunner& runner, const LedgerTable& table)
{
    const Statement ask = plainTableStatement(table);
    for (const std::string& name : runner.readColumn(ask))
        if (name == table.name)
            return;
    throw SqlError(ER_WRONG_OBJECT, std::string(kNotTheLedgersTables) + ledgerName(table),
                   joinLines(ask));
}

// A failed statement ends the command; the session does not keep its table lock into the next.
// Where even this fails, the connection was lost, and the server gave the lock up with it.
void unlockTablesAfterFailure(StatementRunner& runner) noexcept
{
    try {
        runner.run(unlockTablesStatement());
    } catch (const std::exception&) {
    }
}

// A lost connection gave its locks up with it: nothing is sent on a new one.
bool connectionLost(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const SqlError& error) {
        return error.fromClientLibrary();
    } catch (...) {
        return false;
    }
}

void run(StatementRunner& runner, const Statement& statement)
{
    runner.run(statement);
}

// Runs `body` under the write locks that `lock` takes, and gives them back after it, also where
// it fails.
template <typename Body>
void whileLocked(StatementRunner& runner, const Statement& lock, Body&& body,
                 void (*takeLocks)(StatementRunner&, const Statement&) = run)
{
    takeLocks(runner, lock);
    try {
        body();
    } catch (...) {
        if (!connectionLost(std::current_exception()))
            unlockTablesAfterFailure(runner);
        throw;
    }
    runner.run(unlockTablesStatement());
}

void writeSeedRow(StatementRunner& runner, const LedgerTable& table)
{
    whileLocked(runner, lockTableStatement(table), [&] {
        refuseAnythingButAPlainTable(runner, table);
        runner.run(seedInsertStatement(table));
    });
}

// "tavrik2010.tetelek (36, root@localhost), ...": who the server says holds which ledger table,
// or, where it does not tell, who works in the ledger database. Empty where it tells neither.
std::string tableHolders(StatementRunner& runner)
{
    std::string holders;
    try {
        for (const std::vector<std::string>& row : runner.readRows(ledgerTableHoldersStatement()))
            if (row.size() >= 3)
                holders += (holders.empty() ? "" : ", ") + std::string(kLedgerDatabase) + "."
                           + row[0] + " (" + row[1] + ", " + row[2] + ")";
        if (!holders.empty())
            return std::string(kHeldBy) + holders;
        for (const std::vector<std::string>& row :
             runner.readRows(ledgerDatabaseConnectionsStatement()))
            if (row.size() >= 2)
                holders += (holders.empty() ? "" : ", ") + row[0] + " (" + row[1] + ")";
        if (!holders.empty())
            return std::string(kWorkingInTheDatabase) + holders;
    } catch (const SqlError&) {
        // A login that may not read these learns only that a table is in use.
    }
    return {};
}

// A statement that waits until no other client uses a ledger table: where one does for the whole
// lock wait, the creation stops before its first drop, saying who holds it where the server tells.
void runOnceNoTableIsInUse(StatementRunner& runner, const Statement& statement)
{
    try {
        runner.run(statement);
    } catch (const SqlError& error) {
        if (error.code() != ER_LOCK_WAIT_TIMEOUT)
            throw;
        throw SqlError(error.code(),
                       std::string(kTablesInUse) + tableHolders(runner)
                           + std::string(kCloseAndPressAgain),
                       joinLines(statement));
    }
}

// Another client reading or locking a ledger table makes its drop wait, and would stop the
// creation with the tables before it already dropped. The write locks of every ledger table that
// stands are taken at once before the first drop: a table in use stops the creation there, with
// every table kept. A table that stands is dropped under the lock; a drop under the lock of a
// table not locked is refused, so the others' drops (nothing, unless one was made meanwhile)
// follow in their order once the locks are given back. What stands is known from the catalogue's
// read before the grant: a table dropped since then fails the lock, before any drop.
void dropTheLedgersTables(StatementRunner& runner, const LedgerObjects& objects)
{
    std::vector<const LedgerTable*> standing;
    std::vector<const LedgerTable*> absent;
    for (const LedgerTable* table : ledgerTablesInDropOrder())
        (objects.holds(table->name, "BASE TABLE") ? standing : absent).push_back(table);
    const auto drop = [&runner](const std::vector<const LedgerTable*>& tables) {
        for (const LedgerTable* table : tables)
            runner.run(dropTableStatement(*table));
    };
    bool locked = false;
    try {
        if (!standing.empty())
            whileLocked(runner, lockTablesStatement(standing), [&] {
                locked = true;
                drop(standing);
            }, runOnceNoTableIsInUse);
    } catch (const SqlError& error) {
        // MySQL with GTIDs refuses one lock over MyISAM and transactional tables together (a
        // ledger table made by another tool): those are dropped as before, one by one.
        if (locked || error.code() != ER_GTID_UNSAFE_NON_TRANSACTIONAL_TABLE)
            throw;
        drop(standing);
    }
    drop(absent);
}

} // namespace

void createLedgerDatabase(StatementRunner& runner, Progress& progress)
{
    const OneCommandAtATime command(runner);
    refuseServerThatCannotTakeTheLedger(runner);
    const LedgerObjects objects = readLedgerObjects(runner);
    refuseViewsInTheLedgersPlace(objects);
    runner.run(grantStatement());
    // Waits, like the drops, for a client that holds a ledger table's lock.
    runOnceNoTableIsInUse(runner, createDatabaseStatement());
    runner.run(selectStatement());
    dropTheLedgersTables(runner, objects);
    runner.run(selectStatement());
    for (const LedgerTable& table : ledgerTables()) {
        runner.run(createTableStatement(table));
        if (table.seed)
            writeSeedRow(runner, table);
        progress.report(table.statusLine, table.report);
    }
    refuseAnythingButTheLedgersTables(runner);
}

void deleteLedgerDatabase(StatementRunner& runner, Progress& progress)
{
    const OneCommandAtATime command(runner);
    runner.run(dropDatabaseStatement());
    for (const LedgerTable& table : ledgerTables())
        progress.report(table.statusLine, "");
}

} // namespace ledger
