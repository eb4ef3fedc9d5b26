#pragma once

#include <QGuiApplication>

// The wait cursor over the tool's windows for as long as it lives: a command holds the window's
// thread until the server has answered its last statement, and says so.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
