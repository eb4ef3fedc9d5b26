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

} // namespace

unsigned int lockWaitTimeoutSeconds(unsigned int lockWaitBoundSeconds)
{
    return std::max(lockWaitBoundSeconds, 2U) - 1;
}

std::vector<SessionSetting> sessionSettings(std::string_view serverMode,
                                            unsigned int lockWaitBoundSeconds)
{
    const unsigned int lockWait = lockWaitTimeoutSeconds(lockWaitBoundSeconds);
    return {
        // The fixed statements read as written, and no engine swapped without an error. Where
        // GRANT may create accounts, granting rights to a missing ledger account would create it
        // without a password: NO_AUTO_CREATE_USER makes it refuse. A server that does not know the
        // mode never creates accounts by GRANT.
        {"sql_mode", quoted(sqlModeForFixedStatements(serverMode, true)), WhereLacking::UseFallback,
         quoted(sqlModeForFixedStatements(serverMode, false))},
        // A statement behind another client's lock ends within the bound, with the server's own
        // message...
        {"lock_wait_timeout", std::to_string(lockWait), WhereLacking::Fail},
        // ...and so does every other wait, on MariaDB: a grant behind FLUSH TABLES WITH READ LOCK
        // ignores lock_wait_timeout.
        {"max_statement_time", std::to_string(lockWait + 1), WhereLacking::LeaveOut},
        // The notes that say a statement was not done are recorded, kept and shown to the runner.
        // MySQL lets only administrators set max_error_count: its own value serves, but not 0.
        {"sql_notes", "1", WhereLacking::LeaveOut, {}, "0"},
        {"max_error_count", "64", WhereLacking::LeaveOut, {}, "0"},
        {"note_verbosity", quoted("basic"), WhereLacking::LeaveOut}, // MariaDB 10.11.6 and later
        // The tool's own reads (the command lock) get their row whatever the server's limit: this
        // is the built-in default, where DEFAULT would be the server's global value.
        {"sql_select_limit", "18446744073709551615", WhereLacking::LeaveOut},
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

std::string readStatement(const SessionSetting& setting)
{
    // LIMIT 1: read also where the server's sql_select_limit is 0 and not pinned yet.
    return "SELECT @@SESSION." + setting.variable + " LIMIT 1";
}

} // namespace ledger
