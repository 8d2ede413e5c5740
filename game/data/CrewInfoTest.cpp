#include "game/data/CrewInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

namespace {

using engine::LogType;
using Price = ProfileInfo::Price;

constexpr double GameNow = 1'000'000'000;

CrewInfo Crew(const std::string& json) {
    return CrewInfo(JsonPrefs(json));
}

std::string Gains(int from, int to) {
    std::string list;
    for (int level = from; level <= to; ++level) {
        list += std::string(level > from ? "," : "") + R"({"level": )" + std::to_string(level) +
                R"(, "armorGain": 1, "damageGain": 1, "speedGain": 1, "rofGain": 1,
                    "consumableEffectParametersGain": 1, "consumableItemParametersGain": 1})";
    }
    return "[" + list + "]";
}

class CrewTest : public ::testing::Test {
protected:
    engine::testing::TestEngine frames;
    GameData* gameData = nullptr;

    CrewTest() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        gameData = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        gameData->currentTimeStamp = GameNow;
    }
    ~CrewTest() override {
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }
};

TEST_F(CrewTest, TheGainTableHasASlotPerLevelWithSlotZeroEmpty) {
    CrewInfo crew = Crew(R"({"id": 2, "gains": )" + Gains(1, 5) + "}");
    ASSERT_TRUE(crew.gains);
    EXPECT_EQ(crew.gains->size(), 6u);
    EXPECT_FALSE((*crew.gains)[0]);
    EXPECT_TRUE((*crew.gains)[5]);
    EXPECT_EQ(crew.CurrentCrewUpgradesMaxLevel(), 5);
    EXPECT_FALSE(Crew("{}").gains);
    EXPECT_EQ(Crew("{}").CurrentCrewUpgradesMaxLevel(), 0);
}

TEST_F(CrewTest, AGainsEntryMissingAValueOrOutsideTheTableIsLeftOut) {
    engine::testing::LogCapture log;
    CrewInfo crew = Crew(R"({"gains": [
        {"level": 1, "armorGain": 1, "damageGain": 1, "speedGain": 1,
         "consumableEffectParametersGain": 1, "consumableItemParametersGain": 1},
        {"level": 9, "armorGain": 1, "damageGain": 1, "speedGain": 1, "rofGain": 1,
         "consumableEffectParametersGain": 1, "consumableItemParametersGain": 1},
        {"level": -1, "armorGain": 1, "damageGain": 1, "speedGain": 1, "rofGain": 1,
         "consumableEffectParametersGain": 1, "consumableItemParametersGain": 1}]})");
    ASSERT_EQ(crew.gains->size(), 4u);
    for (const auto& slot : *crew.gains)
        EXPECT_FALSE(slot);
    EXPECT_TRUE(log.Contains(LogType::Error, "No value with key 'rofGain'"));
    EXPECT_EQ(log.Count(LogType::Error), 4);
    EXPECT_EQ(log.Lines().back().message, "Error while parsing 'gains' data in CrewInfo");
}

TEST_F(CrewTest, ALevelUpCostsTheRatioTimesItsPriceCutTowardZero) {
    CrewInfo crew = Crew(R"({"upgradePriceRatio": 1.5, "upgradesPrices": [
        {"level": 1, "price": {"currency": "gold", "value": 101}},
        {"level": 2, "price": {"currency": 0, "value": 40}}]})");
    EXPECT_EQ(crew.GetPriceForNextUpgrade(1), Price::Gold(151));
    EXPECT_EQ(crew.GetPriceForNextUpgrade(2), Price::Silver(60));
    EXPECT_EQ(crew.GetPriceForNextUpgrade(0), std::nullopt) << "an empty slot";
    EXPECT_EQ(crew.GetPriceForNextUpgrade(3), std::nullopt) << "beyond the table";

    CrewInfo noRatio =
        Crew(R"({"upgradesPrices": [{"level": 1, "price": {"currency": "Gold", "value": 101}}]})");
    EXPECT_EQ(noRatio.GetPriceForNextUpgrade(1), Price::Gold(0));

    engine::testing::LogCapture log;
    CrewInfo broken =
        Crew(R"({"upgradesPrices": [{"level": 1, "price": {"currency": "copper", "value": 5}}]})");
    EXPECT_EQ(broken.GetPriceForNextUpgrade(1), std::nullopt);
    EXPECT_TRUE(log.Contains(LogType::Error, "Error while parsing 'upgradesPrices' data in CrewInfo"));
}

TEST_F(CrewTest, NamesSpritesAndKinds) {
    CrewInfo crew = Crew(R"({"id": 7, "name": "Deck", "type": "heavy", "baseArmorGain": 1.25})");
    EXPECT_EQ(crew.Description(), "Deck");
    EXPECT_EQ(crew.HangarShopItemSprite(), "crew_07");
    EXPECT_EQ(crew.PrefabNameHangar(), "07_DR_crew_hangar");
    EXPECT_EQ(crew.PrefabNameBattle(), "07_DR_crew_battle");
    EXPECT_EQ(crew.crewType, CrewInfo::CrewType::Heavy);
    EXPECT_EQ(crew.Type(), ShopItemType::Crew);
    EXPECT_EQ(crew.baseParams.size(), 4u);
    EXPECT_FLOAT_EQ(crew.baseParams.at(VehicleInfo::VehicleParameter::Armor), 1.25F);
    EXPECT_FALSE(crew.ContainsEffectGain(VehicleEffect::ParameterType::Armor));
    EXPECT_EQ(Crew(R"({"id": 7, "comingSoon": 1})").HangarShopItemSprite(), "unavailable");
    EXPECT_EQ(Crew(R"({"type": "Sailor"})").crewType, CrewInfo::CrewType::Light);

    EXPECT_FALSE(crew.IsPurchased());
    ProfileInfo::crewUpgrades.live().emplace();
    ProfileInfo::crewUpgrades->emplace(7, CrewUpgrades(7));
    EXPECT_TRUE(crew.IsPurchased());
}

TEST_F(CrewTest, ACrewRecordNeedsEveryKey) {
    engine::testing::LogCapture log;
    bool parsed = true;
    CrewUpgrades missing(JsonPrefs(R"({"crewId": 3, "level": 2, "levelUpTime": 0, "ownedDecorations": []})"),
                         parsed);
    EXPECT_FALSE(parsed);
    EXPECT_TRUE(log.Contains(LogType::Error, "No value with key 'awaitedLevel'"));
    EXPECT_EQ(log.Lines().back().message, "Error while parsing CrewUpgrades");

    CrewUpgrades crew(JsonPrefs(R"({"crewId": 3, "level": 2, "awaitedLevel": 3, "levelUpTime": 1500000000,
                                    "ownedDecorations": [{"id": 4, "current": true}]})"),
                      parsed);
    EXPECT_TRUE(parsed);
    EXPECT_EQ(crew.crewId, 3);
    EXPECT_EQ(crew.Level(), 2);
    EXPECT_EQ(crew.awaitedLevel, 3);
    EXPECT_DOUBLE_EQ(crew.LevelUpReadyTime(), 1'531'536'000);
    EXPECT_EQ(crew.LevelUpReadyTimeCeiling(), 1'531'536'000);
    EXPECT_TRUE(crew.ownedDecorations->at(4).current);
}

TEST_F(CrewTest, TrainingTimesAreOnTheGameClock) {
    CrewUpgrades idle(3);
    EXPECT_EQ(idle.Level(), 1);
    EXPECT_EQ(idle.LevelUpReadyTime(), 0);
    EXPECT_FALSE(idle.IsWaitingForLevelUp());
    EXPECT_EQ(idle.GetRemainingTimeString(), "");

    CrewUpgrades training(3);
    training.levelUpTime = GameNow + 90.5;
    EXPECT_TRUE(training.IsWaitingForLevelUp());
    EXPECT_EQ(training.LevelUpDeliveryRemainingTimeInSecondsCeilingInt(), 91);
    EXPECT_FLOAT_EQ(training.LevelUpDeliveryRemainingTimeInMinutes(), 90.5F / 60);
    EXPECT_FALSE(training.GetRemainingTimeString().empty());
    gameData->currentTimeStamp = GameNow + 91;
    EXPECT_FALSE(training.IsWaitingForLevelUp());
}

TEST_F(CrewTest, TheNextLevelStopsAtTheLastLevelOfTheTable) {
    GameData::crewInfos.live().emplace();
    GameData::crewInfos->emplace(3, Crew(R"({"id": 3, "gains": )" + Gains(1, 5) + "}"));
    CrewUpgrades crew(3);
    crew.SetLevel(4);
    EXPECT_EQ(crew.NextLevel(), 5);
    EXPECT_FALSE(crew.IsCrewUpgradedMaximally());
    crew.LevelUp();
    EXPECT_EQ(crew.NextLevel(), 5);
    EXPECT_TRUE(crew.IsCrewUpgradedMaximally());
}

}  // namespace
