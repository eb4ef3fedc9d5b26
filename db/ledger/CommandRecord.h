#pragma once

#include "LedgerCommands.h"

#include <string>
#include <string_view>

namespace ledger {

// Where the record of each command goes: the system's log (ui/SystemLog.h opens it).
class SystemLog {
public:
    enum class Kind { Notice, Failure };
    virtual ~SystemLog() = default;
    virtual void write(Kind kind, const std::string& text) = 0;
};

// Runs the command as the window does and records in the log what it did: that it began, as
// whom and on which server; each status line it reported; and how it ended, with the text the
// user is shown where it failed (the error is passed on unchanged). No password reaches the log:
// the login is named by its user name only, the server by what the client library and the
// server say of the link.
void runRecorded(std::string_view commandName, Command command, StatementRunner& runner,
                 Progress& progress, SystemLog& log);

} // namespace ledger
