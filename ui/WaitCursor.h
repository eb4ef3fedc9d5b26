#pragma once

#include <QGuiApplication>

// The wait cursor over the tool's windows for as long as it lives: while a command waits for the
// server's answers, the window shows it is busy.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
