// The tests' servers as the Linux build reaches them: through their sockets, and the server
// script through the shell.
#include "TestServer.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace testing_support {
namespace {

std::string quoted(const std::string& word)
{
    std::string text = "'";
    for (char c : word)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

} // namespace

ledger::ConnectionSettings TestServer::settings() const
{
    ledger::ConnectionSettings settings;
    settings.unixSocket = socket();
    return settings;
}

UnreachableServer unreachableServer()
{
    // MariaDB's library says "to local server through socket", MySQL's "to local MySQL server".
    UnreachableServer nowhere{{}, "SQL Error: Can't connect to local "};
    nowhere.settings.unixSocket = "/nonexistent/tavrik-test.sock";
    return nowhere;
}

void runScript(const std::string& action, const std::filesystem::path& state,
               const std::vector<std::string>& serverOptions)
{
    std::string command = std::string(TAVRIK_TEST_SERVER_SCRIPT) + " " + action + " "
                          + quoted(state.string());
    for (const std::string& option : serverOptions)
        command += " " + quoted(option);
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("test server script failed: " + command);
}

std::filesystem::path ownServersBase()
{
    return std::filesystem::temp_directory_path();
}

} // namespace testing_support
