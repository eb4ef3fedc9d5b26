#pragma once

#include "InvokingUser.h"

#include <QtGlobal>

// How the tool opens its display while the application object is made.
//
// Run through pkexec, the tool is root for the user who started it. It opens that user's display
// as that user (ActAsInvokingUser), so the display admits it the way it admits the user (a
// cookie, or SI:localuser) and root never has to be let in; the cookie file it names is read
// with the user's rights, not root's. Root's own identity is taken back as soon as the display is
// open.
//
// A display that cannot be opened at all ends the tool with one line saying that it needs a
// graphical session, and a status that is not 0, instead of Qt's abort and core dump.
class DisplayOpening {
public:
    DisplayOpening();
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;

private:
    QtMessageHandler previousHandler_ = nullptr;
    ActAsInvokingUser asInvokingUser_;
};
