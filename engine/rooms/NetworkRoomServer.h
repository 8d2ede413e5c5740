#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/rooms/Region.h"
#include "engine/rooms/ServerLimits.h"
#include "engine/rooms/fwd.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace engine::rooms {

class ServerCore;
class Inbox;

// The room core served over UDP: channel 0 reliable (joins, events sent reliably, cached events), channel 1
// unreliable sequenced (events sent unreliably, the state streams). A peer that sends anything malformed or
// stops answering is dropped, and its room is told it left. Requests the room core does not act on (a close
// of a connection by one who is not the room's master, say) are ignored. A connection past the peer bounds is
// refused with the reason as the disconnect's data. What a service tick told a peer leaves in one flush, and
// a message for many peers is encoded once.
class NetworkRoomServer {
public:
    struct Options {
        // 0: a free port, given by Port().
        std::uint16_t port = 0;
        RegionCode region = RegionCode::Eu;
        // A peer that leaves its packets unacknowledged this long is dropped.
        std::chrono::milliseconds peerTimeout{5000};
        // Connections in all, and from one address; the network library holds at most MaxPeerSlots peers, a
        // few of them kept for refusing those beyond.
        std::size_t maxPeers = 1024;
        std::size_t maxPerAddress = 64;
        ServerLimits limits;
        // Of the room lists told to the lobbies, once for each member told, on average.
        std::size_t roomListBytesPerSecond = 16 * 1024 * 1024;
        // Milliseconds of the server's clock, for the service time and empty rooms' time to live; the time
        // since the start unless given.
        std::function<std::int64_t()> clock;
    };

    static constexpr std::size_t MaxPeerSlots = 4095;
    static constexpr std::size_t RefusalSlots = 64;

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
        std::uint32_t address = 0;
    };
    class Packets;

    NetworkRoomServer(ENetHost* host, const Options& options);
    // Takes the new peer in, unless it is past a bound.
    void Admit(ENetPeer* peer);
    void Receive(ENetPeer* peer, std::uint8_t channel, std::span<const std::uint8_t> bytes);
    void Drop(ENetPeer* peer, std::uint32_t reason);
    void Forget(ENetPeer* peer);
    // Ends the connection that the room's master closed.
    void Close(int connection);
    // Sends what the peers' inboxes got since they were last sent.
    void SendOut();
    void SendOut(Peer& peer, ENetPeer* to, Packets& packets);
    // The connection's peer has sent everything queued for it, so that a new room list is not stacked on
    // lists it has not yet taken.
    bool Drained(int connection) const;

    ENetHost* host_;
    Options options_;
    std::shared_ptr<ServerCore> core_;
    std::unordered_map<ENetPeer*, Peer> peers_;
    std::unordered_map<int, ENetPeer*> byConnection_;
    std::unordered_map<std::uint32_t, std::size_t> perAddress_;
    // The peers whose inboxes got something since they were last sent; some may be gone.
    std::vector<ENetPeer*> filled_;
    std::chrono::steady_clock::time_point nextRoomLists_;
};

// A network room server serviced on a thread of its own until destroyed, for tests and benchmarks that
// are its clients in the same process.
class RoomServerThread {
public:
    explicit RoomServerThread(std::unique_ptr<NetworkRoomServer> server);
    ~RoomServerThread();

    // HOST:PORT on the loopback interface.
    std::string Address() const;
    // The processor time the server's thread has used.
    std::chrono::nanoseconds CpuTime();

private:
    std::unique_ptr<NetworkRoomServer> server_;
    std::uint16_t port_;
    std::jthread thread_;
};

}  // namespace engine::rooms
