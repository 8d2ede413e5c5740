/*
 * Runs clients against a test server to check how room and player properties, the master's role
 * and the service time travel between them. The fixture holds a manual clock, one server and three
 * members, whose listeners write down what they are told. A test sends requests, moves them along
 * with Deliver or Service, then compares those records and the room state as the members see it.
 * Actor numbers follow the order of joining, from 1 for the creator, and the expected values rest
 * on that. One test calls ServerCore directly, to send requests that a client would refuse by
 * itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/rooms/Messages.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomsTestSupport.h"
#include "engine/rooms/ServerCore.h"

namespace engine::rooms {
namespace {

using testing_support::ManualClock;
using testing_support::Service;
using testing_support::Settle;
using testing_support::TestServer;
using testing_support::Transport;

// A client that records the property changes it is told of.
struct Member {
    // The listeners hold this, so a Member has to stay at the address where it was built; copying
    // or moving one would leave them writing to the old object.
    explicit Member(std::string nickName) {
        client.SetNickName(std::move(nickName));
        client.OnRoomPropertiesUpdate().Add(
            [this](const StringTable& changes) { roomChanges.push_back(changes); });
        client.OnPlayerPropertiesUpdate().Add([this](const Player& player, const StringTable& changes) {
            playerChanges.emplace_back(player.ActorNumber(), changes);
        });
        client.OnMasterClientSwitched().Add(
            [this](const Player& master) { masters.push_back(master.ActorNumber()); });
    }

    // Dereferences the current room unchecked, so it may be called only while the client is in
    // one.
    const Room& InRoom() const { return *client.CurrentRoom(); }

    RoomClient client;
    std::vector<StringTable> roomChanges;
    std::vector<std::pair<int, StringTable>> playerChanges;
    std::vector<int> masters;
};

// Each test here runs once per transport, and GetParam() says which one is in use.
class RoomPropertiesTest : public ::testing::TestWithParam<Transport> {
protected:
    // An ASSERT in a helper leaves the helper alone, not the test that called it. The Service call
    // lets the client take in the server's answer to the connection before anything else is asked.
    void Connect(Member& member) {
        ASSERT_TRUE(server.Connect(member.client));
        Service(member.client);
    }

    // Connects first if needed, so a test can create or join again with the same member after
    // leaving a room. One Service call has to be enough for the answer to arrive, over either
    // transport.
    void Create(Member& member, const std::string& name, const RoomOptions& options) {
        if (!member.client.IsConnected()) {
            Connect(member);
        }
        ASSERT_TRUE(member.client.CreateRoom(name, options));
        Service(member.client);
        ASSERT_TRUE(member.client.InRoom());
    }

    void Join(Member& member, const std::string& name) {
        if (!member.client.IsConnected()) {
            Connect(member);
        }
        ASSERT_TRUE(member.client.JoinRoom(name));
        Service(member.client);
        ASSERT_TRUE(member.client.InRoom());
    }

    // Lets the setter's changes reach the server, then everyone hear of them.
    void Deliver(Member& setter) {
        // The setter goes first: until its requests have reached the server there is nothing for
        // the others to pick up. Members outside a room are skipped, as is any client that is not
        // one of a, b and c.
        Settle(setter.client);
        for (Member* member : {&a, &b, &c}) {
            if (member->client.InRoom())
                Service(member->client);
        }
    }

    // Declared ahead of the server, which keeps its address, so the clock is built before the
    // server and destroyed after it. It starts at 1,000,000 ms, which the clients read as a
    // service time of 1000.0 seconds.
    ManualClock clock{1'000'000};
    TestServer server{GetParam(), &clock};
    // The members come after the server, so they are destroyed while it still exists.
    Member a{"Ann"};
    Member b{"Bob"};
    Member c{"Cid"};
};

TEST_P(RoomPropertiesTest, RoomChangesReachEveryMemberInOrderAndTheSetterOnlyWithItsNotice) {
    Create(a, "arena", {.CustomRoomProperties = {{"mp", 1001}, {"bc", 0}}});
    Join(b, "arena");
    EXPECT_EQ(b.InRoom().CustomProperties(), (StringTable{{"mp", 1001}, {"bc", 0}}));

    // Two changes are sent before either is delivered, so the test sees whether they arrive as two
    // notices in their order or get merged into one.
    ASSERT_TRUE(a.client.SetRoomProperties({{"bc", 1}}));
    ASSERT_TRUE(a.client.SetRoomProperties({{"bc", 2}, {"nbr", 12.5}}));
    // The setter still reads the old 0 although both requests were accepted: its own copy changes
    // with the server's notice, which keeps it in step with the other members.
    EXPECT_EQ(*a.InRoom().CustomProperties().Find("bc"), Value(0));
    Deliver(a);

    for (Member* member : {&a, &b}) {
        SCOPED_TRACE(member->client.NickName());
        // A notice carries the changed keys alone, so "mp" is in neither. Merged in order over {mp
        // 1001, bc 0}, they give bc 1, then bc 2 with nbr 12.5, and mp stays.
        EXPECT_EQ(member->roomChanges, (std::vector<StringTable>{{{"bc", 1}}, {{"bc", 2}, {"nbr", 12.5}}}));
        EXPECT_EQ(member->InRoom().CustomProperties(), (StringTable{{"mp", 1001}, {"bc", 2}, {"nbr", 12.5}}));
    }
    // A newcomer hears none of the earlier notices; it must get the merged result with its join.
    Join(c, "arena");
    EXPECT_EQ(c.InRoom().CustomProperties(), a.InRoom().CustomProperties());
}

TEST_P(RoomPropertiesTest, ANullDeletesAPlayersKeyAlwaysAndARoomsKeyOnlyWhenTheRoomSaysSo) {
    struct Case {
        const char* name;
        // The third case sets this to false and still expects the key gone, which shows that the
        // room's option has no say over player properties.
        bool deleteNull;
        bool ofPlayer;
        bool kept;
    };
    const Case cases[] = {
        {"room deleting nulls", true, false, false},
        {"room storing nulls", false, false, true},
        {"player in a room storing nulls", false, true, false},
    };
    int round = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A fresh name per round keeps a room left over from the round before out of the way.
        std::string room = "room" + std::to_string(round++);
        Create(a, room, {.DeleteNullProperties = test.deleteNull, .CustomRoomProperties = {{"bthl3", 40}}});
        Join(b, room);
        // Set again in each round, since a player's properties outlive the room and the last case
        // deletes this key. Every round thus starts with 40 both in the room and on the player.
        ASSERT_TRUE(a.client.SetLocalPlayerProperties({{"bthl3", 40}}));
        Deliver(a);
        // The setup above raised a player change of its own, which would otherwise be counted with
        // the one under test.
        b.roomChanges.clear();
        b.playerChanges.clear();

        if (test.ofPlayer) {
            ASSERT_TRUE(a.client.SetLocalPlayerProperties({{"bthl3", nullptr}}));
        } else {
            ASSERT_TRUE(a.client.SetRoomProperties({{"bthl3", nullptr}}));
        }
        Deliver(a);

        const StringTable& seen =
            test.ofPlayer ? b.InRoom().GetPlayer(a.client.LocalPlayer().ActorNumber())->CustomProperties()
                          : b.InRoom().CustomProperties();
        const Value* left = seen.Find("bthl3");
        // Find tells a missing key from a stored null: it returns no pointer for the first, and a
        // pointer to a null Value for the second.
        EXPECT_EQ(left != nullptr, test.kept);
        if (left != nullptr) {
            EXPECT_TRUE(left->IsNull());
        }
        // The receivers are told of the null either way, to ignore it as they choose.
        StringTable told{{"bthl3", nullptr}};
        if (test.ofPlayer) {
            // The creator of the round's room is actor 1, so b hears of the change under that
            // number.
            EXPECT_EQ(b.playerChanges, (std::vector<std::pair<int, StringTable>>{{1, told}}));
        } else {
            EXPECT_EQ(b.roomChanges, (std::vector<StringTable>{told}));
        }
        ASSERT_TRUE(a.client.LeaveRoom());
        ASSERT_TRUE(b.client.LeaveRoom());
    }
}

TEST_P(RoomPropertiesTest, APlayerHandedToListenersKeepsThePropertiesOfItsChangeEvenPastTheRoom) {
    Create(a, "arena", {});
    Join(b, "arena");
    std::vector<Player> kept;
    std::vector<StringTable> toldLater;
    // Two listeners share one event. The first stores the player and leaves the room during the
    // second change, so the second listener then runs with the room already gone, and must still
    // see that change's properties.
    b.client.OnPlayerPropertiesUpdate().Add([&](const Player& player, const StringTable&) {
        kept.push_back(player);
        if (kept.size() == 2) {
            ASSERT_TRUE(b.client.LeaveRoom());
        }
    });
    b.client.OnPlayerPropertiesUpdate().Add(
        [&](const Player& player, const StringTable&) { toldLater.push_back(player.CustomProperties()); });

    ASSERT_TRUE(a.client.SetLocalPlayerProperties({{"hl", 100}, {"st", "Ann"}}));
    Deliver(a);
    // Names "hl" alone; "st" has to be carried over from the first change, giving {hl 90, st Ann}.
    ASSERT_TRUE(a.client.SetLocalPlayerProperties({{"hl", 90}}));
    Deliver(a);

    const std::vector<StringTable> states{{{"hl", 100}, {"st", "Ann"}}, {{"hl", 90}, {"st", "Ann"}}};
    // An ASSERT, since the loop below indexes kept by the size of states.
    ASSERT_EQ(kept.size(), states.size());
    for (std::size_t i = 0; i < states.size(); ++i)
        EXPECT_EQ(kept[i].CustomProperties(), states[i]) << "change " << i;
    // Were the player tied to the live room, the second entry would be lost when the first
    // listener leaves, and the first stored player would show 90 instead of 100.
    EXPECT_EQ(toldLater, states);
    EXPECT_FALSE(b.client.InRoom());
}

TEST_P(RoomPropertiesTest, PlayerPropertiesSetBeforeJoiningArePublishedWithTheJoinAndOutliveTheRoom) {
    // Outside a room there is no server notice to wait for, so these changes apply at once. The
    // null in the second call removes "sc", and {st, sc 0} becomes {st, hl 100}.
    ASSERT_TRUE(a.client.SetLocalPlayerProperties({{"st", "Ann, True"}, {"sc", 0}}));
    ASSERT_TRUE(a.client.SetLocalPlayerProperties({{"sc", nullptr}, {"hl", 100}}));
    EXPECT_EQ(a.client.LocalPlayer().CustomProperties(), (StringTable{{"st", "Ann, True"}, {"hl", 100}}));

    // b creates the room so that a joins as actor 2, which shows that the properties go with a
    // join as well as with a creation.
    Create(b, "arena", {});
    Join(a, "arena");
    Service(b.client);
    StringTable published{{"st", "Ann, True"}, {"hl", 100}};
    EXPECT_EQ(b.InRoom().GetPlayer(2)->CustomProperties(), published);
    EXPECT_EQ(a.InRoom().GetPlayer(2)->CustomProperties(), published);
    // c arrives after a and learns the same properties from the state of the room, not from a's
    // entry.
    Join(c, "arena");
    EXPECT_EQ(c.InRoom().GetPlayer(2)->CustomProperties(), published);

    // Naming a player by number is allowed when the number is one's own; another player's is
    // refused, as a later test checks.
    ASSERT_TRUE(a.client.SetPlayerProperties(2, {{"hl", 60}}));
    Deliver(a);
    StringTable changed{{"st", "Ann, True"}, {"hl", 60}};
    for (Member* member : {&a, &b, &c}) {
        SCOPED_TRACE(member->client.NickName());
        // Exactly one change is recorded by each member: the properties published with the join
        // came as part of the entering player and raised no change event.
        EXPECT_EQ(member->playerChanges, (std::vector<std::pair<int, StringTable>>{{2, {{"hl", 60}}}}));
        EXPECT_EQ(member->InRoom().GetPlayer(2)->CustomProperties(), changed);
    }

    ASSERT_TRUE(a.client.LeaveRoom());
    EXPECT_EQ(a.client.LocalPlayer().CustomProperties(), changed);
    Join(a, "arena");
    Service(b.client);
    // The number is 4, as 1 to 3 were handed out before and a number is not given twice in one
    // room. The changed "hl" of 60 comes along, not the 100 from before the first join.
    EXPECT_EQ(b.InRoom().GetPlayer(4)->CustomProperties(), changed);
}

TEST_P(RoomPropertiesTest, RequestsOutsideWhatAClientMayAskAreRefusedBeforeTheySend) {
    Create(a, "arena", {});
    Join(b, "arena");
    Member outsider{"Out"};
    // The outsider is connected but in no room, so its refusals come from the missing room and not
    // from a missing connection.
    Connect(outsider);
    StringTable tooMany;
    // The loop includes its bound, so the table holds one key more than is allowed.
    for (int i = 0; i <= static_cast<int>(Wire::MaxPropertyKeys); ++i)
        tooMany.Set("k" + std::to_string(i), i);
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing; the clients and the
        // large table are passed in.
        bool (*request)(RoomClient& master, RoomClient& other, RoomClient& outsider,
                        const StringTable& tooMany);
    };
    const Case cases[] = {
        {"room properties from outside the room",
         [](RoomClient&, RoomClient&, RoomClient& out, const StringTable&) {
             return out.SetRoomProperties({{"bc", 1}});
         }},
        {"room opened from outside the room", [](RoomClient&, RoomClient&, RoomClient& out,
                                                 const StringTable&) { return out.SetRoomOpen(false); }},
        {"another player's properties",
         [](RoomClient&, RoomClient& other, RoomClient&, const StringTable&) {
             return other.SetPlayerProperties(1, {{"hl", 0}});
         }},
        {"no changes",
         [](RoomClient& m, RoomClient&, RoomClient&, const StringTable&) { return m.SetRoomProperties({}); }},
        {"too many keys", [](RoomClient& m, RoomClient&, RoomClient&,
                             const StringTable& many) { return m.SetRoomProperties(many); }},
        {"a key over the bound",
         [](RoomClient& m, RoomClient&, RoomClient&, const StringTable&) {
             return m.SetRoomProperties({{std::string(Wire::MaxName + 1, 'k'), 1}});
         }},
        {"player properties over the bound",
         [](RoomClient& m, RoomClient&, RoomClient&, const StringTable&) {
             // The string alone fills the player's bound, so the key and the encoding around it
             // take the change past it.
             return m.SetLocalPlayerProperties({{"big", std::string(Wire::MaxPlayerPropertyBytes, 'x')}});
         }},
        {"the master's role from another player",
         [](RoomClient&, RoomClient& other, RoomClient&, const StringTable&) {
             // Actor 2 is the caller itself: a player may not claim the role, even for its own
             // number.
             return other.SetMasterClient(2);
         }},
        {"the master's role to one not in the room",
         [](RoomClient& m, RoomClient&, RoomClient&, const StringTable&) { return m.SetMasterClient(9); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // False means that the request was turned down on the spot; the deliveries below show that
        // nothing was sent all the same.
        EXPECT_FALSE(test.request(a.client, b.client, outsider.client, tooMany));
    }
    // Both possible setters are settled, so a request that had slipped out would show up in the
    // records checked next.
    Deliver(a);
    Deliver(b);
    EXPECT_TRUE(a.roomChanges.empty());
    EXPECT_TRUE(b.playerChanges.empty());
    EXPECT_TRUE(a.masters.empty());
    EXPECT_TRUE(a.InRoom().IsOpen());
}

TEST_P(RoomPropertiesTest, AChangeThatWouldTakeTheRoomPastItsBoundIsRefusedWhole) {
    Create(a, "arena", {.CustomRoomPropertiesForLobby = {"lv"}});
    Join(b, "arena");
    // One half fits in the room with its key, while two halves with their keys do not.
    std::string half(Wire::MaxRoomPropertyBytes / 2, 'x');
    ASSERT_TRUE(a.client.SetRoomProperties({{"one", half}}));
    // Accepted by the client and refused by the server, which weighs it against what the room
    // already holds. The small key must fall with the large one, or members would see half a
    // change.
    ASSERT_TRUE(a.client.SetRoomProperties({{"small", 1}, {"two", half}}));
    // "lv" is listed in the lobby, and its value with its key passes the smaller bound for listed
    // properties, though the room as a whole would have space.
    ASSERT_TRUE(a.client.SetRoomProperties({{"lv", std::string(Wire::MaxListedPropertyBytes, 'l')}}));
    // The null frees the space of the first half but stays as an entry, since this room was not
    // told to delete nulls.
    ASSERT_TRUE(a.client.SetRoomProperties({{"one", nullptr}, {"after", 2}}));
    Deliver(a);
    // Of the four changes the first and the last went through.
    EXPECT_EQ(b.roomChanges.size(), 2u);
    EXPECT_EQ(b.InRoom().CustomProperties(), (StringTable{{"one", nullptr}, {"after", 2}}));

    // What fits reaches a newcomer whole.
    ASSERT_TRUE(a.client.SetRoomProperties({{"one", half}}));
    Deliver(a);
    Join(c, "arena");
    EXPECT_EQ(c.InRoom().CustomProperties(), (StringTable{{"one", half}, {"after", 2}}));
}

TEST_P(RoomPropertiesTest, OnlyTheMasterHandsItsRoleOverAndEveryoneIsTold) {
    Create(a, "arena", {});
    Join(b, "arena");
    Join(c, "arena");
    // Lets the two earlier members take in the joins after their own, so that the records below
    // hold nothing but the change of master.
    Service(a.client);
    Service(b.client);

    ASSERT_TRUE(a.client.SetMasterClient(3));
    // The role moves with the server's notice, as properties do; until then the old master still
    // counts itself as such.
    EXPECT_TRUE(a.client.IsMasterClient());
    Deliver(a);
    for (Member* member : {&a, &b, &c}) {
        SCOPED_TRACE(member->client.NickName());
        EXPECT_EQ(member->masters, (std::vector<int>{3}));
        EXPECT_EQ(member->InRoom().MasterClientId(), 3);
    }
    EXPECT_FALSE(a.client.IsMasterClient());
    EXPECT_TRUE(c.client.IsMasterClient());

    // The master leaves without naming a successor, so the server picks the member longest in the
    // room: of 1 and 2, actor 1. The role thus returns to a.
    c.client.LeaveRoom();
    Deliver(c);
    EXPECT_EQ(a.masters, (std::vector<int>{3, 1}));
    EXPECT_EQ(b.masters, (std::vector<int>{3, 1}));
}

// The server acts for the connection that sent a request, whatever the request says, and only where that
// connection may act.
TEST(RoomServerChecks, RequestsOfOneWhoMayNotAskChangeNothing) {
    ServerCore core;
    auto inbox = [] { return std::make_shared<Inbox>(); };
    auto masterInbox = inbox();
    auto memberInbox = inbox();
    auto outsiderInbox = inbox();
    int master = core.Connect("app", "1", masterInbox);
    int member = core.Connect("app", "1", memberInbox);
    int outsider = core.Connect("app", "1", outsiderInbox);
    // No client stands between the test and the core here, so the core's own checks have to hold.
    core.JoinRoom(master, JoinMode::Create, "arena", {}, "Ann");
    core.JoinRoom(member, JoinMode::Join, "arena", {}, "Bob");
    // A member asking to join another room stays where it is.
    core.JoinRoom(member, JoinMode::Create, "second", {}, "Bob");
    auto value = std::make_shared<const Bytes>(Bytes{4, 0, 0, 0, 1});
    auto drain = [](Inbox& box) {
        std::vector<Message> messages;
        // NextSequence is read anew on each turn, so the loop empties the inbox of whatever it
        // holds by then.
        while (std::optional<Message> message = box.PopBefore(box.NextSequence()))
            messages.push_back(std::move(*message));
        return messages;
    };
    // Clears away the messages of connecting and joining, so that what is read later stems from
    // the requests below.
    drain(*masterInbox);
    drain(*memberInbox);

    // The outsider is in no room and the member is not the master. These requests are dropped
    // without an answer, unlike the two over the bounds after them.
    core.SetRoomProperties(outsider, {{"bc", value}});
    core.SetRoomFlag(outsider, RoomFlag::Open, false);
    core.SetPlayerProperties(outsider, {{"hl", value}});
    core.SetMasterClient(outsider, 2);
    core.SetMasterClient(member, 2);
    core.SetRoomProperties(member, {{std::string(Wire::MaxName + 1, 'k'), value}});
    core.SetRoomProperties(member, {{"empty", std::make_shared<const Bytes>()}});
    EXPECT_TRUE(drain(*masterInbox).empty());
    // The member hears only that its changes past the bounds were refused.
    std::vector<Message> refused = drain(*memberInbox);
    EXPECT_EQ(refused.size(), 2u);
    for (const Message& message : refused)
        EXPECT_TRUE(std::holds_alternative<RefusedMessage>(message));

    // The sender is the member, not anyone the request could name.
    core.SetPlayerProperties(member, {{"hl", value}});
    std::vector<Message> told = drain(*masterInbox);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(std::get<PlayerPropertiesMessage>(told[0]).actor, 2);

    // Its second join left no member behind in the first room once it is gone.
    core.Disconnect(member);
    EXPECT_NO_THROW(core.SetRoomProperties(master, {{"bc", value}}));
    told = drain(*masterInbox);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(std::get<PlayerLeftMessage>(told[0]).actor, 2);
    EXPECT_TRUE(std::holds_alternative<RoomPropertiesMessage>(told[1]));
}

TEST_P(RoomPropertiesTest, ServiceTimeIsTheServersClockAsLastFetched) {
    Connect(a);
    Connect(b);
    // The tolerance of half a second leaves room for the trip over a real network.
    for (Member* member : {&a, &b})
        EXPECT_NEAR(member->client.ServiceTime(), 1000.0, 0.5);
    EXPECT_NEAR(a.client.ServerTimestamp(), 1'000'000, 500);

    clock.Advance(5000);
    // Moving the server's clock has no effect on the client until it fetches a new reading; then
    // 1,005,000 ms reads as 1005.0 seconds.
    EXPECT_NEAR(a.client.ServiceTime(), 1000.0, 0.5);
    a.client.FetchServerTimestamp();
    Service(a.client);
    EXPECT_NEAR(a.client.ServiceTime(), 1005.0, 0.5);

    // A later estimate that lies behind holds the clock still rather than taking it back: a room stamped
    // a moment ago must never look as if it were stamped in the future.
    clock.Advance(-3000);
    a.client.FetchServerTimestamp();
    Service(a.client);
    EXPECT_GE(a.client.ServiceTime(), 1005.0);
    EXPECT_GE(a.client.ServerTimestamp(), 1'005'000);
    clock.Advance(3000);

    // The millisecond stamp wraps past 2^31.
    clock.Advance((std::int64_t{1} << 31) - 1'005'000);
    a.client.FetchServerTimestamp();
    Service(a.client);
    EXPECT_LT(a.client.ServerTimestamp(), -(std::int64_t{1} << 31) + 1000);
    EXPECT_NEAR(a.client.ServiceTime(), static_cast<double>(std::int64_t{1} << 31) / 1000.0, 0.5);

    // In process a request is answered without any delay on the clock, so the round trip has to be
    // exactly 0; over the network, up to a second passes.
    int limit = GetParam() == Transport::InProcess ? 0 : 1000;
    EXPECT_GE(a.client.LastRoundTripTime(), 0);
    EXPECT_LE(a.client.LastRoundTripTime(), limit);
    EXPECT_LE(a.client.AverageRoundTripTime(), limit);
    a.client.Disconnect();
    EXPECT_EQ(a.client.ServiceTime(), 0.0);
}

// Between readings the service time runs on the client's own clock, which a client may be given in place of
// the machine's: a client whose clock stands still reads a service time that stands still, and one whose
// clock runs reads it running by as much, whatever the machine's time does meanwhile.
TEST_P(RoomPropertiesTest, ServiceTimeRunsOnTheClientsOwnClockBetweenReadings) {
    std::int64_t own = 50'000;
    // Set before connecting, so that the first reading is already measured on this clock. Its
    // 50,000 ms has nothing to do with the server's 1,000,000, as only its progress counts.
    a.client.SetClock([&own] { return own; });
    Connect(a);
    EXPECT_NEAR(a.client.ServiceTime(), 1000.0, 0.5);
    own += 2500;
    // Exact, since the time elapsed is exactly the 2500 ms added: 1000.0 + 2.5.
    EXPECT_DOUBLE_EQ(a.client.ServiceTime(), 1002.5);
    clock.Advance(10'000);
    a.client.FetchServerTimestamp();
    Service(a.client);
    EXPECT_DOUBLE_EQ(a.client.ServiceTime(), 1010.0) << "the new reading, with no round trip on the own clock";
}

TEST_P(RoomPropertiesTest, ConnectedToMasterIsToldOnceTheServerAnswered) {
    int told = 0;
    a.client.OnConnectedToMaster().Add([&] { ++told; });
    // Goes to the server directly, because the fixture's Connect also services the client and
    // would have let the event fire already.
    ASSERT_TRUE(server.Connect(a.client));
    EXPECT_EQ(told, 0);
    Service(a.client);
    EXPECT_EQ(told, 1);
    Service(a.client);
    EXPECT_EQ(told, 1);
}

// Tests of the fixture run under both transports; the one written with TEST stands outside and
// runs once.
INSTANTIATE_TEST_SUITE_P(Transports, RoomPropertiesTest,
                         ::testing::Values(Transport::InProcess, Transport::Network),
                         testing_support::TransportName);

}  // namespace
}  // namespace engine::rooms
