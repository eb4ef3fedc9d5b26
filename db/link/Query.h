#pragma once

#include "Connection.h"
#include "Statement.h"

namespace ledger {

// The statement component: sends each statement, its lines joined, through the connection it
// is bound to.
class Query final : public StatementRunner {
public:
    explicit Query(Connection& connection) : connection_(connection) {}

    // Executes the lines as one statement that returns no rows.
    void run(const Statement& statement) override;
    std::vector<std::vector<std::string>> readRows(const Statement& statement) override;
    void beginCommand() override { connection_.beginCommand(); }
    void endCommand() noexcept override { connection_.endCommand(); }
    std::string linkDescription() const override { return connection_.linkDescription(); }
    ServerFamily serverFamily() const override { return connection_.serverFamily(); }

private:
    Connection& connection_;
};

} // namespace ledger
