/*
 * Checks what the lobby tells its clients: which rooms are listed, with which properties, and when
 * a new list is sent. A Watcher records the lists while the fixture's two other clients create,
 * change and leave rooms. Requests only take effect step by step: a client's call sends, Settle
 * lets the server act on it, and Service makes a client read what came back. The fixture's tests
 * run over both the in-process and the network transport, with a clock that moves only when told
 * to.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomsTestSupport.h"
#include "engine/rooms/Wire.h"

namespace engine::rooms {
namespace {

using testing_support::ManualClock;
using testing_support::Service;
using testing_support::Settle;
using testing_support::TestServer;
using testing_support::Transport;

// A client that records the room lists it is given.
struct Watcher {
    // The handlers hold this object's address, so a Watcher has to stay where it was built and
    // can't be copied or moved.
    Watcher() {
        client.OnJoinedLobby().Add([this] { ++joinedLobby; });
        client.OnRoomListUpdate().Add([this](const std::vector<RoomInfo>& rooms) { lists.push_back(rooms); });
    }

    RoomClient client;
    int joinedLobby = 0;
    // One element for each update received, so the size counts the updates and the last element is
    // the newest list.
    std::vector<std::vector<RoomInfo>> lists;
};

class LobbyTest : public ::testing::TestWithParam<Transport> {
protected:
    // Leaves the watcher in the lobby with the first list already recorded. An ASSERT that fails
    // in here ends only this helper, not the test that called it.
    void EnterLobby(Watcher& watcher, const std::string& version = "1.0") {
        ASSERT_TRUE(server.Connect(watcher.client, version));
        ASSERT_TRUE(watcher.client.JoinLobby());
        Service(watcher.client);
        ASSERT_TRUE(watcher.client.InLobby());
    }

    void Connect(RoomClient& client) {
        // Lets Create() be used on a client whether or not the test has connected it before.
        if (!client.IsConnected()) {
            ASSERT_TRUE(server.Connect(client));
        }
    }

    void Create(RoomClient& client, const std::string& name, const RoomOptions& options) {
        Connect(client);
        ASSERT_TRUE(client.CreateRoom(name, options));
        Service(client);
        ASSERT_TRUE(client.InRoom());
    }

    // The last list the watcher got once the server has acted on what `actor` sent.
    std::vector<RoomInfo> ListAfter(RoomClient& actor) {
        // The order matters: the watcher can only read a list that the server has already sent. An
        // empty result may mean an empty list or none so far, so tests that must tell them apart
        // also look at the number of lists.
        Settle(actor);
        Service(watcher.client);
        return watcher.lists.empty() ? std::vector<RoomInfo>{} : watcher.lists.back();
    }

    // Declared before the server, which keeps a pointer to it, so that it is destroyed after the
    // server. The clients come later still and go first.
    ManualClock clock{0};
    TestServer server{GetParam(), &clock};
    Watcher watcher;
    RoomClient creator;
    RoomClient other;
};

// Four properties of which the lobby lists two. "bs" and "ct" must never show up in a list, and
// the room starts closed but visible.
const RoomOptions battleRoom{.MaxPlayers = 8,
                             .IsOpen = false,
                             .CustomRoomProperties = {{"lv", 3}, {"mp", 1001}, {"bs", "held"}, {"ct", 12.5}},
                             .CustomRoomPropertiesForLobby = {"lv", "mp"}};

TEST_P(LobbyTest, JoiningTheLobbyGivesTheVisibleRoomsWithTheirListedPropertiesOnly) {
    Create(creator, "battle", battleRoom);
    Create(other, "hidden", {.IsVisible = false});
    // A client of another version with a visible room of its own. That room has to stay out of the
    // watcher's list, as versions don't share a lobby.
    RoomClient otherVersion;
    ASSERT_TRUE(server.Connect(otherVersion, "2.0"));
    ASSERT_TRUE(otherVersion.CreateRoom("elsewhere"));
    Settle(otherVersion);

    ASSERT_TRUE(server.Connect(watcher.client));
    ASSERT_TRUE(watcher.client.JoinLobby());
    // JoinLobby only sends the request; the client counts as in the lobby once Service has read
    // the answer.
    EXPECT_FALSE(watcher.client.InLobby());
    Service(watcher.client);
    EXPECT_TRUE(watcher.client.InLobby());
    EXPECT_EQ(watcher.joinedLobby, 1);
    ASSERT_EQ(watcher.lists.size(), 1u);
    // The numbers are players and then maximum; the flags are open and then visible. The battle
    // room is therefore closed yet listed.
    std::vector<RoomInfo> expected{RoomInfo("battle", 1, 8, false, true, {{"lv", 3}, {"mp", 1001}})};
    EXPECT_EQ(watcher.lists[0], expected);
    EXPECT_EQ(watcher.client.RoomList(), expected);
    EXPECT_EQ(creator.CurrentRoom()->PropertiesListedInLobby(), (std::vector<std::string>{"lv", "mp"}));
}

TEST_P(LobbyTest, EveryChangeOfAListedRoomSendsTheWholeList) {
    EnterLobby(watcher);
    Create(creator, "battle", battleRoom);
    EXPECT_EQ(ListAfter(creator),
              (std::vector<RoomInfo>{RoomInfo("battle", 1, 8, false, true, {{"lv", 3}, {"mp", 1001}})}));

    // A change to make, the client whose request it is, and the complete list expected afterwards.
    // The cases build on one another: each starts from the room as the one before left it, so they
    // can't be reordered or run alone.
    struct Case {
        const char* name;
        void (*change)(RoomClient& creator, RoomClient& other);
        RoomClient& (*actor)(RoomClient& creator, RoomClient& other);
        std::vector<RoomInfo> list;
    };
    auto byCreator = [](RoomClient& creator, RoomClient&) -> RoomClient& { return creator; };
    auto byOther = [](RoomClient&, RoomClient& other) -> RoomClient& { return other; };
    StringTable listed{{"lv", 3}, {"mp", 1001}};
    const Case cases[] = {
        {"opened",
         [](RoomClient& c, RoomClient&) { c.SetRoomOpen(true); },
         byCreator,
         {RoomInfo("battle", 1, 8, true, true, listed)}},
        {"a player joined",
         [](RoomClient&, RoomClient& o) { o.JoinRoom("battle"); },
         byOther,
         {RoomInfo("battle", 2, 8, true, true, listed)}},
        {"a listed property changed",
         [](RoomClient& c, RoomClient&) {
             // Only "mp" is sent, yet "lv" is expected too: a list carries the room's full listed
             // state, not the difference.
             c.SetRoomProperties({{"mp", 1002}});
         },
         byCreator,
         {RoomInfo("battle", 2, 8, true, true, {{"lv", 3}, {"mp", 1002}})}},
        {"a player left",
         [](RoomClient&, RoomClient& o) { o.LeaveRoom(); },
         byOther,
         {RoomInfo("battle", 1, 8, true, true, {{"lv", 3}, {"mp", 1002}})}},
        {"hidden", [](RoomClient& c, RoomClient&) { c.SetRoomVisible(false); }, byCreator, {}},
        {"shown",
         [](RoomClient& c, RoomClient&) { c.SetRoomVisible(true); },
         byCreator,
         {RoomInfo("battle", 1, 8, true, true, {{"lv", 3}, {"mp", 1002}})}},
        {"removed with its last player", [](RoomClient& c, RoomClient&) { c.LeaveRoom(); }, byCreator, {}},
    };
    // Connected ahead of the loop, because the second case has it join without connecting first.
    Connect(other);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::size_t before = watcher.lists.size();
        test.change(creator, other);
        RoomClient& actor = test.actor(creator, other);
        // The acting client has to read the server's answer before the next case. Otherwise
        // `other` would not yet be in the room when a later case has it leave.
        Service(actor);
        EXPECT_EQ(ListAfter(actor), test.list);
        // Exactly one list for each change, so neither a missing update nor a repeated one passes.
        EXPECT_EQ(watcher.lists.size(), before + 1);
    }
}

TEST_P(LobbyTest, ChangesOutsideTheListSendNoList) {
    EnterLobby(watcher);
    Create(creator, "battle", battleRoom);
    Create(other, "hidden", {.IsVisible = false});
    // Reads the lists caused by creating the rooms before counting, or they would be taken for
    // lists sent by the changes below.
    Settle(creator);
    Service(watcher.client);
    std::size_t before = watcher.lists.size();

    // Changes that a list can't show: unlisted properties, a player's property, a property of a
    // hidden room, and that room's end when its only player leaves.
    creator.SetRoomProperties({{"bs", "other"}, {"ct", 13.0}});
    creator.SetLocalPlayerProperties({{"hl", 1}});
    other.SetRoomProperties({{"lv", 1}});
    other.LeaveRoom();
    Settle(other);
    // Called just to bring both sides up to date; the list it returns doesn't matter, only that
    // the count stays put.
    ListAfter(creator);
    EXPECT_EQ(watcher.lists.size(), before);
}

TEST_P(LobbyTest, JoiningARoomLeavesTheLobbyAndRejoiningItGivesTheListAgain) {
    Create(creator, "battle", {.CustomRoomProperties = {{"lv", 1}}, .CustomRoomPropertiesForLobby = {"lv"}});
    EnterLobby(watcher);
    ASSERT_TRUE(watcher.client.JoinRoom("battle"));
    Service(watcher.client);
    ASSERT_TRUE(watcher.client.InRoom());
    EXPECT_FALSE(watcher.client.InLobby());
    EXPECT_TRUE(watcher.client.RoomList().empty());
    // Refused on the spot, because a client in a room can't be in the lobby as well.
    EXPECT_FALSE(watcher.client.JoinLobby());

    std::size_t before = watcher.lists.size();
    Create(other, "second", {});
    Settle(other);
    Service(watcher.client);
    // A visible room was created meanwhile, but a client that left the lobby for a room gets no
    // lists.
    EXPECT_EQ(watcher.lists.size(), before);

    ASSERT_TRUE(watcher.client.LeaveRoom());
    // Leaving the room doesn't put the client back in the lobby; it has to ask again, and may do
    // so without a Service in between.
    EXPECT_FALSE(watcher.client.InLobby());
    ASSERT_TRUE(watcher.client.JoinLobby());
    Service(watcher.client);
    EXPECT_EQ(watcher.joinedLobby, 2);
    // "battle" is back to one player, its creator, as the watcher has left. The maximum of 0 is
    // what a room made without MaxPlayers shows.
    EXPECT_EQ(watcher.client.RoomList(),
              (std::vector<RoomInfo>{RoomInfo("battle", 1, 0, true, true, {{"lv", 1}}),
                                     RoomInfo("second", 1, 0, true, true, {})}));
    ASSERT_TRUE(watcher.client.LeaveLobby());
    // Leaving the lobby takes hold at once and empties the client's list, with no Service needed.
    EXPECT_FALSE(watcher.client.InLobby());
    EXPECT_TRUE(watcher.client.RoomList().empty());
}

TEST_P(LobbyTest, AFailedCreationLeavesTheClientInTheLobby) {
    Create(creator, "battle", {});
    EnterLobby(watcher);
    int failed = 0;
    watcher.client.OnCreateRoomFailed().Add([&](JoinError error, const std::string&) {
        EXPECT_EQ(error, JoinError::RoomExists);
        ++failed;
    });
    // The call succeeds because the name clash is known only to the server; the failure arrives as
    // a callback during Service.
    ASSERT_TRUE(watcher.client.CreateRoom("battle"));
    Service(watcher.client);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(watcher.client.InLobby());
    // Shows that the watcher is still served lists, not merely flagged as in the lobby. The list
    // it got on entering held "battle", so an empty one can only be a newer one.
    creator.LeaveRoom();
    EXPECT_TRUE(ListAfter(creator).empty());
}

TEST_P(LobbyTest, TheServiceNamesARoomCreatedWithoutAName) {
    std::vector<std::string> told;
    Connect(creator);
    // Reading the name inside the callback also checks that the current room is already set when
    // OnCreatedRoom runs, and the order in `told` puts creation ahead of joining.
    creator.OnCreatedRoom().Add([&] { told.push_back("created " + creator.CurrentRoom()->Name()); });
    creator.OnJoinedRoom().Add([&] { told.push_back("joined"); });
    other.OnCreatedRoom().Add([&] { told.push_back("other created"); });
    ASSERT_TRUE(creator.CreateRoom(""));
    Service(creator);
    ASSERT_TRUE(creator.InRoom());
    std::string first = creator.CurrentRoom()->Name();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(told, (std::vector<std::string>{"created " + first, "joined"}));

    Create(other, "", {});
    EXPECT_NE(other.CurrentRoom()->Name(), first);
    ASSERT_TRUE(other.LeaveRoom());
    // An empty name is only meaningful for a creation; the joining calls refuse it right away,
    // before anything is sent.
    EXPECT_FALSE(other.JoinRoom(""));
    EXPECT_FALSE(other.JoinOrCreateRoom(""));
    // Drops the "other created" left by the room made just above, so that joining an existing room
    // can be shown not to report a creation.
    told.clear();
    ASSERT_TRUE(other.JoinRoom(first));
    Service(other);
    EXPECT_TRUE(other.InRoom());
    EXPECT_TRUE(told.empty());
}

TEST_P(LobbyTest, AClosedRoomRefusesJoinsAndAHiddenOneIsJoinedByName) {
    Create(creator, "closed", {.IsOpen = false});
    Connect(other);
    JoinError error{};
    other.OnJoinRoomFailed().Add([&](JoinError e, const std::string&) { error = e; });
    // The plus signs turn the lambdas into plain function pointers, which gives the list a single
    // element type to loop over.
    for (bool (*join)(RoomClient&) : {+[](RoomClient& c) { return c.JoinRoom("closed"); },
                                      +[](RoomClient& c) { return c.JoinOrCreateRoom("closed"); }}) {
        // Reset to an error that a join of this room shouldn't give, so the second round can't
        // pass on the RoomClosed left by the first.
        error = JoinError::RoomExists;
        ASSERT_TRUE(join(other));
        Service(other);
        EXPECT_EQ(error, JoinError::RoomClosed);
        EXPECT_EQ(other.State(), ClientState::Connected);
    }

    creator.SetRoomOpen(true);
    creator.SetRoomVisible(false);
    // Settled between two services, so that what the server sent back about the flags has been
    // read before they are checked.
    Service(creator);
    Settle(creator);
    Service(creator);
    EXPECT_TRUE(creator.CurrentRoom()->IsOpen());
    EXPECT_FALSE(creator.CurrentRoom()->IsVisible());
    ASSERT_TRUE(other.JoinRoom("closed"));
    Service(other);
    EXPECT_TRUE(other.InRoom());
}

TEST_P(LobbyTest, AnEmptyRoomLivesForItsTimeToLiveOnTheServersClock) {
    EnterLobby(watcher);
    // The room may stand empty for 1000 ms; with the default of 0 it would go as soon as its last
    // player left.
    Create(creator, "kept", {.EmptyRoomTtl = 1000});
    ASSERT_TRUE(creator.LeaveRoom());
    EXPECT_EQ(ListAfter(creator), (std::vector<RoomInfo>{RoomInfo("kept", 0, 0, true, true, {})}));

    // At 999 the room is one millisecond short of its end and can still be joined. The returning
    // player finds it empty and becomes its master.
    clock.Advance(999);
    ASSERT_TRUE(creator.JoinRoom("kept"));
    Service(creator);
    ASSERT_TRUE(creator.InRoom());
    EXPECT_TRUE(creator.IsMasterClient());
    ASSERT_TRUE(creator.LeaveRoom());
    // Makes the server act on the leave while the clock is still at 999. Settling only after the
    // clock moved would start the empty time at 1999.
    Settle(creator);

    // The clock reaches 1999, which is 999 + 1000, so a room is gone when its time is exactly used
    // up and not a moment later.
    clock.Advance(1000);
    EXPECT_TRUE(ListAfter(creator).empty());
    Connect(other);
    JoinError error{};
    other.OnJoinRoomFailed().Add([&](JoinError e, const std::string&) { error = e; });
    ASSERT_TRUE(other.JoinRoom("kept"));
    Service(other);
    EXPECT_EQ(error, JoinError::RoomNotFound);

    // Out-of-range times, one above the maximum and a negative one, are refused by the call
    // itself.
    RoomOptions forever{.EmptyRoomTtl = Wire::MaxEmptyRoomTtl + 1};
    EXPECT_FALSE(other.CreateRoom("forever", forever));
    EXPECT_FALSE(other.CreateRoom("negative", {.EmptyRoomTtl = -1}));
}

TEST(RoomInfoText, ShowsTheFlagsPlayersAndListedPropertiesOfARoom) {
    struct Case {
        RoomInfo room;
        const char* text;
    };
    // Strings are quoted, so the comma in 'a, b' can't be read as a separator. Arrays show just
    // their length and custom values just their type code, and properties keep the order they were
    // given in.
    const Case cases[] = {
        {RoomInfo("duel", 2, 8, true, true, {}), "Room: 'duel' visible,open 2/8 {}"},
        {RoomInfo("x", 0, 0, false, false, {{"lv", 3}, {"ct", 1.5}, {"st", "a, b"}, {"gone", nullptr}}),
         "Room: 'x' hidden,closed 0/0 {lv=3, ct=1.5, st='a, b', gone=null}"},
        {RoomInfo("y", 1, 2, true, true, {{"cntr", Array{1, 2}}, {"b", Value::Custom(82, 7)}}),
         "Room: 'y' visible,open 1/2 {cntr=array[2], b=custom 82}"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.room.ToString(), test.text);
}

// Runs each TEST_P above once per transport; the plain RoomInfoText test needs no server and runs
// once.
INSTANTIATE_TEST_SUITE_P(Transports, LobbyTest, ::testing::Values(Transport::InProcess, Transport::Network),
                         testing_support::TransportName);

}  // namespace
}  // namespace engine::rooms
