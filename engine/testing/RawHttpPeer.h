#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine::testing {

// A loopback HTTP peer for tests of what a plain server cannot do: on every connection it reads the
// request (head, and a body of the announced length), then plays its script. Silent never answers; Reply
// sends the reply bytes as they are; Endless sends the reply bytes as a head, then chunks for as long as
// the client takes them. It counts connections and tells when the client has closed one.
class RawHttpPeer {
public:
    enum class Script { Silent, Reply, Endless };

    explicit RawHttpPeer(Script script, std::string reply = {}) : script_(script), reply_(std::move(reply)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the raw peer cannot listen");
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~RawHttpPeer() {
        stopping_ = true;
        acceptor_.join();
        for (std::thread& connection : connections_)
            connection.join();
        ::close(listener_);
    }
    RawHttpPeer(const RawHttpPeer&) = delete;
    RawHttpPeer& operator=(const RawHttpPeer&) = delete;

    std::string Url(std::string_view path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    int Connections() const { return accepted_; }
    // The requests read so far, head and body.
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Waits at most `seconds` of wall time for the client to close a connection.
    bool WaitForClose(double seconds) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                                 [this] { return closed_ > 0; });
    }

private:
    // Waits for the socket to be readable (or writable) for a short while, so the threads see a stop.
    bool Ready(int fd, short events) const {
        pollfd entry{fd, events, 0};
        return ::poll(&entry, 1, 20) > 0;
    }

    void Accept() {
        while (!stopping_) {
            if (!Ready(listener_, POLLIN))
                continue;
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0)
                continue;
            ++accepted_;
            connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    void Serve(int fd) {
        const bool clientClosed = ReadRequest(fd) && Play(fd);
        if (clientClosed) {
            std::lock_guard lock(mutex_);
            ++closed_;
            changed_.notify_all();
        }
        ::close(fd);
    }

    // False when the peer is stopped first.
    bool ReadRequest(int fd) {
        std::string request;
        std::size_t wanted = std::string::npos;
        while (!stopping_ && request.size() < wanted) {
            if (!Ready(fd, POLLIN))
                continue;
            char buffer[4096];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(got));
            const std::size_t headEnd = request.find("\r\n\r\n");
            if (wanted == std::string::npos && headEnd != std::string::npos)
                wanted = headEnd + 4 + ContentLength(std::string_view(request).substr(0, headEnd));
        }
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
        return !stopping_;
    }

    static std::size_t ContentLength(std::string_view head) {
        const std::size_t at = head.find("Content-Length:");
        return at == std::string_view::npos ? 0 : std::stoul(std::string(head.substr(at + 15)));
    }

    // True once the client has closed the connection.
    bool Play(int fd) {
        if (script_ != Script::Silent && !Send(fd, reply_))
            return !stopping_;
        if (script_ == Script::Endless) {
            const std::string chunk = "4000\r\n" + std::string(0x4000, 'x') + "\r\n";
            while (Send(fd, chunk)) {
            }
            return !stopping_;
        }
        while (!stopping_) {
            if (!Ready(fd, POLLIN))
                continue;
            char buffer[256];
            if (::recv(fd, buffer, sizeof buffer, 0) <= 0)
                return true;
        }
        return false;
    }

    // False when the client has closed the connection or the peer is stopped.
    bool Send(int fd, std::string_view bytes) const {
        while (!bytes.empty() && !stopping_) {
            const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(sent));
            } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                Ready(fd, POLLOUT);
            } else {
                return false;
            }
        }
        return bytes.empty();
    }

    const Script script_;
    const std::string reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::thread acceptor_;
    // Made and joined by the acceptor's owner only: the acceptor adds, the destructor joins after it.
    std::vector<std::thread> connections_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> requests_;
    int closed_ = 0;
};

}  // namespace engine::testing
