#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace gameserver {

// What connections may cost the server, so that slow or numerous ones cannot stop it serving others.
struct ConnectionLimits {
    // The longest wait for the peer's next bytes, and for room to send it more.
    std::chrono::milliseconds readTimeout{5'000};
    std::chrono::milliseconds writeTimeout{5'000};
    // How long a connection may last in all, from the wait for its first byte to its last byte sent.
    std::chrono::milliseconds connectionTime{30'000};
    // Connections served at once; threads are started as connections come, up to this many.
    int workers = 64;
    // Connections of one address served at once; as many more at once are told the server is busy (503),
    // with `busyRetryAfter`, and closed; any beyond those are closed unread.
    int connectionsPerPeer = 8;
    std::chrono::seconds busyRetryAfter{1};
};

// An HTTP server that serves one request per connection within those limits, and that ends the
// connections it serves as soon as it is stopped.
class GuardedHttpServer {
public:
    // A connection that sends more than `requestBytes` in all (request line, headers, body and its framing)
    // is cut off. `busyBody` is the JSON body of the busy answer.
    GuardedHttpServer(ConnectionLimits limits, std::size_t requestBytes, std::string busyBody);
    ~GuardedHttpServer();
    GuardedHttpServer(const GuardedHttpServer&) = delete;
    GuardedHttpServer& operator=(const GuardedHttpServer&) = delete;

    // Routes and the accept loop.
    httplib::Server& Http();
    // Listens on the address (any free port for 0), which no other server may share; the port, or -1 and
    // `inUse` set when another socket holds it.
    int Bind(const std::string& host, int port, bool& inUse);
    // Binds and runs the accept loop on a thread of its own until Stop: the port, or 0 with `error` when
    // the address cannot be listened on or the loop does not start.
    int Serve(const std::string& host, int port, std::string& error);
    // Ends the connections served and, after Serve, the loop's thread.
    void Stop();

private:
    class Server;
    std::unique_ptr<Server> server_;
    std::thread thread_;
};

}  // namespace gameserver
