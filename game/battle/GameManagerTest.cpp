/*
 * Checks what the battle manager settles before a battle: when a room counts as too old, which
 * vehicle a training battle gets, and which application id, room version and resources folder a
 * title uses. The vehicle test asks GameData which title is running and adapts its expectations,
 * while the last test holds for DeepReign. Tests that depend on game data write it into GameData's
 * shared state first.
 */
#include "game/battle/GameManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/testing/TestEngine.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/Titles.h"
#include "game/data/UserVehicle.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"

namespace {

// The limit is sixty times the lifetime set: 1 gives 60 and 2.5 gives 150. An age equal to the
// limit still passes, so 60 is kept and 60.01 is not.
TEST(GameManagerTest, TheMasterClosesARoomYoungerThanNothingOrOlderThanItsLifetime) {
    GameData::SetBattleRoomLifetime(1);
    struct Case {
        double age;
        bool tooOld;
    };
    for (const Case& c : {Case{-0.5, true}, Case{0, false}, Case{59.5, false}, Case{60, false},
                          Case{60.01, true}, Case{61, true}}) {
        EXPECT_EQ(GameManager::IsRoomTooOld(c.age), c.tooOld) << c.age;
    }
    GameData::SetBattleRoomLifetime(2.5f);
    EXPECT_FALSE(GameManager::IsRoomTooOld(150));
    EXPECT_TRUE(GameManager::IsRoomTooOld(151));
}

// A new player's training battle: GrimHammer's tutorial vehicle has every module at its top level and the
// tutorial camouflage, BeastQuarrels' its tutorial decorations, the others' nothing.
TEST(GameManagerTest, TheTrainingBattlesVehicleIsTheTutorialsOneInItsTitlesLook) {
    engine::testing::TestEngine t;
    ASSERT_TRUE(ProfileInfo::IsBattleTutorial());
    const int32_t id = GameData::CurrentTutorialVehicleId();
    // Two cannon upgrades make 2 the module's top level, which is the number expected for
    // GrimHammer below.
    GameData::vehicleInfos->insert_or_assign(
        id, VehicleInfo(JsonPrefs(R"({"id": )" + std::to_string(id) +
                                  R"(, "cannonUpgrades": [{"primaryGain": 1}, {"primaryGain": 1}]})")));
    const UserVehicle vehicle = GameManager::GetVehicleForBattle();
    EXPECT_EQ(vehicle.Id(), id);
    const bool grimHammer = GameData::IsGame(Game::GrimHammer);
    EXPECT_EQ(vehicle.Upgrades().GetModuleLevel(ModuleType::Cannon), grimHammer ? 2 : 0);
    EXPECT_EQ(vehicle.Upgrades().camouflageId, grimHammer ? 14 : 0);
    std::vector<int32_t> decorations;
    if (const auto& owned = vehicle.Upgrades().ownedDecorations)
        for (const auto& [decoration, record] : *owned)
            decorations.push_back(decoration);
    EXPECT_EQ(decorations, GameData::CurrentTutorialVehicleDecorations());
    // Takes the made-up vehicle out of the shared table again.
    GameData::vehicleInfos->erase(id);
}

TEST(GameManagerTest, EveryTitleHasItsApplicationIdAndOnlyTwoTitlesShareOne) {
    const auto& ids = GameManager::photonIds();
    EXPECT_EQ(ids.size(), 13u);
    EXPECT_EQ(ids.at(Interface::DeepReign), "0a0a0a11-b1b1-4c11-9d11-e0e0e0e0e011");
    EXPECT_EQ(ids.at(Interface::HoverLance), ids.at(Interface::RotorQuarrel));
    std::set<std::string> distinct;
    for (const auto& [title, id] : ids) {
        EXPECT_EQ(id.size(), 36u) << engine::EnumName(title);
        distinct.insert(id);
    }
    // Thirteen entries with twelve distinct ids leave room for exactly one shared id, and the
    // equality above shows which pair shares it.
    EXPECT_EQ(distinct.size(), 12u);
}

TEST(GameManagerTest, TheRoomVersionStartsWithTheBaseAndThisTitleHasNoPrefabPrefix) {
    EXPECT_TRUE(GameManager::PhotonRoomVersion().starts_with("v9.11"));
    EXPECT_EQ(GameManager::PrefabNamePrefix(), "");
    EXPECT_EQ(GameManager::CurrentResourcesFolder(), "DeepReign");
}

}  // namespace
