#include "InvokingUser.h"

#include <QCoreApplication>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// The user pkexec ran the tool for. pkexec sets PKEXEC_UID itself, in an environment it has
// emptied; without pkexec (root at a terminal) there is none, and the tool stays root throughout.
// Whatever it says, it can only make the tool give up rights for a while.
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

} // namespace

struct ActAsInvokingUser::Root {
    gid_t group;
    std::vector<gid_t> groups;
};

ActAsInvokingUser::ActAsInvokingUser()
{
    const std::optional<uid_t> user = invokingUser();
    if (!user)
        return;
    const passwd* account = getpwuid(*user);
    const gid_t group = account ? account->pw_gid : static_cast<gid_t>(*user);
    auto root = std::make_unique<Root>();
    root->group = getegid();
    const int groups = getgroups(0, nullptr);
    mustSucceed(groups >= 0, "Tavrik2010_Create: getgroups");
    root->groups.resize(static_cast<std::size_t>(groups));
    mustSucceed(getgroups(groups, root->groups.data()) == groups, "Tavrik2010_Create: getgroups");
    // Groups first: once the effective user is not root, they cannot be changed.
    mustSucceed(setgroups(1, &group) == 0 && setegid(group) == 0 && seteuid(*user) == 0,
                "Tavrik2010_Create: cannot act as the user who started it");
    root_ = std::move(root);
    // Qt refuses to start where the effective user is not the real one, as in a setuid program;
    // here it is the other way round, and only for a while.
    QCoreApplication::setSetuidAllowed(true);
}

ActAsInvokingUser::~ActAsInvokingUser()
{
    if (!root_)
        return;
    mustSucceed(seteuid(0) == 0 && setegid(root_->group) == 0
                    && setgroups(root_->groups.size(), root_->groups.data()) == 0,
                "Tavrik2010_Create: cannot return to root");
}

void useTheSystemsCursorsAsRoot()
{
    if (getuid() != 0 && geteuid() != 0)
        return;
    // libXcursor takes these before the display's resources.
    setenv("XCURSOR_PATH", "/usr/share/icons:/usr/share/pixmaps", 1);
    setenv("XCURSOR_THEME", "default", 1);
}
