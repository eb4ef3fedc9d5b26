// The Windows login name reaches the server as the signed-in account's name, Hungarian letters and
// all: read with Windows' wide API, not from USERNAME in the ANSI code page, where "Ő" becomes "O"
// (Wine names the account after Linux's USER: this test runs with a Hungarian one).
#include "Connection.h"
#include "Latin2.h"
#include "Query.h"
#include "TestServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ledger;
using testing_support::query;
using testing_support::RestoreOnExit;
using testing_support::TestServer;

namespace {

TEST(LoginNameTest, TheSignedInAccountsNameReachesTheServerWithItsHungarianLetters)
{
    const TestServer server = TestServer::shared();
    // The tests' own connections speak latin2.
    const RestoreOnExit dropAccount(server,
                                    {utf8ToLatin2("DROP USER IF EXISTS 'Kovács Ődön'@'localhost'")});
    query(server, utf8ToLatin2("CREATE USER 'Kovács Ődön'@'localhost'"));

    ConnectionSettings settings = server.settings();
    settings.user.clear(); // the program gives none: the signed-in account's
    Connection connection(settings);
    Query runner(connection);
    EXPECT_EQ(runner.readColumn({"SELECT CURRENT_USER()"}),
              std::vector<std::string>{"Kovács Ődön@localhost"});
}

} // namespace
