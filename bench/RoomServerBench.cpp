#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "bench/Ratio.h"
#include "engine/rooms/NetworkRoomServer.h"
#include "engine/rooms/RoomClient.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int Rooms = 16;
constexpr int PerRoom = 8;
constexpr int Clients = Rooms * PerRoom;
constexpr std::size_t PayloadSize = 48;
// A round: every client sends one state update; it ends when every other client of its room has it, or after
// this long.
constexpr auto RoundLimit = 2s;
// The stream: every client sends this many updates a second for StreamTime, one in EventEvery a reliable
// event, and the run waits DrainTime for the last of them.
constexpr int StreamRate = 20;
constexpr int EventEvery = 10;
constexpr auto StreamTime = 3s;
constexpr auto DrainTime = 1s;

using Payload = std::vector<std::uint8_t>;
using OnReceive = std::function<void(int client, std::span<const std::uint8_t> payload)>;

// The clients of one kind of server: each sends to the others of its room.
class Side {
public:
    virtual ~Side() = default;
    virtual bool Ready() const = 0;
    virtual void Send(int client, const Payload& payload, bool reliable) = 0;
    // Hands over what has arrived for every client, without waiting.
    virtual void Poll(const OnReceive& onReceive) = 0;
};

// The room server and its room clients, 8 to a room.
class RoomSide : public Side {
public:
    RoomSide() {
        std::string error;
        auto started = engine::rooms::NetworkRoomServer::Start({}, error);
        if (started == nullptr)
            return;
        server_ = std::make_unique<engine::rooms::RoomServerThread>(std::move(started));
        for (int i = 0; i < Clients; ++i) {
            auto client = std::make_unique<engine::rooms::RoomClient>();
            client->OnEvent().Add([this, i](const engine::rooms::EventData& e) {
                if (const auto* bytes = e.Content.Get<engine::rooms::ByteArray>())
                    (*onReceive_)(i, *bytes);
            });
            client->Connect("bench", "1", server_->Address());
            client->JoinOrCreateRoom("room" + std::to_string(i / PerRoom));
            client->WaitForServer(5s);
            client->Service();
            clients_.push_back(std::move(client));
        }
        const OnReceive ignore = [](int, std::span<const std::uint8_t>) {};
        onReceive_ = &ignore;
        for (auto& client : clients_) {
            client->WaitForServer(5s);
            client->Service();
        }
        onReceive_ = nullptr;
    }

    bool Ready() const override {
        return server_ != nullptr &&
               std::all_of(clients_.begin(), clients_.end(), [](const auto& c) { return c->InRoom(); });
    }

    void Send(int client, const Payload& payload, bool reliable) override {
        clients_[client]->RaiseEvent(reliable ? 2 : 1, engine::rooms::Value(payload), {}, {reliable});
    }

    void Poll(const OnReceive& onReceive) override {
        onReceive_ = &onReceive;
        for (auto& client : clients_)
            client->Service();
        onReceive_ = nullptr;
    }

private:
    std::unique_ptr<engine::rooms::RoomServerThread> server_;
    std::vector<std::unique_ptr<engine::rooms::RoomClient>> clients_;
    const OnReceive* onReceive_ = nullptr;
};

// A relay that forwards each packet to the others of the sender's room and does nothing else, with bare hosts
// as its clients.
class BareSide : public Side {
public:
    BareSide() {
        enet_initialize();
        ENetAddress address{ENET_HOST_ANY, 0};
        relay_ = enet_host_create(&address, Clients + 8, 2, 0, 0);
        if (relay_ == nullptr)
            return;
        relaying_ = std::jthread([this](std::stop_token stop) { Relay(stop); });
        ENetAddress target{};
        enet_address_set_host(&target, "127.0.0.1");
        target.port = relay_->address.port;
        for (int i = 0; i < Clients; ++i) {
            ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
            ENetPeer* peer = enet_host_connect(host, &target, 2, 0);
            // Connected one at a time, so that the relay numbers them in this order.
            Clock::time_point end = Clock::now() + 2s;
            ENetEvent event;
            while (joined_ <= i && Clock::now() < end)
                enet_host_service(host, &event, 1);
            hosts_.push_back(host);
            peers_.push_back(peer);
        }
    }

    ~BareSide() override {
        if (relaying_.joinable()) {
            relaying_.request_stop();
            relaying_.join();
        }
        for (ENetHost* host : hosts_)
            enet_host_destroy(host);
        if (relay_ != nullptr)
            enet_host_destroy(relay_);
    }

    bool Ready() const override { return relay_ != nullptr && joined_ == Clients; }

    void Send(int client, const Payload& payload, bool reliable) override {
        enet_peer_send(
            peers_[client], reliable ? 0 : 1,
            enet_packet_create(payload.data(), payload.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
        enet_host_flush(hosts_[client]);
    }

    void Poll(const OnReceive& onReceive) override {
        for (int i = 0; i < Clients; ++i) {
            ENetEvent event;
            while (enet_host_service(hosts_[i], &event, 0) > 0) {
                if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    onReceive(i, {event.packet->data, event.packet->dataLength});
                    enet_packet_destroy(event.packet);
                }
            }
        }
    }

private:
    void Relay(const std::stop_token& stop) {
        std::vector<ENetPeer*> joined;
        ENetEvent event;
        while (!stop.stop_requested()) {
            for (int r = enet_host_service(relay_, &event, 5); r > 0;
                 r = enet_host_check_events(relay_, &event)) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(joined.size()));
                    joined.push_back(event.peer);
                    joined_ = static_cast<int>(joined.size());
                } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    auto index = reinterpret_cast<std::uintptr_t>(event.peer->data);
                    std::size_t first = index / PerRoom * PerRoom;
                    for (std::size_t i = first; i < first + PerRoom && i < joined.size(); ++i) {
                        if (i != index)
                            enet_peer_send(
                                joined[i], event.channelID,
                                enet_packet_create(event.packet->data, event.packet->dataLength,
                                                   event.packet->flags & ENET_PACKET_FLAG_RELIABLE));
                    }
                    enet_packet_destroy(event.packet);
                }
            }
            enet_host_flush(relay_);
        }
    }

    ENetHost* relay_ = nullptr;
    std::atomic<int> joined_ = 0;
    std::jthread relaying_;
    std::vector<ENetHost*> hosts_;
    std::vector<ENetPeer*> peers_;
};

Payload Stamped(Clock::time_point sent) {
    Payload payload(PayloadSize, 7);
    const std::int64_t ticks = sent.time_since_epoch().count();
    std::memcpy(payload.data(), &ticks, sizeof ticks);
    return payload;
}

double MillisecondsSince(std::span<const std::uint8_t> payload, Clock::time_point now) {
    std::int64_t ticks = 0;
    if (payload.size() >= sizeof ticks)
        std::memcpy(&ticks, payload.data(), sizeof ticks);
    return std::chrono::duration<double, std::milli>(now - Clock::time_point(Clock::duration(ticks))).count();
}

// Every client sends one update at once; the round ends when each has the updates of its room's others.
template <class S>
void Round(benchmark::State& state) {
    S side;
    if (!side.Ready()) {
        state.SkipWithError("the clients could not join");
        return;
    }
    std::vector<int> received(Clients, 0);
    const OnReceive count = [&received](int client, std::span<const std::uint8_t>) { ++received[client]; };
    const Payload update = Stamped(Clock::now());
    for (auto _ : state) {
        std::fill(received.begin(), received.end(), 0);
        for (int i = 0; i < Clients; ++i)
            side.Send(i, update, false);
        Clock::time_point end = Clock::now() + RoundLimit;
        auto done = [&received] {
            return std::all_of(received.begin(), received.end(), [](int n) { return n >= PerRoom - 1; });
        };
        while (!done() && Clock::now() < end)
            side.Poll(count);
        if (!done()) {
            state.SkipWithError("updates lost or late");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * Clients * (PerRoom - 1));
}

// Paced traffic as a battle makes it: state updates at StreamRate from every client, spread evenly, with
// events among them. Reports the deliveries a second and the delivery times.
template <class S>
void Stream(benchmark::State& state) {
    S side;
    if (!side.Ready()) {
        state.SkipWithError("the clients could not join");
        return;
    }
    std::vector<double> latencies;
    const OnReceive record = [&latencies](int, std::span<const std::uint8_t> payload) {
        latencies.push_back(MillisecondsSince(payload, Clock::now()));
    };
    const auto period = std::chrono::duration_cast<Clock::duration>(1s) / StreamRate;
    const auto stagger = period / Clients;
    const int perClient = static_cast<int>(StreamTime / period);
    for (auto _ : state) {
        latencies.clear();
        latencies.reserve(static_cast<std::size_t>(Clients) * perClient * (PerRoom - 1));
        const Clock::time_point start = Clock::now();
        int sent = 0;
        while (sent < Clients * perClient) {
            const Clock::time_point now = Clock::now();
            for (; sent < Clients * perClient; ++sent) {
                const int client = sent % Clients;
                const int round = sent / Clients;
                const Clock::time_point due = start + round * period + client * stagger;
                if (due > now)
                    break;
                side.Send(client, Stamped(due), round % EventEvery == EventEvery - 1);
            }
            side.Poll(record);
        }
        const Clock::time_point end = Clock::now() + DrainTime;
        while (Clock::now() < end)
            side.Poll(record);
    }
    if (latencies.empty()) {
        state.SkipWithError("nothing was delivered");
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    auto percentile = [&latencies](double p) {
        auto at = static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1));
        return latencies[at];
    };
    const double expected = static_cast<double>(Clients) * perClient * (PerRoom - 1);
    state.counters["delivered_per_s"] =
        static_cast<double>(latencies.size()) / std::chrono::duration<double>(StreamTime).count();
    state.counters["delivered_pct"] = 100.0 * static_cast<double>(latencies.size()) / expected;
    state.counters["p50_ms"] = percentile(0.50);
    state.counters["p99_ms"] = percentile(0.99);
}

BENCHMARK(Round<RoomSide>)->Name("Rooms/room_server_round")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Round<BareSide>)->Name("Rooms/bare_relay_round")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Stream<RoomSide>)
    ->Name("Rooms/room_server_stream")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(Stream<BareSide>)
    ->Name("Rooms/bare_relay_stream")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"Rooms/room_server_round/real_time", "Rooms/bare_relay_round/real_time"},
                                 {"Rooms/room_server_stream/iterations:1/real_time:p99_ms",
                                  "Rooms/bare_relay_stream/iterations:1/real_time:p99_ms"},
                                 {"Rooms/room_server_stream/iterations:1/real_time:delivered_per_s",
                                  "Rooms/bare_relay_stream/iterations:1/real_time:delivered_per_s"}});
}
