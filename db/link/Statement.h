#pragma once

#include "ServerFamily.h"

#include <string>
#include <vector>

namespace ledger {

// One SQL statement as an ordered list of text lines (UTF-8), joined with CR LF when sent.
using Statement = std::vector<std::string>;

std::string joinLines(const Statement& statement);

// The one way statements reach the server: sent one at a time, each awaited.
class StatementRunner {
public:
    virtual ~StatementRunner() = default;
    // Throws SqlError when the server refuses the statement.
    virtual void run(const Statement& statement) = 0;
    // Sends a statement that reads, and returns its rows (NULL as "").
    virtual std::vector<std::vector<std::string>> readRows(const Statement& statement) = 0;
    // The first column of those rows.
    std::vector<std::string> readColumn(const Statement& statement);
    // A command's statements go between these (OneCommandAtATime): the runner may make sure of
    // its connection and keep other copies of the tool from running a command meanwhile.
    virtual void beginCommand() {}
    virtual void endCommand() noexcept {}
    // As whom and to which server the runner is linked, for the record of a command: what the
    // client library and the server said of the open link (never a password); "" where none is
    // open.
    virtual std::string linkDescription() const { return {}; }
    // The family of the server the runner reached, where its link learned it.
    virtual ServerFamily serverFamily() const { return ServerFamily::Unknown; }
};

// Holds a runner's command from construction to destruction, also when a statement fails.
class OneCommandAtATime {
public:
    explicit OneCommandAtATime(StatementRunner& runner) : runner_(runner) { runner_.beginCommand(); }
    ~OneCommandAtATime() { runner_.endCommand(); }
    OneCommandAtATime(const OneCommandAtATime&) = delete;
    OneCommandAtATime& operator=(const OneCommandAtATime&) = delete;

private:
    StatementRunner& runner_;
};

} // namespace ledger
