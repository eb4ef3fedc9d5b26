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
    while (!serverMode.empty()) {
        const std::size_t comma = serverMode.find(',');
        const std::string_view name = serverMode.substr(0, comma);
        serverMode = comma == std::string_view::npos ? std::string_view() : serverMode.substr(comma + 1);
        if (keep(name))
            names.push_back(name);
    }
    auto addMissing = [&names](std::string_view name) {
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    addMissing("NO_ENGINE_SUBSTITUTION");
    if (forbidAccountCreation)
        addMissing("NO_AUTO_CREATE_USER");

    std::string mode;
    for (std::string_view name : names) {
        if (!mode.empty())
            mode += ',';
        mode += name;
    }
    return mode;
}

} // namespace ledger
