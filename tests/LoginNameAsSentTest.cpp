// The login name as the handshake carries it, in UTF-8: no server needed.
#include "LoginName.h"
#include "SqlError.h"

#include <gtest/gtest.h>

#include <string>

using namespace ledger;

namespace {

// Any name an account can have goes as it is: Hungarian letters, and others latin2 lacks.
TEST(LoginNameAsSentTest, ANameOfTheBasicPlaneGoesAsItIs)
{
    for (const std::string name : {"Kovács Ődön", "Иван Петров", "root"})
        EXPECT_EQ(loginNameAsSent(name), name);
}

// A character no account name can hold would reach the server replaced, as another account's or
// none: the user is told, and nothing is sent.
TEST(LoginNameAsSentTest, ANameNoAccountCanHaveIsRefusedWithTheUsersMessage)
{
    try {
        loginNameAsSent("Kata\xF0\x9F\x98\x80");
        ADD_FAILURE() << "the name was taken";
    } catch (const SqlError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "SQL Error: A bejelentkezési név (Kata\xF0\x9F\x98\x80) olyan karaktert "
                  "tartalmaz, amely a szerver fiókneveiben nem állhat: futtassa a programot olyan "
                  "fiókból, amelynek a nevében nincs ilyen (például emodzsi)");
    }
}

} // namespace
