// Which server settings keep the creation from changing anything: no server needed.
#include "ServerReadiness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace ledger;

namespace {

struct SettingsCase {
    const char* name;
    ServerSettings settings;
    std::optional<std::string> refusedFor; // the setting named, with its value, where refused
};

class ServerReadinessTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(ServerReadinessTest, RefusesWhereTheLedgerCannotBeMadeOrWouldStayOnOneServer)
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
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ServerReadinessTest,
    ::testing::Values(
        // What a writable MariaDB and MySQL answer.
        SettingsCase{"MariaDbWritable",
                     {{"read_only", "OFF"}, {"innodb_read_only", "OFF"}, {"wsrep_on", "OFF"},
                      {"wsrep_mode", ""}, {"enforce_storage_engine", ""}},
                     std::nullopt},
        SettingsCase{"MySqlWritable",
                     {{"read_only", "OFF"}, {"super_read_only", "OFF"}, {"innodb_read_only", "OFF"},
                      {"disabled_storage_engines", ""}},
                     std::nullopt},
        SettingsCase{"ReadOnly", {{"read_only", "ON"}}, "read_only = ON"},
        SettingsCase{"SuperReadOnly", {{"read_only", "ON"}, {"super_read_only", "ON"}},
                     "read_only = ON"},
        SettingsCase{"InnodbReadOnly", {{"innodb_read_only", "ON"}}, "innodb_read_only = ON"},
        // A Galera node copies MyISAM rows only where told to.
        SettingsCase{"GaleraWithoutMyIsam", {{"wsrep_on", "ON"}, {"wsrep_mode", ""}},
                     "wsrep_mode = ''"},
        SettingsCase{"GaleraWithOtherModes",
                     {{"wsrep_on", "ON"}, {"wsrep_mode", "REPLICATE_ARIA,STRICT_REPLICATION"}},
                     "wsrep_mode = REPLICATE_ARIA,STRICT_REPLICATION"},
        SettingsCase{"GaleraReplicatingMyIsam",
                     {{"wsrep_on", "ON"}, {"wsrep_mode", "REPLICATE_ARIA,REPLICATE_MYISAM"}},
                     std::nullopt},
        SettingsCase{"OlderGaleraReplicatingMyIsam",
                     {{"wsrep_on", "ON"}, {"wsrep_replicate_myisam", "ON"}}, std::nullopt},
        SettingsCase{"MyIsamDisabled", {{"disabled_storage_engines", "InnoDB,myisam"}},
                     "disabled_storage_engines = InnoDB,myisam"},
        SettingsCase{"OtherEnginesDisabled", {{"disabled_storage_engines", "FEDERATED,ARCHIVE"}},
                     std::nullopt},
        SettingsCase{"InnodbEnforced", {{"enforce_storage_engine", "InnoDB"}},
                     "enforce_storage_engine = InnoDB"},
        SettingsCase{"MyIsamEnforced", {{"enforce_storage_engine", "MyISAM"}}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
