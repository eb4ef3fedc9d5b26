#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ledger {

// What the session does where the server does not know a setting, refuses its value, or refuses
// to let this login set it (MySQL restricts some session settings to administrators).
enum class WhereLacking {
    Fail,        // the error is reported: the tool cannot work safely without it
    LeaveOut,    // the server's own value serves (but see SessionSetting::unusableServerValue)
    UseFallback, // the fallback value is set instead
};

struct SessionSetting {
    std::string variable;
    std::string value; // as SQL: a number or a quoted text
    WhereLacking whereLacking;
    std::string fallback = {};
    // LeaveOut only: a value of the server's own that would hide what the session must see.
    // Where the setting is left out and the session holds this value, the tool refuses to go on.
    std::optional<std::string> unusableServerValue = std::nullopt;
};

// Lock waits on the server end a second before the tool's lock-wait bound, so that they end with
// their own message rather than racing max_statement_time, which is the bound itself.
unsigned int lockWaitTimeoutSeconds(unsigned int lockWaitBoundSeconds);

// The settings the tool's session pins whatever the server's defaults, from the server's own
// SQL mode, the version its greeting announced (MariaDB and MySQL name the statement bound
// differently) and the tool's lock-wait bound.
std::vector<SessionSetting> sessionSettings(std::string_view serverMode,
                                            std::string_view serverVersion,
                                            unsigned int lockWaitBoundSeconds);

// "SET SESSION a = 1, SESSION b = 'x'": the given settings at their values, in one statement.
std::string setStatement(const std::vector<SessionSetting>& settings);

// The SELECT that reads the session's current value of a setting.
std::string readStatement(const std::string& variable);

} // namespace ledger
