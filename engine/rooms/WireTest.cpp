/*
 * Checks Wire in two ways. Typed requests and replies go through the encoder and back through the
 * decoder, and chosen fields are compared with what went in. Packets the typed encoders are not
 * asked to make are built straight from codec values with Packet and Entry, then handed to the
 * decoder, which must refuse them. The refusals sit in tables of named cases that a loop runs at
 * the end of the test. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "engine/rooms/Wire.h"

namespace engine::rooms {
namespace {

// Goes around Wire's encoders, so a test can choose each field's type, count and value. The result
// is dereferenced unchecked, so the items must be ones the codec can encode with an empty
// registry.
Bytes Packet(Array items) {
    return *Codec::Encode(Value(std::move(items)), TypeRegistry{}).value;
}

TEST(RoomWire, RequestsAndRepliesReadBackAsWritten) {
    RaiseEventRequest event{7,
                            std::make_shared<const Bytes>(Bytes{1, 2, 3}),
                            {ReceiverGroup::MasterClient, {2, 5}, EventCaching::AddToRoomCacheGlobal}};
    Result<Request> request = Wire::DecodeRequest(Wire::EncodeRequest(event));
    // ASSERT leaves the test on failure, so the value below is not dereferenced when decoding
    // failed.
    ASSERT_TRUE(request.Ok()) << request.error;
    const auto& read = std::get<RaiseEventRequest>(*request.value);
    EXPECT_EQ(read.code, 7);
    // Compares the bytes behind the pointers. Just the packet's bytes reach the decoder, so the
    // pointers themselves cannot match.
    EXPECT_EQ(*read.content, (Bytes{1, 2, 3}));
    EXPECT_EQ(read.options.Receivers, ReceiverGroup::MasterClient);
    EXPECT_EQ(read.options.TargetActors, (std::vector<int>{2, 5}));
    EXPECT_EQ(read.options.CachingOption, EventCaching::AddToRoomCacheGlobal);

    // The actor numbers 1 and 3 leave a gap, so a reader that numbered players by their position
    // would give Cid 2 and fail.
    JoinedMessage joined{{"arena", 8, 1, {{1, "Ann"}, {3, "Cid"}}}, 3};
    // Message is itself a variant inside Reply, hence the wrapping here and the two nested
    // std::get calls below.
    Result<Reply> reply = Wire::DecodeReply(Wire::EncodeReply(Message(joined)));
    ASSERT_TRUE(reply.Ok()) << reply.error;
    const auto& room = std::get<JoinedMessage>(std::get<Message>(*reply.value));
    EXPECT_EQ(room.room.name, "arena");
    EXPECT_EQ(room.room.maxPlayers, 8);
    EXPECT_EQ(room.room.players, joined.room.players);
    EXPECT_EQ(room.actor, 3);

    Result<Request> close = Wire::DecodeRequest(Wire::EncodeRequest(CloseConnectionRequest{4}));
    ASSERT_TRUE(close.Ok()) << close.error;
    EXPECT_EQ(std::get<CloseConnectionRequest>(*close.value).actor, 4);
    Result<Reply> closed = Wire::DecodeReply(
        Wire::EncodeReply(Message(DisconnectedMessage{DisconnectCause::ClosedByMaster, false})));
    ASSERT_TRUE(closed.Ok()) << closed.error;
    const auto& disconnected = std::get<DisconnectedMessage>(std::get<Message>(*closed.value));
    EXPECT_EQ(disconnected.cause, DisconnectCause::ClosedByMaster);
    EXPECT_FALSE(disconnected.established);
}

// What a server that is not to be trusted could send; each is refused as a whole.
TEST(RoomWire, RepliesOutsideTheirBoundsAreRefused) {
    // Counts actors from 1 to 256, one more than MaxActors allows. The cast keeps the loop
    // variable an int, the type an actor number has on the wire.
    Array tooManyPlayers;
    for (int actor = 1; actor <= static_cast<int>(Wire::MaxActors) + 1; ++actor)
        tooManyPlayers.emplace_back(Array{Value(actor), Value("p")});
    // Typed as bytes because Value keeps the integer's type and a packet is led by a byte. A plain
    // int here could get a packet refused for its kind rather than for the field under test.
    const std::uint8_t joined = 0, entered = 2, event = 6, regions = 7;
    struct Case {
        const char* name;
        Bytes packet;
    };
    const Case cases[] = {
        {"a negative actor", Packet({Value(entered), Value(-1), Value("x")})},
        {"an actor of the wrong type", Packet({Value(entered), Value(std::int64_t{1}), Value("x")})},
        {"a name over the bound",
         Packet({Value(entered), Value(2), Value(std::string(Wire::MaxName + 1, 'x'))})},
        {"a field missing", Packet({Value(event), Value(std::uint8_t{1}), Value(2)})},
        {"a field too many", Packet({Value(entered), Value(2), Value("x"), Value(0)})},
        {"more players than a room holds",
         Packet({Value(joined), Value("r"), Value(0), Value(1), Value(tooManyPlayers), Value(1)})},
        {"an unknown region",
         Packet({Value(regions), Value(Array{Value(Array{Value(std::uint8_t{200}), Value(0)})})})},
        {"an unknown kind", Packet({Value(std::uint8_t{99})})},
        {"not an array", *Codec::Encode(Value(5), TypeRegistry{}).value},
        {"over the packet size", Bytes(Wire::MaxPacket + 1, 0)},
    };
    // The trace adds the case's name to a failure message, and EXPECT lets the remaining cases run
    // after one fails.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_FALSE(Wire::DecodeReply(test.packet).Ok());
    }
}

// One property as it stands in a packet: a two-element array of the key and its already encoded
// value.
Value Entry(std::string key, ByteArray value) {
    return Value(Array{Value(std::move(key)), Value(std::move(value))});
}

TEST(RoomWire, PropertiesListsAndRoomSettingsReadBackAsWritten) {
    // Wire carries property values as bytes, so the test needs them back unchanged and never
    // decodes them.
    auto one = std::make_shared<const Bytes>(Bytes{4, 0, 0, 0, 1});
    // The empty name must survive, since it asks the server to choose one. The lobby key "mp" has
    // no matching property, which the wire accepts.
    JoinRequest join{
        JoinMode::Create, "", {8, false, false, 1, true, {{"lv", one}}, {"lv", "mp"}}, "Ann", {{"hl", one}}};
    Result<Request> request = Wire::DecodeRequest(Wire::EncodeRequest(join));
    ASSERT_TRUE(request.Ok()) << request.error;
    const auto& settings = std::get<JoinRequest>(*request.value).options;
    EXPECT_EQ(settings.maxPlayers, 8);
    EXPECT_FALSE(settings.isVisible);
    EXPECT_FALSE(settings.isOpen);
    EXPECT_EQ(settings.emptyRoomTtl, 1);
    EXPECT_TRUE(settings.deleteNullProperties);
    EXPECT_EQ(settings.properties, join.options.properties);
    EXPECT_EQ(settings.lobbyKeys, join.options.lobbyKeys);
    EXPECT_EQ(std::get<JoinRequest>(*request.value).playerProperties, join.playerProperties);

    // The second room has zero counts and no properties, so an empty table must be readable inside
    // a list.
    RoomListMessage list{{{"battle", 3, 8, false, {{"mp", one}}}, {"other", 0, 0, true, {}}}};
    Result<Reply> reply = Wire::DecodeReply(Wire::EncodeReply(Message(list)));
    ASSERT_TRUE(reply.Ok()) << reply.error;
    const auto& rooms = std::get<RoomListMessage>(std::get<Message>(*reply.value)).rooms;
    // Must hold before the indexing below, which is unchecked.
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0].name, "battle");
    EXPECT_EQ(rooms[0].playerCount, 3);
    EXPECT_FALSE(rooms[0].isOpen);
    EXPECT_EQ(rooms[0].properties, list.rooms[0].properties);

    // The negative time and 2^40, which is past 32 bits, show that clocks travel as signed 64-bit
    // numbers. The 99 is set so that the zero read back proves the arrival time is not sent.
    ClockSample clock{-5, std::int64_t{1} << 40, 99};
    // Assigning to reply replaces the value that rooms refers to, so checks on rooms must stay
    // above this line.
    reply = Wire::DecodeReply(Wire::EncodeReply(Message(TimeMessage{clock})));
    ASSERT_TRUE(reply.Ok()) << reply.error;
    const ClockSample& read = std::get<TimeMessage>(std::get<Message>(*reply.value)).clock;
    EXPECT_EQ(read.requestMs, -5);
    EXPECT_EQ(read.serverMs, std::int64_t{1} << 40);
    // The arrival is the receiver's to stamp.
    EXPECT_EQ(read.receivedMs, 0);
}

// Each is refused as a whole: requests from a client, replies from a server, neither trusted.
TEST(RoomWire, PropertiesListsAndSettingsOutsideTheirBoundsAreRefused) {
    const ByteArray one{4, 0, 0, 0, 1};
    Array tooManyKeys;
    // The inclusive bound gives 257 entries, k0 to k256. The keys differ, so the count is what
    // breaks the rule and not a duplicate.
    for (std::size_t i = 0; i <= Wire::MaxPropertyKeys; ++i)
        tooManyKeys.push_back(Entry("k" + std::to_string(i), one));
    Array tooManyRooms;
    for (std::size_t i = 0; i <= Wire::MaxListedRooms; ++i)
        tooManyRooms.emplace_back(Array{Value("r"), Value(0), Value(0), Value(true), Value(Array{})});
    Array longKey{Entry(std::string(Wire::MaxName + 1, 'k'), one)};
    Array noValue{Entry("k", {})};
    Array notAPair{Value("k")};
    // A join request in wire order, with the varying fields as parameters. The leading 1 is the
    // kind and the 0 after it is JoinMode::Create.
    auto join = [](int maxPlayers, int ttl, Array lobbyKeys) {
        return Packet({Value(std::uint8_t{1}), Value(std::uint8_t{0}), Value("r"), Value(maxPlayers),
                       Value(true), Value(true), Value(ttl), Value(false), Value(Array{}),
                       Value(std::move(lobbyKeys)), Value("n"), Value(Array{})});
    };
    // These match the zero-based positions in the Request variant: RoomPropertiesRequest is 8 and
    // CloseConnectionRequest is 13.
    const std::uint8_t roomPropertiesRequest = 8, roomFlag = 10, setMaster = 11, closeConnection = 13;
    // Replies are numbered apart from requests: 8, 11 and 13 mean something else in each
    // direction, so a packet must go to the right decoder.
    const std::uint8_t joinFailed = 1, disconnected = 8, time = 11, roomList = 13, roomProperties = 14,
                       playerProperties = 15;
    // The same forms within their bounds are read.
    ASSERT_TRUE(
        Wire::DecodeRequest(join(static_cast<int>(Wire::MaxActors), Wire::MaxEmptyRoomTtl, {Value("lv")}))
            .Ok());
    // Without these accepted packets, a wrong kind or field order in the hand-built forms would
    // let the refusals below pass for the wrong reason. The join above sits exactly on 255 players
    // and 300000, so both limits are inclusive.
    ASSERT_TRUE(
        Wire::DecodeRequest(Packet({Value(roomPropertiesRequest), Value(Array{Entry("k", one)})})).Ok());
    ASSERT_TRUE(
        Wire::DecodeReply(Packet({Value(time), Value(Array{Value(std::int64_t{1}), Value(std::int64_t{2})})}))
            .Ok());
    struct Case {
        const char* name;
        Bytes packet;
        bool request;
    };
    // Several cases miss by one step: a time to live of -1 or 300001, 256 players, and flag 2 when
    // RoomFlag ends at 1. Actor numbers start at 1, so 0 is refused as well as negatives.
    const Case cases[] = {
        {"too many keys", Packet({Value(roomPropertiesRequest), Value(tooManyKeys)}), true},
        {"a key over the bound", Packet({Value(roomPropertiesRequest), Value(longKey)}), true},
        {"a value of no bytes", Packet({Value(roomPropertiesRequest), Value(noValue)}), true},
        {"an entry that is no pair", Packet({Value(roomPropertiesRequest), Value(notAPair)}), true},
        {"a negative time to live", join(0, -1, {}), true},
        {"a time to live over the bound", join(0, Wire::MaxEmptyRoomTtl + 1, {}), true},
        {"more players than a room holds", join(static_cast<int>(Wire::MaxActors) + 1, 0, {}), true},
        {"a lobby key that is no string", join(0, 0, {Value(1)}), true},
        {"an unknown room flag", Packet({Value(roomFlag), Value(std::uint8_t{2}), Value(true)}), true},
        {"a master of no actor", Packet({Value(setMaster), Value(0)}), true},
        {"a close of no actor", Packet({Value(closeConnection), Value(-3)}), true},
        {"a close of an actor of the wrong type", Packet({Value(closeConnection), Value(std::int64_t{2})}),
         true},
        {"an unknown disconnect cause", Packet({Value(disconnected), Value(std::uint8_t{4}), Value(true)}),
         false},
        {"an unknown join error", Packet({Value(joinFailed), Value(std::uint8_t{5}), Value("x")}), false},
        {"more rooms than a list holds", Packet({Value(roomList), Value(tooManyRooms)}), false},
        {"a listed room of negative players",
         Packet({Value(roomList),
                 Value(Array{Value(Array{Value("r"), Value(-1), Value(0), Value(true), Value(Array{})})})}),
         false},
        {"room changes with too many keys", Packet({Value(roomProperties), Value(tooManyKeys)}), false},
        {"player changes of no actor", Packet({Value(playerProperties), Value(0), Value(Array{})}), false},
        {"a clock of the wrong type", Packet({Value(time), Value(Array{Value(1), Value(std::int64_t{2})})}),
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The unbraced else is sound here because GoogleTest's macros are written to avoid
        // capturing it.
        if (test.request)
            EXPECT_FALSE(Wire::DecodeRequest(test.packet).Ok());
        else
            EXPECT_FALSE(Wire::DecodeReply(test.packet).Ok());
    }
}

}  // namespace
}  // namespace engine::rooms
