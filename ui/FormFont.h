#pragma once

#include <QFont>

// The windows' font: "MS Sans Serif", or where the system lacks it the closest sans-serif
// (Liberation Sans, metric-compatible with the desktop's Arial, on Debian).
QFont formFont(int pixelSize, bool bold = false);
void installFormFontSubstitute();
