#pragma once

#include <QString>

// The tool's message boxes, all captioned by the application's title but the confirmation box.

// Plain: no icon, one "OK" button.
void showPlainMessage(const QString& text);
// The default error box: error icon, one OK button.
void showErrorBox(const QString& text);
// Caption "Confirm", question icon, a single button "&Yes". True only when Yes was pressed;
// a box dismissed otherwise (Escape, its close box) answers false.
bool confirmWithYes(const QString& text);
