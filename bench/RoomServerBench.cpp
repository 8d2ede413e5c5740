#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <memory>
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
// A round: every client sends one state update, unreliable and sequenced as state streams go; it ends when
// every other client of its room has it, or after this long.
constexpr auto RoundLimit = 2s;

// The room server and 128 room clients, 8 to a room.
void RoomServerRound(benchmark::State& state) {
    std::string error;
    auto started = engine::rooms::NetworkRoomServer::Start({}, error);
    if (started == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    engine::rooms::RoomServerThread server(std::move(started));
    std::vector<std::unique_ptr<engine::rooms::RoomClient>> clients;
    std::vector<int> received(Rooms * PerRoom, 0);
    for (int i = 0; i < Rooms * PerRoom; ++i) {
        auto client = std::make_unique<engine::rooms::RoomClient>();
        client->OnEvent().Add([&received, i](const engine::rooms::EventData&) { ++received[i]; });
        client->Connect("bench", "1", server.Address());
        client->JoinOrCreateRoom("room" + std::to_string(i / PerRoom));
        client->WaitForServer(5s);
        client->Service();
        clients.push_back(std::move(client));
    }
    for (auto& client : clients) {
        client->WaitForServer(5s);
        client->Service();
    }
    const engine::rooms::Value update(engine::rooms::ByteArray(48, 7));
    for (auto _ : state) {
        std::fill(received.begin(), received.end(), 0);
        for (auto& client : clients)
            client->RaiseEvent(1, update, {}, {false});
        Clock::time_point end = Clock::now() + RoundLimit;
        int done = 0;
        while (done < Rooms * PerRoom && Clock::now() < end) {
            done = 0;
            for (std::size_t i = 0; i < clients.size(); ++i) {
                clients[i]->Service();
                done += received[i] >= PerRoom - 1;
            }
        }
        if (done < Rooms * PerRoom) {
            state.SkipWithError("updates lost or late");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * Rooms * PerRoom * (PerRoom - 1));
}

// The same traffic through a relay that forwards each packet to the sender's room and does nothing else.
void BareRelayRound(benchmark::State& state) {
    enet_initialize();
    ENetAddress address{ENET_HOST_ANY, 0};
    ENetHost* relay = enet_host_create(&address, Rooms * PerRoom + 8, 2, 0, 0);
    std::uint16_t port = relay->address.port;
    std::atomic<int> joinedCount = 0;
    std::jthread relaying([relay, &joinedCount](std::stop_token stop) {
        std::vector<ENetPeer*> joined;
        ENetEvent event;
        while (!stop.stop_requested()) {
            for (int r = enet_host_service(relay, &event, 5); r > 0;
                 r = enet_host_check_events(relay, &event)) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(joined.size()));
                    joined.push_back(event.peer);
                    joinedCount = static_cast<int>(joined.size());
                } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    auto index = reinterpret_cast<std::uintptr_t>(event.peer->data);
                    std::size_t first = index / PerRoom * PerRoom;
                    for (std::size_t i = first; i < first + PerRoom && i < joined.size(); ++i) {
                        if (i == index)
                            continue;
                        enet_peer_send(joined[i], 1,
                                       enet_packet_create(event.packet->data, event.packet->dataLength, 0));
                    }
                    enet_packet_destroy(event.packet);
                }
            }
            enet_host_flush(relay);
        }
    });
    std::vector<ENetHost*> hosts;
    std::vector<ENetPeer*> peers;
    ENetAddress target{};
    enet_address_set_host(&target, "127.0.0.1");
    target.port = port;
    for (int i = 0; i < Rooms * PerRoom; ++i) {
        ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
        ENetPeer* peer = enet_host_connect(host, &target, 2, 0);
        // Connected one at a time, so that the relay numbers them in this order.
        Clock::time_point end = Clock::now() + 2s;
        ENetEvent event;
        while (joinedCount <= i && Clock::now() < end)
            enet_host_service(host, &event, 1);
        hosts.push_back(host);
        peers.push_back(peer);
    }
    const std::vector<std::uint8_t> update(64, 7);
    std::vector<int> received(hosts.size(), 0);
    bool failed = false;
    for (auto _ : state) {
        std::fill(received.begin(), received.end(), 0);
        for (std::size_t i = 0; i < hosts.size(); ++i) {
            enet_peer_send(peers[i], 1, enet_packet_create(update.data(), update.size(), 0));
            enet_host_flush(hosts[i]);
        }
        Clock::time_point end = Clock::now() + RoundLimit;
        int done = 0;
        while (done < Rooms * PerRoom && Clock::now() < end) {
            done = 0;
            for (std::size_t i = 0; i < hosts.size(); ++i) {
                ENetEvent event;
                while (enet_host_service(hosts[i], &event, 0) > 0) {
                    if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                        ++received[i];
                        enet_packet_destroy(event.packet);
                    }
                }
                done += received[i] >= PerRoom - 1;
            }
        }
        if (done < Rooms * PerRoom) {
            failed = true;
            break;
        }
    }
    relaying.request_stop();
    relaying.join();
    for (ENetHost* host : hosts)
        enet_host_destroy(host);
    enet_host_destroy(relay);
    if (failed) {
        state.SkipWithError("updates lost or late");
        return;
    }
    state.SetItemsProcessed(state.iterations() * Rooms * PerRoom * (PerRoom - 1));
}

BENCHMARK(RoomServerRound)->Name("Rooms/room_server_round")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareRelayRound)->Name("Rooms/bare_relay_round")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {{"Rooms/room_server_round/real_time", "Rooms/bare_relay_round/real_time"}});
}
