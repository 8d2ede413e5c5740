#include "game/battle/BattleRoomTypes.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/rooms/RoomClient.h"
#include "game/data/GameData.h"

namespace {

std::vector<int> Codes() {
    std::vector<int> codes;
    for (const GameData::RoomType& type : GameData::RoomTypes())
        codes.push_back(type.code);
    return codes;
}

class BattleRoomTypesTest : public ::testing::Test {
protected:
    void TearDown() override { GameData::ResetForTests(); }
};

TEST_F(BattleRoomTypesTest, TheBattleTypesJoinTheGameDataOnceInTheirPlaces) {
    BattleRoomTypes::AddToGameData();
    BattleRoomTypes::AddToGameData();
    EXPECT_EQ(Codes(), (std::vector<int>{65, 84, 66, 68, 82}));

    GameData::ResetForTests();
    // A type of the order's middle that is there already keeps the battle record before it and the held
    // place and the country entry after it.
    GameData::RoomTypes().push_back({66, [](engine::rooms::RoomClient&) {}});
    BattleRoomTypes::AddToGameData();
    EXPECT_EQ(Codes(), (std::vector<int>{65, 84, 66, 68, 82}));
}

TEST_F(BattleRoomTypesTest, AClientLearnsTheBattleTypesFromTheGameData) {
    BattleRoomTypes::AddToGameData();
    engine::rooms::RoomClient client;
    GameData::RegisterRoomTypes(client);
    for (std::uint8_t code : {65, 84, 66, 68, 82})
        EXPECT_TRUE(client.Types().IsRegistered(code)) << int{code};
}

}  // namespace
