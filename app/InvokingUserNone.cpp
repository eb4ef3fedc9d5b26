#include "InvokingUser.h"

// Windows has no pkexec: the tool runs as the user who started it, throughout.
struct ActAsInvokingUser::Root {};

ActAsInvokingUser::ActAsInvokingUser() = default;
ActAsInvokingUser::~ActAsInvokingUser() = default;

// Windows loads cursors from no theme a user names.
void useTheSystemsCursorsAsRoot() {}
