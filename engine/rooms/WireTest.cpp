#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/rooms/Wire.h"

namespace engine::rooms {
namespace {

Bytes Packet(Array items) {
    return *Codec::Encode(Value(std::move(items)), TypeRegistry{}).value;
}

TEST(RoomWire, RequestsAndRepliesReadBackAsWritten) {
    RaiseEventRequest event{7,
                            std::make_shared<const Bytes>(Bytes{1, 2, 3}),
                            {ReceiverGroup::MasterClient, {2, 5}, EventCaching::AddToRoomCacheGlobal}};
    Result<Request> request = Wire::DecodeRequest(Wire::EncodeRequest(event));
    ASSERT_TRUE(request.Ok()) << request.error;
    const auto& read = std::get<RaiseEventRequest>(*request.value);
    EXPECT_EQ(read.code, 7);
    EXPECT_EQ(*read.content, (Bytes{1, 2, 3}));
    EXPECT_EQ(read.options.Receivers, ReceiverGroup::MasterClient);
    EXPECT_EQ(read.options.TargetActors, (std::vector<int>{2, 5}));
    EXPECT_EQ(read.options.CachingOption, EventCaching::AddToRoomCacheGlobal);

    JoinedMessage joined{{"arena", 8, 1, {{1, "Ann"}, {3, "Cid"}}}, 3};
    Result<Reply> reply = Wire::DecodeReply(Wire::EncodeReply(Message(joined)));
    ASSERT_TRUE(reply.Ok()) << reply.error;
    const auto& room = std::get<JoinedMessage>(std::get<Message>(*reply.value));
    EXPECT_EQ(room.room.name, "arena");
    EXPECT_EQ(room.room.maxPlayers, 8);
    EXPECT_EQ(room.room.players, joined.room.players);
    EXPECT_EQ(room.actor, 3);
}

// What a server that is not to be trusted could send; each is refused as a whole.
TEST(RoomWire, RepliesOutsideTheirBoundsAreRefused) {
    Array tooManyPlayers;
    for (int actor = 1; actor <= static_cast<int>(Wire::MaxActors) + 1; ++actor)
        tooManyPlayers.emplace_back(Array{Value(actor), Value("p")});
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
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_FALSE(Wire::DecodeReply(test.packet).Ok());
    }
}

}  // namespace
}  // namespace engine::rooms
