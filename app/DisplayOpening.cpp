#include "DisplayOpening.h"

#include <QCoreApplication>
#include <QString>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// "Tavrik2010_Create needs a graphical session (X11 or Wayland); no display could be opened."
constexpr const char* kNeedsGraphicalSession =
    "Tavrik2010_Create: grafikus munkamenet (X11 vagy Wayland) kell a futásához, de nem nyitható "
    "meg kijelző. / Tavrik2010_Create needs a graphical session (X11 or Wayland), and no display "
    "could be opened.\n";

// The user pkexec ran the tool for. pkexec sets PKEXEC_UID itself, in an environment it has
// emptied; without pkexec (root at a terminal) there is none, and the tool stays root throughout.
// Whatever it says, it can only make the tool give up rights while the display is opened.
std::optional<uid_t> invokingUser()
{
    if (getuid() != 0)
        return std::nullopt;
    const char* text = std::getenv("PKEXEC_UID");
    if (!text)
        return std::nullopt;
    const std::string_view digits(text);
    uid_t uid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), uid);
    if (error != std::errc() || end != digits.data() + digits.size() || uid == 0)
        return std::nullopt;
    return uid;
}

// Switching between root and the user cannot half fail: the tool does not go on as a mixture
// of both.
void mustSucceed(bool succeeded, const char* what)
{
    if (succeeded)
        return;
    std::perror(what);
    std::_Exit(EXIT_FAILURE);
}

// Qt's own warnings while the display opens: shown once it is open, left out where the tool
// ends for the lack of one (they would tell the same in several lines of Qt's).
struct HeldWarning {
    QtMsgType type;
    QString message;
};
std::vector<HeldWarning>& heldWarnings()
{
    static std::vector<HeldWarning> held;
    return held;
}

void endWithoutDisplay(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        heldWarnings().push_back({type, message});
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
    const std::optional<uid_t> user = invokingUser();
    if (!user)
        return;
    const passwd* account = getpwuid(*user);
    const gid_t group = account ? account->pw_gid : static_cast<gid_t>(*user);
    const int groups = getgroups(0, nullptr);
    mustSucceed(groups >= 0, "Tavrik2010_Create: getgroups");
    rootGroups_.resize(static_cast<std::size_t>(groups));
    mustSucceed(getgroups(groups, rootGroups_.data()) == groups, "Tavrik2010_Create: getgroups");
    // Groups first: once the effective user is not root, they cannot be changed.
    mustSucceed(setgroups(1, &group) == 0 && setegid(group) == 0 && seteuid(*user) == 0,
                "Tavrik2010_Create: cannot open the display as the user who started it");
    asInvokingUser_ = true;
    // Qt refuses to start where the effective user is not the real one, as in a setuid program;
    // here it is the other way round, and only until the display is open.
    QCoreApplication::setSetuidAllowed(true);
}

DisplayOpening::~DisplayOpening()
{
    qInstallMessageHandler(previousHandler_);
    for (const HeldWarning& warning : heldWarnings())
        qt_message_output(warning.type, QMessageLogContext(), warning.message);
    heldWarnings().clear();
    if (!asInvokingUser_)
        return;
    // Root again for the rest of the run: the server lets root in by its socket.
    mustSucceed(seteuid(0) == 0 && setegid(0) == 0
                    && setgroups(rootGroups_.size(), rootGroups_.data()) == 0,
                "Tavrik2010_Create: cannot return to root");
}
