// Whether only root could have made the socket a path names, as the tool run as root asks of a
// socket variable it finds in its environment: no server needed, but root's rights, to make
// folders and sockets of root's and of another account's.
#include "RootOnlyPath.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

using ledger::onlyRootCouldHaveMade;

namespace {

constexpr uid_t kNobody = 65534;

// A socket of root's at `path`: bound, then closed, its file left for the case.
void socketAt(const std::string& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        ADD_FAILURE() << "cannot make a socket at " << path;
    if (fd >= 0)
        close(fd);
}

struct PathCase {
    const char* name;
    // Given the case's folder (root's, 0700), arranges it and returns the path asked about.
    std::function<std::string(const std::string&)> arrange;
    bool onlyRoot;
};

void PrintTo(const PathCase& path, std::ostream* out)
{
    *out << path.name;
}

class RootOnlyPathTest : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root, to make files of another account's";
        char pattern[] = "/tmp/tavrik-root-only.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override
    {
        if (!folder_.empty())
            std::filesystem::remove_all(folder_);
    }

    std::string folder_;
};

TEST_P(RootOnlyPathTest, KeepsOnlyWhatNoOtherAccountCouldHavePutThere)
{
    const std::string path = GetParam().arrange(folder_);
    EXPECT_EQ(onlyRootCouldHaveMade(path), GetParam().onlyRoot) << path;
}

std::string rootsSocket(const std::string& folder)
{
    const std::string path = folder + "/mysqld.sock";
    socketAt(path);
    return path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RootOnlyPathTest,
    ::testing::Values(
        // The tests' private servers: a socket of root's in a folder only root may enter.
        PathCase{"RootsSocketInRootsFolder", rootsSocket, true},
        PathCase{"NothingYetInRootsFolder", [](const std::string& folder) {
                     return folder + "/mysqld.sock";
                 }, true},
        // /tmp itself: others may write there, but the sticky bit keeps them off root's entries.
        PathCase{"RootsSocketInAStickyFolderOthersWriteTo", [](const std::string& folder) {
                     chmod(folder.c_str(), 01777);
                     return rootsSocket(folder);
                 }, true},
        // What another account could have made, or swapped in.
        PathCase{"AnotherAccountsSocket", [](const std::string& folder) {
                     const std::string path = rootsSocket(folder);
                     EXPECT_EQ(chown(path.c_str(), kNobody, kNobody), 0);
                     return path;
                 }, false},
        PathCase{"AFolderOthersMayWriteTo", [](const std::string& folder) {
                     chmod(folder.c_str(), 0777);
                     return rootsSocket(folder);
                 }, false},
        PathCase{"AnotherAccountsFolder", [](const std::string& folder) {
                     EXPECT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
                     return rootsSocket(folder);
                 }, false},
        PathCase{"ALinkInThePlaceOfTheSocket", [](const std::string& folder) {
                     std::filesystem::create_symlink(rootsSocket(folder), folder + "/link.sock");
                     return folder + "/link.sock";
                 }, false},
        PathCase{"AFileThatIsNoSocket", [](const std::string& folder) {
                     const std::string path = folder + "/mysqld.sock";
                     std::filesystem::create_directory(path);
                     return path;
                 }, false},
        // A folder reached through a link is judged where the link leads.
        PathCase{"ThroughALinkToAnotherAccountsFolder", [](const std::string& folder) {
                     const std::string theirs = folder + "/theirs";
                     std::filesystem::create_directory(theirs);
                     EXPECT_EQ(chown(theirs.c_str(), kNobody, kNobody), 0);
                     std::filesystem::create_symlink(theirs, folder + "/run");
                     return folder + "/run/mysqld.sock";
                 }, false},
        PathCase{"ARelativePath", [](const std::string&) { return std::string("mysqld.sock"); },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
#endif
