#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <sys/epoll.h>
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
#include <memory>
#include <optional>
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

    int Clients() const { return rooms * perRoom; }
};

Load load;

// What the room server's run measured, to be set against its targets.
struct Figures {
    double p99Ms = 0;
    double cpuPct = 0;
    double lostPct = 0;
};

std::optional<Figures> served;

// The aims for the room server: a thousand clients on half a core, four thousand on four cores losing
// nothing.
struct Target {
    const char* name;
    double p99Ms;
    double cpuPct;
    std::optional<double> lostPct;
};

const Target& TargetOf(const Load& offered) {
    static const Target small{"1,024 clients in 128 rooms at 20 Hz", 5, 50, std::nullopt};
    static const Target large{"4,096 clients at 20 Hz on four cores", 10, 400, 0.0};
    return offered.Clients() > 1024 ? large : small;
}

constexpr std::size_t PayloadSize = 48;
constexpr int EventEvery = 10;
constexpr auto DrainTime = 1s;
constexpr int ClientThreads = 4;
// A thread services its clients in turn: with many more, their own delay would stand in the server's figure.
constexpr int ClientsPerThread = 512;
constexpr std::size_t TimerClientsPerRound = 8;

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

engine::rooms::Bytes Stamped(const Stamp& stamp) {
    engine::rooms::Bytes payload(PayloadSize, 7);
    std::memcpy(payload.data(), &stamp, sizeof stamp);
    return payload;
}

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
    virtual std::string Address() const = 0;
    // Sent once connected: the greeting and the entry to the room.
    virtual std::vector<engine::rooms::Bytes> Enter(int room) const = 0;
    virtual bool Entered(std::span<const std::uint8_t> packet) const = 0;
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
        options.maxPeers = static_cast<std::size_t>(load.Clients()) + 8;
        options.maxPerAddress = options.maxPeers;
        options.threads = static_cast<std::size_t>(load.threads);
        std::string error;
        auto started = engine::rooms::NetworkRoomServer::Start(options, error);
        if (started != nullptr)
            server_ = std::make_unique<engine::rooms::RoomServerThread>(std::move(started));
    }

    std::string Address() const override { return server_ != nullptr ? server_->Address() : ""; }
    std::vector<engine::rooms::Bytes> Enter(int room) const override {
        using namespace engine::rooms;
        return {
            Wire::EncodeRequest(HelloRequest{"bench", "1"}),
            Wire::EncodeRequest(JoinRequest{JoinMode::JoinOrCreate, "room" + std::to_string(room), {}, "c"})};
    }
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
// and does nothing else: the reference.
class BareProtocol : public Protocol {
public:
    BareProtocol() {
        enet_initialize();
        ENetAddress address{ENET_HOST_ANY, 0};
        relay_ = enet_host_create(&address, static_cast<std::size_t>(load.Clients()) + 8, 2, 0, 0);
        if (relay_ != nullptr)
            relaying_ = std::jthread([this](std::stop_token stop) { Relay(stop); });
    }
    ~BareProtocol() override {
        if (relaying_.joinable()) {
            relaying_.request_stop();
            relaying_.join();
        }
        if (relay_ != nullptr)
            enet_host_destroy(relay_);
    }

    std::string Address() const override {
        return relay_ != nullptr ? "127.0.0.1:" + std::to_string(relay_->address.port) : "";
    }
    std::vector<engine::rooms::Bytes> Enter(int room) const override {
        engine::rooms::Bytes named(sizeof room);
        std::memcpy(named.data(), &room, sizeof room);
        return {named};
    }
    bool Entered(std::span<const std::uint8_t> packet) const override { return packet.size() == 1; }
    engine::rooms::Bytes Update(const engine::rooms::Bytes& payload) const override { return payload; }
    std::optional<engine::rooms::Bytes> Payload(std::span<const std::uint8_t> packet) const override {
        return engine::rooms::Bytes(packet.begin(), packet.end());
    }
    std::chrono::nanoseconds ServerCpu() override { return std::chrono::nanoseconds(cpu_.load()); }

private:
    void Relay(const std::stop_token& stop) {
        std::unordered_map<ENetPeer*, int> roomOf;
        std::unordered_map<int, std::vector<ENetPeer*>> members;
        ENetEvent event;
        while (!stop.stop_requested()) {
            for (int r = enet_host_service(relay_, &event, 5); r > 0;
                 r = enet_host_check_events(relay_, &event)) {
                if (event.type != ENET_EVENT_TYPE_RECEIVE)
                    continue;
                auto found = roomOf.find(event.peer);
                if (found == roomOf.end()) {
                    int room = 0;
                    std::memcpy(&room, event.packet->data, std::min(sizeof room, event.packet->dataLength));
                    roomOf[event.peer] = room;
                    members[room].push_back(event.peer);
                    std::uint8_t entered = 1;
                    enet_peer_send(event.peer, 0, enet_packet_create(&entered, 1, ENET_PACKET_FLAG_RELIABLE));
                } else {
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
            enet_host_flush(relay_);
            cpu_ = ThreadCpu().count();
        }
    }

    ENetHost* relay_ = nullptr;
    std::atomic<std::int64_t> cpu_ = 0;
    std::jthread relaying_;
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
        std::string address = protocol.Address();
        target.port = static_cast<enet_uint16>(std::stoi(address.substr(address.rfind(':') + 1)));
        for (int i = 0; i < count; ++i) {
            ENetHost* host = enet_host_create(nullptr, 1, engine::rooms::net::ChannelCount, 0, 0);
            clients_.push_back({host, enet_host_connect(host, &target, engine::rooms::net::ChannelCount, 0)});
            epoll_event readable{};
            readable.events = EPOLLIN;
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
        auto record = [&](std::span<const std::uint8_t> packet) {
            std::optional<engine::rooms::Bytes> payload = protocol_.Payload(packet);
            if (!payload)
                return;
            std::optional<Stamp> stamp = ReadStamp(*payload);
            if (!stamp || Clock::time_point(Clock::duration(stamp->sentTicks)) < from)
                return;
            latencies_.push_back(std::chrono::duration<double, std::milli>(
                                     Clock::now() - Clock::time_point(Clock::duration(stamp->sentTicks)))
                                     .count());
            if (stamp->number % EventEvery != EventEvery - 1)
                ++unreliableReceived_;
        };
        while (Clock::now() < end) {
            const Clock::time_point now = Clock::now();
            Clock::time_point next = end;
            for (std::size_t i = 0; i < clients_.size(); ++i) {
                const int id = first_ + static_cast<int>(i);
                const Clock::time_point due = start + sent[i] * period + id * (period / clients);
                if (due > now || due >= end) {
                    next = std::min(next, due);
                    continue;
                }
                bool reliable = sent[i] % EventEvery == EventEvery - 1;
                engine::rooms::Bytes packet = protocol_.Update(
                    Stamped({due.time_since_epoch().count(), static_cast<std::uint32_t>(id), sent[i]}));
                Put(clients_[i], packet, reliable);
                if (!reliable && due >= from)
                    ++unreliableSent_;
                ++sent[i];
                next = std::min(next, due + period);
            }
            Poll(record, next);
        }
        const Clock::time_point drained = Clock::now() + DrainTime;
        while (Clock::now() < drained)
            Poll(record, drained);
    }

    const std::vector<double>& Latencies() const { return latencies_; }
    std::int64_t UnreliableSent() const { return unreliableSent_; }
    std::int64_t UnreliableReceived() const { return unreliableReceived_; }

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
        enet_host_flush(client.host);
    }

    // Services the clients with datagrams waiting, waiting for one until `until` at the latest.
    template <class OnPacket>
    void Poll(const OnPacket& onPacket, Clock::time_point until) {
        for (std::size_t n = 0; n < TimerClientsPerRound && !clients_.empty(); ++n) {
            Service(nextTimer_, onPacket);
            nextTimer_ = (nextTimer_ + 1) % clients_.size();
        }
        auto wait = std::clamp<Clock::duration>(until - Clock::now(), Clock::duration::zero(), 1ms);
        timespec timeout{0, std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count()};
        std::array<epoll_event, 256> ready;
        int count = epoll_pwait2(epoll_, ready.data(), static_cast<int>(ready.size()), &timeout, nullptr);
        for (int k = 0; k < count; ++k)
            Service(ready[static_cast<std::size_t>(k)].data.u32, onPacket);
    }

    template <class OnPacket>
    void Service(std::size_t i, const OnPacket& onPacket) {
        Client& client = clients_[i];
        ENetEvent event;
        while (enet_host_service(client.host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                for (const engine::rooms::Bytes& bytes :
                     protocol_.Enter((first_ + static_cast<int>(i)) / load.perRoom))
                    Put(client, bytes, true);
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                std::span<const std::uint8_t> packet(event.packet->data, event.packet->dataLength);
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
};

// The run's load on the server: delivery times (p50 and p99) of what was sent in the measured span, the share
// of unreliable updates lost, and the server's processor time as a share of one core.
template <class P>
void Stream(benchmark::State& state) {
    P protocol;
    if (protocol.Address().empty()) {
        state.SkipWithError("the server did not start");
        return;
    }
    const int threads = std::min(
        std::max(ClientThreads, (load.Clients() + ClientsPerThread - 1) / ClientsPerThread), load.rooms);
    std::vector<std::unique_ptr<ClientGroup>> groups;
    for (int t = 0; t < threads; ++t) {
        // Whole rooms to each thread.
        int firstRoom = load.rooms * t / threads;
        int lastRoom = load.rooms * (t + 1) / threads;
        groups.push_back(std::make_unique<ClientGroup>(protocol, firstRoom * load.perRoom,
                                                       (lastRoom - firstRoom) * load.perRoom));
    }
    for (auto _ : state) {
        std::atomic<bool> entered = true;
        {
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
    for (const auto& group : groups) {
        latencies.insert(latencies.end(), group->Latencies().begin(), group->Latencies().end());
        sent += group->UnreliableSent();
        received += group->UnreliableReceived();
    }
    if (latencies.empty()) {
        state.SkipWithError("nothing was delivered");
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&latencies](double p) {
        return latencies[static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1))];
    };
    const double expected = static_cast<double>(sent) * (load.perRoom - 1);
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["unreliable_lost_pct"] =
        expected > 0 ? 100.0 * std::max(0.0, 1.0 - static_cast<double>(received) / expected) : 0.0;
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

// Takes the run's own options out of the arguments, leaving the library's.
bool ReadLoad(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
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
    return load.perRoom >= 2 && load.threads >= 1 &&
           static_cast<std::size_t>(load.threads) <= engine::rooms::NetworkRoomServer::MaxThreads;
}

}  // namespace

int main(int argc, char** argv) {
    if (!ReadLoad(argc, argv)) {
        std::fprintf(stderr,
                     "RoomServerBench: --rooms=N --per-room=N (2 or more) --rate=HZ --seconds=S --warmup=S "
                     "--threads=N\n");
        return 2;
    }
    std::printf("load: %d rooms of %d clients at %d Hz, %.0f s measured after %.0f s, %d server thread%s\n",
                load.rooms, load.perRoom, load.rate, load.seconds, load.warmup, load.threads,
                load.threads == 1 ? "" : "s");
    int status = bench::RunWithRatios(argc, argv,
                                      {{"Rooms/room_server_stream/iterations:1/real_time:p99_ms",
                                        "Rooms/bare_relay_stream/iterations:1/real_time:p99_ms"},
                                       {"Rooms/room_server_stream/iterations:1/real_time:server_cpu_pct",
                                        "Rooms/bare_relay_stream/iterations:1/real_time:server_cpu_pct"}});
    PrintAgainstTargets();
    return status;
}
