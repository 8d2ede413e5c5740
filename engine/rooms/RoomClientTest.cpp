/*
 * Checks what room clients see of one another through a shared server: membership, event routing
 * and caching, custom types, nicknames, failures and disconnects. A test acts on one client, and
 * the effect waits at the others until they are serviced, when their handlers run and the Peer
 * recorder stores each event for comparison. Many checks therefore come in pairs, one before
 * Service and one after it. The fixture tests run once for each transport with a new server and
 * three new peers. The last tests build their own RoomServer to cover offline mode and clients
 * serviced by engine frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/rooms/NetworkRoomServer.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomServer.h"
#include "engine/rooms/RoomsTestSupport.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace engine::rooms {
namespace {

using engine::testing::LogCapture;

// Sample payload for the custom type test. It stands for a type the rooms code knows nothing about
// until a client registers a codec for it.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    // Compares the three floats exactly, which works here because the codec carries their bits
    // unchanged and the test values are small whole numbers.
    bool operator==(const Vec3&) const = default;
};

// Writes x, y and z in that order, four bytes each with the high byte first, so the result is 12
// bytes on any host. For example 1.0f has the bits 0x3F800000 and becomes 3F 80 00 00.
Bytes SerializeVec3(const Vec3& v) {
    Bytes out;
    for (float f : {v.x, v.y, v.z}) {
        auto bits = std::bit_cast<std::uint32_t>(f);
        out.insert(out.end(), {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
                               static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)});
    }
    return out;
}

// Inverse of SerializeVec3. Any length other than 12 gives nullopt, so the reads below stay inside
// the span.
std::optional<Vec3> DeserializeVec3(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != 12) {
        return std::nullopt;
    }
    float f[3];
    for (int i = 0; i < 3; ++i) {
        auto at = bytes.subspan(i * 4, 4);
        // The bytes are promoted to int for the shifts, and the result is cast back to 32 unsigned
        // bits because bit_cast needs a source of the same size as float.
        f[i] =
            std::bit_cast<float>(static_cast<std::uint32_t>(at[0] << 24 | at[1] << 16 | at[2] << 8 | at[3]));
    }
    return Vec3{f[0], f[1], f[2]};
}

// One recorded event, copied out of EventData so that a test can look at it after the handler has
// returned.
struct Received {
    int sender;
    int code;
    Value content;
};

// A client that records the events it receives.
struct Peer {
    // Takes the nickname before any connection exists, so it is already set when the peer first
    // joins a room.
    explicit Peer(std::string nickName) {
        client.SetNickName(std::move(nickName));
        // The handler captures this, so a Peer has to stay at one address for as long as its
        // client may deliver events. The tests hold peers as members or locals and pass them by
        // reference or pointer.
        client.OnEvent().Add([this](const EventData& e) { events.push_back({e.Sender, e.Code, e.Content}); });
    }

    // Event codes in order of arrival, so that a test can check content and order with one vector
    // comparison.
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const Received& e : events) {
            codes.push_back(e.code);
        }
        return codes;
    }

    // Sender actor numbers in the same order as Codes, so index i in both lists describes the same
    // event.
    std::vector<int> Senders() const {
        std::vector<int> senders;
        for (const Received& e : events) {
            senders.push_back(e.sender);
        }
        return senders;
    }

    RoomClient client;
    std::vector<Received> events;
};

using testing_support::Service;
using testing_support::Settle;
using testing_support::TestServer;
using testing_support::Transport;

void Service(Peer& peer) {
    Service(peer.client);
}

// A network server takes the packets of different senders that arrive together in turns, one of each; where
// a scenario orders the events of different senders, each sender's reach the server before the next sends.
void Settle(Peer& sender) {
    Settle(sender.client);
}

// Each test gets a new fixture, so actor numbers start from 1 and no cached event carries over.
// The server is declared before the peers and so outlives them on teardown.
class RoomsTest : public ::testing::TestWithParam<Transport> {
protected:
    // Connects the peer if needed, then joins and services that peer alone. Players already in the
    // room do not learn of the newcomer until they are serviced themselves. A failed ASSERT here
    // returns from the helper and not from the test that called it.
    void Join(Peer& peer, const std::string& room = "arena") {
        if (!peer.client.IsConnected()) {
            ASSERT_TRUE(server.Connect(peer.client));
        }
        ASSERT_TRUE(peer.client.JoinOrCreateRoom(room));
        Service(peer);
        ASSERT_TRUE(peer.client.InRoom());
    }

    // Gives a, b and c the actor numbers 1, 2 and 3, which the tests use as literals. The closing
    // ServiceAll lets a and b see those who joined after them.
    void JoinAll() {
        Join(a);
        Join(b);
        Join(c);
        ServiceAll();
    }

    void ServiceAll() {
        for (Peer* peer : {&a, &b, &c}) {
            Service(*peer);
        }
    }

    // Forgets what was recorded so far, so the next check sees the events of one step alone.
    void ClearEvents() {
        for (Peer* peer : {&a, &b, &c}) {
            peer->events.clear();
        }
    }

    TestServer server{GetParam()};
    Peer a{"Ann"};
    Peer b{"Bob"};
    Peer c{"Cid"};
};

TEST_P(RoomsTest, ActorsAreNumberedInJoinOrderAndTheFirstIsMaster) {
    JoinAll();
    for (Peer* peer : {&a, &b, &c}) {
        const Room* room = peer->client.CurrentRoom();
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->Name(), "arena");
        EXPECT_EQ(room->PlayerCount(), 3);
        std::vector<int> actors;
        std::vector<std::string> names;
        for (const Player& player : room->Players()) {
            actors.push_back(player.ActorNumber());
            names.push_back(player.NickName());
            // IsLocal depends on whose room is being read: in b's copy it holds for actor 2, in
            // c's for actor 3, while the master is actor 1 in every copy.
            EXPECT_EQ(player.IsLocal(), player.ActorNumber() == peer->client.LocalPlayer().ActorNumber());
            EXPECT_EQ(player.IsMasterClient(), player.ActorNumber() == 1);
        }
        EXPECT_EQ(actors, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob", "Cid"}));
        ASSERT_TRUE(peer->client.MasterClient());
        EXPECT_EQ(peer->client.MasterClient()->NickName(), "Ann");
    }
    EXPECT_TRUE(a.client.IsMasterClient());
    EXPECT_FALSE(b.client.IsMasterClient());
    EXPECT_EQ(b.client.LocalPlayer().ActorNumber(), 2);
    EXPECT_EQ(c.client.LocalPlayer().NickName(), "Cid");
}

TEST_P(RoomsTest, ARoomsFullTextNamesItsPlayersPropertiesAndListedKeysWithinItsBound) {
    ASSERT_TRUE(server.Connect(a.client));
    // Only "lv" is listed for the lobby, so the text should show both properties but name one key
    // as listed. The quote inside "Ann's" appears in the text as it is, without escaping.
    ASSERT_TRUE(a.client.CreateRoom("arena", {.MaxPlayers = 4,
                                              .CustomRoomProperties = {{"lv", 3}, {"nm", "Ann's"}},
                                              .CustomRoomPropertiesForLobby = {"lv"}}));
    Service(a);
    Join(b);
    ServiceAll();
    const Room* room = b.client.CurrentRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(
        room->ToStringFull(),
        "Room: 'arena' visible,open 2/4 players: [1 'Ann' master, 2 'Bob'] {lv=3, nm='Ann's'} listed: [lv]");

    // A property as large as a room may hold still leaves the text within its bound, and UTF-8.
    std::string name;
    // Each step appends one character that takes two bytes in UTF-8, D0 96. The name alone reaches
    // the bound, so the text around it forces a cut.
    while (name.size() < Room::fullTextBytes)
        name += "\u0416";
    ASSERT_TRUE(a.client.SetRoomProperties({{"nm", name}}));
    ServiceAll();
    const std::string full = b.client.CurrentRoom()->ToStringFull();
    EXPECT_LE(full.size(), Room::fullTextBytes);
    // Cutting between two-byte characters costs at most one byte, so the text must end at the
    // bound or one byte short of it. A larger gap would mean that more was dropped than needed.
    EXPECT_GT(full.size(), Room::fullTextBytes - 2);
    // 0xD0 is the first byte of the repeated character, so a text ending in it would have lost the
    // second byte.
    EXPECT_NE(full.back(), '\xD0') << "cut inside a character";
}

TEST_P(RoomsTest, JoiningAndPlayersEnteringAreReportedAtTheNextService) {
    int joined = 0;
    std::vector<int> entered;
    a.client.OnJoinedRoom().Add([&] { ++joined; });
    a.client.OnPlayerEnteredRoom().Add([&](const Player& p) { entered.push_back(p.ActorNumber()); });

    ASSERT_TRUE(server.Connect(a.client));
    ASSERT_TRUE(a.client.CreateRoom("arena"));
    // CreateRoom returning true means the request went out. The client stays in Joining and the
    // callback waits until Service.
    EXPECT_EQ(a.client.State(), ClientState::Joining);
    EXPECT_FALSE(a.client.InRoom());
    EXPECT_EQ(joined, 0);
    Service(a);
    EXPECT_EQ(joined, 1);
    EXPECT_EQ(a.client.State(), ClientState::Joined);

    Join(b);
    // Join serviced b but not a, so a's copy of the room still holds one player until its own
    // Service below.
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(a.client.CurrentRoom()->PlayerCount(), 1);
    Service(a);
    EXPECT_EQ(entered, (std::vector<int>{2}));
    EXPECT_EQ(a.client.CurrentRoom()->GetPlayer(2)->NickName(), "Bob");
}

TEST_P(RoomsTest, ReceiverGroupsChooseWhoGetsTheEvent) {
    JoinAll();
    struct Case {
        const char* name;
        Peer* sender;
        ReceiverGroup group;
        std::vector<Peer*> receivers;
    };
    const Case cases[] = {
        {"others from the master", &a, ReceiverGroup::Others, {&b, &c}},
        {"others from a player", &b, ReceiverGroup::Others, {&a, &c}},
        {"all includes the sender", &b, ReceiverGroup::All, {&a, &b, &c}},
        {"master client from a player", &c, ReceiverGroup::MasterClient, {&a}},
        {"master client from the master reaches itself", &a, ReceiverGroup::MasterClient, {&a}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ClearEvents();
        ASSERT_TRUE(test.sender->client.RaiseEvent(5, "hello", {test.group}));
        ServiceAll();
        for (Peer* peer : {&a, &b, &c}) {
            bool expected =
                std::find(test.receivers.begin(), test.receivers.end(), peer) != test.receivers.end();
            // Counts exactly one event rather than at least one, so a receiver reached twice would
            // fail as well.
            ASSERT_EQ(peer->events.size(), expected ? 1u : 0u) << peer->client.NickName();
            if (expected) {
                EXPECT_EQ(peer->events[0].sender, test.sender->client.LocalPlayer().ActorNumber());
                EXPECT_EQ(peer->events[0].content, Value("hello"));
            }
        }
    }
}

TEST_P(RoomsTest, TargetActorsOverrideTheGroupAndNeverIncludeTheSender) {
    JoinAll();
    // The explicit list wins over ReceiverGroup::All, so actor 3 gets nothing. Of {2, 1, 2, 99},
    // actor 2 gets one event despite being named twice, 1 is the sender and is skipped, and 99 is
    // nobody in the room. The call still succeeds.
    ASSERT_TRUE(a.client.RaiseEvent(5, 1, {ReceiverGroup::All, {2, 1, 2, 99}}));
    ServiceAll();
    EXPECT_TRUE(a.events.empty());
    EXPECT_EQ(b.Codes(), (std::vector<int>{5}));
    EXPECT_TRUE(c.events.empty());
}

TEST_P(RoomsTest, EventsArriveOnlyAtServiceInTheOrderTheyWereRaised) {
    JoinAll();
    a.client.RaiseEvent(1, 1);
    a.client.RaiseEvent(2, 2);
    // Puts a's events 1 and 2 on the server before b raises 3. Without this step the network
    // server could interleave the two senders and the expected order would not be fixed.
    Settle(a);
    b.client.RaiseEvent(3, 3, {ReceiverGroup::All});
    Settle(b);
    a.client.RaiseEvent(4, 4);
    EXPECT_TRUE(b.events.empty());
    EXPECT_TRUE(c.events.empty());
    ServiceAll();
    EXPECT_EQ(c.Codes(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(c.Senders(), (std::vector<int>{1, 1, 2, 1}));
    EXPECT_EQ(b.Codes(), (std::vector<int>{1, 2, 3, 4}));
    // Events 1, 2 and 4 use the default group, which leaves out their sender, so a sees just the
    // one that b raised for all.
    EXPECT_EQ(a.Codes(), (std::vector<int>{3}));
}

TEST_P(RoomsTest, CachedEventsReachALateJoinerOnJoinBeforeLiveEvents) {
    Join(a);
    Join(b);
    ASSERT_TRUE(a.client.RaiseEvent(1, "first", {ReceiverGroup::Others, {}, EventCaching::AddToRoomCache}));
    // Raised with default caching, so b can receive it but the later joiner must not see it.
    ASSERT_TRUE(a.client.RaiseEvent(2, "not cached"));
    Settle(a);
    ASSERT_TRUE(b.client.RaiseEvent(3, "second", {ReceiverGroup::All, {}, EventCaching::AddToRoomCache}));

    std::vector<std::string> seen;
    c.client.OnJoinedRoom().Add([&] { seen.push_back("joined"); });
    c.client.OnEvent().Add([&](const EventData& e) { seen.push_back(e.Content.AsString()); });
    ASSERT_TRUE(server.Connect(c.client));
    ASSERT_TRUE(c.client.JoinRoom("arena"));
    // The join has to reach the server before the live event is raised. That event is not cached,
    // so it would be lost to c if c were not yet in the room.
    ASSERT_TRUE(c.client.WaitForServer(std::chrono::seconds(5)));
    ASSERT_TRUE(a.client.RaiseEvent(4, "live", {ReceiverGroup::All}));
    Service(c);

    EXPECT_EQ(seen, (std::vector<std::string>{"joined", "first", "second", "live"}));
    // A replayed event keeps the actor number of the player who raised it, here 1 and then 2, not
    // that of the joiner or the master.
    EXPECT_EQ(c.Senders(), (std::vector<int>{1, 2, 1}));
}

TEST_P(RoomsTest, ALeavingPlayersCachedEventsGoUnlessCachedGlobally) {
    Join(a);
    Join(b);
    a.client.RaiseEvent(1, 0, {ReceiverGroup::Others, {}, EventCaching::AddToRoomCache});
    a.client.RaiseEvent(2, 0, {ReceiverGroup::Others, {}, EventCaching::AddToRoomCacheGlobal});
    Settle(a);
    b.client.RaiseEvent(3, 0, {ReceiverGroup::Others, {}, EventCaching::AddToRoomCache});
    // Leaving drops a's event 1, cached for the room, and keeps event 2, cached globally. Event 3
    // stays because its sender b is still there.
    ASSERT_TRUE(a.client.LeaveRoom());
    Join(c);
    EXPECT_EQ(c.Codes(), (std::vector<int>{2, 3}));
    // The global event still names actor 1 as its sender although that player is gone.
    EXPECT_EQ(c.Senders(), (std::vector<int>{1, 2}));
}

TEST_P(RoomsTest, RemovingFromTheCacheDropsTheSendersEventsOfThatCodeAndDeliversNothing) {
    Join(a);
    Join(b);
    a.client.RaiseEvent(1, "x", {ReceiverGroup::Others, {}, EventCaching::AddToRoomCache});
    a.client.RaiseEvent(2, "y", {ReceiverGroup::Others, {}, EventCaching::AddToRoomCacheGlobal});
    a.client.RaiseEvent(1, "z", {ReceiverGroup::Others, {}, EventCaching::AddToRoomCacheGlobal});
    Settle(a);
    b.client.RaiseEvent(1, "w", {ReceiverGroup::Others, {}, EventCaching::AddToRoomCache});
    // Delivers the four live events and then clears them, so the emptiness checks below concern
    // the removal call alone.
    ServiceAll();
    ClearEvents();

    // Matches on sender and code, whichever way the event was cached. From x, y, z and w it takes
    // a's code 1 events x and z, and leaves a's code 2 and b's code 1. ReceiverGroup::All has no
    // effect, as a removal is not delivered.
    ASSERT_TRUE(a.client.RaiseEvent(1, Value(), {ReceiverGroup::All, {}, EventCaching::RemoveFromRoomCache}));
    ServiceAll();
    EXPECT_TRUE(a.events.empty());
    EXPECT_TRUE(b.events.empty());
    Join(c);
    EXPECT_EQ(c.Codes(), (std::vector<int>{2, 1}));
    EXPECT_EQ(c.Senders(), (std::vector<int>{1, 2}));
}

TEST_P(RoomsTest, EventsThatCouldNotBeReplayedCannotBeCached) {
    JoinAll();
    LogCapture log;
    // Target actors, and the MasterClient group in the next call, name receivers at the moment of
    // sending, which has no meaning for a later joiner. Such calls are refused as a whole, so the
    // event is not sent live either.
    EXPECT_FALSE(a.client.RaiseEvent(1, 0, {ReceiverGroup::Others, {2}, EventCaching::AddToRoomCache}));
    EXPECT_FALSE(
        b.client.RaiseEvent(1, 0, {ReceiverGroup::MasterClient, {}, EventCaching::AddToRoomCacheGlobal}));
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    ServiceAll();
    EXPECT_TRUE(a.events.empty());
    EXPECT_TRUE(b.events.empty());
}

TEST_P(RoomsTest, WhenTheMasterLeavesTheLowestActorTakesOverAndEveryoneIsTold) {
    JoinAll();
    std::vector<std::string> seenByB, seenByC;
    for (const auto& pair : {std::pair{&b, &seenByB}, std::pair{&c, &seenByC}}) {
        auto* peer = pair.first;
        std::vector<std::string>* seen = pair.second;
        // Copies the pointer seen, not a reference to pair, since the pairs are gone after the
        // loop while the handlers run later.
        peer->client.OnPlayerLeftRoom().Add(
            [seen](const Player& p) { seen->push_back("left " + std::to_string(p.ActorNumber())); });
        peer->client.OnMasterClientSwitched().Add(
            [seen](const Player& p) { seen->push_back("master " + std::to_string(p.ActorNumber())); });
    }

    ASSERT_TRUE(a.client.LeaveRoom());
    EXPECT_TRUE(seenByB.empty());
    // The leave is already requested, but b's view still names actor 1 as master because b has not
    // been serviced.
    EXPECT_EQ(b.client.MasterClient()->ActorNumber(), 1);
    ServiceAll();

    // The departure must be told before the switch. Actor 2 takes over as the lowest number
    // remaining in {2, 3}.
    const std::vector<std::string> expected{"left 1", "master 2"};
    EXPECT_EQ(seenByB, expected);
    EXPECT_EQ(seenByC, expected);
    EXPECT_TRUE(b.client.IsMasterClient());
    EXPECT_TRUE(b.client.LocalPlayer().IsMasterClient());
    EXPECT_FALSE(c.client.IsMasterClient());
    EXPECT_EQ(c.client.CurrentRoom()->PlayerCount(), 2);
    EXPECT_TRUE(c.client.CurrentRoom()->GetPlayer(2)->IsMasterClient());
    EXPECT_FALSE(a.client.InRoom());

    // Shows that the server also routes by the new master: the event goes to b, not to the actor 1
    // who left.
    ASSERT_TRUE(c.client.RaiseEvent(7, 0, {ReceiverGroup::MasterClient}));
    ServiceAll();
    EXPECT_EQ(b.Codes(), (std::vector<int>{7}));

    ASSERT_TRUE(c.client.LeaveRoom());
    ServiceAll();
    // Player 3 was not the master, so this departure adds no second "master" entry.
    EXPECT_EQ(seenByB, (std::vector<std::string>{"left 1", "master 2", "left 3"}));
}

TEST_P(RoomsTest, CustomTypesTravelThroughTheCodecOfEachReceiver) {
    ASSERT_TRUE(a.client.RegisterType<Vec3>(65, SerializeVec3, DeserializeVec3));
    // Adds 100 to x on decoding, so b ends with 101 where 1 was sent. That proves b's own decoder
    // ran, not the sender's.
    ASSERT_TRUE(b.client.RegisterType<Vec3>(65, SerializeVec3, [](std::span<const std::uint8_t> bytes) {
        std::optional<Vec3> v = DeserializeVec3(bytes);
        if (v) {
            v->x += 100;
        }
        return v;
    }));
    JoinAll();
    LogCapture log;

    Value sent = StringTable{{"pos", Value::Custom(65, Vec3{1, 2, 3})}, {"hp", 80}};
    ASSERT_TRUE(a.client.RaiseEvent(9, sent, {ReceiverGroup::All}));
    ServiceAll();

    ASSERT_EQ(a.events.size(), 1u);
    EXPECT_EQ(a.events[0].content, sent);
    // The contents are equal but the objects differ: even the sender receives a value that went
    // through encoding and decoding, not the one it passed in.
    EXPECT_NE(a.events[0].content.Get<StringTable>()->Find("pos")->GetCustom<Vec3>(),
              sent.Get<StringTable>()->Find("pos")->GetCustom<Vec3>());
    ASSERT_EQ(b.events.size(), 1u);
    EXPECT_EQ(*b.events[0].content.Get<StringTable>()->Find("pos")->GetCustom<Vec3>(), (Vec3{101, 2, 3}));

    // c registered no codec for 65, so the whole event is dropped with an error instead of
    // arriving with part of its table.
    EXPECT_TRUE(c.events.empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "custom type 65 is not registered"));

    // The missing codec stops sending too, and here the failure shows at once in the return value.
    EXPECT_FALSE(c.client.RaiseEvent(9, sent));
    EXPECT_TRUE(log.Contains(LogType::Error, "RaiseEvent 9: cannot encode"));
}

// An in-process server hands every receiver the same bytes, which one decoding may serve: each receiver
// still gets each event's own value, more events than are kept at once among them.
TEST_P(RoomsTest, EveryReceiverGetsEachPlainEventsOwnValue) {
    JoinAll();
    std::vector<Value> sent;
    for (int i = 0; i < 300; ++i) {
        // Codes repeat after 200, so event 250 shares code 50 with event 50 while its n is 250. A
        // decoded value reused by code alone would show up as a mismatch.
        const auto code = static_cast<std::uint8_t>(i % 200);
        sent.push_back(StringTable{{"n", i}, {"path", Array{Value(0.5F * static_cast<float>(i)), Value("p")}}});
        ASSERT_TRUE(a.client.RaiseEvent(code, sent.back(), {ReceiverGroup::All}));
        // Services after events 99, 199 and 299, so each delivery handles a batch of 100 rather
        // than one event at a time.
        if (i % 100 == 99) {
            ServiceAll();
        }
    }
    ServiceAll();
    for (const Peer* peer : {&a, &b, &c}) {
        ASSERT_EQ(peer->events.size(), sent.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(peer->events[i].content, sent[i]) << "event " << i;
            EXPECT_EQ(peer->events[i].code, static_cast<int>(i % 200)) << "event " << i;
        }
    }
}

TEST_P(RoomsTest, RaiseEventOutsideARoomFailsWithAWarning) {
    LogCapture log;
    EXPECT_FALSE(a.client.RaiseEvent(1, 1));
    ASSERT_TRUE(server.Connect(a.client));
    EXPECT_FALSE(a.client.RaiseEvent(1, 1));
    ASSERT_TRUE(a.client.CreateRoom("arena"));
    // Third case: the room was requested but the join is still pending, and that does not count as
    // being in it. The first two cases were no connection, and a connection without a room.
    EXPECT_FALSE(a.client.RaiseEvent(1, 1));
    EXPECT_EQ(log.Count(LogType::Warning), 3);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_P(RoomsTest, ClientsOfDifferentServersOrVersionsNeverMeet) {
    TestServer otherServer(GetParam());
    Peer onOtherServer("Dan");
    Peer onOtherVersion("Eve");
    Join(a);
    Join(b);
    ASSERT_TRUE(otherServer.Connect(onOtherServer.client));
    ASSERT_TRUE(server.Connect(onOtherVersion.client, "2.0"));
    for (Peer* peer : {&onOtherServer, &onOtherVersion}) {
        // The request itself is accepted, so this returns true. That no such room exists for this
        // server or version shows after Service, when the peer is still outside.
        ASSERT_TRUE(peer->client.JoinRoom("arena"));
        Service(*peer);
        ASSERT_FALSE(peer->client.InRoom());
        ASSERT_TRUE(peer->client.JoinOrCreateRoom("arena"));
        Service(*peer);
        EXPECT_EQ(peer->client.LocalPlayer().ActorNumber(), 1);
        EXPECT_TRUE(peer->client.IsMasterClient());
        EXPECT_EQ(peer->client.CurrentRoom()->PlayerCount(), 1);
    }

    ASSERT_TRUE(onOtherServer.client.RaiseEvent(1, 0, {ReceiverGroup::All}));
    // Actor numbers belong to one room: the peer on the other version is also actor 1, yet must
    // get nothing. Within this room 1 is the sender and 3 does not exist, which leaves b.
    ASSERT_TRUE(a.client.RaiseEvent(2, 0, {ReceiverGroup::Others, {1, 2, 3}}));
    ServiceAll();
    Service(onOtherServer);
    Service(onOtherVersion);
    EXPECT_EQ(onOtherServer.Codes(), (std::vector<int>{1}));
    EXPECT_TRUE(onOtherVersion.events.empty());
    EXPECT_EQ(b.Codes(), (std::vector<int>{2}));
}

TEST_P(RoomsTest, JoinFailuresAreReportedAndLeaveTheClientFreeToJoinElsewhere) {
    ASSERT_TRUE(server.Connect(a.client));
    // The 2 is MaxPlayers, so a and b fill the room and the third case below meets a full one.
    ASSERT_TRUE(a.client.CreateRoom("duel", {2}));
    Service(a);
    Join(b, "duel");
    ASSERT_TRUE(server.Connect(c.client));

    // A failed creation is told as such, every other failure as a failed join.
    std::vector<std::pair<std::string, JoinError>> errors;
    c.client.OnJoinRoomFailed().Add(
        [&](JoinError error, const std::string&) { errors.emplace_back("join", error); });
    c.client.OnCreateRoomFailed().Add(
        [&](JoinError error, const std::string&) { errors.emplace_back("create", error); });
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        bool (*join)(RoomClient&);
        const char* callback;
        JoinError error;
    };
    const Case cases[] = {
        {"create a room that exists", [](RoomClient& r) { return r.CreateRoom("duel"); }, "create",
         JoinError::RoomExists},
        {"join a room that does not exist", [](RoomClient& r) { return r.JoinRoom("nowhere"); }, "join",
         JoinError::RoomNotFound},
        {"join a full room", [](RoomClient& r) { return r.JoinOrCreateRoom("duel"); }, "join",
         JoinError::RoomFull},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        errors.clear();
        // True means the attempt started. The refusal comes through a callback at Service, after
        // which the client is back in Connected and the next case can use it.
        ASSERT_TRUE(test.join(c.client));
        EXPECT_EQ(c.client.State(), ClientState::Joining);
        Service(c);
        EXPECT_EQ(errors, (std::vector<std::pair<std::string, JoinError>>{{test.callback, test.error}}));
        EXPECT_EQ(c.client.State(), ClientState::Connected);
    }
    Join(c, "elsewhere");
    EXPECT_EQ(c.client.CurrentRoom()->Name(), "elsewhere");
}

TEST_P(RoomsTest, LeavingDropsUnservicedEventsAndRejoiningGivesANewActorNumber) {
    JoinAll();
    EXPECT_EQ(c.client.LocalActorNumber(), 3);
    a.client.RaiseEvent(1, 0);
    // Event 1 was raised for c but not yet serviced. Leaving discards it, so the later Service
    // delivers nothing.
    ASSERT_TRUE(c.client.LeaveRoom());
    EXPECT_EQ(c.client.CurrentRoom(), nullptr);
    EXPECT_EQ(c.client.LocalPlayer().ActorNumber(), -1);
    EXPECT_EQ(c.client.LocalActorNumber(), -1);
    Service(c);
    EXPECT_TRUE(c.events.empty());

    ASSERT_TRUE(c.client.JoinRoom("arena"));
    // Compared while the join is still pending: the two ways of asking for the local number must
    // agree at this point too, not just before and after.
    EXPECT_EQ(c.client.LocalActorNumber(), c.client.LocalPlayer().ActorNumber());
    Service(c);
    // The number 3 is not handed out again, so events and players of the earlier stay cannot be
    // taken for the new one.
    EXPECT_EQ(c.client.LocalPlayer().ActorNumber(), 4);
    EXPECT_EQ(c.client.LocalActorNumber(), 4);
    Service(a);
    std::vector<int> actors;
    for (const Player& player : a.client.CurrentRoom()->Players()) {
        actors.push_back(player.ActorNumber());
    }
    EXPECT_EQ(actors, (std::vector<int>{1, 2, 4}));
}

// The client's own number is its actor only while it is in the room, through a leave and a rejoin.
TEST_P(RoomsTest, AnActorIsTheLocalOneExactlyWhenTheLocalNumberIsItsNumber) {
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        // The range covers 3 and 4, the numbers c holds before and after rejoining, and 5, which
        // nobody gets.
        for (int actor = 1; actor <= 5; ++actor)
            EXPECT_EQ(c.client.IsLocalActor(actor), c.client.LocalActorNumber() == actor)
                << "actor " << actor;
    };
    check("before joining");
    JoinAll();
    EXPECT_TRUE(c.client.IsLocalActor(3));
    check("in the room");
    ASSERT_TRUE(c.client.LeaveRoom());
    EXPECT_FALSE(c.client.IsLocalActor(3));
    check("after leaving");
    ASSERT_TRUE(c.client.JoinRoom("arena"));
    check("joining again");
    Service(c);
    EXPECT_TRUE(c.client.IsLocalActor(4));
    check("in the room again");
}

TEST_P(RoomsTest, DisconnectingIsReportedOnceAtTheNextService) {
    JoinAll();
    std::vector<DisconnectCause> causes;
    std::vector<int> left;
    b.client.OnDisconnected().Add([&](DisconnectCause cause) { causes.push_back(cause); });
    a.client.OnPlayerLeftRoom().Add([&](const Player& p) { left.push_back(p.ActorNumber()); });

    b.client.Disconnect();
    EXPECT_FALSE(b.client.IsConnected());
    EXPECT_FALSE(b.client.InRoom());
    EXPECT_TRUE(causes.empty());
    // A second call before the first is reported must not queue another report, which the single
    // cause below confirms.
    b.client.Disconnect();
    ServiceAll();
    EXPECT_EQ(causes, (std::vector<DisconnectCause>{DisconnectCause::ClientRequest}));
    EXPECT_EQ(left, (std::vector<int>{2}));
    ServiceAll();
    EXPECT_EQ(causes.size(), 1u);
}

TEST_P(RoomsTest, ClientsOfADestroyedServerAreDisconnected) {
    auto gone = std::make_unique<TestServer>(GetParam());
    Peer d("Dan");
    std::vector<DisconnectCause> causes;
    d.client.OnDisconnected().Add([&](DisconnectCause cause) { causes.push_back(cause); });
    ASSERT_TRUE(gone->Connect(d.client));
    ASSERT_TRUE(d.client.JoinOrCreateRoom("arena"));
    Service(d);
    gone.reset();
    // Returns false because the connection has ended. Waiting gives the network transport time to
    // notice this before the state is checked.
    EXPECT_FALSE(d.client.WaitForServer(std::chrono::seconds(5)));

    EXPECT_FALSE(d.client.IsConnected());
    EXPECT_EQ(d.client.CurrentRoom(), nullptr);
    LogCapture log;
    EXPECT_FALSE(d.client.RaiseEvent(1, 0));
    EXPECT_TRUE(log.Contains(LogType::Warning, "not connected"));
    // The first Service reports the closed server and the second shows that the report is not
    // repeated.
    Service(d);
    Service(d);
    EXPECT_EQ(causes, (std::vector<DisconnectCause>{DisconnectCause::ServerClosed}));
    EXPECT_TRUE(server.Connect(d.client));
}

TEST_P(RoomsTest, NickNamesChangedInARoomReachTheOthers) {
    JoinAll();
    b.client.SetNickName("Robert");
    EXPECT_EQ(b.client.LocalPlayer().NickName(), "Robert");
    EXPECT_EQ(a.client.CurrentRoom()->GetPlayer(2)->NickName(), "Bob");
    Service(a);
    EXPECT_EQ(a.client.CurrentRoom()->GetPlayer(2)->NickName(), "Robert");

    Peer d("Dan");
    ASSERT_TRUE(server.Connect(d.client));
    ASSERT_TRUE(d.client.JoinRoom("arena"));
    // Renamed while the join is still pending. The new name must reach a even though d has not yet
    // been serviced into the room.
    d.client.SetNickName("Daniel");
    Service(d);
    Service(a);
    EXPECT_EQ(d.client.LocalPlayer().NickName(), "Daniel");
    EXPECT_EQ(a.client.CurrentRoom()->GetPlayer(4)->NickName(), "Daniel");
}

TEST_P(RoomsTest, WhatHandlersCauseDuringServiceWaitsForTheNextService) {
    JoinAll();
    int calls = 0;
    Connection echo = b.client.OnEvent().Add([&](const EventData& e) {
        // The limit ends the chain if replies were ever handled within the same Service: calls
        // would then run up to 10 at once instead of rising by one.
        if (++calls < 10) {
            b.client.RaiseEvent(static_cast<std::uint8_t>(e.Code + 1), 0, {ReceiverGroup::All});
        }
    });
    a.client.RaiseEvent(1, 0);
    // Delivers event 1, and the handler raises 2, which waits. The next Service delivers 2 and
    // raises 3.
    Service(b);
    EXPECT_EQ(calls, 1);
    Service(b);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(echo.Connected());
    echo.Disconnect();
    EXPECT_FALSE(echo.Connected());
    // Event 3 still arrives and is stored by the peer's own handler, but the disconnected one no
    // longer runs, so calls stays at 2.
    Service(b);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(b.Codes(), (std::vector<int>{1, 2, 3}));
}

TEST_P(RoomsTest, AHandlerThatLeavesTheRoomStopsTheRestOfItsEvents) {
    JoinAll();
    // Leaves from inside the handler for event 1. Event 2 and b's departure are already on their
    // way and must not be delivered afterwards.
    c.client.OnEvent().Add([&](const EventData&) { c.client.LeaveRoom(); });
    a.client.RaiseEvent(1, 0);
    a.client.RaiseEvent(2, 0);
    b.client.LeaveRoom();
    Service(c);
    EXPECT_EQ(c.Codes(), (std::vector<int>{1}));
    EXPECT_FALSE(c.client.InRoom());
}

// Runs every RoomsTest case once in process and once over the network, so an expectation written
// in them has to hold for both.
INSTANTIATE_TEST_SUITE_P(Transports, RoomsTest, ::testing::Values(Transport::InProcess, Transport::Network),
                         testing_support::TransportName);

TEST(OfflineRoomsTest, AnOfflineClientIsTheOnlyPlayerAndMasterOfItsRoom) {
    RoomServer server;
    RoomClient client;
    std::vector<int> codes;
    client.OnEvent().Add([&](const EventData& e) { codes.push_back(e.Code); });
    ASSERT_TRUE(client.SetOfflineMode(true));
    EXPECT_TRUE(client.OfflineMode());
    EXPECT_TRUE(client.IsConnected());
    LogCapture log;
    // Refused while offline mode is on. The same call succeeds at the end, once the mode is off.
    EXPECT_FALSE(client.Connect("app", "1.0", server));

    ASSERT_TRUE(client.JoinRoom("solo"));
    client.Service();
    ASSERT_TRUE(client.InRoom());
    EXPECT_EQ(client.CurrentRoom()->PlayerCount(), 1);
    EXPECT_EQ(client.LocalPlayer().ActorNumber(), 1);
    EXPECT_TRUE(client.IsMasterClient());

    client.RaiseEvent(1, 0, {ReceiverGroup::All});
    client.RaiseEvent(2, 0, {ReceiverGroup::Others});
    client.RaiseEvent(3, 0, {ReceiverGroup::MasterClient});
    // Target 1 is the client itself, and targets leave out the sender, so nothing arrives. Event 2
    // is for others, of whom there are none, which leaves 1 and 3.
    client.RaiseEvent(4, 0, {ReceiverGroup::All, {1}});
    client.Service();
    EXPECT_EQ(codes, (std::vector<int>{1, 3}));

    // Leaving offline mode also ends the simulated connection, so a real Connect has to follow.
    ASSERT_TRUE(client.SetOfflineMode(false));
    EXPECT_FALSE(client.OfflineMode());
    EXPECT_FALSE(client.IsConnected());
    EXPECT_TRUE(client.Connect("app", "1.0", server));
}

}  // namespace
}  // namespace engine::rooms

namespace engine::rooms {
namespace {

TEST(RoomsOnTheEngine, AClientEndingWhileAnotherEngineIsCurrentTakesOnlyItsOwnFrameHook) {
    RoomServer server;
    auto older = std::make_unique<testing::TestEngine>();
    auto gone = std::make_unique<RoomClient>();
    ASSERT_TRUE(gone->Connect("app", "1.0", server));
    // Hooks onto the engine current at this moment, older, since newer is not yet built.
    gone->ServiceEveryFrame();
    testing::TestEngine newer;
    RoomClient kept, sender;
    for (RoomClient* c : {&kept, &sender}) {
        ASSERT_TRUE(c->Connect("app", "1.0", server));
        ASSERT_TRUE(c->JoinOrCreateRoom("r"));
    }
    kept.ServiceEveryFrame();
    // This client has no frame hook and must be serviced by hand to finish its join, while
    // newer.Tick does the same for kept.
    sender.Service();
    newer.Tick();

    // Destroyed while newer is current. Its hook must come off older, where it was added; if it
    // stayed there, the next older->Tick would call into a dead client.
    gone.reset();
    older->Tick();
    std::vector<int> got;
    kept.OnEvent().Add([&](const EventData& e) { got.push_back(e.Content.AsInt()); });
    ASSERT_TRUE(sender.RaiseEvent(7, Value(5)));
    newer.Tick();
    EXPECT_EQ(got, std::vector<int>{5}) << "the other engine still services its client";
}

TEST(RoomsOnTheEngine, WhatOneClientRaisesReachesTheOtherAtItsNextFrame) {
    testing::TestEngine t;
    RoomServer server;
    RoomClient a, b;
    for (RoomClient* c : {&a, &b}) {
        ASSERT_TRUE(c->Connect("app", "1.0", server));
        ASSERT_TRUE(c->JoinOrCreateRoom("r"));
        c->ServiceEveryFrame();
    }
    // The first frame completes both joins. RaiseEvent would fail before that, as neither client
    // is in the room yet.
    t.Tick();
    std::vector<int> got;
    b.OnEvent().Add([&](const EventData& e) { got.push_back(e.Content.AsInt()); });
    ASSERT_TRUE(a.RaiseEvent(7, Value(41)));
    EXPECT_TRUE(got.empty());
    t.Tick();
    EXPECT_EQ(got, std::vector<int>{41});
}

}  // namespace
}  // namespace engine::rooms
