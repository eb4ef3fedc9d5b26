#pragma once

#include "LedgerCommands.h"
#include "LedgerSchema.h"
#include "Progress.h"
#include "SqlError.h"
#include "Statement.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Writes down, in one log and in order, what a command sends and reports, and forwards the
// statements to a real runner when it has one.
class CommandLog final : public ledger::StatementRunner, public ledger::Progress {
public:
    // Without a runner, `ledgerStands` says whether the eleven tables stand before the command.
    explicit CommandLog(ledger::StatementRunner* forwardTo = nullptr, bool ledgerStands = false)
        : forwardTo_(forwardTo)
    {
        if (ledgerStands)
            for (const ledger::LedgerTable& table : ledger::ledgerTables())
                standing_.insert(std::string(table.name));
    }

    void run(const ledger::Statement& statement) override
    {
        if (forwardTo_)
            forwardTo_->run(statement);
        statements.push_back(statement);
        entries.push_back("run " + statement.front());
        for (const ledger::LedgerTable& table : ledger::ledgerTables()) {
            if (statement == ledger::dropTableStatement(table))
                standing_.erase(std::string(table.name));
            if (statement == ledger::createTableStatement(table))
                standing_.insert(std::string(table.name));
        }
    }

    // Without a runner, reads are answered as by a writable server where the command went
    // undisturbed: no views, and the tables that stand, plain.
    std::vector<std::vector<std::string>> readRows(const ledger::Statement& statement) override
    {
        entries.push_back("read " + statement.front());
        if (forwardTo_)
            return forwardTo_->readRows(statement);
        std::vector<std::vector<std::string>> rows;
        for (const ledger::LedgerTable& table : ledger::ledgerTables())
            if (standing_.count(std::string(table.name)) == 1) {
                if (statement == ledger::ledgerObjectsStatement())
                    rows.push_back({std::string(table.name), "BASE TABLE"});
                if (statement == ledger::plainTableStatement(table))
                    rows.push_back({std::string(table.name)});
            }
        return rows;
    }

    void beginCommand() override
    {
        if (forwardTo_)
            forwardTo_->beginCommand();
    }
    void endCommand() noexcept override
    {
        if (forwardTo_)
            forwardTo_->endCommand();
    }

    void report(int statusLine, std::string_view text) override
    {
        reports.emplace_back(statusLine, std::string(text));
        entries.push_back("report " + std::to_string(statusLine) + " " + std::string(text));
    }

    std::vector<ledger::Statement> statements;            // those the runner completed
    std::vector<std::pair<int, std::string>> reports;
    std::vector<std::string> entries;

private:
    ledger::StatementRunner* forwardTo_;
    std::set<std::string> standing_;
};

// Forwards everything to a real runner, but first runs an action once, right before statement
// number `at` (counted from 0) is sent: a fault, or another copy of the tool starting meanwhile.
class ActBeforeStatement final : public ledger::StatementRunner {
public:
    ActBeforeStatement(ledger::StatementRunner& runner, std::size_t at, std::function<void()> action)
        : runner_(runner), at_(at), action_(std::move(action)) {}

    void run(const ledger::Statement& statement) override
    {
        if (sent_++ == at_)
            action_();
        runner_.run(statement);
    }
    // Reads are not counted: `at` numbers the statements that change something.
    std::vector<std::vector<std::string>> readRows(const ledger::Statement& statement) override
    {
        return runner_.readRows(statement);
    }
    void beginCommand() override { runner_.beginCommand(); }
    void endCommand() noexcept override { runner_.endCommand(); }

private:
    ledger::StatementRunner& runner_;
    std::size_t at_;
    std::function<void()> action_;
    std::size_t sent_ = 0;
};

// Runs the creation through the log, which records its statements and status lines, and returns
// the error it stopped with, if any.
inline std::optional<ledger::SqlError> creationStop(CommandLog& log)
{
    try {
        ledger::createLedgerDatabase(log, log);
    } catch (const ledger::SqlError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace testing_support
