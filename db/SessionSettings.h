#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ledger {

// What the session does where the server does not know a setting, refuses its value, or refuses
// to let this login set it (MySQL restricts some session settings to administrators).
enum class WhereLacking {
    Fail,        // the error is reported: the tool cannot work safely without it
    LeaveOut,    // the server's own value serves (but see SessionSetting::hidesNotes)
    UseFallback, // the fallback value is set instead
};

struct SessionSetting {
    std::string variable;
    std::string value; // as SQL: a number or a quoted text
    WhereLacking whereLacking;
    std::string fallback = {};
    // LeaveOut only: whether a value of the server's own would hide what the session must see.
    // Where the setting is left out and the session's value does, the tool refuses to go on.
    std::function<bool(const std::string& serverValue)> hidesNotes = nullptr;
    // Known to one family of servers only (MariaDB or MySQL): set on its own, so that the others'
    // refusal costs nothing else.
    bool knownToSomeServers = false;
};

// Lock waits on the server end a second before the tool's lock-wait bound, so that they end with
// their own message rather than racing max_statement_time, which is the bound itself.
unsigned int lockWaitTimeoutSeconds(unsigned int lockWaitBoundSeconds);

// The settings the tool's session pins whatever the server's defaults, from the server's own
// SQL mode and the tool's lock-wait bound. Where MariaDB and MySQL name a setting differently,
// both names are in the list: which one a server knows is what it accepts, never the version
// text it announces (administrators set that to what an application expects to see).
std::vector<SessionSetting> sessionSettings(std::string_view serverMode,
                                            unsigned int lockWaitBoundSeconds);

// "SET SESSION a = 1, SESSION b = 'x'": the given settings at their values, in one statement.
std::string setStatement(const std::vector<SessionSetting>& settings);

// The SELECT that reads the session's current value of a setting.
std::string readStatement(const std::string& variable);

} // namespace ledger
