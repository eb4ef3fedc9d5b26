// The application's title and the error box's full stop.
#include "Application.h"

#include <gtest/gtest.h>

namespace {

// Both strings are UTF-8: the tests decode `input` with fromUtf8 and compare `expected` with the
// UTF-8 bytes toStdString returns, so the accented rows need this source compiled as UTF-8.
struct TextCase {
    const char* input;
    const char* expected;
};

TEST(ApplicationTitleTest, IsTheFileNameUpToItsFirstFullStopWithTheRestLowered)
{
    // TAVRIK.2010.bin is cut at its first full stop, not its last: TAVRIK remains and becomes
    // Tavrik. The ÁRVÍZ row needs lowering that reaches beyond ASCII.
    const TextCase cases[] = {
        {"/usr/bin/Tavrik2010_Create", "Tavrik2010_create"},
        {"C:/Program Files/Tavrik/Tavrik2010_Create.exe", "Tavrik2010_create"},
        {"/opt/TAVRIK.2010.bin", "Tavrik"},
        {"/opt/tool", "tool"}, // the first letter stays as it is
        {"/opt/ÁRVÍZ.exe", "Árvíz"},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the streamed input tells which
    // row failed.
    for (const TextCase& c : cases)
        EXPECT_EQ(Application::titleFromExecutable(QString::fromUtf8(c.input)).toStdString(),
                  c.expected)
            << c.input;
}

TEST(ErrorBoxTextTest, AddsAFullStopOnlyAfterACharacterThatSortsAfterIt)
{
    // The last character's code decides: ' ) , - are 39, 41, 44 and 45, below the full stop's 46,
    // and add nothing; / is 47, 7 is 55 and ó is 243, so each gains one. Empty text has no last
    // character and stays empty.
    const TextCase cases[] = {
        {"SQL Error: Unknown database 'x'", "SQL Error: Unknown database 'x'"}, // ' sorts before .
        {"SQL Error: Lost connection (2013)", "SQL Error: Lost connection (2013)"},
        {"Ends with a full stop.", "Ends with a full stop."},
        {"Ends with a comma,", "Ends with a comma,"},
        {"Ends with a hyphen-", "Ends with a hyphen-"},
        {"SQL Error: Access denied", "SQL Error: Access denied."},
        {"Ends with a slash/", "Ends with a slash/."},
        {"Ends with a digit 7", "Ends with a digit 7."},
        {"Ends in Lakó", "Ends in Lakó."},
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Application::errorBoxText(QString::fromUtf8(c.input)).toStdString(), c.expected)
            << c.input;
}

} // namespace
