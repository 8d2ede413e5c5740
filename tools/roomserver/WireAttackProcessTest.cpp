#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/rooms/KeyFloodTestSupport.h"
#include "engine/rooms/NetworkWire.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/Wire.h"
#include "engine/testing/LogCapture.h"
#include "tools/roomserver/RoomServerProcess.h"

namespace {

using namespace std::chrono_literals;
using engine::rooms::Bytes;
using engine::rooms::Player;
using engine::rooms::RoomClient;
using engine::rooms::Wire;
using engine::rooms::testing_support::CollidingTable;
using roomserver::testing::RoomServerProcess;
using Clock = std::chrono::steady_clock;

// A peer that speaks ENet and writes the room protocol's packets as it likes.
class Attacker {
public:
    explicit Attacker(std::uint16_t port) {
        engine::rooms::net::Initialize();
        host_ = enet_host_create(nullptr, 1, engine::rooms::net::ChannelCount, 0, 0);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        peer_ = enet_host_connect(host_, &address, engine::rooms::net::ChannelCount, 0);
        ENetEvent event;
        connected_ = enet_host_service(host_, &event, 2000) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
    }
    ~Attacker() { enet_host_destroy(host_); }

    bool Connected() const { return connected_; }
    std::optional<std::uint32_t> DroppedWith() const { return dropped_; }

    void Send(const Bytes& bytes) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        enet_peer_send(peer_, engine::rooms::net::ReliableChannel, packet);
    }

    // Keeps the connection going for at most `limit`, reading nothing of what arrives.
    void Serve(std::chrono::milliseconds limit) {
        const Clock::time_point end = Clock::now() + limit;
        ENetEvent event;
        while (!dropped_ && Clock::now() < end && enet_host_service(host_, &event, 1) >= 0) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
            if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                dropped_ = event.data;
        }
    }

private:
    ENetHost* host_;
    ENetPeer* peer_;
    bool connected_ = false;
    std::optional<std::uint32_t> dropped_;
};

// Two honest players, Ann alone in a room of her own and Bob in the room the attacker joins, on the room
// server program.
class WireAttackTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.Started());
        for (auto [client, room] : {std::pair{&ann, "calm"}, std::pair{&bob, "target"}}) {
            ASSERT_TRUE(client->Connect("app", "1", server.Address()));
            ASSERT_TRUE(client->JoinOrCreateRoom(room));
            ASSERT_TRUE(client->WaitForServer(5s));
            client->Service();
            ASSERT_TRUE(client->InRoom());
        }
        bob.OnPlayerEnteredRoom().Add([this](const Player&) { ++entered; });
        ASSERT_TRUE(attacker.Connected());
        attacker.Send(Wire::EncodeRequest(engine::rooms::HelloRequest{"app", "1"}));
        attacker.Send(Wire::EncodeRequest(
            engine::rooms::JoinRequest{engine::rooms::JoinMode::Join, "target", {}, "Mallory"}));
        ASSERT_TRUE(Until([this] { return entered == 1; }));
    }

    // Runs the honest players' frames while the attacker's packets travel, until `done` or ten seconds;
    // measures Ann's round trips to the server and how long each of Bob's frames took.
    bool Until(const std::function<bool()>& done) {
        const Clock::time_point end = Clock::now() + 10s;
        while (!done() && Clock::now() < end) {
            attacker.Serve(5ms);
            const Clock::time_point asked = Clock::now();
            if (!ann.WaitForServer(2s))
                return false;
            longestRoundTrip = std::max(longestRoundTrip, Clock::now() - asked);
            const Clock::time_point frame = Clock::now();
            bob.Service();
            longestFrame = std::max(longestFrame, Clock::now() - frame);
        }
        return done();
    }

    static long long Ms(Clock::duration time) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(time).count();
    }

    RoomServerProcess server;
    RoomClient ann, bob;
    Attacker attacker{server.Started() ? server.Port() : std::uint16_t{0}};
    engine::testing::LogCapture log;
    int entered = 0;
    Clock::duration longestRoundTrip{};
    Clock::duration longestFrame{};
};

TEST_F(WireAttackTest, AMegabyteOfCollidingKeysStallsNeitherTheServerNorAnHonestClient) {
    const auto logged = [this](const char* fragment) { return [=, this] { return log.Contains(fragment); }; };

    // Raised as an event: the server relays the content unread, and Bob refuses it.
    engine::rooms::RaiseEventRequest event;
    event.code = 7;
    event.content = std::make_shared<const Bytes>(CollidingTable(100'000));
    Bytes raised = Wire::EncodeRequest(event);
    ASSERT_LE(raised.size(), Wire::MaxPacket);
    attacker.Send(raised);
    EXPECT_TRUE(Until(logged("Event 7 from actor 2 dropped"))) << log.Text();

    // As a room property within the room's bytes: the server keeps it, and Bob refuses it.
    engine::rooms::RoomPropertiesRequest property;
    property.changes.push_back({"flood", std::make_shared<const Bytes>(CollidingTable(6'000))});
    attacker.Send(Wire::EncodeRequest(property));
    EXPECT_TRUE(Until(logged("Room property \"flood\" dropped"))) << log.Text();

    // As the body of a property change: the server refuses the packet and drops the attacker.
    Bytes change{static_cast<std::uint8_t>(engine::rooms::Value::Type::Array), 0, 0, 0, 2,
                 static_cast<std::uint8_t>(engine::rooms::Value::Type::Byte),  8};
    Bytes flood = CollidingTable(100'000);
    change.insert(change.end(), flood.begin(), flood.end());
    attacker.Send(change);
    EXPECT_TRUE(Until([this] { return attacker.DroppedWith().has_value(); }));
    EXPECT_EQ(attacker.DroppedWith(), std::optional<std::uint32_t>(engine::rooms::net::DropMalformed));

    EXPECT_LT(longestRoundTrip, 100ms) << Ms(longestRoundTrip) << " ms";
    EXPECT_LT(longestFrame, 100ms) << Ms(longestFrame) << " ms";
    EXPECT_TRUE(ann.InRoom());
    EXPECT_TRUE(bob.InRoom());
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
