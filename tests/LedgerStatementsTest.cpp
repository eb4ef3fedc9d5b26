// What the two commands send, in which order, and when they report: no server needed.
#include "LedgerCommands.h"
#include "LedgerSchema.h"
#include "Recorders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ledger;
using testing_support::CommandLog;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

const std::string kGrant = "GRANT ALL PRIVILEGES ON `tavrik2010`.* TO `tavrik2010`@`localhost`";
const std::string kCreateDatabase = "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `tavrik2010` "
                                    "DEFAULT CHARACTER SET latin2 COLLATE latin2_hungarian_ci ";
const std::string kSelect = " USE tavrik2010 ";

std::string drop(const std::string& table)
{
    return "run drop table /*!32312 IF  EXISTS*/ `" + table + "`";
}

std::string create(const std::string& table)
{
    return "run CREATE TABLE /*!32312 IF NOT EXISTS*/ `" + table + "`" + (table == "fej" ? "(" : " (");
}

const std::string kAskForViews = "SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                                 "TABLE_SCHEMA = 'tavrik2010' AND TABLE_TYPE = 'VIEW'";
const std::string kAskForTables = "SELECT TABLE_NAME FROM information_schema.TABLES WHERE "
                                  "TABLE_SCHEMA = 'tavrik2010' AND TABLE_TYPE = 'BASE TABLE'";

TEST(CreationCommandTest, SendsTwentySixStatementsInOrderReportsEachTableAndChecksTheTables)
{
    CommandLog log;
    createLedgerDatabase(log, log);

    EXPECT_THAT(log.entries, ElementsAreArray(std::vector<std::string>{
        "read " + kAskForViews,
        "run " + kGrant,
        "run " + kCreateDatabase,
        "run " + kSelect,
        drop("tetelek"), drop("fej"), drop("partner"), drop("sorszam"), drop("kod"),
        drop("kontir"), drop("eloiras"), drop("tavrik"), drop("munka"), drop("meloiras"),
        drop("oszlopkod"),
        "run " + kSelect,
        create("fej"), "report 1 1.Fej tábla létrehozva ",
        create("tetelek"), "report 2 2.Tételek tábla létrehozva ",
        create("sorszam"), "report 3 3. Sorszám tábla létrehozva ",
        create("tavrik"), "report 4 4.Tavrik tábla létrehozva ",
        create("kontir"), "report 5 5.Kontir tábla létrehozva ",
        create("kod"), "report 6 6.Kód tábla létrehozva ",
        create("partner"), "report 7 7. Partner tábla létrehozva ",
        create("munka"), "report 8 8. Munka tábla létrehozva ",
        create("eloiras"), "report 9 9.Előírás tábla létrehozva ",
        create("meloiras"), "report 10 10.Munka előírás tábla létrehozva ",
        create("oszlopkod"), "report 11 11.Oszlopkód tábla létrehozva ",
        "read " + kAskForTables,
    }));
    EXPECT_EQ(log.statements.size(), 26u);
}

// The seed row comes with its table's creation: every column named in the table's order, with
// the seed's value or the column's default. The definition ends before the row, the statement
// after it.
TEST(CreationCommandTest, SeededTablesAreCreatedTogetherWithTheirRow)
{
    CommandLog log;
    createLedgerDatabase(log, log);
    std::vector<std::string> lastLines;
    for (const Statement& statement : log.statements)
        if (statement.front().rfind("CREATE TABLE", 0) == 0 && statement.back().rfind("SELECT", 0) == 0) {
            EXPECT_EQ(statement[statement.size() - 2],
                      ") ENGINE=MyISAM DEFAULT CHARSET=latin2 COLLATE=latin2_hungarian_ci");
            lastLines.push_back(statement.back());
        }
    EXPECT_THAT(lastLines,
                ElementsAre("SELECT 1 AS `sID`, \"20100000\" AS `sJel`, \"10000\" AS `sPkod`, "
                            "\"10000000\" AS `sEsorszam`, \"0.00\" AS `sBank`, \"0.00\" AS `sPenz`;",
                            "SELECT 1 AS `kID`, \"Kontiroz\" AS `kMegn`, \"100\" AS `kOkod`, "
                            "\"1\" AS `kSzorzo`, \"\" AS `kPkod`, \"2010-01-01\" AS `kEkelt`, "
                            "\"0.00\" AS `km2`, \"0.00\" AS `kFo`, \"0.00\" AS `kosszeg`;",
                            "SELECT 1 AS `dID`, \"a1\" AS `dKod`;",
                            "SELECT 1 AS `pID`, \"182101\" AS `pKod`, \"\" AS `pCim`, \"Lakó\" AS "
                            "`pTulajnev`, \"\" AS `pTulajcim`, \"\" AS `pTulajTel`, \"\" AS "
                            "`pTulajEmail`, \"\" AS `pCsoportos`, \"12345678-12345678\" AS `pBank`, "
                            "\"\" AS `pBanknev`, \"0.00\" AS `pm2`, \"0\" AS `pFo`, \"0.00\" AS "
                            "`pFeluj`, \"0.00\" AS `pUzem`, \"0.00\" AS `pTart`, "
                            "COALESCE(NULL /*M!100201 , \"\"*/) AS `pMemo`;"));
}

TEST(CreationCommandTest, CreateStatementIsHeadColumnsPrimaryKeyAndTail)
{
    EXPECT_THAT(createTableStatement(ledgerTable("oszlopkod")),
                ElementsAre("CREATE TABLE /*!32312 IF NOT EXISTS*/ `oszlopkod` (",
                            "  `oID` INT(10) NOT NULL AUTO_INCREMENT,",
                            "  `oKod` VARCHAR(6) collate latin2_hungarian_ci default \"\",",
                            "  `oMegn` VARCHAR(45) collate latin2_hungarian_ci default \"\",",
                            "  `oSor` VARCHAR(6) collate latin2_hungarian_ci default \"\",",
                            "  `oOszlop` VARCHAR(6) collate latin2_hungarian_ci default \"\",",
                            "  PRIMARY KEY  (`oID`)",
                            ") ENGINE=MyISAM DEFAULT CHARSET=latin2 COLLATE=latin2_hungarian_ci;"));
}

TEST(DeletionCommandTest, DropsTheDatabaseThenEmptiesEveryStatusLine)
{
    CommandLog log;
    deleteLedgerDatabase(log, log);
    std::vector<std::string> expected{"run drop database /*!32312 IF  EXISTS*/ `tavrik2010`"};
    for (int line = 1; line <= 11; ++line)
        expected.push_back("report " + std::to_string(line) + " ");
    EXPECT_THAT(log.entries, ElementsAreArray(expected));
}

} // namespace
