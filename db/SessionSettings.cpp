#include "SessionSettings.h"

#include "SqlMode.h"

#include <algorithm>

namespace ledger {
namespace {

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

} // namespace

unsigned int lockWaitTimeoutSeconds(unsigned int lockWaitBoundSeconds)
{
    return std::max(lockWaitBoundSeconds, 2U) - 1;
}

std::vector<SessionSetting> sessionSettings(std::string_view serverMode,
                                            unsigned int lockWaitBoundSeconds)
{
    const unsigned int lockWait = lockWaitTimeoutSeconds(lockWaitBoundSeconds);
    const auto isZero = [](const std::string& value) { return value == "0"; };
    return {
        // The server's messages and answers come in a character set that carries every language
        // the server speaks; the statements stay latin2 (character_set_client, _connection).
        {"character_set_results", quoted("utf8mb4"), WhereLacking::UseFallback, quoted("utf8")},
        // The fixed statements read as written, and no engine swapped without an error. Where
        // GRANT may create accounts, granting rights to a missing ledger account would create it
        // without a password: NO_AUTO_CREATE_USER makes it refuse. A server that does not know the
        // mode never creates accounts by GRANT.
        {"sql_mode", quoted(sqlModeForFixedStatements(serverMode, true)), WhereLacking::UseFallback,
         quoted(sqlModeForFixedStatements(serverMode, false))},
        // A statement behind another client's lock ends within the bound, with the server's own
        // message...
        {"lock_wait_timeout", std::to_string(lockWait), WhereLacking::Fail},
        // The notes that say a statement was not done are recorded, kept and shown to the runner.
        // MySQL lets only administrators set max_error_count: its own value serves, but not 0.
        {"sql_notes", "1", WhereLacking::LeaveOut, {}, isZero},
        {"max_error_count", "64", WhereLacking::LeaveOut, {}, isZero},
        // The tool's own reads (the command lock) get their row whatever the server's limit: this
        // is the built-in default, where DEFAULT would be the server's global value.
        {"sql_select_limit", "18446744073709551615", WhereLacking::LeaveOut},
        // ...and so does every other wait: a grant behind FLUSH TABLES WITH READ LOCK ignores
        // lock_wait_timeout on MariaDB (max_statement_time, in seconds); on MySQL any login may
        // bound its SELECTs (the command lock's wait among them) by a max_execution_time of its
        // own, in milliseconds.
        {"max_statement_time", std::to_string(lockWait + 1), WhereLacking::LeaveOut, {}, nullptr,
         true},
        {"max_execution_time", std::to_string((lockWait + 1) * 1000), WhereLacking::LeaveOut, {},
         nullptr, true},
        // MariaDB 10.11.6 and later can leave out whole kinds of notes; the basic ones are those
        // that say a statement was not done.
        {"note_verbosity", quoted("basic"), WhereLacking::LeaveOut, {}, lacksBasicNotes, true},
    };
}

std::string setStatement(const std::vector<SessionSetting>& settings)
{
    std::string statement = "SET";
    for (const SessionSetting& setting : settings) {
        statement += statement == "SET" ? " " : ", ";
        statement += "SESSION " + setting.variable + " = " + setting.value;
    }
    return statement;
}

std::string readStatement(const std::string& variable)
{
    // LIMIT 1: read also where the server's sql_select_limit is 0 and not pinned yet.
    return "SELECT @@SESSION." + variable + " LIMIT 1";
}

} // namespace ledger
