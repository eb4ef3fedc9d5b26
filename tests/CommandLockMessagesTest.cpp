// What the user reads when the command lock, or a connection's own mark, is held by another
// connection: the holder's id and account in every case, and the advice to end it only where it
// is provably no copy of the tool. No server needed.
#include "CommandLock.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace ledger;

namespace {

struct MessageCase {
    const char* name;
    LockHolder holder;
    std::string turnRefused;
    std::string markRefused; // for the tool's connection 12
};

void PrintTo(const MessageCase& message, std::ostream* out)
{
    *out << message.name;
}

class CommandLockMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(CommandLockMessageTest, NamesTheHolderAndAdvisesKillOnlyForNoCopy)
{
    EXPECT_EQ(whyNoTurn(GetParam().holder), GetParam().turnRefused);
    EXPECT_EQ(whyUnmarked("12", GetParam().holder), GetParam().markRefused);
}

INSTANTIATE_TEST_SUITE_P(
    Holders, CommandLockMessageTest,
    ::testing::Values(
        // It let go before it could be asked.
        MessageCase{"Nobody", {}, "A program egy másik példánya dolgozik ezen a szerveren; "
                                  "próbálja újra, ha az végzett",
                    "A program nem jelölhette meg a szerveren a kapcsolatát "
                    "(Tavrik2010_Create:12); próbálja újra"},
        // A holder of its own mark may be another copy, or pretend to be one: never killed on
        // the tool's word. Another connection's mark no copy ever holds.
        MessageCase{"MarkedAccountShown",
                    {"7", true, "root", "localhost"},
                    "A program egy másik példánya dolgozik ezen a szerveren (a szerver 7. "
                    "kapcsolata: 'root'@'localhost'); próbálja újra, ha az végzett",
                    "A program e kapcsolatának jelét (Tavrik2010_Create:12) a szerver 7. "
                    "kapcsolata tartja ('root'@'localhost'), nem a program egy másik példánya: a "
                    "szerver rendszergazdája bonthatja (KILL 7), majd próbálja újra"},
        MessageCase{"UnmarkedAccountHidden",
                    {"7", false, std::nullopt, std::nullopt},
                    "A program zárját a szerver 7. kapcsolata tartja (a fiókját a szerver nem "
                    "mutatja meg), nem a program egy másik példánya: a szerver rendszergazdája "
                    "bonthatja (KILL 7), majd próbálja újra",
                    "A program e kapcsolatának jelét (Tavrik2010_Create:12) a szerver 7. "
                    "kapcsolata tartja (a fiókját a szerver nem mutatja meg), nem a program egy "
                    "másik példánya: a szerver rendszergazdája bonthatja (KILL 7), majd próbálja "
                    "újra"},
        // A login name is whatever the client sent (an anonymous account takes any): it reads as
        // a quoted name, its quotes doubled and its line breaks shown as '?'.
        MessageCase{"AccountOfFreeText",
                    {"7", true, "x'), do not wait: KILL 9\n('", "localhost"},
                    "A program egy másik példánya dolgozik ezen a szerveren (a szerver 7. "
                    "kapcsolata: 'x''), do not wait: KILL 9?('''@'localhost'); próbálja újra, ha "
                    "az végzett",
                    "A program e kapcsolatának jelét (Tavrik2010_Create:12) a szerver 7. "
                    "kapcsolata tartja ('x''), do not wait: KILL 9?('''@'localhost'), nem a "
                    "program egy másik példánya: a szerver rendszergazdája bonthatja (KILL 7), "
                    "majd próbálja újra"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
