#include "ServerReadiness.h"

#include "LedgerSchema.h"
#include "SqlError.h"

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
// "the Galera cluster does not copy the rows of MyISAM tables, so the program's data would stay on
// one node. Put the program's database on a server outside the cluster, or add REPLICATE_MYISAM
// to wsrep_mode"
constexpr std::string_view kClusterKeepsMyIsamRowsHere =
    "a Galera fürt nem másolja a MyISAM táblák sorait, így a program adatai egyetlen csomóponton "
    "maradnának. Tegye a program adatbázisát a fürtön kívüli szerverre, vagy vegye fel a "
    "REPLICATE_MYISAM értéket a wsrep_mode beállításba";
// "the program's tables are MyISAM tables, which the server does not allow. Allow the MyISAM
// storage engine"
constexpr std::string_view kMyIsamNotAllowed =
    "a program táblái MyISAM táblák, ezeket a szerver nem engedi. Engedélyezze a MyISAM "
    "tárolómotort";

// The settings each family of servers has, as it names them. Reading SHOW GLOBAL VARIABLES costs
// the server every variable's value, several times a short read's time; a server that knows a
// list answers it at once, one that lacks a name refuses it without cost.
const std::vector<std::vector<std::string>> kSettingsByFamily = {
    {"read_only", "innodb_read_only", "wsrep_on", "wsrep_mode", "enforce_storage_engine"},
    {"read_only", "super_read_only", "innodb_read_only", "disabled_storage_engines"},
};
// Older Galera's, before wsrep_mode: asked only of a server that knows neither family's list.
constexpr const char* kOlderGaleraSetting = "wsrep_replicate_myisam";

// Every setting either family may have, each once.
std::vector<std::string> everySetting()
{
    std::vector<std::string> names{kOlderGaleraSetting};
    for (const std::vector<std::string>& family : kSettingsByFamily)
        for (const std::string& name : family)
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
    return names;
}

std::string lowered(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
    return result;
}

std::string valueOf(const ServerSettings& settings, const std::string& name)
{
    const auto found = settings.find(name);
    return found == settings.end() ? std::string() : found->second;
}

bool isOn(const ServerSettings& settings, const std::string& name)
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

// A Galera node copies MyISAM rows to the other nodes only where told to: wsrep_mode's
// REPLICATE_MYISAM (MariaDB 10.6 and later) or, before it, wsrep_replicate_myisam.
bool clusterKeepsMyIsamRowsHere(const ServerSettings& settings)
{
    return isOn(settings, "wsrep_on")
           && !listHolds(valueOf(settings, "wsrep_mode"), "REPLICATE_MYISAM")
           && !isOn(settings, kOlderGaleraSetting);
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

struct Refusal {
    const char* setting; // named to the user with its value
    std::function<bool(const ServerSettings&)> applies;
    std::string_view advice;
};

} // namespace

ServerSettings readServerSettings(StatementRunner& runner)
{
    ServerSettings settings;
    for (const std::vector<std::string>& names : kSettingsByFamily) {
        try {
            const auto rows = runner.readRows(serverSettingsStatement(names));
            if (!rows.empty())
                for (std::size_t at = 0; at < names.size() && at < rows.front().size(); ++at)
                    settings[names[at]] = rows.front()[at];
            return settings;
        } catch (const SqlError& error) {
            if (error.code() != ER_UNKNOWN_SYSTEM_VARIABLE)
                throw;
        }
    }
    for (const std::vector<std::string>& row :
         runner.readRows(serverSettingsByNameStatement(everySetting())))
        if (row.size() >= 2)
            settings[lowered(row[0])] = row[1];
    return settings;
}

std::optional<std::string> whyTheLedgerCannotBeMadeHere(const ServerSettings& settings)
{
    const auto on = [](const char* name) {
        return [name](const ServerSettings& values) { return isOn(values, name); };
    };
    const std::array<Refusal, 6> refusals = {{
        {"read_only", on("read_only"), kReadOnly},
        {"super_read_only", on("super_read_only"), kReadOnly},
        {"innodb_read_only", on("innodb_read_only"), kReadOnly},
        {"wsrep_mode", clusterKeepsMyIsamRowsHere, kClusterKeepsMyIsamRowsHere},
        {"disabled_storage_engines", disablesMyIsam, kMyIsamNotAllowed},
        {"enforce_storage_engine", enforcesAnotherEngine, kMyIsamNotAllowed},
    }};
    for (const Refusal& refusal : refusals) {
        if (!refusal.applies(settings))
            continue;
        const std::string value = valueOf(settings, refusal.setting);
        return std::string(kCannotBeMadeHere) + refusal.setting + " = "
               + (value.empty() ? "''" : value) + ": " + std::string(refusal.advice);
    }
    return std::nullopt;
}

} // namespace ledger
