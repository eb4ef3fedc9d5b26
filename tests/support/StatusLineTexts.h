#pragma once

#include <QStringList>

class TForm1;

namespace testing_support {

// What the main window's eleven status lines show, line 1 first.
QStringList statusTexts(const TForm1& form);
// What they show at start: "1." to "11.".
QStringList numberedStatusLines();

} // namespace testing_support
