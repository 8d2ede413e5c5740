#include "tools/gameserver/GuardedHttpServer.h"

#include <httplib.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace gameserver {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int listenBacklog = 128;

// Threads started as work arrives, at most `most` of them. Jobs still queued at shutdown are run, since
// each one owns an accepted socket that it must close.
class WorkerPool final : public httplib::TaskQueue {
public:
    explicit WorkerPool(std::size_t most) : most_(most) {}
    ~WorkerPool() override { shutdown(); }

    void enqueue(std::function<void()> job) override {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (jobs_.size() > idle_ && threads_.size() < most_)
            threads_.emplace_back([this] { Work(); });
        else
            ready_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (std::thread& thread : threads_) {
            if (thread.joinable())
                thread.join();
        }
    }

private:
    void Work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            ready_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
            --idle_;
            if (jobs_.empty())
                return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const std::size_t most_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

bool SocketAddress(int socket, bool peer, std::string& ip, int& port) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if ((peer ? ::getpeername(socket, generic, &length) : ::getsockname(socket, generic, &length)) != 0)
        return false;
    std::array<char, NI_MAXHOST> host{};
    std::array<char, NI_MAXSERV> service{};
    if (::getnameinfo(generic, length, host.data(), host.size(), service.data(), service.size(),
                      NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return false;
    ip = host.data();
    const std::string_view digits(service.data());
    std::from_chars(digits.data(), digits.data() + digits.size(), port);
    return true;
}

// A connection's socket as the library reads and writes it: every wait ends at the read or write timeout
// and at the connection's deadline, and reads stop once the peer has sent its budget.
class GuardedStream final : public httplib::Stream {
public:
    GuardedStream(int socket, const ConnectionLimits& limits, std::size_t budget)
        : socket_(socket),
          limits_(limits),
          deadline_(Clock::now() + limits.connectionTime),
          budget_(budget) {}

    bool is_readable() const override { return Await(POLLIN, limits_.readTimeout); }
    bool is_writable() const override { return Await(POLLOUT, limits_.writeTimeout); }

    ssize_t read(char* ptr, size_t size) override {
        if (bufferStart_ == bufferEnd_ && size < buffer_.size()) {
            const ssize_t received = Receive(buffer_.data(), buffer_.size());
            if (received <= 0)
                return received;
            bufferStart_ = 0;
            bufferEnd_ = static_cast<std::size_t>(received);
        }
        if (bufferStart_ == bufferEnd_)
            return Receive(ptr, size);
        const std::size_t copied = std::min(size, bufferEnd_ - bufferStart_);
        std::memcpy(ptr, buffer_.data() + bufferStart_, copied);
        bufferStart_ += copied;
        return static_cast<ssize_t>(copied);
    }

    ssize_t write(const char* ptr, size_t size) override {
        for (;;) {
            if (!is_writable())
                return -1;
            const ssize_t sent = ::send(socket_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                continue;
            return sent;
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        SocketAddress(socket_, true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        SocketAddress(socket_, false, ip, port);
    }
    socket_t socket() const override { return socket_; }

private:
    bool Await(short events, milliseconds timeout) const {
        for (;;) {
            const auto left = std::chrono::duration_cast<milliseconds>(deadline_ - Clock::now());
            const milliseconds wait = std::min(timeout, left);
            if (wait.count() <= 0)
                return false;
            pollfd watched{socket_, events, 0};
            const int ready = ::poll(&watched, 1, static_cast<int>(wait.count()));
            if (ready < 0 && errno == EINTR)
                continue;
            return ready > 0;
        }
    }

    ssize_t Receive(char* into, std::size_t size) {
        if (budget_ == 0)
            return -1;
        for (;;) {
            if (!is_readable())
                return -1;
            const ssize_t received = ::recv(socket_, into, std::min(size, budget_), MSG_DONTWAIT);
            if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                continue;
            if (received > 0)
                budget_ -= static_cast<std::size_t>(received);
            return received;
        }
    }

    const int socket_;
    const ConnectionLimits& limits_;
    const Clock::time_point deadline_;
    std::size_t budget_;
    std::array<char, 4096> buffer_{};
    std::size_t bufferStart_ = 0;
    std::size_t bufferEnd_ = 0;
};

// How long a connection told the server is busy may go on sending its request, which is read and dropped,
// so that closing with unread bytes does not reset the connection before the peer reads the answer.
constexpr milliseconds busyDrainTime{250};

}  // namespace

class GuardedHttpServer::Server final : public httplib::Server {
public:
    Server(ConnectionLimits limits, std::size_t requestBytes, std::string busyBody)
        : limits_(limits), requestBytes_(requestBytes), busyBody_(std::move(busyBody)) {
        new_task_queue = [this] {
            return new WorkerPool(static_cast<std::size_t>(std::max(1, limits_.workers)));
        };
        // The library's own options share the port, so that a second server would listen beside this one
        // and take half its players. Only the reuse of a port whose old connections are closing is kept.
        set_socket_options([](socket_t socket) {
            const int yes = 1;
            ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
    }

    int Bind(const std::string& host, int port, bool& inUse) {
        errno = 0;
        const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
        inUse = bound <= 0 && errno == EADDRINUSE;
        // The library listens with a backlog of a handful: a burst of connections would wait out SYN
        // retransmissions, seconds each.
        if (bound > 0 && ::listen(svr_sock_, listenBacklog) != 0)
            return -1;
        return bound;
    }

    void StopServing() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            for (int socket : serving_)
                ::shutdown(socket, SHUT_RDWR);
        }
        stop();
    }

private:
    bool process_and_close_socket(socket_t socket) override {
        std::string peer;
        int port = 0;
        bool served = false;
        bool busy = false;
        if (SocketAddress(socket, true, peer, port) && Enter(socket, peer, busy)) {
            GuardedStream stream(socket, limits_, requestBytes_);
            // One request per connection, so a connection holds a worker for one request's time at most.
            bool closedByPeer = false;
            served = process_request(stream, true, closedByPeer, nullptr);
            Leave(socket, peer);
        } else if (busy) {
            AnswerBusy(socket);
            LeaveBusy(peer);
        }
        ::shutdown(socket, SHUT_RDWR);
        ::close(socket);
        return served;
    }

    // A crowd behind one address is told to come back, rather than cut off without a word.
    void AnswerBusy(int socket) const {
        const std::string answer = "HTTP/1.1 503 Service Unavailable\r\nRetry-After: " +
                                   std::to_string(limits_.busyRetryAfter.count()) +
                                   "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                                   std::to_string(busyBody_.size()) + "\r\nConnection: close\r\n\r\n" +
                                   busyBody_;
        ConnectionLimits drain = limits_;
        drain.connectionTime = busyDrainTime;
        GuardedStream stream(socket, drain, requestBytes_);
        if (stream.write(answer.data(), answer.size()) != static_cast<ssize_t>(answer.size()))
            return;
        ::shutdown(socket, SHUT_WR);
        std::array<char, 4096> dropped{};
        while (stream.read(dropped.data(), dropped.size()) > 0) {
        }
    }

    bool Enter(int socket, const std::string& peer, bool& busy) {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return false;
        auto known = perPeer_.find(peer);
        const int serving = known == perPeer_.end() ? 0 : known->second;
        if (serving >= limits_.connectionsPerPeer) {
            // Each busy answer holds a worker for its drain: past the address's share of them, its
            // connections are closed unread, so that a flood of one address holds no more workers.
            const auto answering = answeringBusy_.find(peer);
            busy = (answering == answeringBusy_.end() ? 0 : answering->second) < limits_.connectionsPerPeer;
            if (busy)
                ++answeringBusy_[peer];
            return false;
        }
        perPeer_[peer] = serving + 1;
        serving_.insert(socket);
        return true;
    }

    void LeaveBusy(const std::string& peer) {
        std::lock_guard lock(mutex_);
        if (--answeringBusy_[peer] == 0)
            answeringBusy_.erase(peer);
    }

    // Under the lock, so that a stop never shuts down a socket number that has been closed and reused.
    void Leave(int socket, const std::string& peer) {
        std::lock_guard lock(mutex_);
        serving_.erase(socket);
        if (--perPeer_[peer] == 0)
            perPeer_.erase(peer);
    }

    const ConnectionLimits limits_;
    const std::size_t requestBytes_;
    const std::string busyBody_;
    std::mutex mutex_;
    bool stopping_ = false;
    std::map<std::string, int> perPeer_;
    // The busy answers being given to each address.
    std::map<std::string, int> answeringBusy_;
    std::set<int> serving_;
};

GuardedHttpServer::GuardedHttpServer(ConnectionLimits limits, std::size_t requestBytes, std::string busyBody)
    : server_(std::make_unique<Server>(limits, requestBytes, std::move(busyBody))) {}

GuardedHttpServer::~GuardedHttpServer() {
    Stop();
}

httplib::Server& GuardedHttpServer::Http() {
    return *server_;
}

int GuardedHttpServer::Bind(const std::string& host, int port, bool& inUse) {
    return server_->Bind(host, port, inUse);
}

int GuardedHttpServer::Serve(const std::string& host, int port, std::string& error) {
    bool inUse = false;
    const int bound = Bind(host, port, inUse);
    if (bound <= 0) {
        error = inUse ? "port " + std::to_string(port) + " is in use"
                      : "cannot listen on " + host + ":" + std::to_string(port);
        return 0;
    }
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop that comes before the accept loop runs would be lost, and the loop would never end. A loop
    // that never runs (the listener failed at once) is a failed start, not a wait for ever.
    for (int waited = 0; waited < 5'000 && !server_->is_running(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server_->is_running()) {
        error = "the accept loop on " + host + ":" + std::to_string(bound) + " did not start";
        Stop();
        return 0;
    }
    return bound;
}

void GuardedHttpServer::Stop() {
    server_->StopServing();
    if (thread_.joinable())
        thread_.join();
}

}  // namespace gameserver
