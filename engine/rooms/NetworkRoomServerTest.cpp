/*
 * Runs real servers on free loopback ports and checks from the outside how they treat their peers.
 * In the fixture's tests a well-behaved RoomClient, the watcher, sits in room "arena" while a
 * RawPeer sends chosen bytes over plain ENet, and both sides are then checked: the reason the raw
 * peer was given and what the room was told. The server runs on a thread of its own, so a test
 * first waits for a round trip or a deadline and calls Service on the client before it looks at
 * the client's state.
 */
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/rooms/NetworkRoomServer.h"
#include "engine/rooms/NetworkWire.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/Wire.h"

namespace engine::rooms {
namespace {

using namespace std::chrono_literals;

// A peer that speaks ENet but not necessarily the room protocol.
class RawPeer {
public:
    // Waits up to 2 s for the handshake and keeps the outcome in connected_, since a constructor
    // cannot use ASSERT. ENet must already have been started in the process, as nothing here does
    // it.
    explicit RawPeer(std::uint16_t port) {
        host_ = enet_host_create(nullptr, 1, net::ChannelCount, 0, 0);
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        peer_ = enet_host_connect(host_, &address, net::ChannelCount, 0);
        ENetEvent event;
        connected_ = enet_host_service(host_, &event, 2000) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
    }
    // Destroying the host sends the server no disconnect notice, which is what lets a test play a
    // client that vanishes.
    ~RawPeer() { enet_host_destroy(host_); }

    bool Connected() const { return connected_; }

    // The packet copies the bytes, so they may be temporary. The flush puts it on the wire at
    // once, as the host is otherwise serviced only in WaitForDisconnect.
    void Send(const Bytes& bytes) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        enet_peer_send(peer_, net::ReliableChannel, packet);
        enet_host_flush(host_);
    }

    // Services the host for at most `limit`; the disconnect's data once the server ends the connection.
    std::optional<std::uint32_t> WaitForDisconnect(std::chrono::milliseconds limit) {
        auto end = std::chrono::steady_clock::now() + limit;
        ENetEvent event;
        // Short 10 ms waits let the deadline be checked even when nothing arrives. Received
        // packets belong to the caller and are destroyed unread.
        while (std::chrono::steady_clock::now() < end) {
            if (enet_host_service(host_, &event, 10) <= 0)
                continue;
            if (event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
            if (event.type == ENET_EVENT_TYPE_DISCONNECT)
                return event.data;
        }
        return std::nullopt;
    }

private:
    ENetHost* host_;
    ENetPeer* peer_;
    bool connected_ = false;
};

class NetworkRoomServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        NetworkRoomServer::Options options;
        // Short enough that a silent peer is dropped well within the 5 s the test for it allows.
        options.peerTimeout = 600ms;
        auto started = NetworkRoomServer::Start(options, error);
        ASSERT_NE(started, nullptr) << error;
        port = started->Port();
        server = std::make_unique<RoomServerThread>(std::move(started));
        ASSERT_TRUE(watcher.Connect("app", "1.0", server->Address()));
        watcher.OnPlayerLeftRoom().Add([this](const Player& p) { left.push_back(p.ActorNumber()); });
        ASSERT_TRUE(watcher.JoinOrCreateRoom("arena"));
        ASSERT_TRUE(watcher.WaitForServer(5s));
        watcher.Service();
        ASSERT_TRUE(watcher.InRoom());
    }

    // A raw peer greeted and in the watcher's room as actor 2.
    void Enter(RawPeer& raw) {
        ASSERT_TRUE(raw.Connected());
        raw.Send(Wire::EncodeRequest(HelloRequest{"app", "1.0"}));
        raw.Send(Wire::EncodeRequest(JoinRequest{JoinMode::Join, "arena", {}, "Raw"}));
        // The raw peer's requests are already flushed, so the watcher's round trip is counted on
        // to finish after the join was handled and told to the room.
        ASSERT_TRUE(watcher.WaitForServer(5s));
        watcher.Service();
        ASSERT_EQ(watcher.CurrentRoom()->PlayerCount(), 2);
    }

    std::uint16_t port = 0;
    // Declared before the watcher and so destroyed after it: the client goes while its server
    // still runs.
    std::unique_ptr<RoomServerThread> server;
    RoomClient watcher;
    std::vector<int> left;
};

TEST_F(NetworkRoomServerTest, APeerSendingWhatIsNotARequestIsDroppedAndItsRoomTold) {
    struct Case {
        const char* name;
        Bytes packet;
    };
    // One character past the bound, the shortest name that exceeds it.
    Bytes oversized = Wire::EncodeRequest(NickNameRequest{std::string(Wire::MaxName + 1, 'n')});
    Bytes unknownKind = Wire::EncodeRequest(LeaveRequest{});
    unknownKind.back() = 0x77;
    const Case cases[] = {
        {"bytes that are no value", {0xff, 0x00, 0x13}},
        {"an unknown kind", unknownKind},
        {"a name over the bound", oversized},
        {"a second greeting", Wire::EncodeRequest(HelloRequest{"app", "1.0"})},
        {"a join with no room name", Wire::EncodeRequest(JoinRequest{JoinMode::Join, "", {}, "x"})},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The watcher and its room live through all the cases, so the record is emptied and a new
        // peer joins for each one.
        left.clear();
        RawPeer raw(port);
        Enter(raw);
        raw.Send(test.packet);
        // The exact reason matters: a timeout would carry 0, so this shows the server ended the
        // connection because of the packet.
        EXPECT_EQ(raw.WaitForDisconnect(3s), std::optional<std::uint32_t>(net::DropMalformed));
        ASSERT_TRUE(watcher.WaitForServer(5s));
        watcher.Service();
        EXPECT_EQ(left.size(), 1u);
        EXPECT_EQ(watcher.CurrentRoom()->PlayerCount(), 1);
    }
}

TEST_F(NetworkRoomServerTest, APeerThatStopsAnsweringIsDroppedAndItsRoomTold) {
    {
        RawPeer raw(port);
        Enter(raw);
        // Destroyed without a word, as a client that vanishes mid-battle.
    }
    auto end = std::chrono::steady_clock::now() + 5s;
    // The watcher has to be serviced all the while, or it would leave packets unacknowledged
    // itself and run into the same 600 ms timeout.
    while (left.empty() && std::chrono::steady_clock::now() < end) {
        watcher.WaitForServer(100ms);
        watcher.Service();
    }
    // Exactly one departure, that of actor 2; the watcher, which kept answering, stays in the
    // room.
    EXPECT_EQ(left, (std::vector<int>{2}));
    EXPECT_TRUE(watcher.InRoom());
}

TEST_F(NetworkRoomServerTest, ARequestBeforeTheGreetingIsDropped) {
    RawPeer raw(port);
    ASSERT_TRUE(raw.Connected());
    // The same join is accepted in Enter after a greeting, so here only the missing greeting can
    // be the cause.
    raw.Send(Wire::EncodeRequest(JoinRequest{JoinMode::Join, "arena", {}, "x"}));
    EXPECT_EQ(raw.WaitForDisconnect(3s), std::optional<std::uint32_t>(net::DropMalformed));
}

TEST(NetworkRoomServerRegions, TheServerNamesItsRegionAndAnswersPingsForItAlone) {
    std::string error;
    NetworkRoomServer::Options options;
    options.region = RegionCode::Jp;
    auto started = NetworkRoomServer::Start(options, error);
    ASSERT_NE(started, nullptr) << error;
    RoomServerThread server(std::move(started));

    RoomClient client;
    client.SetServerSettings({"app", "1", nullptr});
    client.SetServiceAddress(server.Address());
    ASSERT_TRUE(client.ConnectToBestRegion("1"));
    // One deadline for both loops: choosing the region and the pings share these 5 s.
    auto end = std::chrono::steady_clock::now() + 5s;
    while (!client.CurrentRegion() && std::chrono::steady_clock::now() < end) {
        client.WaitForServer(100ms);
        client.Service();
    }
    EXPECT_EQ(client.CurrentRegion(), std::optional(RegionCode::Jp));

    std::unique_ptr<RegionPinger> pinger = client.CreateRegionPinger();
    auto served = pinger->PingSocket(RegionCode::Jp);
    auto other = pinger->PingSocket(RegionCode::Eu);
    while (!pinger->Done() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(5ms);
    // Both pings finish, but only the region the server runs in has a time; done does not mean
    // answered.
    EXPECT_TRUE(served->isDone());
    EXPECT_TRUE(other->isDone());
    ASSERT_TRUE(pinger->LastPing(RegionCode::Jp));
    EXPECT_GE(*pinger->LastPing(RegionCode::Jp), 0);
    EXPECT_FALSE(pinger->LastPing(RegionCode::Eu));

    // An address without a port leaves nothing to ping, so the ping is done at once and has no
    // time.
    NetworkRegionPinger nowhere("no port");
    EXPECT_TRUE(nowhere.PingSocket(RegionCode::Jp)->isDone());
    EXPECT_TRUE(nowhere.Done());
    EXPECT_FALSE(nowhere.LastPing(RegionCode::Jp));
}

}  // namespace
}  // namespace engine::rooms
