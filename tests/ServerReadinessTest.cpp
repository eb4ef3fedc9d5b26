// Which server settings keep the creation from changing anything, and what the user is told to
// change: no server needed. Values are written as the servers send them (booleans as 0 and 1).
#include "ServerReadiness.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace ledger;

namespace {

constexpr ServerFamily kMariaDB = ServerFamily::MariaDB;
constexpr ServerFamily kMySQL = ServerFamily::MySQL;

// Each family's shipped SQL mode.
constexpr const char* kMariaDbShippedMode =
    "STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION";
constexpr const char* kMySqlShippedMode = "ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,NO_ZERO_IN_DATE,"
                                          "NO_ZERO_DATE,ERROR_FOR_DIVISION_BY_ZERO,"
                                          "NO_ENGINE_SUBSTITUTION";
// TRADITIONAL as MariaDB spells it out.
constexpr const char* kMariaDbTraditional =
    "STRICT_TRANS_TABLES,STRICT_ALL_TABLES,NO_ZERO_IN_DATE,NO_ZERO_DATE,ERROR_FOR_DIVISION_BY_ZERO,"
    "TRADITIONAL,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION";

// Where the message sends the administrator: the file each family's Debian package reads, or on
// Windows the server's my.ini.
std::string serverSection(ServerFamily family)
{
#ifdef _WIN32
    (void)family;
    return "a szerver my.ini fájljának [mysqld] szakaszába: ";
#else
    return family == kMySQL ? "a(z) /etc/mysql/mysql.conf.d/mysqld.cnf fájl [mysqld] szakaszába: "
                            : "a(z) /etc/mysql/mariadb.conf.d/50-server.cnf fájl [mysqld] szakaszába: ";
#endif
}

struct SettingsCase {
    const char* name;
    ServerSettings settings;
    std::optional<std::string> refusedFor; // the setting named, with its value, where refused
    std::string advice = {};                // a part of what the user is told to do
};

void PrintTo(const SettingsCase& tried, std::ostream* out)
{
    *out << tried.name;
}

class ServerReadinessTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ServerReadinessTest, RefusesWhereTheCreationCouldNotCompleteOrWouldStayOnOneServer)
{
    const SettingsCase& tried = GetParam();
    const std::optional<std::string> why = whyTheLedgerCannotBeMadeHere(tried.settings);
    if (!tried.refusedFor) {
        EXPECT_EQ(why, std::nullopt);
        return;
    }
    ASSERT_TRUE(why);
    EXPECT_EQ(why->rfind("Ezen a szerveren a program adatbázisa nem hozható létre, ezért semmi sem "
                         "változott: " + *tried.refusedFor + ": ", 0),
              0u)
        << *why;
    EXPECT_NE(why->find(tried.advice), std::string::npos) << *why;
}

std::vector<SettingsCase> settingsCases()
{
    return {
        // What a writable MariaDB and MySQL answer, each in its shipped SQL mode (MySQL's as the
        // tool's session has it once the guide's mode is set).
        SettingsCase{"MariaDbWritable",
                     {kMariaDB,
                      {{"read_only", "0"}, {"innodb_read_only", "0"}, {"tx_read_only", "0"},
                       {"wsrep_on", "0"}, {"wsrep_mode", ""}, {"enforce_storage_engine", ""},
                       {"sql_mode", kMariaDbShippedMode}, {"global sql_mode", kMariaDbShippedMode},
                       {"init_connect", ""}}},
                     std::nullopt},
        SettingsCase{"MySqlWritable",
                     {kMySQL,
                      {{"read_only", "0"}, {"innodb_read_only", "0"}, {"transaction_read_only", "0"},
                       {"group_replication", ""}, {"disabled_storage_engines", ""},
                       {"sql_mode", "NO_ENGINE_SUBSTITUTION"},
                       {"global sql_mode", "NO_ENGINE_SUBSTITUTION"}, {"init_connect", ""},
                       {"default_table_encryption", "0"}, {"tavrik2010 DEFAULT ENCRYPTION", "NO"}}},
                     std::nullopt},
        SettingsCase{"ReadOnly", {kMySQL, {{"read_only", "1"}}}, "read_only = 1"},
        SettingsCase{"InnodbReadOnly", {kMariaDB, {{"innodb_read_only", "1"}}},
                     "innodb_read_only = 1"},
        SettingsCase{"SessionReadOnlyOnMariaDb", {kMariaDB, {{"tx_read_only", "1"}}},
                     "tx_read_only = 1", "init_connect"},
        SettingsCase{"SessionReadOnlyOnMySql", {kMySQL, {{"transaction_read_only", "1"}}},
                     "transaction_read_only = 1", "init_connect"},
        // A Galera node copies MyISAM rows only where told to.
        SettingsCase{"GaleraWithoutMyIsam", {kMariaDB, {{"wsrep_on", "1"}, {"wsrep_mode", ""}}},
                     "wsrep_mode = ''"},
        SettingsCase{"GaleraWithOtherModes",
                     {kMariaDB,
                      {{"wsrep_on", "1"}, {"wsrep_mode", "REPLICATE_ARIA,STRICT_REPLICATION"}}},
                     "wsrep_mode = REPLICATE_ARIA,STRICT_REPLICATION"},
        SettingsCase{"GaleraReplicatingMyIsam",
                     {kMariaDB, {{"wsrep_on", "1"}, {"wsrep_mode", "REPLICATE_ARIA,REPLICATE_MYISAM"}}},
                     std::nullopt},
        SettingsCase{"OlderGaleraReplicatingMyIsam",
                     {ServerFamily::Unknown, {{"wsrep_on", "ON"}, {"wsrep_replicate_myisam", "ON"}}},
                     std::nullopt},
        // A Group Replication member in its group takes no MyISAM rows; one whose replication
        // is stopped takes them as any server does.
        SettingsCase{"GroupMember", {kMySQL, {{"group_replication", "ONLINE"}}},
                     "group_replication = ONLINE"},
        SettingsCase{"GroupMemberJoining", {kMySQL, {{"group_replication", "RECOVERING"}}},
                     "group_replication = RECOVERING"},
        SettingsCase{"GroupMemberStopped", {kMySQL, {{"group_replication", "OFFLINE"}}},
                     std::nullopt},
        SettingsCase{"MyIsamDisabled", {kMySQL, {{"disabled_storage_engines", "InnoDB,myisam"}}},
                     "disabled_storage_engines = InnoDB,myisam"},
        SettingsCase{"OtherEnginesDisabled",
                     {kMySQL, {{"disabled_storage_engines", "FEDERATED,ARCHIVE"}}}, std::nullopt},
        SettingsCase{"InnodbEnforced", {kMariaDB, {{"enforce_storage_engine", "InnoDB"}}},
                     "enforce_storage_engine = InnoDB"},
        SettingsCase{"MyIsamEnforced", {kMariaDB, {{"enforce_storage_engine", "MyISAM"}}},
                     std::nullopt},
        // The ledger database would be made encrypted, or already is: MyISAM tables cannot be
        // made in it.
        SettingsCase{"NewDatabaseEncrypted",
                     {kMySQL, {{"default_table_encryption", "1"}, {"tavrik2010 DEFAULT ENCRYPTION", ""}}},
                     "default_table_encryption = 1",
                     serverSection(kMySQL) + "default_table_encryption = OFF"},
        SettingsCase{"ExistingUnencryptedDatabaseKeepsItsDefault",
                     {kMySQL, {{"default_table_encryption", "1"}, {"tavrik2010 DEFAULT ENCRYPTION", "NO"}}},
                     std::nullopt},
        SettingsCase{"LedgerDatabaseEncrypted",
                     {kMySQL, {{"default_table_encryption", "0"}, {"tavrik2010 DEFAULT ENCRYPTION", "YES"}}},
                     "tavrik2010 DEFAULT ENCRYPTION = YES",
                     "ALTER DATABASE tavrik2010 DEFAULT ENCRYPTION = 'N'; vagy, a "
                     "default_table_encryption kikapcsolása után, törölje az \"Adatbásis törlése\""},
        // SQL modes: the complete value the server's own mode becomes, in the file its family's
        // package reads.
        SettingsCase{"MySqlShippedMode",
                     {kMySQL, {{"sql_mode", kMySqlShippedMode}, {"global sql_mode", kMySqlShippedMode}}},
                     std::string("sql_mode = ") + kMySqlShippedMode,
                     "(a partner tábla pMemo mezőjének alapértékét: STRICT_TRANS_TABLES). Ez a szerver "
                     "beállítása: írja be " + serverSection(kMySQL)
                         + "sql_mode = ONLY_FULL_GROUP_BY,NO_ZERO_IN_DATE,NO_ZERO_DATE,"
                           "ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION, indítsa újra a szervert"},
        SettingsCase{"MariaDbTraditional",
                     {kMariaDB, {{"sql_mode", kMariaDbTraditional}, {"global sql_mode", kMariaDbTraditional}}},
                     std::string("sql_mode = ") + kMariaDbTraditional,
                     "(a tavrik tábla nulla dátumát, 0000-00-00: NO_ZERO_DATE, TRADITIONAL). Ez a "
                     "szerver beállítása: írja be " + serverSection(kMariaDB)
                         + "sql_mode = STRICT_TRANS_TABLES,STRICT_ALL_TABLES,NO_ZERO_IN_DATE,"
                           "ERROR_FOR_DIVISION_BY_ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION, "
                           "indítsa"},
        SettingsCase{"ModeLeftEmpty",
                     {kMySQL, {{"sql_mode", "STRICT_ALL_TABLES"}, {"global sql_mode", "STRICT_ALL_TABLES"}}},
                     "sql_mode = STRICT_ALL_TABLES", "szakaszába: sql_mode = '', indítsa"},
        // The login's init_connect sets the mode where the server's own takes the tables.
        SettingsCase{"ModeFromInitConnect",
                     {kMariaDB,
                      {{"sql_mode", kMariaDbTraditional}, {"global sql_mode", kMariaDbShippedMode},
                       {"init_connect", "SET SESSION sql_mode='TRADITIONAL'"}}},
                     std::string("sql_mode = ") + kMariaDbTraditional,
                     "init_connect állítja be: vegye ki belőle ezt: NO_ZERO_DATE, TRADITIONAL, vagy "
                     "futtassa a programot rootként"},
        // Each family refuses under its own modes only.
        SettingsCase{"MariaDbStrictWithoutZeroDate",
                     {kMariaDB, {{"sql_mode", "STRICT_TRANS_TABLES,STRICT_ALL_TABLES"}}}, std::nullopt},
        SettingsCase{"MySqlZeroDateWithoutStrict",
                     {kMySQL, {{"sql_mode", "NO_ZERO_DATE,NO_ENGINE_SUBSTITUTION"}}}, std::nullopt},
        SettingsCase{"MariaDbZeroDateWithoutStrict", {kMariaDB, {{"sql_mode", "NO_ZERO_DATE"}}},
                     "sql_mode = NO_ZERO_DATE", "sql_mode = '', indítsa"},
    };
}

INSTANTIATE_TEST_SUITE_P(Settings, ServerReadinessTest, ::testing::ValuesIn(settingsCases()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
