/*
 * Drives a ServerCore directly, with no transport, to check that requests past its limits are
 * refused and that lobby lists are shared. The fixture plays the clients: it makes an inbox for
 * each connection, the tests call the core's operations by connection number, then empty the
 * inboxes to see who was told what. Time is the plain field now, read by the core through its
 * clock, so budgets refill and empty rooms expire only when a test adds to it. Draining throws
 * away what was queued, so a later count covers only what came since.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/rooms/Codec.h"
#include "engine/rooms/ServerCore.h"

namespace engine::rooms {
namespace {

// The bound is the inbox's own next sequence number, so everything queued so far comes out and the
// inbox is left empty.
std::vector<Message> Drain(Inbox& inbox) {
    std::vector<Message> messages;
    while (std::optional<Message> message = inbox.PopBefore(inbox.NextSequence()))
        messages.push_back(std::move(*message));
    return messages;
}

// T must be one of the alternatives of the Message variant, or get_if does not compile. Messages
// of other kinds are skipped without failing a test.
template <class T>
std::vector<T> Only(const std::vector<Message>& messages) {
    std::vector<T> found;
    for (const Message& message : messages) {
        if (const T* m = std::get_if<T>(&message))
            found.push_back(*m);
    }
    return found;
}

// The length is what the tests reckon with, against the cache and fan-out bounds; the byte's value
// is arbitrary.
std::shared_ptr<const Bytes> Filled(std::size_t size) {
    return std::make_shared<const Bytes>(size, std::uint8_t{7});
}

// A core on a clock of its own with small bounds, and connections to it.
class ServerBoundsTest : public ::testing::Test {
protected:
    ServerBoundsTest() {
        // The lambda reads the field at each call, so a test moves the core's time by adding to
        // now, without setting the clock again.
        core.SetClock([this] { return now; });
        core.SetLimits(limits);
    }

    int Connect() {
        inboxes.push_back(std::make_shared<Inbox>());
        return core.Connect("app", "1", inboxes.back());
    }
    // The core numbers connections from 1 in the order they are made, so connection 1 has the
    // inbox at index 0. This holds only while every connection is made through Connect() above.
    Inbox& InboxOf(int connection) { return *inboxes.at(static_cast<std::size_t>(connection - 1)); }

    std::int64_t now = 0;
    ServerLimits limits{.maxRooms = 3,
                        .maxRoomsPerConnection = 2,
                        .maxCachedEvents = 3,
                        .maxCachedBytes = 1000,
                        .fanOutBytesPerSecond = 1000,
                        .fanOutBurstBytes = 4000};
    ServerCore core;
    std::vector<std::shared_ptr<Inbox>> inboxes;
};

TEST_F(ServerBoundsTest, ACreationPastTheRoomsOfTheServerOrOfItsMakerIsRefused) {
    // The time to live keeps a room after its maker leaves, so it still counts towards both bounds
    // while the maker goes on to create the next.
    const RoomSettings kept{.emptyRoomTtl = 1000};
    int maker = Connect();
    int other = Connect();
    // The maker's bound is 2, so "a" and "b" are made and "c" is refused. The leave after the
    // refusal finds the connection in no room and is ignored.
    for (const char* name : {"a", "b", "c"}) {
        core.JoinRoom(maker, JoinMode::Create, name, kept, "m");
        core.LeaveRoom(maker);
    }
    core.JoinRoom(other, JoinMode::Create, "d", kept, "o");
    core.LeaveRoom(other);
    // "a", "b" and "d" now fill the server's 3 rooms. This connection has made only one of its 2,
    // so the refusal can come only from the server's bound.
    core.JoinRoom(other, JoinMode::Create, "f", kept, "o");

    std::vector<JoinFailedMessage> makerFailed = Only<JoinFailedMessage>(Drain(InboxOf(maker)));
    std::vector<JoinFailedMessage> otherFailed = Only<JoinFailedMessage>(Drain(InboxOf(other)));
    ASSERT_EQ(makerFailed.size(), 1u);
    EXPECT_EQ(makerFailed[0].error, JoinError::TooManyRooms);
    EXPECT_NE(makerFailed[0].message.find("this connection made its most rooms"), std::string::npos);
    ASSERT_EQ(otherFailed.size(), 1u);
    EXPECT_EQ(otherFailed[0].error, JoinError::TooManyRooms);
    EXPECT_NE(otherFailed[0].message.find("the server holds its most rooms (3)"), std::string::npos);

    // A room gone at the end of its time to live lets its maker and the server make another.
    now += 1000;
    core.Update();
    core.JoinRoom(maker, JoinMode::Create, "g", kept, "m");
    // The drain above took the joins of "a" and "b", so the one left is that of "g".
    EXPECT_EQ(Only<JoinedMessage>(Drain(InboxOf(maker))).size(), 1u);
}

TEST_F(ServerBoundsTest, AnEventPastTheRoomsCacheIsRefusedWholeAndNamedToItsSender) {
    int sender = Connect();
    int member = Connect();
    core.JoinRoom(sender, JoinMode::Create, "arena", {}, "s");
    core.JoinRoom(member, JoinMode::Join, "arena", {}, "m");
    Drain(InboxOf(sender));
    Drain(InboxOf(member));
    const RaiseEventOptions cached{.CachingOption = EventCaching::AddToRoomCacheGlobal};

    struct Case {
        const char* name;
        std::size_t bytes;
        bool taken;
    };
    // The sizes add up over the cases: 400, then 400 + 600 = 1000, exactly the bound, then 1001.
    // The last is refused with only two events cached, so it is the bytes that stop it.
    const Case cases[] = {
        {"within both bounds", 400, true},
        {"to the last byte", 600, true},
        {"past the bytes", 1, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        core.RaiseEvent(sender, 1, Filled(test.bytes), cached);
        EXPECT_EQ(Only<EventMessage>(Drain(InboxOf(member))).size(), test.taken ? 1u : 0u);
        std::vector<RefusedMessage> refused = Only<RefusedMessage>(Drain(InboxOf(sender)));
        ASSERT_EQ(refused.size(), test.taken ? 0u : 1u);
        if (!test.taken) {
            EXPECT_EQ(refused[0].request, "RaiseEvent 1");
            EXPECT_EQ(refused[0].reason, "the room's cache would pass its bounds (3 events, 1000 bytes)");
        }
    }
    // Empty contents add no bytes, which leaves the count to decide: code 2 becomes the third
    // event and is taken, code 3 would be the fourth and is refused.
    core.RaiseEvent(sender, 2, Filled(0), cached);
    core.RaiseEvent(sender, 3, Filled(0), cached);
    EXPECT_EQ(Only<EventMessage>(Drain(InboxOf(member))).size(), 1u);
    EXPECT_EQ(Only<RefusedMessage>(Drain(InboxOf(sender))).size(), 1u);

    int late = Connect();
    core.JoinRoom(late, JoinMode::Join, "arena", {}, "l");
    // The late player is replayed what the cache holds: the events of 400, 600 and 0 bytes.
    EXPECT_EQ(Only<EventMessage>(Drain(InboxOf(late))).size(), 3u);
}

TEST_F(ServerBoundsTest, ASendersFanOutIsBoundedAtOnceAndASecond) {
    int sender = Connect();
    for (int i = 0; i < 4; ++i) {
        int member = i == 0 ? sender : Connect();
        core.JoinRoom(member, JoinMode::JoinOrCreate, "arena", {}, "p");
    }
    for (auto& inbox : inboxes)
        Drain(*inbox);
    auto delivered = [this] { return Only<EventMessage>(Drain(InboxOf(2))).size(); };

    // 500 bytes to three others are 1500 of the 4000 the sender may send on at once.
    core.RaiseEvent(sender, 1, Filled(500), {});
    core.RaiseEvent(sender, 1, Filled(500), {});
    EXPECT_EQ(delivered(), 2u);
    // 3000 of the 4000 bytes are spent, and another 1500 would make 4500.
    core.RaiseEvent(sender, 1, Filled(500), {});
    EXPECT_EQ(delivered(), 0u);
    std::vector<RefusedMessage> refused = Only<RefusedMessage>(Drain(InboxOf(sender)));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(
        refused[0].reason,
        "it would pass the bytes one sender may have passed on to others (4000 at once, 1000 a second)");
    // A change of properties goes to every member, the sender among them.
    core.SetRoomProperties(sender, {{"k", Filled(300)}});
    EXPECT_EQ(Only<RefusedMessage>(Drain(InboxOf(sender))).size(), 1u);

    // Half a second adds 500 bytes to the 1000 left, just the 1500 the next event costs. It passes
    // only because the two refused requests took nothing.
    now += 500;
    core.RaiseEvent(sender, 1, Filled(500), {});
    EXPECT_EQ(delivered(), 1u);
    // Another sender of the room has a budget of its own.
    core.RaiseEvent(3, 1, Filled(500), {});
    EXPECT_EQ(delivered(), 1u);
}

TEST_F(ServerBoundsTest, ListChangesBetweenPublishesReachEachLobbyMemberAsOneSharedList) {
    int watcherA = Connect();
    int watcherB = Connect();
    int host = Connect();
    core.JoinLobby(watcherA);
    core.JoinLobby(watcherB);
    Drain(InboxOf(watcherA));
    Drain(InboxOf(watcherB));

    core.JoinRoom(host, JoinMode::Create, "arena", {.lobbyKeys = {"mp"}}, "h");
    core.SetRoomProperties(host, {{"mp", Filled(3)}});
    core.SetRoomFlag(host, RoomFlag::Open, false);
    // The three changes above are only noted; no list reaches a lobby member before the publish.
    EXPECT_EQ(InboxOf(watcherA).PopSharedBefore(InboxOf(watcherA).NextSequence()), nullptr);
    core.PublishRoomLists();
    Inbox::Shared a = InboxOf(watcherA).PopSharedBefore(InboxOf(watcherA).NextSequence());
    Inbox::Shared b = InboxOf(watcherB).PopSharedBefore(InboxOf(watcherB).NextSequence());
    ASSERT_NE(a, nullptr);
    // Compares the pointers, not the contents: both inboxes hold the same message object.
    EXPECT_EQ(a, b);
    const auto& list = std::get<RoomListMessage>(*a);
    ASSERT_EQ(list.rooms.size(), 1u);
    EXPECT_FALSE(list.rooms[0].isOpen);
    EXPECT_EQ(list.rooms[0].properties.size(), 1u);
    EXPECT_TRUE(Drain(InboxOf(watcherA)).empty());

    // A member that cannot take a list yet gets the newest once it can; the others are not told again.
    core.SetRoomFlag(host, RoomFlag::Open, true);
    core.PublishRoomLists([watcherB](int connection) { return connection != watcherB; });
    EXPECT_EQ(Only<RoomListMessage>(Drain(InboxOf(watcherA))).size(), 1u);
    EXPECT_TRUE(Drain(InboxOf(watcherB)).empty());
    core.PublishRoomLists();
    EXPECT_TRUE(Drain(InboxOf(watcherA)).empty());
    EXPECT_EQ(Only<RoomListMessage>(Drain(InboxOf(watcherB))).size(), 1u);
}

// Removing cached events by a table's entries makes the server read each of the sender's cached events; the
// sender pays their bytes from its fan-out budget, and a removal past it is refused with the cache left
// whole.
TEST_F(ServerBoundsTest, RemovalsFromTheCacheByATablesEntriesCostTheSenderTheBytesTheServerReads) {
    int sender = Connect();
    core.JoinRoom(sender, JoinMode::Create, "arena", {}, "s");
    // Without padding the table holds the id alone, and as a removal's content it matches cached
    // tables with that id whatever else they hold.
    const auto encoded = [](std::int32_t id, std::size_t padding) {
        StringTable table;
        table.Set("photonId", Value(id));
        if (padding > 0)
            table.Set("pad", Value(std::string(padding, 'x')));
        return std::make_shared<const Bytes>(*Codec::Encode(Value(std::move(table)), TypeRegistry()).value);
    };
    const RaiseEventOptions cached{.CachingOption = EventCaching::AddToRoomCache};
    const RaiseEventOptions removal{.CachingOption = EventCaching::RemoveFromRoomCache};
    // The sender is alone in the room, so caching these sends nothing on to others and its budget
    // is still whole when the removals start.
    for (std::int32_t id : {1, 2, 3})
        core.RaiseEvent(sender, 4, encoded(id, 280), cached);
    Drain(InboxOf(sender));

    // Each removal of an id the cache lacks reads about 900 bytes: four fit the 4000 at once, the fifth not.
    for (int i = 0; i < 4; ++i)
        core.RaiseEvent(sender, 4, encoded(9, 0), removal);
    EXPECT_TRUE(Only<RefusedMessage>(Drain(InboxOf(sender))).empty());
    core.RaiseEvent(sender, 4, encoded(2, 0), removal);
    std::vector<RefusedMessage> refused = Only<RefusedMessage>(Drain(InboxOf(sender)));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].request, "RaiseEvent 4 (a removal from the cache)");

    // A second later the budget holds one more, which removes the event of its id.
    now += 1000;
    core.RaiseEvent(sender, 4, encoded(2, 0), removal);
    EXPECT_TRUE(Only<RefusedMessage>(Drain(InboxOf(sender))).empty());
    int late = Connect();
    core.JoinRoom(late, JoinMode::Join, "arena", {}, "l");
    EXPECT_EQ(Only<EventMessage>(Drain(InboxOf(late))).size(), 2u);
}

}  // namespace
}  // namespace engine::rooms
