// The two commands against a real server: the database they leave, what they never touch, and
// how they stop.
#include "Connection.h"
#include "LedgerCommands.h"
#include "Query.h"
#include "Recorders.h"
#include "SqlError.h"
#include "TestServer.h"

#include <mysqld_error.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>

using namespace ledger;
using testing_support::ActBeforeStatement;
using testing_support::CommandLog;
using testing_support::creationStop;
using testing_support::OwnServer;
using testing_support::query;
using testing_support::Row;
using testing_support::scalar;
using testing_support::ServerFamily;
using testing_support::serverFamily;
using testing_support::snapshotDatabases;
using testing_support::TestServer;
using ::testing::ElementsAreArray;

namespace {

// The tests run the creation or the deletion through a recording runner, then read the outcome
// back separately and compare it with literal expectations or with a snapshot taken earlier.
// LedgerDatabaseTest works on the shared server, so its SetUp and TearDown clear the databases and
// put back the global SQL mode that one test changes. ServerConfigurationTest instead starts a
// server of its own for each set of options. Both judge a finished ledger with
// expectTheLedgerDatabase, whose column lists are written as MariaDB describes them and translated
// when the server is MySQL.
const std::string kLedgerOnly = "= 'tavrik2010'";

// The tables of the ledger database, by name.
std::vector<std::string> ledgerTableNames(const TestServer& server)
{
    std::vector<std::string> names;
    // Sorted by name, because callers compare the result with lists written in alphabetical order.
    // A missing database gives no rows and so an empty list, which is how a test sees that a
    // deletion worked.
    for (const Row& row : query(server, "SELECT TABLE_NAME FROM information_schema.TABLES "
                                        "WHERE TABLE_SCHEMA = 'tavrik2010' ORDER BY 1"))
        names.push_back(*row[0]);
    return names;
}
// The complement of kLedgerOnly: a snapshot with this condition, taken before and after a command,
// shows whether it changed a database other than the ledger's.
const std::string kAllButLedger = "<> 'tavrik2010'";

class LedgerDatabaseTest : public ::testing::Test {
protected:
    // Each test starts without a ledger database but with the ledger account in place. IF NOT
    // EXISTS serves both cases: the account usually remains from the test before, while the test
    // of the missing account drops it and leaves it to the next SetUp to make again.
    void SetUp() override
    {
        // Read before the test can change the mode, so that TearDown can put back the value the
        // server had.
        globalMode_ = scalar(server, "SELECT @@GLOBAL.sql_mode").value_or("");
        query(server, "DROP DATABASE IF EXISTS tavrik2010");
        // The account is the server administrator's to make; the tool only grants it its rights.
        query(server, "CREATE USER IF NOT EXISTS `tavrik2010`@`localhost` IDENTIFIED BY 'Teszt-2010'");
    }
    // Runs after a failed assertion too, so the next test on the shared server does not inherit
    // this one's mode or databases. The bystander exists only where a test called makeBystander,
    // hence IF EXISTS.
    void TearDown() override
    {
        setGlobalMode(globalMode_);
        query(server, "DROP DATABASE IF EXISTS tavrik2010");
        query(server, "DROP DATABASE IF EXISTS bystander");
    }

    // A global mode is taken up by sessions opened afterwards, so it reaches the next run(), which
    // opens its own connection. The mode is put between quotes as it is and must not contain a
    // quote itself.
    void setGlobalMode(const std::string& mode)
    {
        query(server, "SET GLOBAL sql_mode = '" + mode + "'");
    }

    // The server's own error number and text. The message is given without the "SQL Error: "
    // prefix, which run() adds before comparing.
    struct Refusal {
        unsigned int code;
        std::string message;
    };

    // Each command run uses a connection of its own, as each run of the program does. With an
    // expected refusal, the command must stop with that error; the log shows how far it got.
    CommandLog run(void (*command)(StatementRunner&, Progress&),
                   const std::optional<Refusal>& expected = std::nullopt)
    {
        // Declared in this order because each object uses the one before it: the runner sends over
        // the connection, and the log passes statements on to the runner.
        Connection connection(server.settings());
        Query runner(connection);
        CommandLog log(&runner);
        try {
            // The log is passed twice, once as the runner that takes the statements and once as
            // the progress that takes the reports, so one object holds both records.
            command(log, log);
            if (expected)
                ADD_FAILURE() << "the command went through";
        } catch (const SqlError& error) {
            // An error nobody expected goes on to the test framework and fails the test there,
            // with its own message.
            if (!expected)
                throw;
            EXPECT_EQ(error.code(), expected->code);
            EXPECT_EQ(std::string(error.what()), "SQL Error: " + expected->message);
        }
        // Returned after a refusal as well, so a test can check how far the command got. The
        // connection and the runner end with this call, so the returned log is good for reading
        // its statements and reports, not for running another command.
        return log;
    }
    CommandLog create(const std::optional<Refusal>& expected = std::nullopt)
    {
        return run(createLedgerDatabase, expected);
    }
    // Takes no expected refusal: an SqlError during a deletion fails the test that called it.
    CommandLog remove() { return run(deleteLedgerDatabase); }

    // Another database with a table named like a ledger table, which no command may touch.
    void makeBystander()
    {
        // Created without IF NOT EXISTS, so a test may call this once; TearDown drops the database
        // again.
        query(server, "CREATE DATABASE bystander");
        // The name fej is the point: a command that dropped or created its tables in the wrong
        // database would hit this one.
        query(server, "CREATE TABLE bystander.fej (fID INT PRIMARY KEY, note VARCHAR(10))");
        query(server, "INSERT INTO bystander.fej VALUES (7, 'keep me')");
    }

    std::vector<std::string> tables() { return ledgerTableNames(server); }

    TestServer server = TestServer::shared();
    std::string globalMode_;
};

// Every column as information_schema describes it: name, type, nullable, default, collation, extra.
std::vector<std::string> expectedColumns(const std::string& table)
{
    // Each description holds five fields: type, nullable, default, collation and extra. A row
    // number has no collation, which leaves the two bars together before auto_increment.
    const std::string rowNumber = "int(10) unsigned|NO|no default||auto_increment";
    const std::string signedRowNumber = "int(10)|NO|no default||auto_increment";
    // A text default keeps its quotes, as MariaDB reports it, and the empty extra field leaves a
    // closing bar: text(8) gives "varchar(8)|YES|''|latin2_hungarian_ci|".
    auto text = [](int length, const std::string& byDefault = "''") {
        return "varchar(" + std::to_string(length) + ")|YES|" + byDefault + "|latin2_hungarian_ci|";
    };
    // Numeric defaults are reported without quotes and date defaults with them, and neither type
    // has a collation.
    const std::string amount = "double(10,2)|YES|0.00||";
    const std::string date = "date|YES|'2010-01-01'||";

    // Pairs stand in the order of the table's columns, since the comparison with the server goes
    // by position. The table tavrik is left out because its numbered amount columns are built
    // below.
    static const std::map<std::string, std::vector<std::pair<std::string, std::string>>> columns = {
        {"fej", {{"fID", rowNumber}, {"fBszam", text(8)}, {"fRkelt", date}, {"fTkelt", date},
                 {"fKkelt", date}, {"fEredeti", text(45)}, {"fSzoveg", text(45)}}},
        {"tetelek", {{"tID", rowNumber}, {"tBszam", text(8)}, {"toKod", text(6)},
                     {"tFosszeg", amount}, {"tAosszeg", amount}, {"tPkod", text(6)}}},
        {"sorszam", {{"sID", rowNumber}, {"sJel", text(8)}, {"sPkod", text(6)},
                     {"sEsorszam", text(8)}, {"sBank", amount}, {"sPenz", amount}}},
        {"kontir", {{"kID", rowNumber}, {"kMegn", text(45)}, {"kOkod", text(6)},
                    {"kSzorzo", amount}, {"kPkod", text(6)}, {"kEkelt", date}, {"km2", amount},
                    {"kFo", amount}, {"kosszeg", amount}}},
        {"kod", {{"dID", rowNumber}, {"dKod", text(6)}}},
        {"partner", {{"pID", signedRowNumber}, {"pKod", text(6)}, {"pCim", text(45)},
                     {"pTulajnev", text(45)}, {"pTulajcim", text(45)}, {"pTulajTel", text(45)},
                     {"pTulajEmail", text(45)}, {"pCsoportos", text(1)}, {"pBank", text(26)},
                     {"pBanknev", text(45)}, {"pm2", amount}, {"pFo", "int(11)|YES|0||"},
                     {"pFeluj", amount}, {"pUzem", amount}, {"pTart", amount},
                     {"pMemo", "blob|YES|''||"}}},
        {"munka", {{"mID", signedRowNumber}, {"mBszam", text(8)}, {"mKkelt", date},
                   {"moKod", text(6)}, {"mFosszeg", amount}, {"mAosszeg", amount},
                   {"mPkod", text(6)}, {"mHonap", text(2)}, {"mTomb", text(4)}}},
        {"eloiras", {{"eID", rowNumber}, {"eBszam", text(8)}, {"eKkelt", date}, {"eoKod", text(6)},
                     {"eFosszeg", amount}, {"eAosszeg", amount}, {"ePkod", text(6)}}},
        {"meloiras", {{"lID", signedRowNumber}, {"lBszam", text(8)}, {"lKkelt", date},
                      {"loKod", text(6)}, {"lFosszeg", amount}, {"lAosszeg", amount},
                      {"lPkod", text(6)}}},
        {"oszlopkod", {{"oID", signedRowNumber}, {"oKod", text(6)}, {"oMegn", text(45)},
                       {"oSor", text(6)}, {"oOszlop", text(6)}}},
    };

    std::vector<std::pair<std::string, std::string>> list;
    if (table == "tavrik") {
        // These six columns must be in the list before the loop below, which derives its numbers
        // from the list's size.
        list = {{"nID", rowNumber}, {"nBszam", text(8)}, {"nTkelt", "date|YES|'0000-00-00'||"},
                {"nKkelt", "date|YES|'0000-00-00'||"}, {"nEredeti", text(45, "' '")},
                {"nSzoveg", text(45, "' '")}};
        // The number is the column's place among the amounts. With six columns already listed, the
        // first amount gets 6 - 5 = 1 and becomes nF1, then come nA2 and nOsszesen3, up to nA32.
        // Adding a column before the loop would shift every number unless the 5 changes too.
        for (const char* kind : {"F", "A", "Osszesen", "F", "A", "Osszesen", "A", "A", "A", "F",
                                 "F", "F", "F", "F", "F", "F", "F", "A", "F", "A", "F", "A", "F",
                                 "A", "F", "A", "F", "A", "F", "A", "F", "A"})
            list.emplace_back("n" + std::string(kind) + std::to_string(list.size() - 5), amount);
        list.emplace_back("nPkod", text(6));
        list.emplace_back("nho", text(2));
    } else {
        // An unknown table name throws here, so a misspelt name fails the test instead of
        // comparing against an empty list.
        list = columns.at(table);
    }
    std::vector<std::string> described;
    for (const auto& [name, description] : list)
        described.push_back(name + "|" + description);
    return described;
}

// MySQL describes the same columns without integer display widths and with its defaults
// unquoted. The BLOB's empty default it drops (warning 1101 in a mode that is not strict), as it
// always has: pMemo has no default there.
std::string asMySqlDescribes(const std::string& column)
{
    // The column is cut at its bars, and the code below relies on getting six fields.
    // "pFo|int(11)|YES|0||" gives pFo, int(11), YES, 0 and two empty ones.
    std::vector<std::string> fields; // name, type, nullable, default, collation, extra
    std::size_t start = 0;
    for (std::size_t bar; (bar = column.find('|', start)) != std::string::npos; start = bar + 1)
        fields.push_back(column.substr(start, bar - start));
    // What follows the last bar is added even when empty; otherwise a column with no extra would
    // lose its sixth field and its closing bar.
    fields.push_back(column.substr(start));
    // Anchored at the start so that only integers change: "int(10) unsigned" becomes "int
    // unsigned", while varchar(8) and double(10,2) keep their lengths.
    fields[1] = std::regex_replace(fields[1], std::regex(R"(^int\(\d+\))"), "int");
    // Takes off one pair of quotes: '2010-01-01' becomes 2010-01-01, and '' becomes an empty
    // field, which still differs from "no default". The size check keeps a lone quote from
    // counting as both ends.
    if (fields[3].size() >= 2 && fields[3].front() == '\'' && fields[3].back() == '\'')
        fields[3] = fields[3].substr(1, fields[3].size() - 2);
    if (fields[1] == "blob")
        fields[3] = "no default";
    // Joined again with the same bars, so fBszam ends as
    // "fBszam|varchar(8)|YES||latin2_hungarian_ci|", where the empty default lies between two
    // bars.
    std::string described = fields[0];
    for (std::size_t i = 1; i < fields.size(); ++i)
        described += "|" + fields[i];
    return described;
}

std::vector<std::string> expectedColumns(const std::string& table, ServerFamily family)
{
    std::vector<std::string> described = expectedColumns(table);
    // The lists are already in MariaDB's form, so only MySQL needs the translation.
    if (family == ServerFamily::MySQL)
        for (std::string& column : described)
            column = asMySqlDescribes(column);
    return described;
}

// The ledger database as the ledger program expects it, read back from information_schema:
// character sets, tables, every column, keys, the seed rows' bytes and the ledger account's rights.
void expectTheLedgerDatabase(const TestServer& server)
{
    // The family decides two things below: how the columns are described, and whether the
    // partner's pMemo is an empty string or NULL.
    const ServerFamily family = serverFamily(server);
    EXPECT_EQ(query(server, "SELECT DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME FROM "
                            "information_schema.SCHEMATA WHERE SCHEMA_NAME = 'tavrik2010'"),
              (std::vector<Row>{{"latin2", "latin2_hungarian_ci"}}));

    const std::vector<std::string> names = {"eloiras", "fej", "kod", "kontir", "meloiras",
                                            "munka", "oszlopkod", "partner", "sorszam", "tavrik",
                                            "tetelek"};
    // The assertion ends this function, not the test that called it. With a table missing or one
    // too many, the checks of each table and row below would only add noise.
    ASSERT_EQ(ledgerTableNames(server), names);
    for (const std::string& table : names) {
        SCOPED_TRACE(table);
        EXPECT_EQ(query(server, "SELECT ENGINE, TABLE_COLLATION FROM information_schema.TABLES "
                                "WHERE TABLE_SCHEMA = 'tavrik2010' AND TABLE_NAME = '" + table + "'"),
                  (std::vector<Row>{{"MyISAM", "latin2_hungarian_ci"}}));

        std::vector<std::string> described;
        // CONCAT_WS leaves out NULL arguments together with their separator, which would shift the
        // later fields. IFNULL therefore gives a column without a default the words "no default"
        // and one without a collation an empty field.
        for (const Row& row : query(server,
                 "SELECT CONCAT_WS('|', COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, IFNULL(COLUMN_DEFAULT, 'no default'), "
                 "IFNULL(COLLATION_NAME, ''), EXTRA) FROM information_schema.COLUMNS "
                 "WHERE TABLE_SCHEMA = 'tavrik2010' AND TABLE_NAME = '" + table
                 + "' ORDER BY ORDINAL_POSITION"))
            described.push_back(*row[0]);
        // Compares count and order as well as content, so an added, missing or moved column fails
        // here.
        EXPECT_THAT(described, ElementsAreArray(expectedColumns(table, family)));

        // The row number is the only key.
        const std::string first = expectedColumns(table).front().substr(0, 3);
        // Every table's row number column has a name of three characters, so the first three of
        // its description are its name: "fID|int(10) unsigned|..." gives fID. A second index, or a
        // primary key over two columns, would return a second row and fail.
        EXPECT_EQ(query(server, "SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS "
                                "WHERE TABLE_SCHEMA = 'tavrik2010' AND TABLE_NAME = '" + table + "'"),
                  (std::vector<Row>{{"PRIMARY", first}}));
    }

    EXPECT_EQ(query(server, "SELECT sID, sJel, sPkod, sEsorszam, sBank FROM tavrik2010.sorszam"),
              (std::vector<Row>{{"1", "20100000", "10000", "10000000", "0.00"}}));
    EXPECT_EQ(query(server, "SELECT kID, kMegn, kOkod, kSzorzo, kEkelt FROM tavrik2010.kontir"),
              (std::vector<Row>{{"1", "Kontiroz", "100", "1.00", "2010-01-01"}}));
    EXPECT_EQ(query(server, "SELECT dID, dKod FROM tavrik2010.kod"),
              (std::vector<Row>{{"1", "a1"}}));
    // The owner's name is read as hexadecimal so that no character conversion on the way back can
    // hide a damaged byte. 4C 61 6B F3 is "Lakó" in latin2; a letter lost to a question mark would
    // show 3F at the end, and UTF-8 bytes would show C3B3.
    EXPECT_EQ(query(server, "SELECT pID, pKod, pBank, HEX(pTulajnev), pFo, pMemo "
                            "FROM tavrik2010.partner"),
              (std::vector<Row>{{"1", "182101", "12345678-12345678", "4C616BF3", "0",
                                 family == ServerFamily::MariaDB ? Row::value_type("")
                                                                 : std::nullopt}}));
    // The other seven of the eleven tables have no seed row and must be empty.
    for (const char* empty : {"fej", "tetelek", "tavrik", "munka", "eloiras", "meloiras", "oszlopkod"})
        EXPECT_EQ(scalar(server, std::string("SELECT COUNT(*) FROM tavrik2010.") + empty), "0") << empty;

    // Looks for one line among several, because SHOW GRANTS also lists the account's USAGE line.
    EXPECT_THAT(query(server, "SHOW GRANTS FOR `tavrik2010`@`localhost`"),
                ::testing::Contains(Row{"GRANT ALL PRIVILEGES ON `tavrik2010`.* TO "
                                        "`tavrik2010`@`localhost`"}));
}

TEST_F(LedgerDatabaseTest, CreationLeavesTheLedgerDatabaseTheLedgerProgramExpects)
{
    const CommandLog log = create();
    // 15 statements come before the tables, then eleven creations, then a lock, an insert and an
    // unlock for each of the four seeded tables: 15 + 11 + 12 = 38.
    EXPECT_EQ(log.statements.size(), 38u);
    expectTheLedgerDatabase(server);
}

TEST_F(LedgerDatabaseTest, CreationReplacesTheElevenTablesAndLeavesEverythingElseAlone)
{
    create();
    // Two more rows go into every table, so a seeded one holds three and its next row number is
    // past 1. The checks after the second creation can then tell a replaced table from one merely
    // emptied of some rows.
    for (const std::string& table : tables()) {
        // IGNORE: MySQL's pMemo has no default, which a strict mode refuses to leave out.
        query(server, "INSERT IGNORE INTO tavrik2010." + table + " () VALUES ()");
        query(server, "INSERT IGNORE INTO tavrik2010." + table + " () VALUES ()");
    }
    // Made after the loop, so it holds just the row inserted here. It lies inside the ledger
    // database, where a creation that dropped the whole database would lose it.
    query(server, "CREATE TABLE tavrik2010.sajat (id INT PRIMARY KEY, note VARCHAR(10))");
    query(server, "INSERT INTO tavrik2010.sajat VALUES (1, 'mine')");
    makeBystander();
    // Taken once the bystander exists and before the second creation, so the two snapshots differ
    // only by what that creation does elsewhere.
    const std::string elsewhere = snapshotDatabases(server, kAllButLedger);

    create();

    // Each seeded table holds its one seed row, with row number 1.
    EXPECT_EQ(query(server, "SELECT (SELECT COUNT(*) FROM tavrik2010.sorszam WHERE sID = 1), "
                            "(SELECT COUNT(*) FROM tavrik2010.kontir WHERE kID = 1), "
                            "(SELECT COUNT(*) FROM tavrik2010.kod WHERE dID = 1), "
                            "(SELECT COUNT(*) FROM tavrik2010.partner WHERE pID = 1), "
                            "(SELECT COUNT(*) FROM tavrik2010.sorszam) + "
                            "(SELECT COUNT(*) FROM tavrik2010.kontir) + "
                            "(SELECT COUNT(*) FROM tavrik2010.kod) + "
                            "(SELECT COUNT(*) FROM tavrik2010.partner)"),
              (std::vector<Row>{{"1", "1", "1", "1", "4"}}));
    for (const char* empty : {"fej", "tetelek", "tavrik", "munka", "eloiras", "meloiras", "oszlopkod"})
        EXPECT_EQ(scalar(server, std::string("SELECT COUNT(*) FROM tavrik2010.") + empty), "0") << empty;
    // The creation replaces tables by name, so a table it does not know survives with its row.
    EXPECT_EQ(query(server, "SELECT id, note FROM tavrik2010.sajat"),
              (std::vector<Row>{{"1", "mine"}}));
    EXPECT_EQ(snapshotDatabases(server, kAllButLedger), elsewhere);
}

TEST_F(LedgerDatabaseTest, CreatingAgainOrAfterADeletionGivesTheSameDatabase)
{
    makeBystander();
    const std::string elsewhere = snapshotDatabases(server, kAllButLedger);

    create();
    // The later creations are measured against this snapshot: one runs over a standing ledger, the
    // other after a deletion.
    const std::string first = snapshotDatabases(server, kLedgerOnly);
    create();
    EXPECT_EQ(snapshotDatabases(server, kLedgerOnly), first);
    remove();
    EXPECT_TRUE(tables().empty());
    create();
    EXPECT_EQ(snapshotDatabases(server, kLedgerOnly), first);
    EXPECT_EQ(snapshotDatabases(server, kAllButLedger), elsewhere);
}

TEST_F(LedgerDatabaseTest, ARefusedTableStopsTheCreationThereAndARerunCompletesIt)
{
    create();
    // The end state the rerun must reach. The ledger is then removed, so the disturbed creation
    // starts over no ledger and the statement count below fits that case.
    const std::string undisturbed = snapshotDatabases(server, kLedgerOnly);
    remove();

    // Another client makes a table under the journal's name, the fourth of eleven, between the
    // drops and its creation: nothing the tool could have known before.
    Connection connection(server.settings());
    Query tool(connection);
    // 15 before the tables, then fej, tetelek, and sorszam with its lock, row and unlock.
    constexpr std::size_t kJournalsCreation = 21;
    // Counting starts at 0, so 21 statements pass before the action runs: 15, one each for fej and
    // tetelek, and four for sorszam. The other client's table goes in over a separate connection,
    // just before the tool's own CREATE TABLE for tavrik.
    ActBeforeStatement runner(tool, kJournalsCreation, [this] {
        query(server, "CREATE TABLE tavrik2010.tavrik (nID INT)");
    });
    CommandLog log(&runner);
    const std::optional<SqlError> stopped = creationStop(log);
    // Must be an assertion that ends the test, since the next line reads the error.
    ASSERT_TRUE(stopped) << "the creation went through";
    EXPECT_EQ(std::string(stopped->what()), "SQL Error: Table 'tavrik' already exists");
    EXPECT_EQ(log.reports, (std::vector<std::pair<int, std::string>>{
                               {1, "1.Fej tábla létrehozva "},
                               {2, "2.Tételek tábla létrehozva "},
                               {3, "3. Sorszám tábla létrehozva "}}));
    // The log records a statement once it has completed, so the refused one is not counted.
    EXPECT_EQ(log.statements.size(), kJournalsCreation);
    // The tavrik listed here is the other client's table; the tool made the other three and
    // nothing after the refusal.
    EXPECT_EQ(tables(), (std::vector<std::string>{"fej", "sorszam", "tavrik", "tetelek"}));

    // The rerun drops the other client's table as well, because it bears a ledger table's name,
    // and puts the real one in its place.
    create();
    EXPECT_EQ(snapshotDatabases(server, kLedgerOnly), undisturbed);
}

TEST_F(LedgerDatabaseTest, AGrantToAMissingAccountIsRefusedAndCreatesNoAccount)
{
    // Undoes what SetUp made, so the creation's first statement, the grant, has no account to give
    // rights to.
    query(server, "DROP USER `tavrik2010`@`localhost`");
    // MySQL 8 and later never create an account by GRANT, and say so.
    const Refusal refusal =
        serverFamily(server) == ServerFamily::MariaDB
            ? Refusal{ER_PASSWORD_NO_MATCH, "Can't find any matching row in the user table"}
            : Refusal{1410, "You are not allowed to create a user with GRANT"};
    // Neither mode contains NO_AUTO_CREATE_USER, without which a GRANT on MariaDB may create the
    // account it names. The refusal therefore cannot come from the server's global mode.
    for (const std::string mode : {"", "ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION"}) {
        SCOPED_TRACE("global sql_mode '" + mode + "'");
        setGlobalMode(mode);
        const CommandLog log = create(refusal);
        // The grant is the first statement and it was refused, so nothing completed and the
        // database, checked below, was never made.
        EXPECT_TRUE(log.statements.empty());
        EXPECT_TRUE(log.reports.empty());
        EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM mysql.user WHERE User = 'tavrik2010'"), "0");
        EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM information_schema.SCHEMATA "
                                 "WHERE SCHEMA_NAME = 'tavrik2010'"), "0");
    }
}

TEST_F(LedgerDatabaseTest, DeletionDropsTheWholeLedgerDatabaseAndNothingElse)
{
    makeBystander();
    const std::string elsewhere = snapshotDatabases(server, kAllButLedger);

    // Without a ledger database it succeeds all the same.
    EXPECT_EQ(remove().reports.size(), 11u);

    create();
    // Unlike a creation, which leaves this table alone, the deletion takes the whole database and
    // the table with it.
    query(server, "CREATE TABLE tavrik2010.sajat (id INT)");
    const CommandLog log = remove();
    // Eleven reports, one for each ledger table, the same number as when there was no database to
    // drop.
    EXPECT_EQ(log.reports.size(), 11u);
    EXPECT_EQ(scalar(server, "SELECT COUNT(*) FROM information_schema.SCHEMATA "
                             "WHERE SCHEMA_NAME = 'tavrik2010'"), "0");
    EXPECT_EQ(snapshotDatabases(server, kAllButLedger), elsewhere);
    // The ledger account keeps its rights.
    EXPECT_THAT(query(server, "SHOW GRANTS FOR `tavrik2010`@`localhost`"),
                ::testing::Contains(Row{"GRANT ALL PRIVILEGES ON `tavrik2010`.* TO "
                                        "`tavrik2010`@`localhost`"}));
}

// Servers configured the way real installations are. Each must end with the very database of
// a default server: the statements are read as written, in latin2, whatever the server's defaults.
struct ServerConfiguration {
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::vector<std::string> serverOptions;
    bool loginWithoutSuper; // init_connect is skipped for logins with SUPER
    bool mariadbOnly = false; // MySQL has no such option or mode
};

// Found by the test framework when it prints a parameter; without it a failure would show the
// structure's raw bytes.
void PrintTo(const ServerConfiguration& configuration, std::ostream* out)
{
    *out << configuration.name;
}

class ServerConfigurationTest : public ::testing::TestWithParam<ServerConfiguration> {};

TEST_P(ServerConfigurationTest, CreationGivesTheDatabaseOfADefaultServer)
{
    const ServerConfiguration& configuration = GetParam();
    // Asked of the shared server, so a configuration MySQL cannot start with is skipped before a
    // server is launched with it.
    if (configuration.mariadbOnly && serverFamily(TestServer::shared()) == ServerFamily::MySQL)
        GTEST_SKIP() << "MySQL has no such option or mode";
    OwnServer server(configuration.serverOptions);
    // A server of its own has no ledger account yet, and the creation's opening grant is refused
    // without one.
    query(server, "CREATE USER `tavrik2010`@`localhost` IDENTIFIED BY 'Teszt-2010'");
    ConnectionSettings settings = server.settings();
    if (configuration.loginWithoutSuper) {
        // The grant option is needed because the creation passes rights on the ledger database to
        // the ledger account. The rights can be given before that database exists.
        query(server, "CREATE USER `bookkeeper`@`localhost` IDENTIFIED BY 'Konyv-2010'");
        query(server, "GRANT ALL PRIVILEGES ON `tavrik2010`.* TO `bookkeeper`@`localhost` "
                      "WITH GRANT OPTION");
        settings.user = "bookkeeper";
        settings.password = "Konyv-2010";
    }

    Connection connection(settings);
    Query runner(connection);
    CommandLog log(&runner);
    ASSERT_NO_THROW(createLedgerDatabase(log, log));
    EXPECT_EQ(log.reports.size(), 11u);
    // Read back through the server's own settings, not through the tool's session, so the
    // bookkeeper's narrower rights do not limit what the checks can see.
    expectTheLedgerDatabase(server);
}

// The last argument names each case after its configuration, so a failure reads as GlobalModeAnsi
// instead of a bare index.
INSTANTIATE_TEST_SUITE_P(
    RealInstallations, ServerConfigurationTest,
    ::testing::Values(
        // Lenient: the partner's "Lakó" would be stored as "Lak?" without a word.
        ServerConfiguration{"HandshakeSkippedOnAUtf8mb4Server",
                            {"--skip-character-set-client-handshake",
                             "--character-set-server=utf8mb4", "--sql-mode="},
                            false, true},
        ServerConfiguration{"HandshakeSkippedInStrictMode",
                            {"--skip-character-set-client-handshake",
                             "--character-set-server=utf8mb4", "--sql-mode=STRICT_ALL_TABLES"},
                            false, true},
        ServerConfiguration{"InitConnectSetsUtf8mb4", {"--init-connect=SET NAMES utf8mb4"}, true},
        ServerConfiguration{"GlobalModeAnsi", {"--sql-mode=ANSI"}, false},
        ServerConfiguration{"GlobalModeOracle", {"--sql-mode=ORACLE"}, false, true},
        ServerConfiguration{"GlobalModeEmptyStringIsNull",
                            {"--sql-mode=STRICT_TRANS_TABLES,EMPTY_STRING_IS_NULL"}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
