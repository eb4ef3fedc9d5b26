#pragma once

#include "ConnectionSettings.h"

#include <memory>

class TForm1;

namespace testing_support {

// Starts the tool's main window on the given server, the splash closed at once, and waits until
// it shows.
std::unique_ptr<TForm1> startMainWindow(const ledger::ConnectionSettings& settings);

// Clicks the button of that name (Button1, Button3).
void click(TForm1& form, const char* button);

// Clicks the button inside the application's own event loop and tells whether the program
// ended (the loop quit) within ten seconds.
bool clickEndsTheProgram(TForm1& form, const char* button);

} // namespace testing_support
