#pragma once

#include <QString>
#include <QWidget>

// The tool's message boxes. Their texts are shown as plain text, whatever they hold. The boxes of
// a command stand over the window it ran in (its parent), wherever the desktop puts windows
// without one.

// Plain: no icon, one "OK" button.
void showPlainMessage(QWidget* parent, const QString& caption, const QString& text);
// The default error box: error icon, one OK button.
void showErrorBox(QWidget* parent, const QString& caption, const QString& text);

// The confirmation box's caption.
inline const QString kConfirmationCaption = QStringLiteral("Confirm");
// Caption kConfirmationCaption, question icon, a single button "&Yes". True only when Yes was
// pressed; a box dismissed otherwise (Escape, its close box) answers false.
bool confirmWithYes(const QString& text);
