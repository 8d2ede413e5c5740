#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>

#include "engine/rooms/Region.h"
#include "engine/rooms/fwd.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace engine::rooms {

class ServerCore;
class Inbox;

// The room core served over UDP: channel 0 reliable (joins, events sent reliably, cached events), channel 1
// unreliable sequenced (events sent unreliably, the state streams). A peer that sends anything malformed or
// stops answering is dropped, and its room is told it left. Requests the room core does not act on (a close
// of a connection by one who is not the room's master, say) are ignored.
class NetworkRoomServer {
public:
    struct Options {
        // 0: a free port, given by Port().
        std::uint16_t port = 0;
        RegionCode region = RegionCode::Eu;
        // A peer that leaves its packets unacknowledged this long is dropped.
        std::chrono::milliseconds peerTimeout{5000};
        std::size_t maxPeers = 1024;
        // Milliseconds of the server's clock, for the service time and empty rooms' time to live; the time
        // since the start unless given.
        std::function<std::int64_t()> clock;
    };

    // Nullptr, with the reason in `error`, when the port cannot be bound.
    static std::unique_ptr<NetworkRoomServer> Start(const Options& options, std::string& error);
    ~NetworkRoomServer();
    NetworkRoomServer(const NetworkRoomServer&) = delete;
    NetworkRoomServer& operator=(const NetworkRoomServer&) = delete;

    std::uint16_t Port() const;
    // Acts on what has arrived, waiting at most `wait` for the first packet.
    void Service(std::chrono::milliseconds wait);
    int PeerCount() const { return static_cast<int>(peers_.size()); }

private:
    struct Peer {
        int connection = 0;
        std::shared_ptr<Inbox> inbox;
    };

    NetworkRoomServer(ENetHost* host, const Options& options);
    void Receive(ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> bytes);
    void Drop(ENetPeer* peer, std::uint32_t reason);
    void Forget(ENetPeer* peer);
    // Ends the connection that the room's master closed.
    void Close(int connection);
    void SendOut(Peer& peer, ENetPeer* to);

    ENetHost* host_;
    Options options_;
    std::shared_ptr<ServerCore> core_;
    std::unordered_map<ENetPeer*, Peer> peers_;
};

// A network room server serviced on a thread of its own until destroyed, for tests and benchmarks that
// are its clients in the same process.
class RoomServerThread {
public:
    explicit RoomServerThread(std::unique_ptr<NetworkRoomServer> server);
    ~RoomServerThread();

    // HOST:PORT on the loopback interface.
    std::string Address() const;

private:
    std::unique_ptr<NetworkRoomServer> server_;
    std::uint16_t port_;
    std::jthread thread_;
};

}  // namespace engine::rooms
