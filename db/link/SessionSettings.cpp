#include "SessionSettings.h"

#include "SqlMode.h"

#include <mysqld_error.h>

#include <algorithm>
#include <vector>

namespace ledger {
namespace {

// What the user reads when the server keeps a setting that hides its notes and will not let this
// login change it: "The server's setting hides the notes the program must see, and this login
// may not change it: ..."
constexpr const char* kSettingHidesNotes =
    "A szerver beállítása elrejti a program számára szükséges figyelmeztetéseket, és ez a "
    "bejelentkezés nem módosíthatja: ";

struct SessionSetting {
    std::string variable;
    std::string value; // as SQL: a number or a quoted text
    WhereLacking whereLacking;
};

// Mode names and numbers only: nothing here needs escaping.
std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

// note_verbosity is a set of kinds ("basic,explain", or "" for none).
bool lacksBasicNotes(const std::string& value)
{
    std::string_view rest = value;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        if (rest.substr(0, comma) == "basic")
            return false;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return true;
}

bool isZero(const std::string& value)
{
    return value == "0";
}

std::vector<SessionSetting> sessionSettings(std::string_view serverMode,
                                            unsigned int lockWaitBoundSeconds)
{
    const unsigned int lockWait = lockWaitTimeoutSeconds(lockWaitBoundSeconds);
    return {
        // The server's messages and answers come in a character set that carries every language
        // the server speaks; the statements stay latin2 (character_set_client, _connection).
        {"character_set_results", quoted("utf8mb4"), FallBackTo{quoted("utf8")}},
        // The fixed statements read as written, and no engine swapped without an error. Where
        // GRANT may create accounts, granting rights to a missing ledger account would create it
        // without a password: NO_AUTO_CREATE_USER makes it refuse. A server that does not know the
        // mode never creates accounts by GRANT.
        {"sql_mode", quoted(sqlModeForFixedStatements(serverMode, true)),
         FallBackTo{quoted(sqlModeForFixedStatements(serverMode, false))}},
        // A statement behind another client's lock ends within the bound, with the server's own
        // message...
        {"lock_wait_timeout", std::to_string(lockWait), FailWhereLacking{}},
        // The notes that say a statement was not done are recorded, kept and shown to the runner.
        // MySQL lets only administrators set max_error_count: its own value serves, but not 0.
        {"sql_notes", "1", ServerValueServes{isZero}},
        {"max_error_count", "64", ServerValueServes{isZero}},
        // The tool's own reads (the command lock) get their row whatever the server's limit: this
        // is the built-in default, where DEFAULT would be the server's global value.
        {"sql_select_limit", "18446744073709551615", ServerValueServes{}},
        // ...and so does every other wait: a grant behind FLUSH TABLES WITH READ LOCK ignores
        // lock_wait_timeout on MariaDB (max_statement_time, in seconds); on MySQL any login may
        // bound its SELECTs (the command lock's wait among them) by a max_execution_time of its
        // own, in milliseconds.
        {"max_statement_time", std::to_string(lockWait + 1),
         ServerValueServes{nullptr, ServerFamily::MariaDB}},
        {"max_execution_time", std::to_string((lockWait + 1) * 1000),
         ServerValueServes{nullptr, ServerFamily::MySQL}},
        // MariaDB 10.11.6 and later can leave out whole kinds of notes; the basic ones are those
        // that say a statement was not done.
        {"note_verbosity", quoted("basic"),
         ServerValueServes{lacksBasicNotes, ServerFamily::MariaDB}},
    };
}

// "SET SESSION a = 1, SESSION b = 'x'": the given settings at their values, in one statement.
std::string setStatement(const std::vector<SessionSetting>& settings)
{
    std::string statement = "SET";
    for (const SessionSetting& setting : settings) {
        statement += statement == "SET" ? " " : ", ";
        statement += "SESSION " + setting.variable + " = " + setting.value;
    }
    return statement;
}

// Errors that say the session cannot have a setting: the server lacks it or one of its values,
// or keeps it for administrators (MySQL 8.0.14 and later, for some session settings).
bool saysSessionCannotSet(unsigned int code)
{
    return code == ER_UNKNOWN_SYSTEM_VARIABLE || code == ER_WRONG_VALUE_FOR_VAR
           || code == ER_SPECIFIC_ACCESS_DENIED_ERROR;
}

// The family that alone knows the setting, if one does.
std::optional<ServerFamily> onlyOf(const SessionSetting& setting)
{
    const auto* serverValue = std::get_if<ServerValueServes>(&setting.whereLacking);
    return serverValue ? serverValue->onlyOf : std::nullopt;
}

// One setting on its own, and what follows where the session cannot have it. Whether the server
// knows the setting.
bool pin(const SessionLink& link, const SessionSetting& setting)
{
    const std::string statement = setStatement({setting});
    try {
        link.send(statement);
    } catch (const SqlError& error) {
        if (!saysSessionCannotSet(error.code())
            || std::holds_alternative<FailWhereLacking>(setting.whereLacking))
            throw;
        if (const auto* fallback = std::get_if<FallBackTo>(&setting.whereLacking)) {
            link.send(setStatement({{setting.variable, fallback->value, FailWhereLacking{}}}));
            return true;
        }
        if (error.code() == ER_UNKNOWN_SYSTEM_VARIABLE)
            return false;
        // Where the server knows the setting but keeps its own value, that must not hide the
        // notes.
        const auto& serverValueServes = std::get<ServerValueServes>(setting.whereLacking);
        if (!serverValueServes.hidesNotes)
            return true;
        const std::string serverValue = link.firstValue(readStatement(setting.variable));
        if (serverValueServes.hidesNotes(serverValue))
            throw notesHidden(error.code(), setting.variable, serverValue, statement);
    }
    return true;
}

} // namespace

unsigned int lockWaitTimeoutSeconds(unsigned int lockWaitBoundSeconds)
{
    return std::max(lockWaitBoundSeconds, 2U) - 1;
}

ServerFamily pinSessionSettings(const SessionLink& link, std::string_view serverMode,
                                unsigned int lockWaitBoundSeconds)
{
    std::vector<SessionSetting> everyServers;
    std::vector<SessionSetting> oneFamilys;
    for (SessionSetting& setting : sessionSettings(serverMode, lockWaitBoundSeconds))
        (onlyOf(setting) ? oneFamilys : everyServers).push_back(std::move(setting));
    try {
        link.send(setStatement(everyServers));
    } catch (const SqlError& error) {
        if (!saysSessionCannotSet(error.code()))
            throw;
        for (const SessionSetting& setting : everyServers)
            pin(link, setting);
    }
    std::optional<ServerFamily> family;
    bool knowsBoth = false;
    for (const SessionSetting& setting : oneFamilys)
        if (pin(link, setting)) {
            knowsBoth = knowsBoth || (family && family != onlyOf(setting));
            family = onlyOf(setting);
        }
    return family && !knowsBoth ? *family : ServerFamily::Unknown;
}

std::string readStatement(const std::string& variable)
{
    // LIMIT 1: read also where the server's sql_select_limit is 0 and not pinned yet.
    return "SELECT @@SESSION." + variable + " LIMIT 1";
}

SqlError notesHidden(unsigned int code, const std::string& variable, const std::string& value,
                     const std::string& statement)
{
    return SqlError(code, kSettingHidesNotes + variable + " = " + value, statement);
}

} // namespace ledger
