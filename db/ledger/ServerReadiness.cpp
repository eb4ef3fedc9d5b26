#include "ServerReadiness.h"

#include "LedgerSchema.h"
#include "SqlError.h"
#include "SqlMode.h"

#include <mysqld_error.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <string_view>
#include <vector>

namespace ledger {
namespace {

// "On this server the program's database cannot be made, so nothing was changed: ..."
constexpr std::string_view kCannotBeMadeHere =
    "Ezen a szerveren a program adatbázisa nem hozható létre, ezért semmi sem változott: ";
// "the server is read-only. If it is a replica, run the program on the primary server, and make
// the tavrik2010 account there too; otherwise turn this setting off"
constexpr std::string_view kReadOnly =
    "a szerver csak olvasható. Ha ez replika, a programot az elsődleges (primary) szerveren "
    "futtassa, és a tavrik2010 fiókot is ott hozza létre; egyébként kapcsolja ki ezt a beállítást";
// "this login's session is read-only. Take the setting out of the server's configuration and out
// of init_connect"
constexpr std::string_view kSessionReadOnly =
    "a bejelentkezés munkamenete csak olvasható. Vegye ki ezt a beállítást a szerver "
    "beállításaiból és az init_connect beállításból";
// "the Galera cluster does not copy the rows of MyISAM tables, so the program's data would stay on
// one node. Put the program's database on a server outside the cluster, or add REPLICATE_MYISAM
// to wsrep_mode"
constexpr std::string_view kClusterKeepsMyIsamRowsHere =
    "a Galera fürt nem másolja a MyISAM táblák sorait, így a program adatai egyetlen csomóponton "
    "maradnának. Tegye a program adatbázisát a fürtön kívüli szerverre, vagy vegye fel a "
    "REPLICATE_MYISAM értéket a wsrep_mode beállításba";
// "the server is a member of a Group Replication group, which takes only InnoDB tables with a
// primary key, and the program's tables are MyISAM tables. Put the program's database on a
// server outside the group"
constexpr std::string_view kGroupTakesNoMyIsam =
    "a szerver egy Group Replication csoport tagja, amely csak elsődleges kulccsal rendelkező "
    "InnoDB táblákat fogad el, a program táblái pedig MyISAM táblák. Tegye a program adatbázisát "
    "a csoporton kívüli szerverre";
// "the program's tables are MyISAM tables, which the server does not allow. Allow the MyISAM
// storage engine"
constexpr std::string_view kMyIsamNotAllowed =
    "a program táblái MyISAM táblák, ezeket a szerver nem engedi. Engedélyezze a MyISAM "
    "tárolómotort";
// "in this mode the server refuses the defaults of the program's tables (...)"
constexpr std::string_view kModeRefusesDefaults =
    "ebben a módban a szerver visszautasítja a program tábláinak alapértékeit (";
// What each family refuses: "the zero date, 0000-00-00, of the tavrik table" / "the default of
// the partner table's pMemo field".
constexpr std::string_view kZeroDateRefused = "a tavrik tábla nulla dátumát, 0000-00-00";
constexpr std::string_view kBlobDefaultRefused = "a partner tábla pMemo mezőjének alapértékét";
// "It is the server's setting: put this in ... [mysqld] section: "
constexpr std::string_view kServerModeRemedy = "). Ez a szerver beállítása: írja be ";
// ", restart the server, then press Létrehoz again"
constexpr std::string_view kRestartAndPressAgain =
    ", indítsa újra a szervert, majd nyomja meg ismét a Létrehoz gombot";
// "It is set by init_connect, which runs at login: take out of it the mode(s) ..., or run the
// program as root"
constexpr std::string_view kInitConnectModeRemedy =
    "). Ezt a bejelentkezéskor futó init_connect állítja be: vegye ki belőle ezt: ";
constexpr std::string_view kOrRunAsRoot = ", vagy futtassa a programot rootként";
// "the server makes new databases encrypted, and no MyISAM table can be made in an encrypted
// one. Put this in ...: default_table_encryption = OFF"
constexpr std::string_view kNewDatabaseEncrypted =
    "a szerver az új adatbázisokat titkosítva hozza létre, titkosított adatbázisban pedig nem "
    "készülhet MyISAM tábla. Írja be ";
// "the tavrik2010 database was made encrypted, and no MyISAM table can be made in it. Mark it
// unencrypted (nothing in it is lost): ALTER DATABASE tavrik2010 DEFAULT ENCRYPTION = 'N'; or
// delete it with "Adatbásis törlése", which deletes every row in it, after turning
// default_table_encryption off; then press Létrehoz again"
constexpr std::string_view kLedgerDatabaseEncrypted =
    "a tavrik2010 adatbázis titkosítottként készült, benne nem hozható létre MyISAM tábla. "
    "Jelölje titkosítatlannak (semmi sem vész el belőle): ALTER DATABASE tavrik2010 DEFAULT "
    "ENCRYPTION = 'N'; vagy, a default_table_encryption kikapcsolása után, törölje az "
    "\"Adatbásis törlése\" gombbal, ami a benne lévő összes adatot törli; majd nyomja meg ismét a "
    "Létrehoz gombot";

constexpr std::string_view kSessionMode = "sql_mode";
constexpr std::string_view kGlobalMode = "global sql_mode";
constexpr std::string_view kLedgerEncryption = "tavrik2010 DEFAULT ENCRYPTION";

std::string global(std::string_view name)
{
    return "@@GLOBAL." + std::string(name);
}

// Errors that say a family's reads are not this server's: a setting, a column or a table of
// the catalogue it does not have.
bool saysNotThisFamily(unsigned int code)
{
    return code == ER_UNKNOWN_SYSTEM_VARIABLE || code == ER_BAD_FIELD_ERROR
           || code == ER_NO_SUCH_TABLE;
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
    return result;
}

std::string valueOf(const ServerSettings& settings, std::string_view name)
{
    const auto found = settings.values.find(std::string(name));
    return found == settings.values.end() ? std::string() : found->second;
}

bool isOn(const ServerSettings& settings, std::string_view name)
{
    const std::string value = lowered(valueOf(settings, name));
    return value == "on" || value == "1";
}

// Whether a comma-separated list of names holds one, whatever the case.
bool listHolds(std::string_view list, std::string_view wanted)
{
    const std::string name = lowered(wanted);
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (lowered(list.substr(0, comma)) == name)
            return true;
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return false;
}

// Older Galera's, before wsrep_mode: asked only of a server that knows neither family's reads.
constexpr std::string_view kOlderGaleraSetting = "wsrep_replicate_myisam";

// A Galera node copies MyISAM rows to the other nodes only where told to: wsrep_mode's
// REPLICATE_MYISAM (MariaDB 10.6 and later) or, before it, wsrep_replicate_myisam.
bool clusterKeepsMyIsamRowsHere(const ServerSettings& settings)
{
    return isOn(settings, "wsrep_on")
           && !listHolds(valueOf(settings, "wsrep_mode"), "REPLICATE_MYISAM")
           && !isOn(settings, kOlderGaleraSetting);
}

// A member that is in its group (ONLINE, or RECOVERING on its way in) refuses rows into tables
// the group cannot certify; OFFLINE is a member whose replication is stopped.
bool inAGroup(const ServerSettings& settings)
{
    const std::string state = valueOf(settings, "group_replication");
    return !state.empty() && state != "OFFLINE";
}

bool disablesMyIsam(const ServerSettings& settings)
{
    return listHolds(valueOf(settings, "disabled_storage_engines"), "MyISAM");
}

// MariaDB's one engine for every new table, where one is set.
bool enforcesAnotherEngine(const ServerSettings& settings)
{
    const std::string enforced = lowered(valueOf(settings, "enforce_storage_engine"));
    return !enforced.empty() && enforced != "myisam";
}

bool modeRefusesTheLedger(const ServerSettings& settings)
{
    return !modesRefusingTheLedger(valueOf(settings, kSessionMode), settings.family).empty();
}

// The configuration file each family's package reads, and its server section.
std::string serverSection(ServerFamily family)
{
#ifdef _WIN32
    (void)family;
    return "a szerver my.ini fájljának [mysqld] szakaszába: ";
#else
    return std::string("a(z) ")
           + (family == ServerFamily::MySQL ? "/etc/mysql/mysql.conf.d/mysqld.cnf"
                                            : "/etc/mysql/mariadb.conf.d/50-server.cnf")
           + " fájl [mysqld] szakaszába: ";
#endif
}

std::string joined(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

// What the mode refuses, where it comes from, and the complete value or the change that mends
// it: the server's own mode where that refuses the tables too, else the login's init_connect.
std::string modeAdvice(const ServerSettings& settings)
{
    const std::string sessionMode = valueOf(settings, kSessionMode);
    const std::string globalMode = valueOf(settings, kGlobalMode);
    std::string advice = std::string(kModeRefusesDefaults)
                         + std::string(settings.family == ServerFamily::MySQL ? kBlobDefaultRefused
                                                                              : kZeroDateRefused)
                         + ": " + joined(modesRefusingTheLedger(sessionMode, settings.family));
    const bool fromInitConnect = modesRefusingTheLedger(globalMode, settings.family).empty()
                                 && !valueOf(settings, "init_connect").empty();
    if (fromInitConnect)
        return advice + std::string(kInitConnectModeRemedy)
               + joined(modesRefusingTheLedger(sessionMode, settings.family))
               + std::string(kOrRunAsRoot);
    const std::string taking = modeTakingTheLedger(globalMode, settings.family);
    return advice + std::string(kServerModeRemedy) + serverSection(settings.family)
           + "sql_mode = " + (taking.empty() ? "''" : taking) + std::string(kRestartAndPressAgain);
}

bool newDatabaseWouldBeEncrypted(const ServerSettings& settings)
{
    return isOn(settings, "default_table_encryption") && valueOf(settings, kLedgerEncryption).empty();
}

std::string newDatabaseEncryptedAdvice(const ServerSettings& settings)
{
    return std::string(kNewDatabaseEncrypted) + serverSection(settings.family)
           + "default_table_encryption = OFF" + std::string(kRestartAndPressAgain);
}

bool ledgerDatabaseEncrypted(const ServerSettings& settings)
{
    return lowered(valueOf(settings, kLedgerEncryption)) == "yes";
}

std::function<bool(const ServerSettings&)> on(std::string_view name)
{
    return [name](const ServerSettings& settings) { return isOn(settings, name); };
}

std::function<std::string(const ServerSettings&)> fixed(std::string_view advice)
{
    return [advice](const ServerSettings&) { return std::string(advice); };
}

// One value read before anything changes, and what it means. A family's reads go in one SELECT:
// a server that knows them all answers at once, one that lacks a name refuses it without cost.
struct Setting {
    // The name the values and the refusals use; named to the user with its value.
    std::string_view name;
    // How each family is asked for it; empty where the family has no such thing.
    std::string mariaDb;
    std::string mySql;
    // Where it says the creation cannot complete here, and what the user is told to change; none
    // for a value read only for another's advice.
    std::function<bool(const ServerSettings&)> refuses = nullptr;
    std::function<std::string(const ServerSettings&)> advice = nullptr;
    // Only logins with rights on the server's instruments may read it: others do without.
    bool instrumented = false;
};

// In the order the refusals are told: where the server cannot write at all, nothing else matters.
const std::vector<Setting>& settingsTable()
{
    static const std::vector<Setting> table = {
        {"read_only", global("read_only"), global("read_only"), on("read_only"), fixed(kReadOnly)},
        {"innodb_read_only", global("innodb_read_only"), global("innodb_read_only"),
         on("innodb_read_only"), fixed(kReadOnly)},
        // The session's, as the tool runs: the server's default or the login's init_connect.
        {"tx_read_only", "@@SESSION.tx_read_only", "", on("tx_read_only"), fixed(kSessionReadOnly)},
        {"transaction_read_only", "", "@@SESSION.transaction_read_only",
         on("transaction_read_only"), fixed(kSessionReadOnly)},
        {"wsrep_on", global("wsrep_on"), ""},
        {"wsrep_mode", global("wsrep_mode"), "", clusterKeepsMyIsamRowsHere,
         fixed(kClusterKeepsMyIsamRowsHere)},
        {"group_replication", "",
         "(SELECT MEMBER_STATE FROM performance_schema.replication_group_members WHERE MEMBER_ID "
         "= @@GLOBAL.server_uuid)",
         inAGroup, fixed(kGroupTakesNoMyIsam), true},
        {"disabled_storage_engines", "", global("disabled_storage_engines"), disablesMyIsam,
         fixed(kMyIsamNotAllowed)},
        {"enforce_storage_engine", global("enforce_storage_engine"), "", enforcesAnotherEngine,
         fixed(kMyIsamNotAllowed)},
        {kLedgerEncryption, "",
         "(SELECT DEFAULT_ENCRYPTION FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '"
             + std::string(kLedgerDatabase) + "')",
         ledgerDatabaseEncrypted, fixed(kLedgerDatabaseEncrypted)},
        {"default_table_encryption", "", "@@SESSION.default_table_encryption",
         newDatabaseWouldBeEncrypted, newDatabaseEncryptedAdvice},
        {kSessionMode, "@@SESSION.sql_mode", "@@SESSION.sql_mode", modeRefusesTheLedger, modeAdvice},
        {kGlobalMode, global("sql_mode"), global("sql_mode")},
        {"init_connect", global("init_connect"), global("init_connect")},
    };
    return table;
}

// The global settings that a server of neither family is asked by name.
std::vector<std::string> globalSettingNames()
{
    std::vector<std::string> names{std::string(kOlderGaleraSetting)};
    for (const Setting& setting : settingsTable())
        if (setting.mariaDb == global(setting.name) || setting.mySql == global(setting.name))
            names.emplace_back(setting.name);
    return names;
}

// The family's reads in one row, by name; none where the server is not of that family.
std::optional<ServerSettings> readAs(StatementRunner& runner, ServerFamily family,
                                     bool withInstruments = true)
{
    std::vector<std::string_view> names;
    std::vector<std::string> expressions;
    for (const Setting& setting : settingsTable()) {
        const std::string& expression =
            family == ServerFamily::MySQL ? setting.mySql : setting.mariaDb;
        if (!expression.empty() && (withInstruments || !setting.instrumented)) {
            names.push_back(setting.name);
            expressions.push_back(expression);
        }
    }
    try {
        const auto rows = runner.readRows(serverValuesStatement(expressions));
        ServerSettings settings{family, {}};
        if (!rows.empty())
            for (std::size_t at = 0; at < names.size() && at < rows.front().size(); ++at)
                settings.values[std::string(names[at])] = rows.front()[at];
        return settings;
    } catch (const SqlError& error) {
        // A member of a group is then told by the server itself, at the first seed row.
        if (error.code() == ER_TABLEACCESS_DENIED_ERROR && withInstruments)
            return readAs(runner, family, false);
        if (!saysNotThisFamily(error.code()))
            throw;
    }
    return std::nullopt;
}

} // namespace

ServerSettings readServerSettings(StatementRunner& runner)
{
    // The family the connection learned, where it did; otherwise each family's reads in turn.
    const ServerFamily known = runner.serverFamily();
    for (const ServerFamily family : {ServerFamily::MariaDB, ServerFamily::MySQL})
        if (known == ServerFamily::Unknown || family == known)
            if (std::optional<ServerSettings> settings = readAs(runner, family))
                return *settings;
    ServerSettings settings;
    for (const std::vector<std::string>& row :
         runner.readRows(serverSettingsByNameStatement(globalSettingNames())))
        if (row.size() >= 2)
            settings.values[lowered(row[0])] = row[1];
    return settings;
}

std::optional<std::string> whyTheLedgerCannotBeMadeHere(const ServerSettings& settings)
{
    for (const Setting& setting : settingsTable()) {
        if (!setting.refuses || !setting.refuses(settings))
            continue;
        const std::string value = valueOf(settings, setting.name);
        return std::string(kCannotBeMadeHere) + std::string(setting.name) + " = "
               + (value.empty() ? "''" : value) + ": " + setting.advice(settings);
    }
    return std::nullopt;
}

} // namespace ledger
