#pragma once

#include "Progress.h"
#include "Statement.h"

#include <string>
#include <vector>

namespace testing_support {

// Writes down, in one log and in order, what a command sends and reports, and forwards the
// statements to a real runner when it has one.
class CommandLog final : public ledger::StatementRunner, public ledger::Progress {
public:
    explicit CommandLog(ledger::StatementRunner* forwardTo = nullptr) : forwardTo_(forwardTo) {}

    void run(const ledger::Statement& statement) override
    {
        if (forwardTo_)
            forwardTo_->run(statement);
        statements.push_back(statement);
        entries.push_back("run " + statement.front());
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
};

} // namespace testing_support
