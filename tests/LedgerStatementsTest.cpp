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

const std::string kAskForViews =
    "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'tavrik2010' AND "
    "TABLE_TYPE = 'VIEW' AND TABLE_NAME IN ('fej', 'tetelek', 'sorszam', 'tavrik', 'kontir', "
    "'kod', 'partner', 'munka', 'eloiras', 'meloiras', 'oszlopkod') ORDER BY TABLE_NAME";

TEST(CreationCommandTest, AsksForViewsThenSendsThirtyStatementsInOrderAndReportsEachTable)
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
        create("sorszam"),
        "run INSERT INTO `sorszam` (`sID`,     `sJel`,   `sPkod`,  `sEsorszam`  ) VALUES",
        "report 3 3. Sorszám tábla létrehozva ",
        create("tavrik"), "report 4 4.Tavrik tábla létrehozva ",
        create("kontir"),
        "run INSERT INTO `kontir` (`kID`,    `kMegn`,  `kOkod`,`kSzorzo`   ) VALUES",
        "report 5 5.Kontir tábla létrehozva ",
        create("kod"), "run INSERT INTO `kod` (`dID`,`dKod`  ) VALUES",
        "report 6 6.Kód tábla létrehozva ",
        create("partner"),
        "run INSERT INTO `partner` (`pID`,  `pKod`,              pBank, `pTulajnev`  ) VALUES",
        "report 7 7. Partner tábla létrehozva ",
        create("munka"), "report 8 8. Munka tábla létrehozva ",
        create("eloiras"), "report 9 9.Előírás tábla létrehozva ",
        create("meloiras"), "report 10 10.Munka előírás tábla létrehozva ",
        create("oszlopkod"), "report 11 11.Oszlopkód tábla létrehozva ",
    }));
    EXPECT_EQ(log.statements.size(), 30u);
}

TEST(CreationCommandTest, SeedInsertsAreTwoLinesWithTheirValues)
{
    CommandLog log;
    createLedgerDatabase(log, log);
    std::vector<std::string> valueLines;
    for (const Statement& statement : log.statements)
        if (statement.front().rfind("INSERT", 0) == 0) {
            ASSERT_EQ(statement.size(), 2u);
            valueLines.push_back(statement[1]);
        }
    EXPECT_THAT(valueLines, ElementsAre("(1, \"20100000\", \"10000\", \"10000000\")",
                                        "(1, \"Kontiroz\", \"100\", \"1\");",
                                        "(1, \"a1\");",
                                        "(1, \"182101\", \"12345678-12345678\", \"Lakó\");"));
}

TEST(CreationCommandTest, CreateStatementIsHeadColumnsPrimaryKeyAndTail)
{
    EXPECT_THAT(createTableStatement(ledgerTable("kod")),
                ElementsAre("CREATE TABLE /*!32312 IF NOT EXISTS*/ `kod` (",
                            "  `dID` INT(10) UNSIGNED NOT NULL AUTO_INCREMENT,",
                            "  `dKod` VARCHAR(6) collate latin2_hungarian_ci default \"\",",
                            "  PRIMARY KEY  (`dID`)",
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
