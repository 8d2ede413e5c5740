#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/rooms/NetworkWire.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/Wire.h"
#include "engine/testing/LogCapture.h"
#include "tools/roomserver/RoomServerProcess.h"

namespace {

using namespace std::chrono_literals;
using namespace engine::rooms;
using Clock = std::chrono::steady_clock;
using roomserver::testing::RoomServerProcess;

// Replies read for what they say; the contents of big ones are of no interest to an attacker.
constexpr std::size_t ReadReplyBytes = 4096;

// Connections of one loopback address other than the honest clients' 127.0.0.1, greeted as clients, serviced
// on a thread of their own that reads and counts what the server sends. The plan runs on that thread once
// every connection was taken in or refused; the thread then goes on servicing them until the swarm goes.
class Swarm {
public:
    using Plan = std::function<void(Swarm&)>;

    Swarm(std::string from, std::string server, std::size_t count, Plan plan)
        : thread_([this, from = std::move(from), server = std::move(server), count,
                   plan = std::move(plan)](std::stop_token stop) { Run(stop, from, server, count, plan); }) {}

    ~Swarm() {
        thread_.request_stop();
        thread_.join();
    }

    // On the swarm's thread.
    void Send(std::size_t peer, const Request& request, bool reliable = true) {
        Send(peer, Wire::EncodeRequest(request), reliable);
    }
    void Send(std::size_t peer, const Bytes& bytes, bool reliable = true) {
        ENetPacket* packet =
            enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(peers_[peer], reliable ? net::ReliableChannel : net::SequencedChannel, packet) !=
            0)
            enet_packet_destroy(packet);
    }
    // Services the connections for `span`, and at least once.
    void Pump(std::chrono::milliseconds span) {
        auto end = Clock::now() + span;
        ENetEvent event;
        do {
            for (int r = enet_host_service(host_, &event, 1); r > 0;
                 r = enet_host_check_events(host_, &event))
                Handle(event);
        } while (Clock::now() < end);
    }
    std::size_t Size() const { return peers_.size(); }
    // Sends a sync from every peer; Done() once all are answered.
    void Finish() {
        for (std::size_t i = 0; i < peers_.size(); ++i)
            Send(i, SyncRequest{1});
        finishing_ = true;
    }

    // Waits at most `limit` for the plan and the server's answers to its last requests.
    bool WaitDone(std::chrono::milliseconds limit) const {
        auto end = Clock::now() + limit;
        while (!done_ && Clock::now() < end)
            std::this_thread::sleep_for(5ms);
        return done_;
    }
    bool Done() const { return done_; }
    int Connected() const { return connected_; }
    int TooManyFromAddress() const { return tooManyFromAddress_; }
    int Refusals() const { return refusals_; }
    int TooManyRooms() const { return tooManyRooms_; }

private:
    void Run(const std::stop_token& stop, const std::string& from, const std::string& server,
             std::size_t count, const Plan& plan) {
        ENetAddress local{};
        enet_address_set_host(&local, from.c_str());
        host_ = enet_host_create(&local, count, net::ChannelCount, 0, 0);
        if (host_ == nullptr) {
            done_ = true;
            return;
        }
        ENetAddress target{};
        enet_address_set_host(&target, "127.0.0.1");
        target.port = static_cast<enet_uint16>(std::stoi(server.substr(server.rfind(':') + 1)));
        for (std::size_t i = 0; i < count; ++i)
            peers_.push_back(enet_host_connect(host_, &target, net::ChannelCount, 0));
        auto settled = [this] {
            return std::all_of(peers_.begin(), peers_.end(), [](ENetPeer* peer) {
                return peer->state == ENET_PEER_STATE_CONNECTED ||
                       peer->state == ENET_PEER_STATE_DISCONNECTED;
            });
        };
        auto end = Clock::now() + 20s;
        while (!settled() && Clock::now() < end && !stop.stop_requested())
            Pump(5ms);
        // A refusal follows the connection's acceptance closely.
        Pump(500ms);
        std::erase_if(peers_, [](ENetPeer* peer) { return peer->state != ENET_PEER_STATE_CONNECTED; });
        if (plan)
            plan(*this);
        else
            Finish();
        while (!stop.stop_requested())
            Pump(5ms);
        enet_host_destroy(host_);
    }

    void Handle(ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                ++connected_;
                Bytes hello = Wire::EncodeRequest(HelloRequest{"app", "1"});
                enet_peer_send(event.peer, net::ReliableChannel,
                               enet_packet_create(hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE));
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT:
                --connected_;
                if (event.data == net::DropTooManyFromAddress)
                    ++tooManyFromAddress_;
                if (std::find(peers_.begin(), peers_.end(), event.peer) != peers_.end())
                    Answered();
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                if (event.packet->dataLength <= ReadReplyBytes)
                    Read(Wire::DecodeReply({event.packet->data, event.packet->dataLength}));
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    void Read(const Result<Reply>& reply) {
        if (!reply.Ok())
            return;
        if (std::holds_alternative<SyncReply>(*reply.value)) {
            Answered();
            return;
        }
        const Message& message = std::get<Message>(*reply.value);
        if (std::holds_alternative<RefusedMessage>(message))
            ++refusals_;
        const auto* failed = std::get_if<JoinFailedMessage>(&message);
        if (failed != nullptr && failed->error == JoinError::TooManyRooms)
            ++tooManyRooms_;
    }

    // A peer answered the last sync, or left.
    void Answered() {
        if (finishing_ && ++synced_ == static_cast<int>(peers_.size()))
            done_ = true;
    }

    ENetHost* host_ = nullptr;
    std::vector<ENetPeer*> peers_;
    int synced_ = 0;
    bool finishing_ = false;
    std::atomic<bool> done_ = false;
    std::atomic<int> connected_ = 0;
    std::atomic<int> tooManyFromAddress_ = 0;
    std::atomic<int> refusals_ = 0;
    std::atomic<int> tooManyRooms_ = 0;
    std::jthread thread_;
};

// Two honest players in a room of their own, whose ping is the round trip of a sync.
class HonestRoom {
public:
    bool Enter(const std::string& address) {
        for (RoomClient* client : {&ann_, &bob_}) {
            if (!client->Connect("app", "1", address) || !client->JoinOrCreateRoom("honest") ||
                !client->WaitForServer(5s))
                return false;
            client->Service();
            if (!client->WaitForServer(5s))
                return false;
            client->Service();
            if (!client->InRoom())
                return false;
        }
        return true;
    }

    // The ping that 95 in 100 of those measured while `busy` holds, and for at least `least`, stay within: a
    // loaded machine may hold up a few, an attack would hold up most.
    Clock::duration Ping(const std::function<bool()>& busy, Clock::duration least = 1s) {
        std::vector<Clock::duration> pings;
        auto start = Clock::now();
        while ((busy() || Clock::now() - start < least) && Clock::now() - start < 60s) {
            auto sent = Clock::now();
            if (!ann_.WaitForServer(10s))
                return 10s;
            pings.push_back(Clock::now() - sent);
            ann_.Service();
            bob_.Service();
        }
        std::sort(pings.begin(), pings.end());
        return pings[pings.size() * 95 / 100];
    }

private:
    RoomClient ann_;
    RoomClient bob_;
};

std::shared_ptr<const Bytes> Filled(std::size_t size) {
    return std::make_shared<const Bytes>(size, std::uint8_t{7});
}

// A server built with the address sanitizer holds freed memory back in quarantine, so its growth says
// nothing of what it keeps.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool GrowthReadable = false;
#else
constexpr bool GrowthReadable = true;
#endif

// The server's memory grew by less than `megabytes` since it held `before` kilobytes.
void ExpectGrowthBelow(const RoomServerProcess& server, long before, long megabytes) {
    if (GrowthReadable) {
        EXPECT_LT((server.ResidentKilobytes() - before) / 1024, megabytes);
    }
}

TEST(RoomServerUnderAttack, OneAddressTakesNoMoreThanItsShareOfTheConnections) {
    RoomServerProcess server;
    ASSERT_TRUE(server.Started());
    Swarm swarm("127.0.0.2", server.Address(), 1024, {});
    ASSERT_TRUE(swarm.WaitDone(30s));
    EXPECT_EQ(swarm.Connected(), 64);
    EXPECT_EQ(swarm.TooManyFromAddress(), 1024 - 64);

    HonestRoom honest;
    ASSERT_TRUE(honest.Enter(server.Address()));
    EXPECT_LT(honest.Ping([] { return false; }), 100ms);
}

TEST(RoomServerUnderAttack, AClientRefusedAtTheBoundsIsToldWhy) {
    struct Case {
        std::vector<std::string> options;
        DisconnectCause cause;
    };
    const Case cases[] = {
        {{"--max-peers", "1"}, DisconnectCause::ServerFull},
        {{"--max-per-address", "1"}, DisconnectCause::TooManyConnections},
        {{"--max-peers", "1", "--threads", "4"}, DisconnectCause::ServerFull},
        {{"--max-per-address", "1", "--threads", "4"}, DisconnectCause::TooManyConnections},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.options[0] + (test.options.size() > 2 ? " " + test.options[2] : ""));
        RoomServerProcess server(test.options);
        ASSERT_TRUE(server.Started());
        RoomClient first, second;
        std::vector<DisconnectCause> causes;
        second.OnFailedToConnect().Add([&](DisconnectCause cause) { causes.push_back(cause); });
        ASSERT_TRUE(first.Connect("app", "1", server.Address()));
        ASSERT_TRUE(first.WaitForServer(5s));
        ASSERT_TRUE(second.Connect("app", "1", server.Address()));
        EXPECT_FALSE(second.WaitForServer(5s));
        second.Service();
        EXPECT_EQ(causes, std::vector<DisconnectCause>{test.cause});
        EXPECT_TRUE(first.WaitForServer(5s));
    }
}

TEST(RoomServerUnderAttack, TheClientLogsWhatTheServerRefusedItAndWhy) {
    RoomServerProcess server;
    ASSERT_TRUE(server.Started());
    engine::testing::LogCapture log;
    RoomClient client;
    ASSERT_TRUE(client.Connect("app", "1", server.Address()));
    ASSERT_TRUE(client.JoinOrCreateRoom("alone"));
    ASSERT_TRUE(client.WaitForServer(5s));
    client.Service();
    ASSERT_TRUE(client.InRoom());
    const RaiseEventOptions cached{.CachingOption = EventCaching::AddToRoomCache};
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(client.RaiseEvent(1, Value(ByteArray(600 * 1024, 7)), cached));
    ASSERT_TRUE(client.WaitForServer(5s));
    client.Service();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "The room server refused RaiseEvent 1: the room's cache would pass its bounds "
                             "(1024 events, 1048576 bytes)"))
        << log.Text();
}

// Rounds of a hundred events of a megabyte each in the global cache of a room kept for its longest time to
// live after the attacker left.
TEST(RoomServerUnderAttack, ARoomCachesNoMoreThanItsCacheBound) {
    RoomServerProcess server;
    ASSERT_TRUE(server.Started());
    HonestRoom honest;
    ASSERT_TRUE(honest.Enter(server.Address()));
    long before = server.ResidentKilobytes();
    Swarm swarm("127.0.0.2", server.Address(), 1, [](Swarm& swarm) {
        RoomSettings kept;
        kept.emptyRoomTtl = Wire::MaxEmptyRoomTtl;
        swarm.Send(0, JoinRequest{JoinMode::Create, "hoard", kept, "x"});
        Bytes megabyte = Wire::EncodeRequest(
            RaiseEventRequest{1, Filled(1'000'000), {.CachingOption = EventCaching::AddToRoomCacheGlobal}});
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 100; ++i)
                swarm.Send(0, megabyte);
            swarm.Pump(1ms);
        }
        swarm.Send(0, LeaveRequest{});
        swarm.Finish();
    });
    EXPECT_LT(honest.Ping([&] { return !swarm.Done(); }), 100ms);
    ASSERT_TRUE(swarm.WaitDone(60s));
    EXPECT_EQ(swarm.Refusals(), 299);
    ExpectGrowthBelow(server, before, 48);
}

// Rooms made one after the other by one connection, each with almost the most properties a room holds, and
// kept for their longest time to live.
TEST(RoomServerUnderAttack, OneConnectionMakesNoMoreThanItsShareOfRooms) {
    RoomServerProcess server;
    ASSERT_TRUE(server.Started());
    HonestRoom honest;
    ASSERT_TRUE(honest.Enter(server.Address()));
    long before = server.ResidentKilobytes();
    Swarm swarm("127.0.0.2", server.Address(), 1, [](Swarm& swarm) {
        RoomSettings settings;
        settings.emptyRoomTtl = Wire::MaxEmptyRoomTtl;
        settings.properties = {{"p", Filled(62 * 1024)}};
        for (int i = 0; i < 5000; ++i) {
            swarm.Send(0, JoinRequest{JoinMode::Create, "flood-" + std::to_string(i), settings, "x"});
            swarm.Send(0, LeaveRequest{});
            if (i % 50 == 0)
                swarm.Pump(0ms);
        }
        swarm.Finish();
    });
    EXPECT_LT(honest.Ping([&] { return !swarm.Done(); }), 100ms);
    ASSERT_TRUE(swarm.WaitDone(60s));
    EXPECT_EQ(swarm.TooManyRooms(), 5000 - 8);
    ExpectGrowthBelow(server, before, 48);
}

// A lobby of 64 members whose list holds 256 rooms with the most listed bytes each, and 200 KB of changes to
// a listed property.
TEST(RoomServerUnderAttack, ListedChangesReachTheLobbyAsFewListsEncodedOnce) {
    RoomServerProcess server;
    ASSERT_TRUE(server.Started());
    Swarm lobby("127.0.0.2", server.Address(), 64, [](Swarm& swarm) {
        for (std::size_t i = 0; i < swarm.Size(); ++i)
            swarm.Send(i, JoinLobbyRequest{});
        swarm.Finish();
    });
    ASSERT_TRUE(lobby.WaitDone(30s));
    HonestRoom honest;
    ASSERT_TRUE(honest.Enter(server.Address()));
    long before = server.ResidentKilobytes();
    Swarm rooms("127.0.0.3", server.Address(), 32, [](Swarm& swarm) {
        RoomSettings listed;
        listed.emptyRoomTtl = Wire::MaxEmptyRoomTtl;
        listed.lobbyKeys = {"p"};
        listed.properties = {{"p", Filled(2000)}};
        for (std::size_t i = 0; i < swarm.Size(); ++i) {
            for (int r = 0; r < 8; ++r) {
                if (r != 0)
                    swarm.Send(i, LeaveRequest{});
                swarm.Send(i,
                           JoinRequest{JoinMode::Create, "listed-" + std::to_string(i * 8 + r), listed, "x"});
            }
        }
        swarm.Pump(1ms);
        for (int change = 0; change < 100; ++change) {
            auto value = std::make_shared<Bytes>(2000, std::uint8_t{7});
            (*value)[0] = static_cast<std::uint8_t>(change);
            swarm.Send(0, RoomPropertiesRequest{{{"p", value}}});
            swarm.Pump(1ms);
        }
        swarm.Finish();
    });
    EXPECT_LT(honest.Ping([&] { return !rooms.Done(); }, 3s), 100ms);
    ASSERT_TRUE(rooms.WaitDone(60s));
    ExpectGrowthBelow(server, before, 100);
}

// 200 connections of four addresses in rooms of ten, each sending events of 500 KB to the others of its room.
TEST(RoomServerUnderAttack, BigEventsOfManySendersDoNotSlowAnotherRoom) {
    RoomServerProcess server;
    ASSERT_TRUE(server.Started());
    HonestRoom honest;
    ASSERT_TRUE(honest.Enter(server.Address()));
    std::vector<std::unique_ptr<Swarm>> swarms;
    for (int a = 0; a < 4; ++a) {
        std::string from = "127.0.0." + std::to_string(2 + a);
        swarms.push_back(std::make_unique<Swarm>(from.c_str(), server.Address(), 50, [a](Swarm& swarm) {
            for (std::size_t i = 0; i < swarm.Size(); ++i)
                swarm.Send(
                    i,
                    JoinRequest{JoinMode::JoinOrCreate, "fan-" + std::to_string((a * 50 + i) / 10), {}, "x"});
            Bytes big = Wire::EncodeRequest(RaiseEventRequest{1, Filled(500 * 1024), {}});
            auto end = Clock::now() + 3s;
            while (Clock::now() < end) {
                for (std::size_t i = 0; i < swarm.Size(); ++i)
                    swarm.Send(i, big);
                swarm.Pump(500ms);
            }
            swarm.Finish();
        }));
    }
    auto busy = [&] {
        return std::any_of(swarms.begin(), swarms.end(), [](const auto& swarm) { return !swarm->Done(); });
    };
    EXPECT_LT(honest.Ping(busy, 3s), 100ms);
    for (const auto& swarm : swarms) {
        ASSERT_TRUE(swarm->WaitDone(60s));
        EXPECT_GT(swarm->Refusals(), 0);
    }
}

}  // namespace
