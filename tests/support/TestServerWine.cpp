// The tests' servers as the Windows build reaches them under Wine: over TCP on loopback, as a
// Windows client reaches a server; the server script is still the Linux one.
#include "TestServer.h"

#include <mysql.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace testing_support {
namespace {

// One argument of a Windows command line, as Wine splits it again for a Unix program.
std::string quoted(const std::string& word)
{
    std::string text = "\"";
    for (char c : word)
        text += c == '"' ? std::string("\\\"") : std::string(1, c);
    return text + "\"";
}

// Wine starts a Unix program from CreateProcess, but neither waits for it nor learns its exit
// status: the shell writes the status to a file, which is waited for instead.
int runUnixProgram(const std::vector<std::string>& arguments, const std::filesystem::path& status)
{
    std::filesystem::remove(status);
    // The shell is given the file's name as its first argument, so that no name is parsed twice.
    const std::string file = status.generic_string();
    std::string commandLine = "/bin/sh -c "
                              + quoted("file=$0; \"$@\"; echo $? >\"$file.part\" && "
                                       "mv \"$file.part\" \"$file\"")
                              + " " + quoted(file);
    for (const std::string& argument : arguments)
        commandLine += " " + quoted(argument);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process))
        throw std::runtime_error("could not start: " + commandLine);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // The script gives up on a server by itself within 30 s.
    for (int waited = 0; waited < 1200; ++waited) {
        int code = -1;
        if (std::ifstream in(status); !(in >> code))
            code = -1;
        if (code >= 0) {
            std::filesystem::remove(status);
            return code;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error("no end of: " + commandLine);
}

// Which server a suite of the Windows build talks to, said once.
void announce(const ledger::ConnectionSettings& where)
{
    MYSQL* probe = mysql_init(nullptr);
    const bool answered = mysql_real_connect(probe, where.host.c_str(), "root", nullptr, nullptr,
                                             where.port, nullptr, 0);
    std::printf("server: %s at %s:%u over TCP\n",
                answered ? mysql_get_server_info(probe) : "(no answer)", where.host.c_str(),
                where.port);
    std::fflush(stdout);
    mysql_close(probe);
}

} // namespace

ledger::ConnectionSettings TestServer::settings() const
{
    ledger::ConnectionSettings settings;
    settings.host = "127.0.0.1";
    settings.port = port();
    static std::once_flag announced;
    std::call_once(announced, announce, settings);
    return settings;
}

UnreachableServer unreachableServer()
{
    // Port 1 (tcpmux) has no server on any machine the tests run on: the connection is refused
    // (Winsock's 10061).
    UnreachableServer nowhere{{}, "SQL Error: Can't connect to server on '127.0.0.1' (10061)"};
    nowhere.settings.host = "127.0.0.1";
    nowhere.settings.port = 1;
    return nowhere;
}

void runScript(const std::string& action, const std::filesystem::path& state,
               const std::vector<std::string>& serverOptions)
{
    // Unix paths, with '/' alone: the script takes the names as they are.
    std::vector<std::string> arguments{TAVRIK_TEST_SERVER_SCRIPT, action, state.generic_string()};
    arguments.insert(arguments.end(), serverOptions.begin(), serverOptions.end());
    const std::filesystem::path status = state.generic_string() + ".status";
    if (runUnixProgram(arguments, status) != 0)
        throw std::runtime_error("test server script failed: " + action + " "
                                 + state.generic_string());
}

std::filesystem::path ownServersBase()
{
    // A Unix path, for the script and the test alike: the tests run from a folder of Wine's
    // drive Z:, which is the Unix root, so "/tmp" is the same folder for both.
    return "/tmp";
}

} // namespace testing_support
