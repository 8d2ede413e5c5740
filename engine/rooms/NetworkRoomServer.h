#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/rooms/Region.h"
#include "engine/rooms/ServerLimits.h"
#include "engine/rooms/fwd.h"

typedef struct _ENetHost ENetHost;

namespace engine::rooms {

// The room core served over UDP: channel 0 reliable (joins, events sent reliably, cached events), channel 1
// unreliable sequenced (events sent unreliably, the state streams). A peer that sends anything malformed or
// stops answering is dropped, and its room is told it left. Requests the room core does not act on (a close
// of a connection by one who is not the room's master, say) are ignored. A connection past the peer bounds is
// refused with the reason as the disconnect's data. A host acts at most once every half millisecond, in ticks:
// what a tick told a peer leaves in one flush, and a message for many peers is encoded once.
//
// With several threads, as many network hosts share the UDP port, the system handing each client address to
// one of them; all but the first are serviced on threads of the server's own. The rooms, the peer counts and
// the peers' inboxes are shared under one lock, outside of which the hosts receive, encode and send.
class NetworkRoomServer {
public:
    struct Options {
        // 0: a free port, given by Port().
        std::uint16_t port = 0;
        RegionCode region = RegionCode::Eu;
        // A peer that leaves its packets unacknowledged this long is dropped.
        std::chrono::milliseconds peerTimeout{5000};
        // Connections in all, and from one address; the network library holds at most MaxPeerSlots peers on
        // each thread's host, a few of them kept for refusing those beyond.
        std::size_t maxPeers = 1024;
        std::size_t maxPerAddress = 64;
        ServerLimits limits;
        // Of the room lists told to the lobbies, once for each member told, on average.
        std::size_t roomListBytesPerSecond = 16 * 1024 * 1024;
        // Milliseconds of the server's clock, for the service time and empty rooms' time to live; the time
        // since the start unless given.
        std::function<std::int64_t()> clock;
        // Network hosts on the port, each serviced on a thread of its own.
        std::size_t threads = 1;
    };

    static constexpr std::size_t MaxPeerSlots = 4095;
    static constexpr std::size_t RefusalSlots = 64;
    static constexpr std::size_t MaxThreads = 64;

    // Nullptr, with the reason in `error`, when the port cannot be bound or the threads are not 1 to
    // MaxThreads.
    static std::unique_ptr<NetworkRoomServer> Start(const Options& options, std::string& error);
    ~NetworkRoomServer();
    NetworkRoomServer(const NetworkRoomServer&) = delete;
    NetworkRoomServer& operator=(const NetworkRoomServer&) = delete;

    std::uint16_t Port() const;
    // Acts on what has arrived at the first host, waiting at most `wait` for the first packet.
    void Service(std::chrono::milliseconds wait);
    int PeerCount() const;
    // The processor time used by the threads the server runs itself.
    std::chrono::nanoseconds WorkerCpuTime();

private:
    class Host;
    struct Shared;

    NetworkRoomServer(std::vector<ENetHost*> hosts, const Options& options);

    std::shared_ptr<Shared> shared_;
    std::vector<std::unique_ptr<Host>> hosts_;
    std::vector<std::jthread> workers_;
};

// A network room server serviced on a thread of its own until destroyed, for tests and benchmarks that
// are its clients in the same process.
class RoomServerThread {
public:
    explicit RoomServerThread(std::unique_ptr<NetworkRoomServer> server);
    ~RoomServerThread();

    // HOST:PORT on the loopback interface.
    std::string Address() const;
    // The processor time the server's threads have used.
    std::chrono::nanoseconds CpuTime();

private:
    std::unique_ptr<NetworkRoomServer> server_;
    std::uint16_t port_;
    std::jthread thread_;
};

}  // namespace engine::rooms
