#pragma once

#include "ServerFamily.h"
#include "SqlError.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace ledger {

// What the session does where the server does not know a setting, refuses its value, or refuses
// to let this login set it (MySQL restricts some session settings to administrators):
// - the error is reported: the tool cannot work safely without the setting;
struct FailWhereLacking {};
// - this value is set instead;
struct FallBackTo {
    std::string value; // as SQL
};
// - the server's own value serves, unless it would hide the notes the session must see (then the
//   tool refuses to go on); a setting that one family of servers (MariaDB or MySQL) alone knows is
//   set on its own, so that the others' refusal costs nothing else, and whether the server knows
//   it tells its family.
struct ServerValueServes {
    std::function<bool(const std::string& serverValue)> hidesNotes = nullptr;
    std::optional<ServerFamily> onlyOf = std::nullopt;
};
using WhereLacking = std::variant<FailWhereLacking, FallBackTo, ServerValueServes>;

// Lock waits on the server end a second before the tool's lock-wait bound, so that they end with
// their own message rather than racing max_statement_time, which is the bound itself.
unsigned int lockWaitTimeoutSeconds(unsigned int lockWaitBoundSeconds);

// How the session's statements reach the server: one statement sent (a refusal throws
// SqlError), and the first value of a statement's answer.
struct SessionLink {
    std::function<void(const std::string& statement)> send;
    std::function<std::string(const std::string& statement)> firstValue;
};

// Pins the settings the tool's session needs whatever the server's defaults, from the server's
// own SQL mode and the tool's lock-wait bound: those every server knows in one round trip where
// the server takes them all, otherwise one by one, each as its WhereLacking says. Where MariaDB
// and MySQL name a setting differently, both names are tried: which one a server knows is what
// it accepts, never the version text it announces (administrators set that to what an
// application expects to see). Returns the family the server is by that: the one whose settings
// it knew, Unknown where it knew both or neither.
ServerFamily pinSessionSettings(const SessionLink& link, std::string_view serverMode,
                        unsigned int lockWaitBoundSeconds);

// The SELECT that reads the session's current value of a setting.
std::string readStatement(const std::string& variable);

// The server keeps from the session the notes the tool must read, through a setting with this
// value that the login may not change (the code is the refusal's, or 0).
SqlError notesHidden(unsigned int code, const std::string& variable, const std::string& value,
                     const std::string& statement);

} // namespace ledger
