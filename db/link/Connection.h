#pragma once

#include "CommandLock.h"
#include "ConnectionSettings.h"
#include "ServerFamily.h"

#include <mysql.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ledger {

// The one connection to the server. Statements go through execute(); a connection that is not
// open (start-up failed, or the server was lost during an earlier statement) is opened first.
// The client library's own reconnection stays off: a connection silently re-opened in the middle
// of a command would run the rest of it in the default database.
class Connection {
public:
    explicit Connection(ConnectionSettings settings = {});

    // Queries keep a reference to their connection: it stays where it was made.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&&) = delete;
    Connection& operator=(Connection&&) = delete;

    // Throws SqlError when the server cannot be reached, refuses the login or does not answer
    // within the connect timeout.
    void open();
    void close() noexcept;
    bool isOpen() const noexcept { return handle_ != nullptr; }

    // Sends one statement (UTF-8) and waits for the server to complete it; any result set is
    // read and discarded. Throws SqlError with the server's message when it is refused, when the
    // server answers with a note that it did not do it, or when no answer comes in time.
    void execute(const std::string& statement);
    // Sends one statement that reads (ASCII) and returns its rows, NULL as "".
    std::vector<std::vector<std::string>> readRows(const std::string& statement);

    // Around each command: beginCommand opens the connection anew where the server closed it
    // while it sat idle, then waits, within the lock-wait bound, until no other copy of the tool
    // runs a command on the server (SqlError past it); endCommand lets the next one go.
    void beginCommand();
    void endCommand() noexcept;

    // "login: ACCOUNT, server: VERSION, HOW": the account the server took the login for, the
    // version it announced and how the link runs (the client library's words, with the socket's
    // path); "" where the connection is not open.
    std::string linkDescription() const;
    // The family of the server the open connection reached, as its session settings showed it;
    // Unknown where none is open or the server showed neither.
    ServerFamily serverFamily() const noexcept
    {
        return handle_ ? session_.family : ServerFamily::Unknown;
    }

private:
    using Handle = std::unique_ptr<MYSQL, decltype(&mysql_close)>;
    using Clock = std::chrono::steady_clock;

    Handle connect(const std::string& database) const;
    // What the session learned of the server on the way: the account it took the login for
    // (CURRENT_USER()), and its family, by the settings it knew.
    struct SessionFacts {
        std::string account;
        ServerFamily family = ServerFamily::Unknown;
    };
    SessionFacts prepareSession(MYSQL* handle) const;
    bool takeCopyMark(MYSQL* handle) const;
    LockHolder readHolder(const std::string& read, bool withMark);
    // One exchange with the server; after a client error the connection cannot be trusted any
    // more and is closed, so that the next statement opens a fresh one.
    void exchange(const std::function<void(MYSQL*)>& talk);

    ConnectionSettings settings_;
    Handle handle_{nullptr, &mysql_close};
    bool marked_ = false; // the open connection holds its own mark
    SessionFacts session_;
    Clock::time_point lastAnswer_;
};

// The client library's state for the thread that holds it, from construction to destruction: a
// thread other than the one that started the library sets it up before its first call (needed by
// libmysqlclient, harmless with Connector/C) and gives it back before it ends.
class ClientLibraryThread {
public:
    ClientLibraryThread() { mysql_thread_init(); }
    ~ClientLibraryThread() { mysql_thread_end(); }
    ClientLibraryThread(const ClientLibraryThread&) = delete;
    ClientLibraryThread& operator=(const ClientLibraryThread&) = delete;
};

} // namespace ledger
