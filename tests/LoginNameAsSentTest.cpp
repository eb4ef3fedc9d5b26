// The login name as the handshake carries it, in the connection's latin2: no server needed.
#include "LoginName.h"
#include "SqlError.h"

#include <gtest/gtest.h>

#include <string>

using namespace ledger;

namespace {

TEST(LoginNameAsSentTest, AHungarianNameGoesInLatin2)
{
    EXPECT_EQ(loginNameAsSent("Kovács Ődön"), "Kov\xE1" "cs \xD5" "d\xF6n");
}

// A name latin2 cannot carry would reach the server with letters replaced, as another account's
// or none: the user is told, and nothing is sent.
TEST(LoginNameAsSentTest, ANameLatin2CannotCarryIsRefusedWithTheUsersMessage)
{
    try {
        loginNameAsSent("Иван");
        ADD_FAILURE() << "the name was taken";
    } catch (const SqlError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "SQL Error: A bejelentkezési név (Иван) olyan betűt tartalmaz, amelyet a program "
                  "kapcsolata (latin2) nem tud átadni a szervernek: futtassa a programot olyan "
                  "fiókból, amelynek a neve csak latin2 betűket tartalmaz (a magyar betűk ilyenek)");
    }
}

} // namespace
