#include "RootOnlyPath.h"

#ifndef _WIN32
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#endif

namespace ledger {

#ifdef _WIN32
bool onlyRootCouldHaveMade(const std::string&)
{
    return false;
}
#else
namespace {

bool folderOnlyRootMayChange(const struct stat& folder)
{
    const bool othersMayWrite = (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return S_ISDIR(folder.st_mode) && folder.st_uid == 0
           && (!othersMayWrite || (folder.st_mode & S_ISVTX) != 0);
}

} // namespace

bool onlyRootCouldHaveMade(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (path.empty() || path.front() != '/' || slash == std::string::npos || slash + 1 == path.size())
        return false;
    const std::unique_ptr<char, decltype(&std::free)> folder(
        realpath(slash == 0 ? "/" : path.substr(0, slash).c_str(), nullptr), &std::free);
    if (!folder)
        return false;
    // Each folder from the one named up to the root.
    for (std::string at = folder.get();;) {
        struct stat status {};
        if (stat(at.c_str(), &status) != 0 || !folderOnlyRootMayChange(status))
            return false;
        if (at == "/")
            break;
        const std::size_t parent = at.rfind('/');
        at = parent == 0 ? "/" : at.substr(0, parent);
    }
    struct stat named {};
    if (lstat(path.c_str(), &named) != 0)
        return errno == ENOENT;
    return S_ISSOCK(named.st_mode) && named.st_uid == 0;
}
#endif

} // namespace ledger
