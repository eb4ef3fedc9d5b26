#pragma once

#include <memory>

// Run through pkexec, the tool is root for the user who started it. While this lives, the
// process acts as that user (effective user, group and groups), and is root again afterwards;
// without pkexec (root at a terminal, any other user, or a platform without it) nothing changes.
class ActAsInvokingUser {
public:
    ActAsInvokingUser();
    ~ActAsInvokingUser();
    ActAsInvokingUser(ActAsInvokingUser&&) = delete;
    ActAsInvokingUser& operator=(ActAsInvokingUser&&) = delete;
    ActAsInvokingUser(const ActAsInvokingUser&) = delete;
    ActAsInvokingUser& operator=(const ActAsInvokingUser&) = delete;

private:
    struct Root; // what the process was before the switch, in the platform's own types
    std::unique_ptr<Root> root_;
};

// As root, the pointer's cursors come from the system's icon folders and their default theme
// only. The display's resources (Xcursor.theme) are the desktop user's to set, and a theme named
// there as a path would have root read the user's files; so would the variables that name themes
// and folders. Called before the application object is made.
void useTheSystemsCursorsAsRoot();
