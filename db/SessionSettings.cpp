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
        {"sql_notes", "1", WhereLacking::LeaveOut},
        {"max_error_count", "64", WhereLacking::LeaveOut},
        {"note_verbosity", quoted("basic"), WhereLacking::LeaveOut}, // MariaDB 10.11.6 and later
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

} // namespace ledger
