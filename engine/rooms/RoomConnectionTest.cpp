/*
 * Checks how a room client's connection begins and ends, what the client is told of it, and how
 * far it believes what a server sends. The parameterised tests run real clients against a
 * TestServer, once in process and once over the network, and compare the recorded callbacks with
 * the expected list. The RoomNetworkLink tests replace the server with a scripted ENet host, whose
 * replies go out just while the test services it, so the test decides when the server speaks and
 * when it falls silent. The last two tests call ServerCore directly, with no client or transport.
 * Nothing reaches a client's record until that client is serviced, so most steps are an action, a
 * bounded wait and then a comparison.
 */
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/rooms/NetworkWire.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomsTestSupport.h"
#include "engine/rooms/ServerCore.h"
#include "engine/rooms/Wire.h"
#include "engine/testing/LogCapture.h"

namespace engine::rooms {
namespace {

using namespace std::chrono_literals;
using engine::testing::LogCapture;
using testing_support::Settle;
using testing_support::TestServer;
using testing_support::Transport;

// A client that writes down, in order, what it is told of its connection, and who enters and leaves its room.
struct Client {
    // The callbacks capture `this`, so a Client has to stay at the address where it was built; the
    // tests keep them as locals and pass references or pointers.
    explicit Client(std::string nickName) {
        client.SetNickName(std::move(nickName));
        client.OnConnectedToMaster().Add([this] { told.push_back("connected"); });
        client.OnFailedToConnect().Add(
            [this](DisconnectCause cause) { told.push_back("failed to connect: " + EnumName(cause)); });
        client.OnConnectionFail().Add(
            [this](DisconnectCause cause) { told.push_back("connection failed: " + EnumName(cause)); });
        client.OnDisconnected().Add(
            [this](DisconnectCause cause) { told.push_back("disconnected: " + EnumName(cause)); });
        client.OnPlayerEnteredRoom().Add([this](const Player& player) { entered.push_back(player); });
        client.OnPlayerLeftRoom().Add([this](const Player& player) { left.push_back(player.ActorNumber()); });
    }

    // What it was told since the last call.
    std::vector<std::string> Told() { return std::exchange(told, {}); }

    // The callbacks write to the vectors below only when the client is serviced, on the thread of
    // the test, so no lock is needed.
    RoomClient client;
    std::vector<std::string> told;
    std::vector<Player> entered;
    std::vector<int> left;
};

// Services the clients until `done`, or for at most 10 s: a network server drops a silent peer in its own
// time.
bool ServiceUntil(const std::function<bool()>& done, std::initializer_list<Client*> clients) {
    // A steady clock keeps the limit right even if the system time is changed during the test.
    auto end = std::chrono::steady_clock::now() + 10s;
    // The condition is looked at between whole passes, so everything one pass delivers to a client
    // is recorded before the wait ends.
    while (!done() && std::chrono::steady_clock::now() < end) {
        for (Client* each : clients) {
            each->client.WaitForServer(1s);
            each->client.Service();
        }
        std::this_thread::sleep_for(5ms);
    }
    // Asked once more, so that a condition met in the very last pass still counts although the
    // time is up.
    return done();
}

// Only looks, unlike the member of the same name, which empties the record. It can therefore be
// the condition of a wait whose result is compared afterwards.
bool Told(Client& client) {
    return !client.told.empty();
}

// Connects the member if need be, then waits until it is in the room. A failed ASSERT returns from
// this function alone; the test is marked failed, but its caller carries on.
void Enter(TestServer& server, Client& member, const std::string& room) {
    if (!member.client.IsConnected()) {
        ASSERT_TRUE(server.Connect(member.client));
    }
    ASSERT_TRUE(member.client.JoinOrCreateRoom(room));
    ASSERT_TRUE(ServiceUntil([&] { return member.client.InRoom(); }, {&member}));
    // Drops the "connected" of the way in, so that later comparisons see only what the test itself
    // brings about.
    member.Told();
}

// GetParam() is the transport, so the body of a test must hold for both the in-process and the
// network server.
class RoomConnectionTest : public ::testing::TestWithParam<Transport> {
protected:
    // The network server drops a silent peer soon, so that the others see it leave within the test.
    std::unique_ptr<TestServer> NewServer() {
        return std::make_unique<TestServer>(GetParam(), nullptr, 400ms);
    }

    // Ann makes the arena and is its master, Bob is actor 2 in it.
    void Meet(TestServer& server, Client& ann, Client& bob) {
        // The order gives the actor numbers the tests rely on: Ann creates the room as actor 1,
        // Bob joins it as actor 2.
        Enter(server, ann, "arena");
        Enter(server, bob, "arena");
        // Bob being in the room does not mean that Ann has heard of it. Waiting for that and
        // clearing it leaves `entered` free for later arrivals, such as Bob's return.
        ASSERT_TRUE(ServiceUntil([&] { return !ann.entered.empty(); }, {&ann}));
        ann.entered.clear();
    }
};

// One way for Bob's connection to end, with what he is to be told, in order. `end` gets the owning
// pointer by reference, so that a case can destroy the server itself.
struct LinkEnd {
    const char* name;
    std::function<void(std::unique_ptr<TestServer>& server, Client& ann, Client& bob)> end;
    std::vector<std::string> told;
};

// An end the client asked for is no failure, so "connection failed" is not expected before
// "disconnected", as it is in the other three cases.
const LinkEnd OwnDisconnect{"its own disconnect",
                            [](auto&, Client&, Client& bob) { bob.client.Disconnect(); },
                            {"disconnected: ClientRequest"}};
const LinkEnd LostNetwork{"a lost network",
                          [](auto&, Client&, Client& bob) { bob.client.SimulateConnectionLoss(); },
                          {"connection failed: Timeout", "disconnected: Timeout"}};
// 2 is Bob's actor number from Meet. Ann, the master, makes the request, yet the outcome is
// awaited at Bob's end.
const LinkEnd MasterClose{"closed by the master",
                          [](auto&, Client& ann, Client&) { ASSERT_TRUE(ann.client.CloseConnection(2)); },
                          {"connection failed: ClosedByMaster", "disconnected: ClosedByMaster"}};
// Leaves the caller's pointer null, which the test takes as the sign that there is no server left
// to serve Ann.
const LinkEnd ServerGone{"the server gone",
                         [](auto& server, Client&, Client&) { server.reset(); },
                         {"connection failed: ServerClosed", "disconnected: ServerClosed"}};

TEST_P(RoomConnectionTest, EachEndOfAnEstablishedLinkIsToldOnceWithItsCauseAndTheRoomSeesThePlayerLeave) {
    // Each case gets a new server and new clients, so the actor numbers start from 1 again and no
    // event carries over.
    for (const LinkEnd& test : {OwnDisconnect, LostNetwork, MasterClose, ServerGone}) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<TestServer> server = NewServer();
        Client ann("Ann");
        Client bob("Bob");
        Meet(*server, ann, bob);

        test.end(server, ann, bob);
        // The wait ends after the first pass that tells Bob anything. Comparing the whole list
        // right after it therefore also requires "connection failed" and "disconnected" to come in
        // the same pass.
        ASSERT_TRUE(ServiceUntil([&] { return Told(bob); }, {&bob}));
        EXPECT_EQ(bob.Told(), test.told);
        EXPECT_FALSE(bob.client.IsConnected());
        EXPECT_EQ(bob.client.CurrentRoom(), nullptr);
        // One more service after the end would bring out a second report of the same cause.
        bob.client.Service();
        EXPECT_TRUE(bob.told.empty()) << "told twice";
        // With the server destroyed, Ann's own link is gone too, and nobody can tell her that Bob
        // left.
        if (server == nullptr)
            continue;
        // For a lost network this can take until the server gives Bob's silent peer up, hence a
        // wait and not a direct check.
        ASSERT_TRUE(ServiceUntil([&] { return !ann.left.empty(); }, {&ann}));
        EXPECT_EQ(ann.left, (std::vector<int>{2}));
        EXPECT_EQ(ann.client.CurrentRoom()->PlayerCount(), 1);
        EXPECT_TRUE(ann.client.IsMasterClient());
        // Bob's end must not show up as an event of Ann's own connection.
        EXPECT_TRUE(ann.told.empty());
    }
}

TEST_P(RoomConnectionTest, OnlyTheServersMasterOfTheRoomClosesAndOnlyAnotherMemberOfItsRoom) {
    std::unique_ptr<TestServer> server = NewServer();
    // Actor numbers count per room. In "arena" Ann is 1 and Bob 2; in "side" Cid is 1, Dan 2 and
    // Eve 3. Numbers 1 and 2 thus exist in both rooms, and a close aimed at the wrong room would
    // hit Cid or Dan.
    Client ann("Ann"), bob("Bob"), cid("Cid"), dan("Dan"), eve("Eve");
    Meet(*server, ann, bob);
    for (Client* member : {&cid, &dan, &eve})
        Enter(*server, *member, "side");
    {
        // These two are refused by the client itself: the call returns false and logs a warning.
        // The block ends the capture and the extra client before the server's side is tested.
        LogCapture log;
        EXPECT_FALSE(bob.client.CloseConnection(1));
        EXPECT_TRUE(log.Contains(LogType::Warning, "only the master client"));
        Client outside("Out");
        ASSERT_TRUE(server->Connect(outside.client));
        EXPECT_FALSE(outside.client.CloseConnection(1));
        EXPECT_TRUE(log.Contains(LogType::Warning, "not in a room"));
    }

    // Sent, as the client cannot know the server's view, and ignored there: itself, an actor of another
    // room only, and a close that arrives after the master handed its role over.
    EXPECT_TRUE(ann.client.CloseConnection(1));
    // The arena has no actor 3, but Eve is number 3 in the other room and must stay connected.
    EXPECT_TRUE(ann.client.CloseConnection(3));
    // Ann's next close is still accepted by her client, which has not yet heard of the change of
    // master. The server handles the handover first, so the close comes from a member that is no
    // longer master.
    ASSERT_TRUE(ann.client.SetMasterClient(2));
    EXPECT_TRUE(ann.client.CloseConnection(2));
    Settle(ann.client);
    // Once Bob is master, the server has dealt with the handover, and the checks below look at a
    // settled state.
    ASSERT_TRUE(ServiceUntil([&] { return bob.client.IsMasterClient(); }, {&bob}));
    std::vector<Client*> everyone{&ann, &bob, &cid, &dan, &eve};
    for (Client* member : everyone) {
        SCOPED_TRACE(member->client.NickName());
        testing_support::Service(member->client);
        // Nobody was told of an end and nobody saw a player leave, so none of the three closes
        // took effect.
        EXPECT_TRUE(member->told.empty());
        EXPECT_TRUE(member->left.empty());
        EXPECT_TRUE(member->client.InRoom());
    }

    // The new master closes the old one.
    ASSERT_TRUE(bob.client.CloseConnection(1));
    // Ann's end and Bob's news of it travel on different connections and may arrive in either
    // order, so both are awaited.
    ASSERT_TRUE(ServiceUntil([&] { return Told(ann) && !bob.left.empty(); }, {&ann, &bob}));
    EXPECT_EQ(ann.Told(), (std::vector<std::string>{"connection failed: ClosedByMaster",
                                                    "disconnected: ClosedByMaster"}));
    EXPECT_EQ(bob.left, (std::vector<int>{1}));
    // Closing actor 1 of the arena leaves Cid, actor 1 of the other room, in place: Eve still
    // counts three.
    EXPECT_EQ(eve.client.CurrentRoom()->PlayerCount(), 3);
}

// Pairs a way to lose the connection with a way to get it back, so that the same rejoin steps run
// after each.
struct Return {
    const char* name;
    LinkEnd lost;
    std::function<bool(TestServer&, RoomClient&)> connect;
};

TEST_P(RoomConnectionTest, ALostClientConnectsAgainAndRejoinsItsRoomByNameAsANewActorWithItsProperties) {
    auto connect = [](TestServer& server, RoomClient& client) { return server.Connect(client); };
    auto toBestRegion = [](TestServer& server, RoomClient& client) {
        return server.ConnectToBestRegion(client);
    };
    const Return cases[] = {
        {"after a lost network, connecting to the server", LostNetwork, connect},
        {"after a close by the master, connecting to the best region", MasterClose, toBestRegion},
        {"after its own disconnect", OwnDisconnect, connect},
    };
    for (const Return& test : cases) {
        SCOPED_TRACE(test.name);
        std::unique_ptr<TestServer> server = NewServer();
        Client ann("Ann");
        Client bob("Bob");
        Meet(*server, ann, bob);
        test.lost.end(server, ann, bob);
        ASSERT_TRUE(ServiceUntil([&] { return Told(bob); }, {&bob}));
        // Clears the messages of the end, which LinkEnd's own test compares, so that "connected"
        // stands alone below.
        bob.Told();
        // Set while Bob is not connected. The client has to keep the properties and bring them
        // along when it joins, where Ann checks them.
        ASSERT_TRUE(bob.client.SetLocalPlayerProperties({{"team", 2}}));

        ASSERT_TRUE(test.connect(*server, bob.client));
        ASSERT_TRUE(ServiceUntil([&] { return Told(bob); }, {&bob}));
        EXPECT_EQ(bob.Told(), (std::vector<std::string>{"connected"}));
        // The lobby's list shows that the room outlived Bob's loss, with Ann still in it, before
        // he joins it by name.
        ASSERT_TRUE(bob.client.JoinLobby());
        auto listed = [&] {
            const std::vector<RoomInfo>& rooms = bob.client.RoomList();
            return std::any_of(rooms.begin(), rooms.end(),
                               [](const RoomInfo& room) { return room.Name() == "arena"; });
        };
        ASSERT_TRUE(ServiceUntil(listed, {&bob}));
        ASSERT_TRUE(bob.client.JoinRoom("arena"));
        ASSERT_TRUE(ServiceUntil([&] { return bob.client.InRoom(); }, {&bob}));
        // Numbers are not given out again: Ann holds 1, Bob's lost connection was 2, so his return
        // makes him 3.
        EXPECT_EQ(bob.client.LocalPlayer().ActorNumber(), 3);
        EXPECT_EQ(bob.client.CurrentRoom()->GetPlayer(1)->NickName(), "Ann");

        // Ann has not been serviced since Bob was lost, unless the case did so, and may receive
        // the leave and the new entry together.
        ASSERT_TRUE(ServiceUntil([&] { return !ann.left.empty() && !ann.entered.empty(); }, {&ann}));
        EXPECT_EQ(ann.left, (std::vector<int>{2}));
        // An ASSERT, since the lines below read element 0 and would go past the end of an empty
        // vector.
        ASSERT_EQ(ann.entered.size(), 1u);
        EXPECT_EQ(ann.entered[0].ActorNumber(), 3);
        EXPECT_EQ(ann.entered[0].NickName(), "Bob");
        EXPECT_EQ(ann.entered[0].CustomProperties(), (StringTable{{"team", 2}}));
    }
}

TEST_P(RoomConnectionTest, AConnectThatNeverGotGoingIsToldAsAFailedConnectAlone) {
    Client dan("Dan");
    auto gone = NewServer();
    ASSERT_TRUE(gone->Connect(dan.client));
    // The server's greeting may have arrived, but the client was never told it was connected.
    Settle(dan.client);
    gone.reset();
    // With the server gone there is nothing to wait for, so the call has to report false; the
    // cause is told by the Service that follows.
    EXPECT_FALSE(dan.client.WaitForServer(5s));
    dan.client.Service();
    // Because "connected" was never told, the end counts as a failed connect, and neither
    // "connection failed" nor "disconnected" may follow.
    EXPECT_EQ(dan.Told(), (std::vector<std::string>{"failed to connect: ServerClosed"}));
    dan.client.Service();
    EXPECT_TRUE(dan.told.empty());

    auto server = NewServer();
    ASSERT_TRUE(server->Connect(dan.client));
    // Called before any Service, while the client has not yet been told that it is connected.
    dan.client.Disconnect();
    testing_support::Service(dan.client);
    EXPECT_TRUE(dan.told.empty()) << "a connect called off is not reported";
    // The same client connects again. Exactly one "connected" shows that nothing of the abandoned
    // attempt is delivered late.
    ASSERT_TRUE(server->Connect(dan.client));
    testing_support::Service(dan.client);
    EXPECT_EQ(dan.Told(), (std::vector<std::string>{"connected"}));
}

TEST_P(RoomConnectionTest, LeavingARoomBeforeServiceKeepsWhatTheClientWasToldOfItsConnection) {
    auto server = NewServer();
    Client dan("Dan");
    Enter(*server, dan, "arena");
    // From here to the Service below, five calls are made without the client being serviced.
    // LeaveRoom may drop what belongs to the room, but the end of the old connection and the start
    // of the new one must still be told, in that order.
    dan.client.Disconnect();
    ASSERT_TRUE(server->Connect(dan.client));
    ASSERT_TRUE(dan.client.JoinOrCreateRoom("arena"));
    ASSERT_TRUE(dan.client.LeaveRoom());
    testing_support::Service(dan.client);
    EXPECT_EQ(dan.Told(), (std::vector<std::string>{"disconnected: ClientRequest", "connected"}));
}

INSTANTIATE_TEST_SUITE_P(Transports, RoomConnectionTest,
                         ::testing::Values(Transport::InProcess, Transport::Network),
                         testing_support::TransportName);

// A network room server that answers the greeting, with `after` behind it, and a join with `onJoin`, while it
// is serviced, and never says a word else.
class SilentServer {
public:
    // `after` and `onJoin` are sent as given, so a test can script replies that a real room server
    // would not send.
    explicit SilentServer(std::vector<Message> after = {}, std::vector<Message> onJoin = {})
        : after_(std::move(after)), onJoin_(std::move(onJoin)) {
        net::Initialize();
        // The zeroed port lets the system choose a free one, which Address() then reads back from
        // the host. Tests running side by side do not compete for a fixed port.
        ENetAddress address{};
        address.host = ENET_HOST_ANY;
        host_ = enet_host_create(&address, 4, net::ChannelCount, 0, 0);
    }
    ~SilentServer() { enet_host_destroy(host_); }

    std::string Address() const { return "127.0.0.1:" + std::to_string(host_->address.port); }

    // Takes in all that has arrived and answers it, returning once 5 ms pass without an event.
    // Between calls nothing is received or sent, so a test makes the server silent simply by no
    // longer calling this.
    void Service() {
        ENetEvent event;
        while (enet_host_service(host_, &event, 5) > 0) {
            if (event.type != ENET_EVENT_TYPE_RECEIVE)
                continue;
            // Decoded while the packet still exists, as the bytes belong to it and are freed by
            // the next line.
            Result<Request> request = Wire::DecodeRequest({event.packet->data, event.packet->dataLength});
            enet_packet_destroy(event.packet);
            // The first packet counts as the greeting whatever it holds. The flag belongs to the
            // server, not to a peer, so one SilentServer serves one client.
            if (!std::exchange(greeted_, true)) {
                Send(event.peer, {ConnectedMessage{}});
                Send(event.peer, after_);
            } else if (request.Ok() && std::holds_alternative<JoinRequest>(*request.value)) {
                Send(event.peer, onJoin_);
            }
        }
        // Puts the queued replies on the wire now; otherwise they would wait for the next call,
        // which a test may never make.
        enet_host_flush(host_);
    }

private:
    static void Send(ENetPeer* peer, const std::vector<Message>& replies) {
        for (const Message& reply : replies) {
            Bytes bytes = Wire::EncodeReply(reply);
            // ENet copies the bytes into the packet, so the local buffer may go. Reliable packets
            // on one channel arrive in the order sent, which the scripted sequences below depend
            // on.
            enet_peer_send(peer, net::ReliableChannel,
                           enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        }
    }

    ENetHost* host_;
    std::vector<Message> after_;
    std::vector<Message> onJoin_;
    bool greeted_ = false;
};

// Services the client until it is told something, for at most 10 s; how long that took.
std::chrono::steady_clock::duration UntilTold(
    Client& client, const std::function<void()>& meanwhile = [] {}) {
    // Returning the time lets a test tell a short timeout of its own from the default. `meanwhile`
    // runs before each service and usually keeps the server going; left out, the server stays
    // silent.
    auto start = std::chrono::steady_clock::now();
    while (!Told(client) && std::chrono::steady_clock::now() - start < 10s) {
        meanwhile();
        client.client.Service();
        std::this_thread::sleep_for(5ms);
    }
    return std::chrono::steady_clock::now() - start;
}

TEST(RoomNetworkLink, ASilentServerIsLostWithinTheClientsServerTimeout) {
    EXPECT_EQ(RoomClient().ServerTimeout(), 5000ms);
    {
        // Never serviced, so even ENet's connection handshake goes unanswered, and the client can
        // only report a failed connect.
        SilentServer never;
        Client dan("Dan");
        dan.client.SetServerTimeout(300ms);
        ASSERT_TRUE(dan.client.Connect("app", "1.0", never.Address()));
        // Being quicker than the default shows that the 300 ms set above are what ended the wait.
        EXPECT_LT(UntilTold(dan), RoomClient::DefaultServerTimeout);
        EXPECT_EQ(dan.Told(), (std::vector<std::string>{"failed to connect: Timeout"}));
    }

    SilentServer vanishing;
    Client dan("Dan");
    dan.client.SetServerTimeout(300ms);
    ASSERT_TRUE(dan.client.Connect("app", "1.0", vanishing.Address()));
    // Serviced just until the client is told it is connected. The second UntilTold passes no
    // `meanwhile`, and from then on the server is silent.
    UntilTold(dan, [&] { vanishing.Service(); });
    ASSERT_EQ(dan.Told(), (std::vector<std::string>{"connected"}));
    EXPECT_LT(UntilTold(dan), RoomClient::DefaultServerTimeout);
    EXPECT_EQ(dan.Told(), (std::vector<std::string>{"connection failed: Timeout", "disconnected: Timeout"}));
}

// The end of the connection tells its cause; a server that only says the client is gone leaves it connected.
TEST(RoomNetworkLink, AServerSayingTheClientIsDisconnectedIsNotBelieved) {
    SilentServer server({DisconnectedMessage{DisconnectCause::ClosedByMaster}});
    Client dan("Dan");
    ASSERT_TRUE(dan.client.Connect("app", "1.0", server.Address()));
    UntilTold(dan, [&] { server.Service(); });
    // UntilTold stops at "connected", while the message behind it may still be on its way. Ten
    // more rounds give the client the chance to act on it wrongly.
    for (int i = 0; i < 10; ++i) {
        server.Service();
        dan.client.Service();
    }
    EXPECT_EQ(dan.Told(), (std::vector<std::string>{"connected"}));
    EXPECT_TRUE(dan.client.IsConnected());
}

// What a server says of its room past the bounds it keeps itself does not grow the client's copy.
TEST(RoomNetworkLink, AServerNamingMorePlayersThanTheRoomHoldsIsNotBelieved) {
    for (int maxPlayers : {0, 4}) {
        // A room with maxPlayers 0 sets no limit of its own, so Wire::MaxActors applies; with 4
        // the limit is 4.
        std::size_t limit = maxPlayers > 0 ? static_cast<std::size_t>(maxPlayers) : Wire::MaxActors;
        JoinedMessage joined;
        joined.room.name = "arena";
        joined.room.maxPlayers = maxPlayers;
        joined.room.masterActor = 1;
        joined.room.players.push_back({1, "Dan", {}});
        joined.actor = 1;
        std::vector<Message> onJoin{joined};
        // Adds MaxActors + 40 players to Dan, who is already in the joined message, which is more
        // than either limit allows.
        for (int actor = 2; actor < 2 + static_cast<int>(Wire::MaxActors) + 40; ++actor)
            onJoin.push_back(PlayerEnteredMessage{actor, "P" + std::to_string(actor), {}});
        SilentServer server({}, onJoin);
        Client dan("Dan");
        ASSERT_TRUE(dan.client.Connect("app", "1.0", server.Address()));
        UntilTold(dan, [&] { server.Service(); });
        ASSERT_TRUE(dan.client.JoinOrCreateRoom("arena"));
        LogCapture log;
        auto start = std::chrono::steady_clock::now();
        // Each surplus player logs one error. With a limit of 4, Dan and three others fit, so
        // MaxActors + 40 - 3 are dropped. That equals onJoin.size() - limit, as onJoin also holds
        // the joined message.
        while (log.Errors() < static_cast<int>(onJoin.size() - limit) &&
               std::chrono::steady_clock::now() - start < 10s) {
            server.Service();
            dan.client.Service();
        }
        ASSERT_TRUE(dan.client.InRoom());
        EXPECT_EQ(dan.client.CurrentRoom()->PlayerCount(), static_cast<int>(limit)) << maxPlayers;
        EXPECT_NE(log.Text().find("dropped: the room holds " + std::to_string(limit) + " players"),
                  std::string::npos);
    }
}

TEST(RoomNetworkLink, AServerChangeTakingPropertiesPastTheirBoundIsRefusedWhole) {
    auto encoded = [](std::size_t bytes) {
        return std::make_shared<const Bytes>(
            *Codec::Encode(Value(std::string(bytes, 'x')), TypeRegistry{}).value);
    };
    // Each room change of 60 keys fits the bound alone, not two together; so for a player's single keys.
    auto roomChange = [&](char prefix) {
        // Every value is a string of 1000 characters, so one change carries about 60,000 bytes and
        // two about 120,000.
        EncodedProperties changes;
        for (int i = 0; i < 60; ++i)
            changes.push_back({prefix + std::to_string(i), encoded(1000)});
        return RoomPropertiesMessage{changes};
    };
    JoinedMessage joined;
    joined.room.name = "arena";
    joined.room.masterActor = 1;
    joined.room.players.push_back({1, "Dan", {}});
    joined.actor = 1;
    // The changes arrive in this order: 'a' fits, 'b' is refused, "lv" still fits; then "p" fits,
    // "q" would bring the player to over 3000 bytes and is refused, and "hp" fits. The small
    // change after each refusal shows that the table still takes changes.
    SilentServer server(
        {}, {joined, roomChange('a'), roomChange('b'), RoomPropertiesMessage{{{"lv", encoded(1)}}},
             PlayerPropertiesMessage{1, {{"p", encoded(1500)}}},
             PlayerPropertiesMessage{1, {{"q", encoded(1500)}}},
             PlayerPropertiesMessage{1, {{"hp", encoded(1)}}}});
    Client dan("Dan");
    ASSERT_TRUE(dan.client.Connect("app", "1.0", server.Address()));
    UntilTold(dan, [&] { server.Service(); });
    ASSERT_TRUE(dan.client.JoinOrCreateRoom("arena"));
    LogCapture log;
    auto start = std::chrono::steady_clock::now();
    // "hp" is in the last message, so once it is there all earlier ones have been handled.
    while (!(dan.client.InRoom() && dan.client.LocalPlayer().CustomProperties().Contains("hp")) &&
           std::chrono::steady_clock::now() - start < 10s) {
        server.Service();
        dan.client.Service();
    }
    ASSERT_TRUE(dan.client.InRoom());
    const StringTable& room = dan.client.CurrentRoom()->CustomProperties();
    // The 60 keys of 'a' and "lv". Had 'b' been applied in part, up to the bound, there would be
    // more.
    EXPECT_EQ(room.Size(), 61u);
    EXPECT_TRUE(room.Contains("a59") && room.Contains("lv") && !room.Contains("b0"));
    const StringTable& player = dan.client.CurrentRoom()->GetPlayer(1)->CustomProperties();
    EXPECT_TRUE(player.Contains("p") && player.Contains("hp") && !player.Contains("q"));
    EXPECT_EQ(log.Errors(), 2) << log.Text();
    EXPECT_NE(log.Text().find("Room properties' change dropped"), std::string::npos);
}

// The bound is judged on the table as the change leaves it: what a change removes or shrinks makes room for
// what it adds, and the keys it removes do not count.
TEST(RoomNetworkLink, AServerChangeIsJudgedOnTheTableItLeaves) {
    auto encoded = [](std::size_t bytes) {
        return std::make_shared<const Bytes>(
            *Codec::Encode(Value(std::string(bytes, 'x')), TypeRegistry{}).value);
    };
    // An encoded null as a value asks for the key to be removed.
    const auto null = std::make_shared<const Bytes>(*Codec::Encode(Value(), TypeRegistry{}).value);
    const auto small = std::make_shared<const Bytes>(*Codec::Encode(Value(std::uint8_t{1}), TypeRegistry{}).value);
    const auto keys = [&](char prefix, std::size_t count) {
        EncodedProperties changes;
        for (std::size_t i = 0; i < count; ++i)
            changes.push_back({prefix + std::to_string(i), small});
        return changes;
    };
    // With the bound of 256 keys, 200 'a' keys leave room for 56 'b' keys. 57 would make 257 and
    // are refused; 56 fit exactly, even with the removal of "p" in the same change.
    const std::size_t first = 200;
    EncodedProperties atTheKeyBound = keys('b', Wire::MaxPropertyKeys - first);
    atTheKeyBound.push_back({"p", null});
    JoinedMessage joined;
    joined.room.name = "arena";
    joined.room.masterActor = 1;
    joined.room.players.push_back({1, "Dan", {}});
    joined.actor = 1;
    // Against the bound of 2048 bytes: "p" takes 1500; removing it makes room for "q"; shrinking
    // "q" to 1 makes room for "r"; "s" with 1000 more is refused; then "q" and "r" go, and the
    // table is empty for the test of the key count.
    SilentServer server({}, {joined, PlayerPropertiesMessage{1, {{"p", encoded(1500)}}},
                             PlayerPropertiesMessage{1, {{"p", null}, {"q", encoded(1500)}}},
                             PlayerPropertiesMessage{1, {{"q", encoded(1)}, {"r", encoded(1500)}}},
                             PlayerPropertiesMessage{1, {{"s", encoded(1000)}}},
                             PlayerPropertiesMessage{1, {{"q", null}, {"r", null}}},
                             PlayerPropertiesMessage{1, keys('a', first)},
                             PlayerPropertiesMessage{1, keys('b', Wire::MaxPropertyKeys - first + 1)},
                             PlayerPropertiesMessage{1, atTheKeyBound}});
    Client dan("Dan");
    ASSERT_TRUE(dan.client.Connect("app", "1.0", server.Address()));
    UntilTold(dan, [&] { server.Service(); });
    ASSERT_TRUE(dan.client.JoinOrCreateRoom("arena"));
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    // Two changes carry "b0", but the first is refused whole, so its presence means that the last
    // one was applied.
    while (!(dan.client.InRoom() && dan.client.LocalPlayer().CustomProperties().Contains("b0")) &&
           std::chrono::steady_clock::now() - start < 10s) {
        server.Service();
        dan.client.Service();
    }
    ASSERT_TRUE(dan.client.InRoom());
    const StringTable& player = dan.client.CurrentRoom()->GetPlayer(1)->CustomProperties();
    EXPECT_EQ(player.Size(), Wire::MaxPropertyKeys) << "the last change removes a key it never had";
    EXPECT_FALSE(player.Contains("p") || player.Contains("q") || player.Contains("r") || player.Contains("s"));
    // One for "s", over the bound in bytes, and one for the 57 'b' keys, over the bound in keys.
    EXPECT_EQ(log.Errors(), 2) << log.Text();
    EXPECT_NE(log.Text().find("bytes, more than 2048"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("257 keys, more than 256"), std::string::npos) << log.Text();
}

// A custom object's size is its serialiser's to say, and it may say otherwise at each change: a table holding
// one is measured whole at every change, though the others are measured by the entries a change touches.
TEST(RoomNetworkLink, ATableHoldingACustomObjectIsMeasuredWholeAtEveryChange) {
    struct Badge {
        int level = 0;
        bool operator==(const Badge&) const = default;
    };
    // Ignores the bytes, so a badge can be read whatever length a serialiser gives it.
    const auto read = [](std::span<const std::uint8_t>) { return std::optional(Badge{1}); };
    auto encoded = [](std::size_t bytes) {
        return std::make_shared<const Bytes>(
            *Codec::Encode(Value(std::string(bytes, 'x')), TypeRegistry{}).value);
    };
    // The server's side writes the badge as a single byte. The client registers the same code with
    // a serialiser of its own below, and it is that one whose sizes count.
    TypeRegistry senders;
    ASSERT_TRUE(senders.Register<Badge>(
        70, [](const Badge&) { return Bytes(1, 0); }, read));
    const auto badge =
        std::make_shared<const Bytes>(*Codec::Encode(Value::Custom(70, Badge{1}), senders).value);
    JoinedMessage joined;
    joined.room.name = "arena";
    joined.room.masterActor = 1;
    joined.room.players.push_back({1, "Dan", {{"badge", badge}}});
    joined.actor = 1;
    // With the badge at 10 bytes, "p" fits. At "q" the badge says 1100, which with the 1000 of "p"
    // passes 2048, so "q" is refused. At "r" it says 10 again and the change fits.
    SilentServer server({}, {joined, PlayerPropertiesMessage{1, {{"p", encoded(1000)}}},
                             PlayerPropertiesMessage{1, {{"q", encoded(1)}}},
                             PlayerPropertiesMessage{1, {{"r", encoded(1)}}}});
    Client dan("Dan");
    // The badge's bytes at each measure of it: the second takes the table past its bound.
    const std::vector<std::size_t> sizes{10, 1100, 10};
    // Counts the calls of the client's serialiser. Past the third size the last one is repeated,
    // so an extra measure shows as a wrong count and not as a read out of range.
    std::size_t measures = 0;
    ASSERT_TRUE(dan.client.RegisterType<Badge>(
        70, [&](const Badge&) { return Bytes(sizes[std::min(measures++, sizes.size() - 1)], 0); }, read));
    ASSERT_TRUE(dan.client.Connect("app", "1.0", server.Address()));
    UntilTold(dan, [&] { server.Service(); });
    ASSERT_TRUE(dan.client.JoinOrCreateRoom("arena"));
    LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    while (!(dan.client.InRoom() && dan.client.LocalPlayer().CustomProperties().Contains("r")) &&
           std::chrono::steady_clock::now() - start < 10s) {
        server.Service();
        dan.client.Service();
    }
    ASSERT_TRUE(dan.client.InRoom());
    const StringTable& player = dan.client.CurrentRoom()->GetPlayer(1)->CustomProperties();
    EXPECT_TRUE(player.Contains("badge") && player.Contains("p") && player.Contains("r") &&
                !player.Contains("q"));
    // One for each of the three changes, the refused one included, and none for the join itself.
    EXPECT_EQ(measures, 3u);
    EXPECT_EQ(log.Errors(), 1) << log.Text();
    EXPECT_NE(log.Text().find("bytes, more than 2048"), std::string::npos) << log.Text();
}

TEST(RoomServerClose, TheServerEndsTheMembersConnectionAndKeepsWhyUntilItIsLetGo) {
    // The three connections can share one inbox, because this test reads only what the core
    // returns.
    ServerCore core;
    auto inbox = std::make_shared<Inbox>();
    int master = core.Connect("app", "1", inbox);
    int member = core.Connect("app", "1", inbox);
    int outsider = core.Connect("app", "1", inbox);
    core.JoinRoom(master, JoinMode::Create, "arena", {}, "Ann");
    core.JoinRoom(member, JoinMode::Join, "arena", {}, "Bob");

    // The first argument is a connection, the second an actor number in that connection's room.
    // The outsider is in no room and the member is not its master, so neither closes anyone.
    EXPECT_EQ(core.CloseConnection(outsider, 2), std::nullopt);
    EXPECT_EQ(core.CloseConnection(member, 1), std::nullopt);
    EXPECT_EQ(core.Closed(member), std::nullopt);
    // Returns the connection that was closed, not the actor number.
    EXPECT_EQ(core.CloseConnection(master, 2), std::optional(member));
    EXPECT_EQ(core.Closed(member), std::optional(DisconnectCause::ClosedByMaster));
    EXPECT_EQ(core.CloseConnection(master, 2), std::nullopt) << "closed once";
    // The cause is kept until the connection is let go here; afterwards Closed() knows nothing of
    // it.
    core.Disconnect(member);
    EXPECT_EQ(core.Closed(member), std::nullopt);
    EXPECT_EQ(core.Closed(master), std::nullopt);
}

TEST(RoomServerClose, TheClosedConnectionsInboxIsToldWhyUntilItIsLetGo) {
    ServerCore core;
    // An inbox for each connection, so that the cause can be seen to reach the closed one and not
    // the master's.
    auto masterInbox = std::make_shared<Inbox>();
    auto memberInbox = std::make_shared<Inbox>();
    int master = core.Connect("app", "1", masterInbox);
    int member = core.Connect("app", "1", memberInbox);
    core.JoinRoom(master, JoinMode::Create, "arena", {}, "Ann");
    core.JoinRoom(member, JoinMode::Join, "arena", {}, "Bob");
    EXPECT_EQ(memberInbox->Closed(), std::nullopt);

    ASSERT_EQ(core.CloseConnection(master, 2), std::optional(member));
    EXPECT_EQ(memberInbox->Closed(), std::optional(DisconnectCause::ClosedByMaster));
    EXPECT_EQ(masterInbox->Closed(), std::nullopt);
    core.Disconnect(member);
    EXPECT_EQ(memberInbox->Closed(), std::nullopt);
}

}  // namespace
}  // namespace engine::rooms
