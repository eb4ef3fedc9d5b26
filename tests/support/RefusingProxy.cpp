#include "RefusingProxy.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace testing_support {
namespace {

constexpr unsigned char kComQuery = 0x03;
// CLIENT_SSL in the server's greeting: cleared, so that the client talks in the clear and every
// query can be read on its way (over a socket the tool asks for no TLS, but libmysqlclient takes
// it where offered).
constexpr unsigned char kOffersTlsBit = 0x08; // bit 11 of the flags: their second byte
// ER_QUERY_INTERRUPTED, as a server answers a statement that KILL QUERY ended.
constexpr unsigned kInterrupted = 1317;
constexpr char kInterruptedState[] = "70100";
constexpr char kInterruptedText[] = "Query execution was interrupted";

sockaddr_un unixAddress(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

bool writeAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The greeting, the server's first packet: protocol version, the server's version up to its NUL,
// the connection id (4), the first part of the scramble (8) and a filler (1), then the lower two
// bytes of the capability flags. Returns false where it is not whole yet.
bool withoutTlsOffer(std::vector<unsigned char>& greeting)
{
    if (greeting.size() < 4)
        return false;
    const std::size_t length = greeting[0] | (greeting[1] << 8) | (greeting[2] << 16);
    if (greeting.size() < 4 + length)
        return false;
    const auto versionEnd = std::find(greeting.begin() + 5, greeting.begin() + 4 + length, 0);
    const std::size_t flags = static_cast<std::size_t>(versionEnd - greeting.begin()) + 1 + 4 + 8 + 1;
    if (flags + 1 < 4 + length)
        greeting[flags + 1] &= static_cast<unsigned char>(~kOffersTlsBit);
    return true;
}

// An error packet, the answer to the packet numbered `sequence`.
std::vector<unsigned char> errorPacket(unsigned char sequence)
{
    std::vector<unsigned char> payload = {0xff, kInterrupted & 0xff, kInterrupted >> 8, '#'};
    payload.insert(payload.end(), kInterruptedState, kInterruptedState + 5);
    payload.insert(payload.end(), kInterruptedText, kInterruptedText + std::strlen(kInterruptedText));
    std::vector<unsigned char> packet = {static_cast<unsigned char>(payload.size() & 0xff),
                                         static_cast<unsigned char>((payload.size() >> 8) & 0xff),
                                         static_cast<unsigned char>(payload.size() >> 16),
                                         static_cast<unsigned char>(sequence + 1)};
    packet.insert(packet.end(), payload.begin(), payload.end());
    return packet;
}

} // namespace

RefusingProxy::RefusingProxy(std::string serverSocket, std::string socketPath,
                             std::string refusedText)
    : serverSocket_(std::move(serverSocket)), socketPath_(std::move(socketPath)),
      refusedText_(std::move(refusedText))
{
    ::unlink(socketPath_.c_str());
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = unixAddress(socketPath_);
    if (listener_ < 0
        || ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 8) != 0)
        throw std::runtime_error("the proxy cannot listen on " + socketPath_);
    acceptor_ = std::thread([this] { accept(); });
}

RefusingProxy::~RefusingProxy()
{
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    for (std::thread& connection : connections_)
        connection.join();
    ::close(listener_);
    ::unlink(socketPath_.c_str());
}

void RefusingProxy::accept()
{
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 100) <= 0 || !(waiting.revents & POLLIN))
            continue;
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0)
            connections_.emplace_back([this, client] { forward(client); });
    }
}

// Passes bytes on as they come; from the client it reads whole packets (a 4-byte header with the
// payload's length and the packet's number) to recognise the query to refuse. Ends when either
// side closes, closing the other.
void RefusingProxy::forward(int client)
{
    const int server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = unixAddress(serverSocket_);
    if (server < 0
        || ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        if (server >= 0)
            ::close(server);
        return;
    }
    std::vector<unsigned char> fromClient;
    std::vector<unsigned char> greeting;
    bool greeted = false;
    unsigned char buffer[16384];
    bool open = true;
    while (open && !stopping_) {
        pollfd sides[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        if (::poll(sides, 2, 100) <= 0)
            continue;
        if (sides[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::read(server, buffer, sizeof buffer);
            open = got > 0;
            if (open && greeted) {
                open = writeAll(client, buffer, static_cast<std::size_t>(got));
            } else if (open) {
                greeting.insert(greeting.end(), buffer, buffer + got);
                greeted = withoutTlsOffer(greeting);
                if (greeted)
                    open = writeAll(client, greeting.data(), greeting.size());
            }
        }
        if (open && (sides[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t got = ::read(client, buffer, sizeof buffer);
            open = got > 0;
            if (open)
                fromClient.insert(fromClient.end(), buffer, buffer + got);
            while (open && fromClient.size() >= 4) {
                const std::size_t length =
                    fromClient[0] | (fromClient[1] << 8) | (fromClient[2] << 16);
                if (fromClient.size() < 4 + length)
                    break;
                const std::string payload(fromClient.begin() + 4, fromClient.begin() + 4 + length);
                if (length > 0 && static_cast<unsigned char>(payload[0]) == kComQuery
                    && payload.find(refusedText_) != std::string::npos) {
                    const std::vector<unsigned char> error = errorPacket(fromClient[3]);
                    // Counted before the answer leaves: a client that reads it sees the count.
                    ++refusals_;
                    open = writeAll(client, error.data(), error.size());
                } else {
                    open = writeAll(server, fromClient.data(), 4 + length);
                }
                fromClient.erase(fromClient.begin(), fromClient.begin() + 4 + length);
            }
        }
    }
    ::close(client);
    ::close(server);
}

} // namespace testing_support
