/*
 * Checks which cached events a removal request with a content filter takes out of a room, over
 * both transports. Each case has two clients fill the cache, lets one of them ask for the removal,
 * and then joins a third client whose replayed events show what is left. Events are turned into
 * short strings, so a case can list its expected replay in order. The first client creates the
 * room and is its master, which decides what it may remove.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomsTestSupport.h"

namespace engine::rooms {
namespace {

using testing_support::Service;
using testing_support::Settle;
using testing_support::TestServer;
using testing_support::Transport;

// A is the client that creates the room and so the master; B joins second.
enum class Who { A, B };

struct Cached {
    Who sender;
    std::uint8_t code;
    Value content;
    EventCaching caching = EventCaching::AddToRoomCache;
};

struct RemovalCase {
    const char* name;
    std::vector<Cached> cached;
    Who remover;
    std::uint8_t code;
    Value filter;
    // What a player joining afterwards is replayed, as code:content.
    std::vector<std::string> replayed;
};

// Writes an event as code:content, so Spawn(3) under code 1 becomes "1:id3" and the string "x"
// becomes "1:x". An array is shown only as "array", whatever it holds.
std::string Describe(const EventData& e) {
    const StringTable* table = e.Content.Get<StringTable>();
    const Value* id = table ? table->Find("id") : nullptr;
    std::string content = e.Content.IsString()  ? e.Content.AsString()
                          : e.Content.IsArray() ? "array"
                          : id                  ? "id" + std::to_string(id->AsInt())
                                                : "?";
    return std::to_string(e.Code) + ":" + content;
}

const Value kPair = Value(Array{Value(7), Value("v")});

// The filter in the first case names only the id, so the data beside it shows that a table matches
// by the entries the filter has, not as a whole.
Value Spawn(int id) {
    return Value(StringTable{{"id", Value(id)}, {"data", Value(Array{Value(1), Value(2.5)})}});
}

const RemovalCase kCases[] = {
    {"ATableFilterTakesTheTablesHoldingItsEntries",
     {{Who::A, 1, Spawn(3)}, {Who::A, 1, Spawn(4)}, {Who::A, 1, "x"}},
     Who::A,
     1,
     Value(StringTable{{"id", Value(3)}}),
     {"1:id4", "1:x"}},
    {"OnlyTheEqualContentGoes",
     {{Who::A, 1, "x"}, {Who::A, 1, "y"}, {Who::A, 1, "x"}},
     Who::A,
     1,
     "x",
     {"1:y"}},
    {"TheCodeMustMatch", {{Who::A, 2, "x"}}, Who::A, 1, "x", {"2:x"}},
    {"StructuredContentComparesWhole",
     {{Who::A, 1, kPair}, {Who::A, 1, Value(Array{Value(7), Value("w")})}},
     Who::A,
     1,
     kPair,
     {"1:array"}},
    {"TheMasterLeavesAnotherPlayersOwnCache", {{Who::B, 1, "x"}}, Who::A, 1, "x", {"1:x"}},
    {"TheMasterRemovesFromTheGlobalCacheOfAnyone",
     {{Who::B, 1, "x", EventCaching::AddToRoomCacheGlobal}},
     Who::A,
     1,
     "x",
     {}},
    {"OthersCannotRemoveTheMastersGlobalCache",
     {{Who::A, 1, "x", EventCaching::AddToRoomCacheGlobal}},
     Who::B,
     1,
     "x",
     {"1:x"}},
    {"AnyoneRemovesTheirOwnGlobalCache",
     {{Who::B, 1, "x", EventCaching::AddToRoomCacheGlobal}},
     Who::B,
     1,
     "x",
     {}},
};

class RoomCacheTest : public ::testing::TestWithParam<Transport> {
protected:
    RoomCacheTest() : server(GetParam()) {}

    TestServer server;
};

TEST_P(RoomCacheTest, RemovalWithAContentFilterDropsOnlyTheMatchingEventsItMay) {
    for (const RemovalCase& c : kCases) {
        SCOPED_TRACE(c.name);
        RoomClient first, second, joiner;
        ASSERT_TRUE(server.Connect(first));
        // The server serves all the cases, so each plays in a room of its own name and starts with
        // an empty cache.
        ASSERT_TRUE(first.JoinOrCreateRoom(c.name));
        // The first client must be in the room before the second joins, or the roles of the cases
        // would not hold.
        Service(first);
        ASSERT_TRUE(server.Connect(second));
        ASSERT_TRUE(second.JoinRoom(c.name));
        Service(second);
        ASSERT_TRUE(first.IsMasterClient());
        auto client = [&](Who who) -> RoomClient& { return who == Who::A ? first : second; };
        for (const Cached& cached : c.cached) {
            ASSERT_TRUE(
                client(cached.sender)
                    .RaiseEvent(cached.code, cached.content, {ReceiverGroup::Others, {}, cached.caching}));
            Settle(client(cached.sender));
        }
        std::vector<std::string> delivered;
        ScopedConnection firstSees =
            first.OnEvent().Add([&](const EventData& e) { delivered.push_back(Describe(e)); });
        ScopedConnection secondSees =
            second.OnEvent().Add([&](const EventData& e) { delivered.push_back(Describe(e)); });
        // Takes in the events as they were raised live and throws them away, so that whatever is
        // delivered afterwards comes from the removal.
        Service(first);
        Service(second);
        delivered.clear();

        ASSERT_TRUE(client(c.remover).RaiseEvent(
            c.code, c.filter, {ReceiverGroup::All, {}, EventCaching::RemoveFromRoomCache}));
        Settle(client(c.remover));
        Service(first);
        Service(second);
        // The removal was raised for the group All, yet neither client may receive it as an event.
        EXPECT_TRUE(delivered.empty());

        std::vector<std::string> replayed;
        // Listens before joining, since the replay arrives in the same servicing as the join.
        ScopedConnection joinerSees =
            joiner.OnEvent().Add([&](const EventData& e) { replayed.push_back(Describe(e)); });
        ASSERT_TRUE(server.Connect(joiner));
        ASSERT_TRUE(joiner.JoinRoom(c.name));
        Service(joiner);
        EXPECT_EQ(replayed, c.replayed);
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, RoomCacheTest,
                         ::testing::Values(Transport::InProcess, Transport::Network),
                         testing_support::TransportName);

}  // namespace
}  // namespace engine::rooms
