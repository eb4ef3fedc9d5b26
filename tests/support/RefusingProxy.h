// A go-between on a Unix socket of its own, in front of a test server's socket: it passes every
// packet both ways unchanged, except a query that contains a given text, which it answers itself
// with the server's error for an interrupted query, as a server does to a statement an
// administrator ended, and the connection stays up. So a test sees what the tool does when one
// particular statement fails on a connection that still works.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class RefusingProxy {
public:
    // Listens on `socketPath` and forwards each connection to `serverSocket`.
    RefusingProxy(std::string serverSocket, std::string socketPath, std::string refusedText);
    ~RefusingProxy();
    RefusingProxy(const RefusingProxy&) = delete;
    RefusingProxy& operator=(const RefusingProxy&) = delete;

    const std::string& socketPath() const { return socketPath_; }
    // How many queries it has answered with the error so far.
    int refusals() const { return refusals_; }

private:
    void accept();
    void forward(int client);

    std::string serverSocket_;
    std::string socketPath_;
    std::string refusedText_;
    int listener_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> refusals_{0};
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

} // namespace testing_support
