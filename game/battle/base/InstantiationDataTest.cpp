/*
 * Checks that spawn lists keep their order and value types, survive the room codec and are refused
 * when malformed. The round-trip tests build a record, list it, send the list through encoding and
 * decoding, and parse the result into a new object. The refusal tests skip the codec and hand
 * their lists straight to Parse.
 */
#include "game/battle/base/InstantiationData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rooms/Codec.h"
#include "engine/rooms/RoomClient.h"
#include "game/battle/BattleRoomTypes.h"

namespace {

using engine::rooms::Array;
using engine::rooms::Codec;
using engine::rooms::Value;

std::shared_ptr<TankData> Record(std::int32_t id, std::string name) {
    auto data = std::make_shared<TankData>();
    data->playerId = id;
    data->playerName = std::move(name);
    data->maxArmor = 900;
    data->SetInitData();
    return data;
}

// What the other members read: the list through the room codec of a client with the battle's types.
Array OverTheRoom(const Array& list) {
    // The battle record is a custom value, so its type is registered with the client before its
    // type table is used for encoding and decoding.
    engine::rooms::RoomClient client;
    BattleRoomTypes::RegisterTankData(client);
    auto encoded = Codec::Encode(Value(list), client.Types());
    EXPECT_TRUE(encoded.Ok()) << encoded.error;
    auto decoded = Codec::Decode(*encoded.value, client.Types());
    EXPECT_TRUE(decoded.Ok()) << decoded.error;
    // Returned by value, so the list outlives the decoded result it is taken from.
    return *decoded.value->Get<Array>();
}

TEST(InstantiationDataTest, APlayersRecordListsTheBattleRecordTheSuperWeaponAndTheVehicle) {
    auto sent = InstantiationDataPlayer::Create(Record(3, "Ann"), 12, 40);
    const Array list = sent->GetObjectArray();
    ASSERT_EQ(list.size(), 3u);
    // The first element is checked by its code alone; its contents are compared after the round
    // trip.
    EXPECT_EQ(list[0].Get<engine::rooms::CustomValue>()->code, TankData::TYPE_CODE);
    EXPECT_EQ(list[1], Value(12));
    EXPECT_EQ(list[2], Value(40));

    auto read = InstantiationDataBase::Parse<InstantiationDataPlayer>(OverTheRoom(list));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(*read->VehicleData(), *sent->VehicleData());
    // This compares pointers while the check above compares contents: the parsed record is equal
    // but a different object.
    EXPECT_NE(read->VehicleData(), sent->VehicleData());
    EXPECT_EQ(read->SuperWeaponId(), 12);
    EXPECT_EQ(read->VehicleId(), 40);
    EXPECT_EQ(read->AsBot(), nullptr);
}

TEST(InstantiationDataTest, ABotsRecordAddsBehaviourAndKickTime) {
    auto sent = InstantiationDataBot::Create(Record(901, "Bot"), BotBehaviours::Agressor, 123.5, 0, 41);
    const Array list = sent->GetObjectArray();
    ASSERT_EQ(list.size(), 5u);
    // Agressor travels as its number, 2, and the kick time as a double, which is the type Parse
    // demands at that position.
    EXPECT_EQ(list[1], Value(2));
    EXPECT_EQ(list[2], Value(123.5));
    EXPECT_EQ(list[3], Value(0));
    EXPECT_EQ(list[4], Value(41));

    auto read = InstantiationDataBase::Parse<InstantiationDataBot>(OverTheRoom(list));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->VehicleData()->playerName, "Bot");
    EXPECT_EQ(read->BotBehaviour(), BotBehaviours::Agressor);
    EXPECT_EQ(read->KickBotAt(), 123.5);
    EXPECT_EQ(read->VehicleId(), 41);
    // Goes through a player reference to show that AsBot finds the bot from the object itself, not
    // from the type of the reference.
    InstantiationDataPlayer& asPlayer = *read;
    EXPECT_EQ(asPlayer.AsBot(), read.get());
}

TEST(InstantiationDataTest, TheSuperWeaponCountsOnlyAboveZero) {
    // The borders are 0 and 1; a negative id counts as no weapon too.
    for (auto [id, has] : std::vector<std::pair<int, bool>>{{-5, false}, {0, false}, {1, true}, {77, true}})
        EXPECT_EQ(InstantiationDataPlayer::Create(Record(1, ""), id, 2)->HasSuperWeapon(), has) << id;
}

TEST(InstantiationDataTest, ListsOfTheWrongShapeAreRefused) {
    const Value record = Value::Custom(TankData::TYPE_CODE, *Record(1, "A"));
    // The same record under another code, so the code alone can be the reason for the refusal.
    const Value otherCustom = Value::Custom(66, *Record(1, "A"));
    struct Case {
        const char* what;
        Array list;
    };
    // From the third case on the lists have the right length, and each has one wrong element, so
    // each type check is tried separately. A 64-bit 1 is not accepted where an int is expected,
    // though the number is the same.
    const std::vector<Case> players{
        {"empty", {}},
        {"two elements", {record, 1}},
        {"no record", {Value(), 1, 2}},
        {"record as bytes", {engine::rooms::ByteArray{1, 2}, 1, 2}},
        {"record of another code", {otherCustom, 1, 2}},
        {"super weapon as a long", {record, std::int64_t{1}, 2}},
        {"vehicle as a string", {record, 1, "2"}},
    };
    for (const Case& c : players)
        EXPECT_EQ(InstantiationDataBase::Parse<InstantiationDataPlayer>(c.list), nullptr) << c.what;

    // The player's list stops at three of five elements. Behaviours 4 and -1 lie one step outside
    // the range on either side, and a kick time of 5 fails because it is an int, not 5.0.
    const std::vector<Case> bots{
        {"a player's list", {record, 1, 2}},
        {"kick time as an int", {record, 1, 5, 0, 2}},
        {"behaviour as a byte", {record, std::uint8_t{1}, 5.0, 0, 2}},
        {"behaviour out of range", {record, 4, 5.0, 0, 2}},
        {"negative behaviour", {record, -1, 5.0, 0, 2}},
    };
    for (const Case& c : bots)
        EXPECT_EQ(InstantiationDataBase::Parse<InstantiationDataBot>(c.list), nullptr) << c.what;
}

}  // namespace
