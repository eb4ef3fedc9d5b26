#pragma once

#include <vector>

// Run through pkexec, the tool is root for the user who started it. While this lives, the
// process acts as that user (effective user, group and groups), and is root again afterwards;
// without pkexec (root at a terminal, any other user, or a platform without it) nothing changes.
class ActAsInvokingUser {
public:
    ActAsInvokingUser();
    ~ActAsInvokingUser();
    ActAsInvokingUser(const ActAsInvokingUser&) = delete;
    ActAsInvokingUser& operator=(const ActAsInvokingUser&) = delete;

private:
    bool switched_ = false;
    std::vector<unsigned int> rootGroups_;
};
