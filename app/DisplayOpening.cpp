#include "DisplayOpening.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// "Tavrik2010_Create needs a graphical session (X11 or Wayland); no display could be opened."
constexpr const char* kNeedsGraphicalSession =
    "Tavrik2010_Create: grafikus munkamenet (X11 vagy Wayland) kell a futásához, de nem nyitható "
    "meg kijelző. / Tavrik2010_Create needs a graphical session (X11 or Wayland), and no display "
    "could be opened.\n";

// Qt's own warnings while the display opens: shown once it is open, left out where the tool
// ends for the lack of one (they would tell the same in several lines of Qt's).
// Qt may warn from its xcb event thread as well as from the main one.
struct HeldWarning {
    QtMsgType type;
    QString message;
};
struct HeldWarnings {
    std::mutex lock;
    std::vector<HeldWarning> warnings;
};
HeldWarnings& heldWarnings()
{
    static HeldWarnings held;
    return held;
}

void endWithoutDisplay(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        const std::lock_guard<std::mutex> guard(heldWarnings().lock);
        heldWarnings().warnings.push_back({type, message});
        return;
    }
    // Qt ends the same way where no platform plugin could open a display, and for its own other
    // reasons, which it then says itself.
    if (message.contains(QLatin1String("platform plugin")))
        std::fputs(kNeedsGraphicalSession, stderr);
    else
        std::fprintf(stderr, "Tavrik2010_Create: %s\n", qUtf8Printable(message));
    std::_Exit(EXIT_FAILURE);
}

} // namespace

DisplayOpening::DisplayOpening()
    : previousHandler_(qInstallMessageHandler(endWithoutDisplay))
{
}

DisplayOpening::~DisplayOpening()
{
    qInstallMessageHandler(previousHandler_);
    std::vector<HeldWarning> warnings;
    {
        const std::lock_guard<std::mutex> guard(heldWarnings().lock);
        warnings.swap(heldWarnings().warnings);
    }
    for (const HeldWarning& warning : warnings)
        qt_message_output(warning.type, QMessageLogContext(), warning.message);
}
