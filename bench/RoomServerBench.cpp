/*
 * Measures how fast and at what processor cost a room server passes updates between clients,
 * beside a bare relay under the same load, each also through a lossy link. ReadLoad fills the
 * shared load first; Stream then builds a Protocol, which starts the server, and ClientGroups,
 * which connect, enter their rooms and send on a fixed schedule. Each update carries the time it
 * was due, so the receiving client works out the delay from the payload alone. Stream merges what
 * the groups recorded into counters, from which main prints the ratios and the comparison with the
 * targets.
 */
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "bench/Ratio.h"
#include "engine/rooms/NetworkRoomServer.h"
#include "engine/rooms/NetworkWire.h"
#include "engine/rooms/Wire.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What a run offers: rooms of clients that each send state updates at a rate, one in EventEvery a reliable
// event, for a warm-up and then a measured span, to a room server of a number of threads. Set with --rooms=N
// --per-room=N --rate=HZ --seconds=S --warmup=S --threads=N.
struct Load {
    int rooms = 16;
    int perRoom = 8;
    int rate = 20;
    double seconds = 10;
    double warmup = 2;
    int threads = 1;

    // The defaults give 16 * 8 = 128 clients. Client ids run from 0 to one below this, and id /
    // perRoom is the client's room: id 19 is in room 2.
    int Clients() const { return rooms * perRoom; }
};

// Written only by ReadLoad, before the benchmarks start, and just read afterwards, so the client
// and link threads use it without a lock.
Load load;

// What the room server's run measured, to be set against its targets.
struct Figures {
    double p99Ms = 0;
    double cpuPct = 0;
    double lostPct = 0;
};

// Filled by a completed run against RoomProtocol without the lossy link. It stays empty when that
// benchmark is filtered out or skipped, and a repeated run overwrites it.
std::optional<Figures> served;

// The aims for the room server: a thousand clients on half a core, four thousand on four cores losing
// nothing.
struct Target {
    const char* name;
    double p99Ms;
    double cpuPct;
    std::optional<double> lostPct;
};

// Picks by the number of clients alone: up to 1,024 are held against the small target, more
// against the large one. The default 128 clients are therefore judged by the aim for 1,024.
const Target& TargetOf(const Load& offered) {
    static const Target small{"1,024 clients in 128 rooms at 20 Hz", 5, 50, std::nullopt};
    static const Target large{"4,096 clients at 20 Hz on four cores", 10, 400, 0.0};
    return offered.Clients() > 1024 ? large : small;
}

// Must hold at least a Stamp, which Stamped copies to the front. It must also differ from 1, the
// size by which BareProtocol recognises the relay's answer to an entry.
constexpr std::size_t PayloadSize = 48;
// The updates numbered 9, 19, 29 and so on are the reliable ones. The receiver applies the same
// test to the stamped number, so no flag travels with the payload.
constexpr int EventEvery = 10;
// How long the clients keep receiving after the last send, so that updates still on their way, or
// being sent again, are counted.
constexpr auto DrainTime = 1s;
constexpr int ClientThreads = 4;
// A thread services its clients in turn: with many more, their own delay would stand in the server's figure.
constexpr int ClientsPerThread = 512;
constexpr std::size_t TimerClientsPerRound = 8;

// Covers the calling thread only, so a thread whose cost is wanted has to take the reading itself,
// as each relay does at the end of a round.
std::chrono::nanoseconds ThreadCpu() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// An update: when it was due, its sender and its number among the sender's updates.
struct Stamp {
    std::int64_t sentTicks = 0;
    std::uint32_t sender = 0;
    std::uint32_t number = 0;
};

// The stamp goes in as raw memory and ReadStamp copies it back out the same way. That works
// because sender and receiver are the same process, with one layout and one steady clock.
engine::rooms::Bytes Stamped(const Stamp& stamp) {
    engine::rooms::Bytes payload(PayloadSize, 7);
    std::memcpy(payload.data(), &stamp, sizeof stamp);
    return payload;
}

// Copies instead of casting, since the payload need not be aligned for a Stamp. A payload too
// short to hold one gives nothing and the caller ignores it.
std::optional<Stamp> ReadStamp(std::span<const std::uint8_t> payload) {
    Stamp stamp;
    if (payload.size() < sizeof stamp)
        return std::nullopt;
    std::memcpy(&stamp, payload.data(), sizeof stamp);
    return stamp;
}

// How the clients of one kind of server speak to it.
class Protocol {
public:
    virtual ~Protocol() = default;
    // Where the clients of a room connect; empty when the server did not start.
    virtual std::string Address(int room) const = 0;
    // Sent once connected: the greeting and the entry to the room.
    virtual std::vector<engine::rooms::Bytes> Enter(int room) const = 0;
    // Asked for each packet until it first answers true. That packet is used up by the entry, and
    // those before it are dropped without being recorded.
    virtual bool Entered(std::span<const std::uint8_t> packet) const = 0;
    // The client threads call this, Enter and Payload on one shared Protocol at the same time
    // without a lock, so an implementation must not change unguarded state in them.
    virtual engine::rooms::Bytes Update(const engine::rooms::Bytes& payload) const = 0;
    // The payload of another's update, if the packet is one.
    virtual std::optional<engine::rooms::Bytes> Payload(std::span<const std::uint8_t> packet) const = 0;
    // The processor time of the server so far.
    virtual std::chrono::nanoseconds ServerCpu() = 0;
};

// The room server on a thread of its own, taking every client of the run from the loopback address.
class RoomProtocol : public Protocol {
public:
    RoomProtocol() {
        engine::rooms::NetworkRoomServer::Options options;
        // Leaves 8 places beyond the clients of the run. The limit for one address is raised to
        // the same number below, because every client connects from the loopback address.
        options.maxPeers = static_cast<std::size_t>(load.Clients()) + 8;
        options.maxPerAddress = options.maxPeers;
        options.threads = static_cast<std::size_t>(load.threads);
        std::string error;
        auto started = engine::rooms::NetworkRoomServer::Start(options, error);
        // A failed start leaves server_ null. Address then returns an empty string, by which
        // Stream notices and skips the benchmark.
        if (started != nullptr)
            server_ = std::make_unique<engine::rooms::RoomServerThread>(std::move(started));
    }

    std::string Address(int) const override { return server_ != nullptr ? server_->Address() : ""; }
    std::vector<engine::rooms::Bytes> Enter(int room) const override {
        using namespace engine::rooms;
        // The greeting has to come before the join. Both go out as reliable packets on one
        // channel, which keeps them in order. JoinOrCreate lets whichever client of a room arrives
        // first open it.
        return {
            Wire::EncodeRequest(HelloRequest{"bench", "1"}),
            Wire::EncodeRequest(JoinRequest{JoinMode::JoinOrCreate, "room" + std::to_string(room), {}, "c"})};
    }
    // Only a JoinedMessage counts. Any other reply, or one that does not decode, leaves the client
    // waiting for the next packet.
    bool Entered(std::span<const std::uint8_t> packet) const override {
        auto reply = engine::rooms::Wire::DecodeReply(packet);
        return reply.Ok() && std::holds_alternative<engine::rooms::Message>(*reply.value) &&
               std::holds_alternative<engine::rooms::JoinedMessage>(
                   std::get<engine::rooms::Message>(*reply.value));
    }
    engine::rooms::Bytes Update(const engine::rooms::Bytes& payload) const override {
        return engine::rooms::Wire::EncodeRequest(
            engine::rooms::RaiseEventRequest{1, std::make_shared<const engine::rooms::Bytes>(payload), {}});
    }
    std::optional<engine::rooms::Bytes> Payload(std::span<const std::uint8_t> packet) const override {
        auto reply = engine::rooms::Wire::DecodeReply(packet);
        if (!reply.Ok() || !std::holds_alternative<engine::rooms::Message>(*reply.value))
            return std::nullopt;
        // Messages other than events, and events without content, are not updates and give
        // nothing, so they never reach the delivery figures.
        const auto* event =
            std::get_if<engine::rooms::EventMessage>(&std::get<engine::rooms::Message>(*reply.value));
        if (event == nullptr || event->content == nullptr)
            return std::nullopt;
        return *event->content;
    }
    std::chrono::nanoseconds ServerCpu() override { return server_ != nullptr ? server_->CpuTime() : 0ns; }

private:
    std::unique_ptr<engine::rooms::RoomServerThread> server_;
};

// A relay that forwards each packet to the others of the sender's room, named by the sender's first packet,
// and does nothing else: the reference. The network library holds at most 4,095 peers on a host, so
// the relay runs as many hosts as the load needs and the server has threads, each with whole rooms, on a
// thread and a port of its own.
class BareProtocol : public Protocol {
public:
    BareProtocol() {
        enet_initialize();
        const std::size_t peers = static_cast<std::size_t>(load.Clients()) + 8;
        // Rounds up the number of hosts the peers need and takes the larger of that and the thread
        // count. With 4,095 peers to a host, 4,096 clients make 4,104 peers and need two hosts
        // even when one thread is asked for.
        const std::size_t hosts =
            std::max<std::size_t>(static_cast<std::size_t>(load.threads),
                                  (peers + engine::rooms::NetworkRoomServer::MaxPeerSlots - 1) /
                                      engine::rooms::NetworkRoomServer::MaxPeerSlots);
        for (std::size_t i = 0; i < hosts; ++i) {
            // Port 0 lets the system choose a free port for each host; Address reads the chosen
            // one back from the host.
            ENetAddress address{ENET_HOST_ANY, 0};
            auto& relay = *relays_.emplace_back(std::make_unique<Relay>());
            relay.host = enet_host_create(&address, (peers + hosts - 1) / hosts + 8, 2, 0, 0);
            // The threads start only after every host exists. One failure therefore leaves no
            // thread joinable, and Address is empty for all rooms, not just for those of the
            // failed relay.
            if (relay.host == nullptr)
                return;
        }
        for (auto& relay : relays_)
            relay->thread = std::jthread([&relay = *relay](std::stop_token stop) { relay.Run(stop); });
    }
    // The thread must have ended before its host is destroyed, since Run uses the host until it
    // sees the stop request. Either may be absent when the constructor returned early.
    ~BareProtocol() override {
        for (auto& relay : relays_) {
            if (relay->thread.joinable()) {
                relay->thread.request_stop();
                relay->thread.join();
            }
            if (relay->host != nullptr)
                enet_host_destroy(relay->host);
        }
    }

    std::string Address(int room) const override {
        // The remainder sends all clients of a room to the same relay. They have to meet there,
        // because each relay knows only the members that connected to its own host.
        const Relay& relay = *relays_[static_cast<std::size_t>(room) % relays_.size()];
        return relay.host != nullptr && relay.thread.joinable()
                   ? "127.0.0.1:" + std::to_string(relay.host->address.port)
                   : "";
    }
    std::vector<engine::rooms::Bytes> Enter(int room) const override {
        // The first packet is the room number as raw bytes, which Run copies back into an int.
        // Nothing else is needed to enter.
        engine::rooms::Bytes named(sizeof room);
        std::memcpy(named.data(), &room, sizeof room);
        return {named};
    }
    // Run answers an entry with a single byte. An update from a client already in the room is 48
    // bytes long, so one that overtakes the answer is not mistaken for it.
    bool Entered(std::span<const std::uint8_t> packet) const override { return packet.size() == 1; }
    engine::rooms::Bytes Update(const engine::rooms::Bytes& payload) const override { return payload; }
    std::optional<engine::rooms::Bytes> Payload(std::span<const std::uint8_t> packet) const override {
        return engine::rooms::Bytes(packet.begin(), packet.end());
    }
    std::chrono::nanoseconds ServerCpu() override {
        std::int64_t used = 0;
        // Adds up the last reading each relay stored. A relay stores one per round, so the sum can
        // lag behind by the round in progress.
        for (const auto& relay : relays_)
            used += relay->cpu.load();
        return std::chrono::nanoseconds(used);
    }

private:
    struct Relay {
        ENetHost* host = nullptr;
        // Written by the relay's thread and read by the benchmark's thread, hence atomic.
        std::atomic<std::int64_t> cpu = 0;
        std::jthread thread;

        // What one service read leaves in one flush: a flush for each packet sends a datagram for each
        // forward, which at a thousand clients costs the relay more than it saves the packets' wait.
        void Run(const std::stop_token& stop) {
            // Both maps belong to this thread alone. The first finds the room of a sender, the
            // second the peers to forward to.
            std::unordered_map<ENetPeer*, int> roomOf;
            std::unordered_map<int, std::vector<ENetPeer*>> members;
            ENetEvent event;
            while (!stop.stop_requested()) {
                // The first call reads the socket and waits up to 5 ms, which also bounds how late
                // an idle relay notices a stop request. The following calls only hand out events
                // already queued, so the loop ends with the batch and the flush comes after it.
                for (int r = enet_host_service(host, &event, 5); r > 0;
                     r = enet_host_check_events(host, &event)) {
                    if (event.type != ENET_EVENT_TYPE_RECEIVE)
                        continue;
                    auto found = roomOf.find(event.peer);
                    if (found == roomOf.end()) {
                        // Zeroed first because a packet shorter than an int fills only part of it,
                        // and the copy takes no more bytes than the packet has.
                        int room = 0;
                        std::memcpy(&room, event.packet->data,
                                    std::min(sizeof room, event.packet->dataLength));
                        roomOf[event.peer] = room;
                        members[room].push_back(event.peer);
                        std::uint8_t entered = 1;
                        enet_peer_send(event.peer, 0,
                                       enet_packet_create(&entered, 1, ENET_PACKET_FLAG_RELIABLE));
                    } else {
                        // Each receiver gets a packet of its own, copied from the received one, on
                        // the same channel and with the same reliability. The received packet
                        // stays with this loop and is destroyed once all copies are made.
                        for (ENetPeer* member : members[found->second]) {
                            if (member != event.peer)
                                enet_peer_send(
                                    member, event.channelID,
                                    enet_packet_create(event.packet->data, event.packet->dataLength,
                                                       event.packet->flags & ENET_PACKET_FLAG_RELIABLE));
                        }
                    }
                    enet_packet_destroy(event.packet);
                }
                enet_host_flush(host);
                cpu = ThreadCpu().count();
            }
        }
    };

    // Held by pointer because each thread keeps a reference to its Relay, which has to stay in
    // place while the vector grows.
    std::vector<std::unique_ptr<Relay>> relays_;
};

// A lossy, slow link between the clients and a server: each datagram either way is dropped at a chance, or
// held for a delay drawn anew for each, so that datagrams sent close together arrive out of order. A few
// threads each take the clients of every few rooms on a port of their own, with a socket towards the server
// for each client, so that the server still tells the clients apart by their address.
class LossyLink {
public:
    struct Options {
        // Applies to each direction separately. An update crosses the link twice, from its sender
        // and on to the receiver, so its datagrams both get through with a chance of 0.98 * 0.98,
        // about 96 percent, and the two delays add 4 to 16 ms.
        double dropFraction = 0.02;
        Clock::duration delayFrom = 2ms;
        Clock::duration delayTo = 8ms;
    };

    // At least `threads` threads, and as many as the rooms need for each thread's to share one server
    // address.
    LossyLink(const Protocol& server, int threads, const Options& options) : options_(options) {
        // Tells whether n threads work: room r goes to thread r % n, which speaks to one server
        // port only, so r and r % n must have the same address. With 4 threads and 3 relays, room
        // 4 belongs to relay 1 but room 0 to relay 0, so the count rises until it reaches 6. The
        // search ends at the number of rooms at the latest, where nothing is left to compare.
        const auto shared = [&](int n) {
            for (int room = n; room < load.rooms; ++room)
                if (server.Address(room) != server.Address(room % n))
                    return false;
            return true;
        };
        while (!shared(threads))
            ++threads;
        for (int t = 0; t < threads; ++t)
            hops_.push_back(std::make_unique<Hop>(server, t, options_));
        // A port of 0 marks a Hop whose setup failed. No thread is started then, and Address stays
        // empty for every room.
        for (auto& hop : hops_)
            if (hop->port == 0)
                return;
        for (auto& hop : hops_)
            hop->thread = std::jthread([&hop = *hop](std::stop_token stop) { hop.Run(stop); });
    }

    std::string Address(int room) const {
        const Hop& hop = *hops_[static_cast<std::size_t>(room) % hops_.size()];
        return hop.thread.joinable() ? "127.0.0.1:" + std::to_string(hop.port) : "";
    }

private:
    static sockaddr_in Loopback(std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }

    struct Hop {
        // A datagram on its way, sent from `socket`.
        struct Held {
            Clock::time_point due;
            int socket;
            sockaddr_in to;
            std::vector<std::uint8_t> bytes;
            // Reversed order for the heap: with std::greater the datagram due soonest sits at the
            // front.
            bool operator>(const Held& other) const { return due > other.due; }
        };

        Hop(const Protocol& server, int index, const Options& options)
            : options(options),
              random(static_cast<std::uint32_t>(index) + 1),
              epoll(epoll_create1(EPOLL_CLOEXEC)) {
            // Room number index is the first of the rooms this hop takes, and its address stands
            // for all of them. The port is whatever follows the last colon.
            const std::string address = server.Address(index);
            if (address.empty())
                return;
            serverPort = static_cast<std::uint16_t>(std::stoi(address.substr(address.rfind(':') + 1)));
            listener = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_in any = Loopback(0);
            socklen_t length = sizeof any;
            if (bind(listener, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0 ||
                getsockname(listener, reinterpret_cast<sockaddr*>(&any), &length) != 0)
                return;
            // The port is set only after binding and watching succeed, so a nonzero port means
            // that the listener is ready.
            Watch(listener);
            port = ntohs(any.sin_port);
        }
        // The thread is joined before anything is closed, because Run reads from and sends on
        // these sockets.
        ~Hop() {
            if (thread.joinable()) {
                thread.request_stop();
                thread.join();
            }
            for (const auto& [client, upstream] : upstreams)
                close(upstream);
            if (listener >= 0)
                close(listener);
            close(epoll);
        }

        void Watch(int fd) {
            epoll_event readable{};
            readable.events = EPOLLIN;
            readable.data.fd = fd;
            epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &readable);
        }

        // Every datagram waiting on `fd`, each dropped or held.
        void Read(int fd) {
            std::array<std::uint8_t, 2048> buffer;
            for (;;) {
                sockaddr_in from{};
                socklen_t length = sizeof from;
                const ssize_t size = recvfrom(fd, buffer.data(), buffer.size(), 0,
                                              reinterpret_cast<sockaddr*>(&from), &length);
                // The sockets do not block, so a negative size is how the loop learns that nothing
                // more is waiting.
                if (size < 0)
                    return;
                // Start from the way back to a client. Replies leave through the listener, so they
                // come from the address the client connected to.
                int to = listener;
                sockaddr_in toAddress{};
                if (fd == listener) {
                    // The port is enough to tell clients apart, as they all send from the loopback
                    // address.
                    const int key = ntohs(from.sin_port);
                    auto found = upstreams.find(key);
                    if (found == upstreams.end()) {
                        // Never bound explicitly, so the system gives it a port on its first send.
                        // The server then sees a different address for each client and answers to
                        // that socket.
                        const int upstream = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
                        found = upstreams.emplace(key, upstream).first;
                        clients[upstream] = from;
                        Watch(upstream);
                    }
                    to = found->second;
                    toAddress = Loopback(serverPort);
                } else {
                    toAddress = clients.at(fd);
                }
                // The draw lies in [0, 1), so the default fraction drops about one datagram in
                // fifty. A dropped one is simply never held.
                if (std::uniform_real_distribution<double>(0, 1)(random) < options.dropFraction)
                    continue;
                // Drawn anew for each datagram: one read at 0 ms with a delay of 8 ms leaves after
                // one read at 3 ms with a delay of 2 ms.
                const auto delay = std::uniform_int_distribution<Clock::rep>(options.delayFrom.count(),
                                                                             options.delayTo.count())(random);
                held.push_back({Clock::now() + Clock::duration(delay), to, toAddress,
                                std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + size)});
                std::push_heap(held.begin(), held.end(), std::greater<>());
            }
        }

        void Run(const std::stop_token& stop) {
            std::array<epoll_event, 256> ready;
            while (!stop.stop_requested()) {
                const Clock::time_point now = Clock::now();
                while (!held.empty() && held.front().due <= now) {
                    // Moves the earliest datagram to the back, where it can be sent and removed
                    // without disturbing the rest of the heap.
                    std::pop_heap(held.begin(), held.end(), std::greater<>());
                    const Held& out = held.back();
                    sendto(out.socket, out.bytes.data(), out.bytes.size(), 0,
                           reinterpret_cast<const sockaddr*>(&out.to), sizeof out.to);
                    held.pop_back();
                }
                // Sleeps until the next datagram is due, but at most 1 ms, so that a stop request
                // is noticed soon. An overdue one gives a negative span, which is raised to zero.
                const Clock::duration wait = std::clamp<Clock::duration>(
                    held.empty() ? Clock::duration(1ms) : held.front().due - Clock::now(),
                    Clock::duration::zero(), 1ms);
                timespec timeout{0, std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count()};
                const int count =
                    epoll_pwait2(epoll, ready.data(), static_cast<int>(ready.size()), &timeout, nullptr);
                for (int k = 0; k < count; ++k)
                    Read(ready[static_cast<std::size_t>(k)].data.fd);
            }
        }

        // Refers to options_ of the enclosing LossyLink, which is declared before hops_ and so
        // outlives them.
        const Options& options;
        std::mt19937 random;
        int epoll;
        int listener = -1;
        std::uint16_t serverPort = 0;
        std::uint16_t port = 0;
        // By the client's port: the socket that speaks for it to the server; and the client of each.
        std::unordered_map<int, int> upstreams;
        std::unordered_map<int, sockaddr_in> clients;
        std::vector<Held> held;
        std::jthread thread;
    };

    Options options_;
    // Held by pointer because each thread captures a reference to its Hop.
    std::vector<std::unique_ptr<Hop>> hops_;
};

// A server reached through a lossy link.
template <class P>
class Lossy : public Protocol {
public:
    Lossy() : link_(server_, ClientThreads, {}) {}

    // An empty answer from the server comes first, so a server that failed to start is reported as
    // such. The link's own failure gives an empty address as well.
    std::string Address(int room) const override {
        return server_.Address(room).empty() ? "" : link_.Address(room);
    }
    std::vector<engine::rooms::Bytes> Enter(int room) const override { return server_.Enter(room); }
    bool Entered(std::span<const std::uint8_t> packet) const override { return server_.Entered(packet); }
    engine::rooms::Bytes Update(const engine::rooms::Bytes& payload) const override {
        return server_.Update(payload);
    }
    std::optional<engine::rooms::Bytes> Payload(std::span<const std::uint8_t> packet) const override {
        return server_.Payload(packet);
    }
    // Counts the wrapped server alone; the threads of the link are left out.
    std::chrono::nanoseconds ServerCpu() override { return server_.ServerCpu(); }

private:
    // Declared before the link, whose constructor asks the server for its addresses. Destruction
    // runs the other way round, so the link's threads end while the server still exists.
    P server_;
    LossyLink link_;
};

// The clients of a share of the rooms, serviced on one thread: they enter, then send on schedule and record
// the delivery times of what they receive. The thread sleeps until a client has a datagram waiting or one is
// due to send, so that the clients' own cost does not stand in the server's figures; a few clients each
// round are serviced anyway, for the network library's timers.
class ClientGroup {
public:
    ClientGroup(Protocol& protocol, int first, int count)
        : protocol_(protocol), first_(first), epoll_(epoll_create1(EPOLL_CLOEXEC)) {
        ENetAddress target{};
        enet_address_set_host(&target, "127.0.0.1");
        for (int i = 0; i < count; ++i) {
            std::string address = protocol.Address((first + i) / load.perRoom);
            target.port = static_cast<enet_uint16>(std::stoi(address.substr(address.rfind(':') + 1)));
            // Each client has a host with a single peer, and with it a socket and port of its own,
            // as separate players would.
            ENetHost* host = enet_host_create(nullptr, 1, engine::rooms::net::ChannelCount, 0, 0);
            clients_.push_back({host, enet_host_connect(host, &target, engine::rooms::net::ChannelCount, 0)});
            epoll_event readable{};
            readable.events = EPOLLIN;
            // Stores the index of the client, not its socket, so Poll can pass it straight to
            // Service.
            readable.data.u32 = static_cast<std::uint32_t>(i);
            epoll_ctl(epoll_, EPOLL_CTL_ADD, host->socket, &readable);
        }
    }
    ~ClientGroup() {
        for (Client& client : clients_)
            enet_host_destroy(client.host);
        close(epoll_);
    }

    // Services until every client entered its room or `limit` passed.
    bool EnterAll(Clock::duration limit) {
        auto end = Clock::now() + limit;
        // Connecting only queues the request. Each client is serviced once here to send it, since
        // nothing could arrive to wake the poll before that.
        for (std::size_t i = 0; i < clients_.size(); ++i)
            Service(i, [](std::span<const std::uint8_t>) {});
        while (Clock::now() < end) {
            Poll([](std::span<const std::uint8_t>) {}, Clock::now() + 1ms);
            if (std::all_of(clients_.begin(), clients_.end(), [](const Client& c) { return c.entered; }))
                return true;
        }
        return false;
    }

    // Sends on schedule from `start` until `end`, recording the times of what arrives sent from `from` on,
    // and counting the updates sent from `from` until `end`; then drains for DrainTime.
    void Stream(Clock::time_point start, Clock::time_point from, Clock::time_point end) {
        const auto period = std::chrono::duration_cast<Clock::duration>(1s) / load.rate;
        const int clients = load.Clients();
        std::vector<std::uint32_t> sent(clients_.size(), 0);
        // Runs for each packet received after entry. Updates due before the measured span are left
        // out here just as they are left out of the sent counts, so the two can be compared.
        auto record = [&](std::span<const std::uint8_t> packet) {
            std::optional<engine::rooms::Bytes> payload = protocol_.Payload(packet);
            if (!payload)
                return;
            std::optional<Stamp> stamp = ReadStamp(*payload);
            if (!stamp || Clock::time_point(Clock::duration(stamp->sentTicks)) < from)
                return;
            // Measured from the time the update was due, not from the moment it was sent. A client
            // thread that falls behind makes the figure worse instead of hiding the wait.
            latencies_.push_back(std::chrono::duration<double, std::milli>(
                                     Clock::now() - Clock::time_point(Clock::duration(stamp->sentTicks)))
                                     .count());
            if (stamp->number % EventEvery != EventEvery - 1)
                ++unreliableReceived_;
            else
                ++reliableReceived_;
        };
        while (Clock::now() < end) {
            const Clock::time_point now = Clock::now();
            Clock::time_point next = end;
            for (std::size_t i = 0; i < clients_.size(); ++i) {
                const int id = first_ + static_cast<int>(i);
                // Spreads the clients evenly over a period. At 20 Hz with 128 clients the offset
                // is 50 ms / 128 = 0.390625 ms, so update 2 of client 3 is due 100 + 1.171875 ms
                // after the start. The id counts across all groups, so their schedules interleave.
                const Clock::time_point due = start + sent[i] * period + id * (period / clients);
                if (due > now || due >= end) {
                    next = std::min(next, due);
                    continue;
                }
                bool reliable = sent[i] % EventEvery == EventEvery - 1;
                engine::rooms::Bytes packet = protocol_.Update(
                    Stamped({due.time_since_epoch().count(), static_cast<std::uint32_t>(id), sent[i]}));
                Put(clients_[i], packet, reliable);
                if (due >= from)
                    ++(reliable ? reliableSent_ : unreliableSent_);
                ++sent[i];
                // At most one update per client goes out in a round. If the following one is
                // already overdue, the poll returns without waiting and the next round sends it.
                next = std::min(next, due + period);
            }
            Poll(record, next);
        }
        // Nothing is sent any more, but receiving goes on with the same recorder, which adds late
        // arrivals to the figures.
        const Clock::time_point drained = Clock::now() + DrainTime;
        while (Clock::now() < drained)
            Poll(record, drained);
    }

    const std::vector<double>& Latencies() const { return latencies_; }
    std::int64_t UnreliableSent() const { return unreliableSent_; }
    std::int64_t UnreliableReceived() const { return unreliableReceived_; }
    std::int64_t ReliableSent() const { return reliableSent_; }
    std::int64_t ReliableReceived() const { return reliableReceived_; }

private:
    struct Client {
        ENetHost* host;
        ENetPeer* peer;
        bool entered = false;
    };

    void Put(Client& client, const engine::rooms::Bytes& bytes, bool reliable) {
        enet_peer_send(
            client.peer,
            reliable ? engine::rooms::net::ReliableChannel : engine::rooms::net::SequencedChannel,
            enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
        // Sends at once. Without the flush the packet would wait until this client is next
        // serviced, and that wait would count as delivery time.
        enet_host_flush(client.host);
    }

    // Services the clients with datagrams waiting, waiting for one until `until` at the latest.
    template <class OnPacket>
    void Poll(const OnPacket& onPacket, Clock::time_point until) {
        // Takes 8 clients in turn whether or not they have data, because ENet resends and pings
        // only while a host is serviced. With 512 clients each one's turn comes every 64 rounds.
        for (std::size_t n = 0; n < TimerClientsPerRound && !clients_.empty(); ++n) {
            Service(nextTimer_, onPacket);
            nextTimer_ = (nextTimer_ + 1) % clients_.size();
        }
        // Never waits more than 1 ms, so the turns above keep coming even when nothing is due. The
        // wait is given in nanoseconds because whole milliseconds would be too coarse for the
        // schedule.
        auto wait = std::clamp<Clock::duration>(until - Clock::now(), Clock::duration::zero(), 1ms);
        timespec timeout{0, std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count()};
        std::array<epoll_event, 256> ready;
        int count = epoll_pwait2(epoll_, ready.data(), static_cast<int>(ready.size()), &timeout, nullptr);
        // A failed or interrupted wait gives -1 and services nobody. Clients beyond the 256 that
        // fit stay readable and are reported again in a later round.
        for (int k = 0; k < count; ++k)
            Service(ready[static_cast<std::size_t>(k)].data.u32, onPacket);
    }

    template <class OnPacket>
    void Service(std::size_t i, const OnPacket& onPacket) {
        Client& client = clients_[i];
        ENetEvent event;
        // Repeats without waiting until the host has no more events, so one wake-up empties
        // everything that has arrived.
        while (enet_host_service(client.host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                for (const engine::rooms::Bytes& bytes :
                     protocol_.Enter((first_ + static_cast<int>(i)) / load.perRoom))
                    Put(client, bytes, true);
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                std::span<const std::uint8_t> packet(event.packet->data, event.packet->dataLength);
                // Before entry a packet is only checked for the confirmation. Recording starts
                // with the packet after it.
                if (!client.entered)
                    client.entered = protocol_.Entered(packet);
                else
                    onPacket(packet);
                enet_packet_destroy(event.packet);
            }
        }
    }

    Protocol& protocol_;
    int first_;
    int epoll_;
    std::vector<Client> clients_;
    std::size_t nextTimer_ = 0;
    std::vector<double> latencies_;
    std::int64_t unreliableSent_ = 0;
    std::int64_t unreliableReceived_ = 0;
    std::int64_t reliableSent_ = 0;
    std::int64_t reliableReceived_ = 0;
};

// The run's load on the server: delivery times (p50 and p99) of what was sent in the measured span, the share
// of unreliable updates lost, and the server's processor time as a share of one core.
template <class P>
void Stream(benchmark::State& state) {
    // Declared before the groups, which keep a reference to it and are therefore destroyed first.
    P protocol;
    if (protocol.Address(0).empty()) {
        state.SkipWithError("the server did not start");
        return;
    }
    // One thread for every 512 clients or part of that, at least 4, but no more than there are
    // rooms. 128 clients use 4 threads, 4,096 use 8, and a single room uses one.
    const int threads = std::min(
        std::max(ClientThreads, (load.Clients() + ClientsPerThread - 1) / ClientsPerThread), load.rooms);
    std::vector<std::unique_ptr<ClientGroup>> groups;
    for (int t = 0; t < threads; ++t) {
        // Whole rooms to each thread.
        int firstRoom = load.rooms * t / threads;
        // Multiplying before dividing spreads the remainder: 10 rooms on 4 threads start at rooms
        // 0, 2, 5 and 7, which gives shares of 2, 3, 2 and 3. Each share ends where the next
        // begins.
        int lastRoom = load.rooms * (t + 1) / threads;
        groups.push_back(std::make_unique<ClientGroup>(protocol, firstRoom * load.perRoom,
                                                       (lastRoom - firstRoom) * load.perRoom));
    }
    for (auto _ : state) {
        std::atomic<bool> entered = true;
        {
            // Leaving the block joins these threads, so the flag is read below only after every
            // group has finished entering.
            std::vector<std::jthread> entering;
            for (auto& group : groups)
                entering.emplace_back([&entered, &group] {
                    if (!group->EnterAll(30s))
                        entered = false;
                });
        }
        if (!entered) {
            state.SkipWithError("the clients could not enter their rooms");
            return;
        }
        const Clock::time_point start = Clock::now();
        const Clock::time_point from =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(load.warmup));
        const Clock::time_point end =
            from + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(load.seconds));
        std::chrono::nanoseconds cpuFrom{};
        {
            std::vector<std::jthread> streaming;
            for (auto& group : groups)
                streaming.emplace_back([&group, start, from, end] { group->Stream(start, from, end); });
            // This thread only waits and samples the server's processor time at both ends of the
            // measured span, leaving out the warm-up and the draining. Four seconds used in a span
            // of ten give 40 percent.
            std::this_thread::sleep_until(from);
            cpuFrom = protocol.ServerCpu();
            std::this_thread::sleep_until(end);
            state.counters["server_cpu_pct"] =
                100.0 * std::chrono::duration<double>(protocol.ServerCpu() - cpuFrom).count() / load.seconds;
        }
    }
    std::vector<double> latencies;
    std::int64_t sent = 0;
    std::int64_t received = 0;
    std::int64_t reliableSent = 0;
    std::int64_t reliableReceived = 0;
    for (const auto& group : groups) {
        latencies.insert(latencies.end(), group->Latencies().begin(), group->Latencies().end());
        sent += group->UnreliableSent();
        received += group->UnreliableReceived();
        reliableSent += group->ReliableSent();
        reliableReceived += group->ReliableReceived();
    }
    // The percentiles need at least one value: with none, the size less one would wrap round to a
    // huge index.
    if (latencies.empty()) {
        state.SkipWithError("nothing was delivered");
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    // Takes the value at the rounded-down position of the sorted list: of 1,000 values, p99 is the
    // one at index 989.
    auto percentile = [&latencies](double p) {
        return latencies[static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1))];
    };
    // Each update should reach everyone in the room but its sender. With 8 to a room, 1,000
    // updates make 7,000 expected deliveries, and 6,930 received would mean 1 percent lost.
    const double expected = static_cast<double>(sent) * (load.perRoom - 1);
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["unreliable_lost_pct"] =
        expected > 0 ? 100.0 * std::max(0.0, 1.0 - static_cast<double>(received) / expected) : 0.0;
    const double reliableExpected = static_cast<double>(reliableSent) * (load.perRoom - 1);
    state.counters["reliable_delivered_pct"] =
        reliableExpected > 0 ? 100.0 * static_cast<double>(reliableReceived) / reliableExpected : 0.0;
    // Only the direct run against the room server is held against the targets; the relay and the
    // lossy runs leave served alone.
    if constexpr (std::is_same_v<P, RoomProtocol>)
        served = Figures{state.counters["p99_ms"], state.counters["server_cpu_pct"],
                         state.counters["unreliable_lost_pct"]};
}

void PrintAgainstTargets() {
    if (!served)
        return;
    const Target& target = TargetOf(load);
    std::printf("room server, %d thread%s, against the target for %s:\n", load.threads,
                load.threads == 1 ? "" : "s", target.name);
    std::printf("  p99 %.2f ms (target < %.0f ms)\n", served->p99Ms, target.p99Ms);
    std::printf("  server CPU %.1f%% of a core (target <= %.0f%%)\n", served->cpuPct, target.cpuPct);
    if (target.lostPct)
        std::printf("  unreliable lost %.2f%% (target %.0f%%)\n", served->lostPct, *target.lostPct);
    else
        std::printf("  unreliable lost %.2f%%\n", served->lostPct);
}

// The fixed iteration and real time add "/iterations:1/real_time" to the reported name. The keys
// in main contain that ending and must change along with these settings.
BENCHMARK(Stream<RoomProtocol>)
    ->Name("Rooms/room_server_stream")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(Stream<BareProtocol>)
    ->Name("Rooms/bare_relay_stream")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(Stream<Lossy<RoomProtocol>>)
    ->Name("Rooms/room_server_stream_lossy")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(Stream<Lossy<BareProtocol>>)
    ->Name("Rooms/bare_relay_stream_lossy")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Takes the run's own options out of the arguments, leaving the library's.
bool ReadLoad(int& argc, char** argv) {
    // Starts at 1 to keep the program name. Arguments not recognised here are moved forward over
    // the ones taken out, so the library sees an unbroken list.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Accepts a number above zero that fills the whole rest of the argument: "--rate=20" gives
        // 20, while "--rate=20x", "--rate=" and "--rate=0" give nothing. The last test in the
        // chain below then turns a known name with a bad value into a failure.
        auto value = [&arg](std::string_view name) -> std::optional<double> {
            if (!arg.starts_with(name))
                return std::nullopt;
            char* end = nullptr;
            std::string text(arg.substr(name.size()));
            double read = std::strtod(text.c_str(), &end);
            return end != text.c_str() && *end == '\0' && read > 0 ? std::optional(read) : std::nullopt;
        };
        if (auto rooms = value("--rooms="))
            load.rooms = static_cast<int>(*rooms);
        else if (auto perRoom = value("--per-room="))
            load.perRoom = static_cast<int>(*perRoom);
        else if (auto rate = value("--rate="))
            load.rate = static_cast<int>(*rate);
        else if (auto seconds = value("--seconds="))
            load.seconds = *seconds;
        else if (auto warmup = value("--warmup="))
            load.warmup = *warmup;
        else if (auto threads = value("--threads="))
            load.threads = static_cast<int>(*threads);
        else if (arg.starts_with("--rooms=") || arg.starts_with("--per-room=") ||
                 arg.starts_with("--rate=") || arg.starts_with("--seconds=") ||
                 arg.starts_with("--warmup=") || arg.starts_with("--threads="))
            return false;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // A room needs two clients, since an update goes only to the others and a lone sender would
    // have nothing delivered.
    return load.perRoom >= 2 && load.threads >= 1 &&
           static_cast<std::size_t>(load.threads) <= engine::rooms::NetworkRoomServer::MaxThreads;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the benchmarks, whose servers and clients are sized from the load, and
    // before the library reads the arguments.
    if (!ReadLoad(argc, argv)) {
        std::fprintf(stderr,
                     "RoomServerBench: --rooms=N --per-room=N (2 or more) --rate=HZ --seconds=S --warmup=S "
                     "--threads=N\n");
        return 2;
    }
    std::printf("load: %d rooms of %d clients at %d Hz, %.0f s measured after %.0f s, %d server thread%s\n",
                load.rooms, load.perRoom, load.rate, load.seconds, load.warmup, load.threads,
                load.threads == 1 ? "" : "s");
    // Each key joins a reported name and a counter with a colon, so the ratios compare delay and
    // processor share instead of run time. A benchmark left out by a filter has no entry, and its
    // pair is passed over.
    int status = bench::RunWithRatios(argc, argv,
                                      {{"Rooms/room_server_stream/iterations:1/real_time:p99_ms",
                                        "Rooms/bare_relay_stream/iterations:1/real_time:p99_ms"},
                                       {"Rooms/room_server_stream/iterations:1/real_time:server_cpu_pct",
                                        "Rooms/bare_relay_stream/iterations:1/real_time:server_cpu_pct"},
                                       {"Rooms/room_server_stream_lossy/iterations:1/real_time:p99_ms",
                                        "Rooms/bare_relay_stream_lossy/iterations:1/real_time:p99_ms"}});
    PrintAgainstTargets();
    return status;
}
