#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ledger {

// What the session does where the server does not know a setting or refuses its value.
enum class WhereLacking {
    Fail,        // the error is reported: the tool cannot work safely without it
    LeaveOut,    // a server without the setting cannot use it against the tool either
    UseFallback, // the fallback value is set instead
};

struct SessionSetting {
    std::string variable;
    std::string value; // as SQL: a number or a quoted text
    WhereLacking whereLacking;
    std::string fallback = {};
};

// Lock waits on the server end a second before the tool's lock-wait bound, so that they end with
// their own message rather than racing max_statement_time, which is the bound itself.
unsigned int lockWaitTimeoutSeconds(unsigned int lockWaitBoundSeconds);

// The settings the tool's session pins whatever the server's defaults, from the server's own
// SQL mode and the tool's lock-wait bound.
std::vector<SessionSetting> sessionSettings(std::string_view serverMode,
                                            unsigned int lockWaitBoundSeconds);

// "SET SESSION a = 1, SESSION b = 'x'": the given settings at their values, in one statement.
std::string setStatement(const std::vector<SessionSetting>& settings);

} // namespace ledger
