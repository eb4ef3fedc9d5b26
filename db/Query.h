#pragma once

#include "Connection.h"
#include "Statement.h"

namespace ledger {

// The statement component: holds the lines of the statement in hand and sends it through the
// connection it is bound to.
class Query final : public StatementRunner {
public:
    explicit Query(Connection& connection) : connection_(connection) {}

    // Replaces the lines held, then executes them as one statement that returns no rows.
    void run(const Statement& statement) override;

    const Statement& lines() const noexcept { return lines_; }

private:
    Connection& connection_;
    Statement lines_;
};

} // namespace ledger
