#include "SqlMode.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ledger {
namespace {

// ANSI_QUOTES turns the statements' "..." defaults and values into column names; the
// combinations below set it again when kept. ORACLE also reads DATE as DATETIME, and
// EMPTY_STRING_IS_NULL turns the "" defaults into NULL.
constexpr std::array<std::string_view, 8> kModesThatChangeReading = {
    "ANSI_QUOTES", "ANSI", "ORACLE", "DB2", "MSSQL", "POSTGRESQL", "MAXDB", "EMPTY_STRING_IS_NULL",
};

// Mode names are upper-case words; anything else is not put into a statement.
bool isModeName(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The names of a comma-separated mode, in their order.
std::vector<std::string_view> modeNames(std::string_view mode)
{
    std::vector<std::string_view> names;
    while (!mode.empty()) {
        const std::size_t comma = mode.find(',');
        names.push_back(mode.substr(0, comma));
        mode = comma == std::string_view::npos ? std::string_view() : mode.substr(comma + 1);
    }
    return names;
}

std::string joined(const std::vector<std::string_view>& names)
{
    std::string mode;
    for (std::string_view name : names) {
        if (!mode.empty())
            mode += ',';
        mode += name;
    }
    return mode;
}

// The modes that refuse the ledger's definitions on each family, where present.
std::vector<std::string_view> refusingModes(ServerFamily family)
{
    switch (family) {
    case ServerFamily::MariaDB:
        return {"NO_ZERO_DATE"};
    case ServerFamily::MySQL:
        return {"STRICT_TRANS_TABLES", "STRICT_ALL_TABLES"};
    case ServerFamily::Unknown:
        break;
    }
    return {};
}

bool holds(const std::vector<std::string_view>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool keep(std::string_view name)
{
    return isModeName(name)
           && std::find(kModesThatChangeReading.begin(), kModesThatChangeReading.end(), name)
                  == kModesThatChangeReading.end();
}

} // namespace

std::string sqlModeForFixedStatements(std::string_view serverMode, bool forbidAccountCreation)
{
    std::vector<std::string_view> names;
    for (std::string_view name : modeNames(serverMode))
        if (keep(name))
            names.push_back(name);
    auto addMissing = [&names](std::string_view name) {
        if (!holds(names, name))
            names.push_back(name);
    };
    addMissing("NO_ENGINE_SUBSTITUTION");
    if (forbidAccountCreation)
        addMissing("NO_AUTO_CREATE_USER");
    return joined(names);
}

std::vector<std::string> modesRefusingTheLedger(std::string_view mode, ServerFamily family)
{
    const std::vector<std::string_view> names = modeNames(mode);
    std::vector<std::string> refusing;
    for (std::string_view name : refusingModes(family))
        if (holds(names, name))
            refusing.emplace_back(name);
    // The one combination both families still have that sets them again.
    if (!refusing.empty() && holds(names, "TRADITIONAL"))
        refusing.emplace_back("TRADITIONAL");
    return refusing;
}

std::string modeTakingTheLedger(std::string_view mode, ServerFamily family)
{
    const std::vector<std::string> refusing = modesRefusingTheLedger(mode, family);
    std::vector<std::string_view> kept;
    for (std::string_view name : modeNames(mode))
        if (std::find(refusing.begin(), refusing.end(), name) == refusing.end())
            kept.push_back(name);
    return joined(kept);
}

} // namespace ledger
