// Logs in as the tool does to a server on 127.0.0.1 at the port given, and prints how it ended:
// "opened", or the error's code and text.
#include "Connection.h"
#include "SqlError.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: plugin_probe PORT\n", stderr);
        return 2;
    }
    ledger::ConnectionSettings settings;
    settings.host = "127.0.0.1";
    settings.port = static_cast<unsigned int>(std::atoi(argv[1]));
    settings.database.clear();
    ledger::Connection connection(settings);
    try {
        connection.open();
        std::puts("opened");
    } catch (const ledger::SqlError& error) {
        std::printf("%u %s\n", error.code(), error.what());
    }
    return 0;
}
