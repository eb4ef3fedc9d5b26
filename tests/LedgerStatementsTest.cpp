// What the two commands send, in which order, and when they report: no server needed.
#include "LedgerCommands.h"
#include "LedgerSchema.h"
#include "Recorders.h"

#include <gmock/gmock.h>
#include <algorithm>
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

// A seeded table's row goes in under the lock of its name, once the catalogue says the name holds
// a plain table.
std::vector<std::string> seed(const std::string& table)
{
    const LedgerTable& seeded = ledgerTable(table);
    return {"run LOCK TABLES `" + table + "` WRITE", "read " + plainTableStatement(seeded).front(),
            "run " + seedInsertStatement(seeded).front(), "run UNLOCK TABLES"};
}

// MariaDB's reads first; the runner without a server answers with no row, and nothing refuses.
const std::string kAskForSettings =
    "SELECT @@GLOBAL.read_only, @@GLOBAL.innodb_read_only, @@SESSION.tx_read_only, "
    "@@GLOBAL.wsrep_on, @@GLOBAL.wsrep_mode, @@GLOBAL.enforce_storage_engine, @@SESSION.sql_mode, "
    "@@GLOBAL.sql_mode, @@GLOBAL.init_connect";
const std::string kAskForObjects = "SELECT TABLE_NAME, TABLE_TYPE FROM information_schema.TABLES "
                                   "WHERE TABLE_SCHEMA = 'tavrik2010'";

TEST(CreationCommandTest, SendsItsStatementsInOrderReportsEachTableAndChecksTheTables)
{
    CommandLog log(nullptr, true);
    createLedgerDatabase(log, log);

    std::vector<std::string> expected{
        "read " + kAskForSettings,
        // One read of the catalogue finds the views in the way and the tables that stand.
        "read " + kAskForObjects,
        "run " + kGrant,
        "run " + kCreateDatabase,
        "run " + kSelect,
        // The tables that stand (all eleven here) are locked at once, then dropped.
        "run LOCK TABLES `tetelek` WRITE, `fej` WRITE, `partner` WRITE, `sorszam` WRITE, `kod` "
        "WRITE, `kontir` WRITE, `eloiras` WRITE, `tavrik` WRITE, `munka` WRITE, `meloiras` WRITE, "
        "`oszlopkod` WRITE",
        drop("tetelek"), drop("fej"), drop("partner"), drop("sorszam"), drop("kod"),
        drop("kontir"), drop("eloiras"), drop("tavrik"), drop("munka"), drop("meloiras"),
        drop("oszlopkod"),
        "run UNLOCK TABLES",
        "run " + kSelect,
        create("fej"), "report 1 1.Fej tábla létrehozva ",
        create("tetelek"), "report 2 2.Tételek tábla létrehozva ",
        create("sorszam")};
    const auto append = [&expected](const std::vector<std::string>& entries) {
        expected.insert(expected.end(), entries.begin(), entries.end());
    };
    append(seed("sorszam"));
    append({"report 3 3. Sorszám tábla létrehozva ",
            create("tavrik"), "report 4 4.Tavrik tábla létrehozva ",
            create("kontir")});
    append(seed("kontir"));
    append({"report 5 5.Kontir tábla létrehozva ", create("kod")});
    append(seed("kod"));
    append({"report 6 6.Kód tábla létrehozva ", create("partner")});
    append(seed("partner"));
    append({"report 7 7. Partner tábla létrehozva ",
            create("munka"), "report 8 8. Munka tábla létrehozva ",
            create("eloiras"), "report 9 9.Előírás tábla létrehozva ",
            create("meloiras"), "report 10 10.Munka előírás tábla létrehozva ",
            create("oszlopkod"), "report 11 11.Oszlopkód tábla létrehozva ",
            "read " + kAskForObjects});
    EXPECT_THAT(log.entries, ElementsAreArray(expected));
    // 26, a lock and an unlock around the drops, and a lock, an insert and an unlock for each of
    // the four seed rows.
    EXPECT_EQ(log.statements.size(), 40u);
}

TEST(CreationCommandTest, WithoutALedgerDropsWithoutALock)
{
    CommandLog log;
    createLedgerDatabase(log, log);
    // 26, and a lock, an insert and an unlock for each of the four seed rows.
    EXPECT_EQ(log.statements.size(), 38u);
    EXPECT_EQ(std::count_if(log.entries.begin(), log.entries.end(),
                            [](const std::string& entry) {
                                return entry.rfind("run LOCK TABLES `tetelek`", 0) == 0;
                            }),
              0);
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

// The four seed rows' inserts, line by line as the ledger program's own setup wrote them: blanks,
// quotes and the semicolons that three of them end with included.
TEST(CreationCommandTest, SeedInsertsAreTheirTwoLinesExactly)
{
    EXPECT_THAT(seedInsertStatement(ledgerTable("sorszam")),
                ElementsAre("INSERT INTO `sorszam` (`sID`,     `sJel`,   `sPkod`,  `sEsorszam`  ) VALUES",
                            "(1, \"20100000\", \"10000\", \"10000000\")"));
    EXPECT_THAT(seedInsertStatement(ledgerTable("kontir")),
                ElementsAre("INSERT INTO `kontir` (`kID`,    `kMegn`,  `kOkod`,`kSzorzo`   ) VALUES",
                            "(1, \"Kontiroz\", \"100\", \"1\");"));
    EXPECT_THAT(seedInsertStatement(ledgerTable("kod")),
                ElementsAre("INSERT INTO `kod` (`dID`,`dKod`  ) VALUES", "(1, \"a1\");"));
    EXPECT_THAT(seedInsertStatement(ledgerTable("partner")),
                ElementsAre("INSERT INTO `partner` (`pID`,  `pKod`,              pBank, `pTulajnev`  ) VALUES",
                            "(1, \"182101\", \"12345678-12345678\", \"Lakó\");"));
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
