#pragma once

// For tests: a connection written by hand, as a peer that does not follow HTTP's habits would make one.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gameserver::testing {

class RawConnection {
public:
    // From `from`, any loopback address (127.0.0.0/8), so that tests can play several peers. A
    // `receiveBuffer` above 0 shrinks the socket's buffer, for a peer that reads slowly.
    explicit RawConnection(int port, const char* from = "127.0.0.1", int receiveBuffer = 0) {
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (receiveBuffer > 0)
            ::setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        connected_ = ::bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                     ::connect(socket_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    ~RawConnection() {
        if (socket_ >= 0)
            ::close(socket_);
    }
    RawConnection(RawConnection&& other) noexcept
        : socket_(std::exchange(other.socket_, -1)), connected_(other.connected_) {}
    RawConnection& operator=(RawConnection&&) = delete;

    bool Connected() const { return connected_; }

    bool Send(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // The status code of the reply's first line, or 0 when none comes within `timeout`.
    int Status(std::chrono::milliseconds timeout) {
        std::string head;
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (head.find("\r\n") == std::string::npos) {
            if (!Readable(end))
                return 0;
            char buffer[512];
            const ssize_t received = ::recv(socket_, buffer, sizeof buffer, 0);
            if (received <= 0)
                return 0;
            head.append(buffer, static_cast<std::size_t>(received));
        }
        const std::size_t space = head.find(' ');
        return space == std::string::npos ? 0 : std::atoi(head.c_str() + space + 1);
    }

    // Everything the server sent before it ended the connection; null when it has not ended it within
    // `timeout`.
    std::optional<std::string> ReadUntilClosed(std::chrono::milliseconds timeout) {
        std::string text;
        if (!DrainUntilClosed(timeout, [&](const char* bytes, std::size_t size) { text.append(bytes, size); }))
            return std::nullopt;
        return text;
    }

    // True when the server ends the connection within `timeout`, or has ended it already.
    bool ClosedWithin(std::chrono::milliseconds timeout) { return BytesUntilClosed(timeout).has_value(); }

    // How many bytes came before the server ended the connection, read and dropped; null when it has not
    // ended it within `timeout`.
    std::optional<std::size_t> BytesUntilClosed(std::chrono::milliseconds timeout) {
        std::size_t count = 0;
        if (!DrainUntilClosed(timeout, [&](const char*, std::size_t size) { count += size; }))
            return std::nullopt;
        return count;
    }

private:
    // Hands each piece the server sends to `take` until it ends the connection; false when it has not ended it
    // within `timeout`.
    template <class Take>
    bool DrainUntilClosed(std::chrono::milliseconds timeout, Take take) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (!Readable(end))
                return false;
            char buffer[4096];
            const ssize_t received = ::recv(socket_, buffer, sizeof buffer, 0);
            if (received <= 0)
                return true;
            take(buffer, static_cast<std::size_t>(received));
        }
    }

    bool Readable(std::chrono::steady_clock::time_point end) const {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd watched{socket_, POLLIN, 0};
        return ::poll(&watched, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0))) > 0;
    }

    int socket_ = -1;
    bool connected_ = false;
};

// How many of the connections the server has ended by `until`; one it ended already counts at once,
// whichever place it has in the list.
inline int CountClosedBy(std::vector<RawConnection>& connections,
                         std::chrono::steady_clock::time_point until) {
    int count = 0;
    for (RawConnection& connection : connections) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        count += connection.ClosedWithin(left) ? 1 : 0;
    }
    return count;
}

}  // namespace gameserver::testing
