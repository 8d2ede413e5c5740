/*
 * Checks crew records from parsing through to their effect on a vehicle. Crews are built from
 * inline JSON, and the tests then follow the level tables, upgrade prices, training times on a
 * fixed clock, the gold price of finishing early and the scaling of vehicle parameters. Catalogue
 * and profile data live in static members, so the fixture resets them around each test and a test
 * fills in just what it needs. Broken records and levels outside the tables are covered beside the
 * normal cases.
 */
#include "game/data/CrewInfo.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/UserCrew.h"
#include "game/data/UserVehicle.h"
#include "game/data/VehicleUpgrades.h"

namespace {

using engine::LogType;
using Price = ProfileInfo::Price;

// The clock stands still unless a test moves it, so remaining times can be compared exactly.
constexpr double GameNow = 1'000'000'000;

CrewInfo Crew(const std::string& json) {
    return CrewInfo(JsonPrefs(json));
}

// Builds complete entries for the levels `from` to `to`, both included, with every gain at 1. A
// factor of 1 leaves base gains unchanged, so tests that need only a table of a given length can
// use it.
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
    // Declared first, so the engine exists before the constructor creates a game object and
    // outlives the resets in the destructor.
    engine::testing::TestEngine frames;
    GameData* gameData = nullptr;

    CrewTest() {
        // The resets come before the component is created, so that they clear what an earlier test
        // left without touching the new instance.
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
    // Five entries make six slots, because levels count from 1 and index the table directly.
    CrewInfo crew = Crew(R"({"id": 2, "gains": )" + Gains(1, 5) + "}");
    ASSERT_TRUE(crew.gains);
    EXPECT_EQ(crew.gains->size(), 6u);
    EXPECT_FALSE((*crew.gains)[0]);
    EXPECT_TRUE((*crew.gains)[5]);
    EXPECT_EQ(crew.CurrentCrewUpgradesMaxLevel(), 5);
    // A record without "gains" has no table at all, which differs from a table with empty slots,
    // yet its maximum level is still 0.
    EXPECT_FALSE(Crew("{}").gains);
    EXPECT_EQ(Crew("{}").CurrentCrewUpgradesMaxLevel(), 0);
}

TEST_F(CrewTest, AGainsEntryMissingAValueOrOutsideTheTableIsLeftOut) {
    engine::testing::LogCapture log;
    // The first entry lacks "rofGain", the second names a level past the end and the third a
    // negative one.
    CrewInfo crew = Crew(R"({"gains": [
        {"level": 1, "armorGain": 1, "damageGain": 1, "speedGain": 1,
         "consumableEffectParametersGain": 1, "consumableItemParametersGain": 1},
        {"level": 9, "armorGain": 1, "damageGain": 1, "speedGain": 1, "rofGain": 1,
         "consumableEffectParametersGain": 1, "consumableItemParametersGain": 1},
        {"level": -1, "armorGain": 1, "damageGain": 1, "speedGain": 1, "rofGain": 1,
         "consumableEffectParametersGain": 1, "consumableItemParametersGain": 1}]})");
    // The table is sized from the three entries before any is checked, so refused entries still
    // leave their empty slots.
    ASSERT_EQ(crew.gains->size(), 4u);
    for (const auto& slot : *crew.gains)
        EXPECT_FALSE(slot);
    EXPECT_TRUE(log.Contains(LogType::Error, "No value with key 'rofGain'"));
    // One error is for the missing key and three are the summaries, one per refused entry.
    EXPECT_EQ(log.Count(LogType::Error), 4);
    EXPECT_EQ(log.Lines().back().message, "Error while parsing 'gains' data in CrewInfo");
}

TEST_F(CrewTest, ALevelUpCostsTheRatioTimesItsPriceCutTowardZero) {
    CrewInfo crew = Crew(R"({"upgradePriceRatio": 1.5, "upgradesPrices": [
        {"level": 1, "price": {"currency": "gold", "value": 101}},
        {"level": 2, "price": {"currency": 0, "value": 40}}]})");
    // 1.5 times 101 is 151.5, cut to 151, while 1.5 times 40 is exactly 60. The currency is given
    // once as a lower-case name and once as a number, and both must read.
    EXPECT_EQ(crew.GetPriceForNextUpgrade(1), Price::Gold(151));
    EXPECT_EQ(crew.GetPriceForNextUpgrade(2), Price::Silver(60));
    EXPECT_EQ(crew.GetPriceForNextUpgrade(0), std::nullopt) << "an empty slot";
    EXPECT_EQ(crew.GetPriceForNextUpgrade(3), std::nullopt) << "beyond the table";

    CrewInfo noRatio =
        Crew(R"({"upgradesPrices": [{"level": 1, "price": {"currency": "Gold", "value": 101}}]})");
    // The missing ratio reads as 0, so the price exists but is zero, unlike the missing prices
    // above.
    EXPECT_EQ(noRatio.GetPriceForNextUpgrade(1), Price::Gold(0));

    engine::testing::LogCapture log;
    // An unknown currency name fails the whole entry, even though its value is readable, and the
    // slot stays empty.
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
    // All four parameters get an entry even though the record names just one base gain.
    EXPECT_EQ(crew.baseParams.size(), 4u);
    EXPECT_FLOAT_EQ(crew.baseParams.at(VehicleInfo::VehicleParameter::Armor), 1.25F);
    EXPECT_FALSE(crew.ContainsEffectGain(VehicleEffect::ParameterType::Armor));
    EXPECT_EQ(Crew(R"({"id": 7, "comingSoon": 1})").HangarShopItemSprite(), "unavailable");
    // An unknown type falls back to Light without failing the crew.
    EXPECT_EQ(Crew(R"({"type": "Sailor"})").crewType, CrewInfo::CrewType::Light);

    EXPECT_FALSE(crew.IsPurchased());
    // The map itself has to be created before an entry can be added, since the purchase check
    // treats an absent map as owning nothing.
    ProfileInfo::crewUpgrades.live().emplace();
    ProfileInfo::crewUpgrades->emplace(7, CrewUpgrades(7));
    EXPECT_TRUE(crew.IsPurchased());
}

TEST_F(CrewTest, ACrewRecordNeedsEveryKey) {
    engine::testing::LogCapture log;
    bool parsed = true;
    // `parsed` starts as true, so the check below proves that the constructor cleared it.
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
    // The time read is 31,536,000 seconds later than the record's, which is 365 days of 86,400
    // seconds.
    EXPECT_DOUBLE_EQ(crew.LevelUpReadyTime(), 1'531'536'000);
    EXPECT_EQ(crew.LevelUpReadyTimeCeiling(), 1'531'536'000);
    EXPECT_TRUE(crew.ownedDecorations->at(4).current);
}

TEST_F(CrewTest, TrainingTimesAreOnTheGameClock) {
    // A crew built from its id alone starts at level 1 with no training, and its ready time of 0
    // means that nothing is awaited.
    CrewUpgrades idle(3);
    EXPECT_EQ(idle.Level(), 1);
    EXPECT_EQ(idle.LevelUpReadyTime(), 0);
    EXPECT_FALSE(idle.IsWaitingForLevelUp());
    EXPECT_EQ(idle.GetRemainingTimeString(), "");

    CrewUpgrades training(3);
    training.levelUpTime = GameNow + 90.5;
    EXPECT_TRUE(training.IsWaitingForLevelUp());
    // The 90.5 seconds left round up to 91, so the countdown does not show less than what remains.
    // The minutes below keep the fraction.
    EXPECT_EQ(training.LevelUpDeliveryRemainingTimeInSecondsCeilingInt(), 91);
    EXPECT_FLOAT_EQ(training.LevelUpDeliveryRemainingTimeInMinutes(), 90.5F / 60);
    EXPECT_FALSE(training.GetRemainingTimeString().empty());
    // Moving the clock past the ready time ends the wait without any change to the crew record.
    gameData->currentTimeStamp = GameNow + 91;
    EXPECT_FALSE(training.IsWaitingForLevelUp());
}

TEST_F(CrewTest, TheNextLevelStopsAtTheLastLevelOfTheTable) {
    // The next level is looked up in the catalogue by crew id, so the crew must be there first.
    // Its five entries set the last level to 5.
    GameData::crewInfos.live().emplace();
    GameData::crewInfos->emplace(3, Crew(R"({"id": 3, "gains": )" + Gains(1, 5) + "}"));
    CrewUpgrades crew(3);
    crew.SetLevel(4);
    EXPECT_EQ(crew.NextLevel(), 5);
    EXPECT_FALSE(crew.IsCrewUpgradedMaximally());
    crew.LevelUp();
    // At level 5 the next level stays 5 instead of pointing past the table.
    EXPECT_EQ(crew.NextLevel(), 5);
    EXPECT_TRUE(crew.IsCrewUpgradedMaximally());
}

TEST_F(CrewTest, FinishingATrainingCostsItsBracketsRatePerMinute) {
    // The two tables pair up by index: a bracket's upper limit in minutes and the gold for that
    // whole time.
    GameData::crewInventionTimes = std::vector<float>{8, 32, 64};
    GameData::crewSpeedupPrices = std::vector<float>{4, 8, 48};
    struct Case {
        float minutes;
        int32_t gold;
    };
    // The rate is the bracket's price divided by its limit. Six minutes cost 6 * 4 / 8 = 3, twenty
    // cost 20 * 8 / 32 = 5 and forty cost 40 * 48 / 64 = 30. Half a minute comes to 0.25 and is
    // charged as 1. A hundred minutes exceed the last limit and use its rate, giving 75. Exactly 8
    // minutes still belong to the first bracket, giving 4 where the second would give 2.
    for (const Case& c : {Case{6, 3}, Case{20, 5}, Case{40, 30}, Case{0.5F, 1}, Case{100, 75}, Case{8, 4}})
        EXPECT_EQ(CrewUpgrades::GetQuickDeliveryPrice(c.minutes), c.gold) << c.minutes;

    CrewUpgrades training(3);
    training.levelUpTime = GameNow + 20 * 60;
    EXPECT_EQ(training.GetQuickDeliveryPrice(), Price::Gold(5));
    EXPECT_EQ(CrewUpgrades(3).GetQuickDeliveryPrice(), Price::Gold(0)) << "nothing in training";
}

TEST_F(CrewTest, BrokenSpeedupTablesPriceNothingRatherThanDivideByZeroOrOverrun) {
    EXPECT_EQ(CrewUpgrades::GetQuickDeliveryPrice(10), 0) << "no tables";
    // Limits of zero would make the rate a division by zero, so the price must come out as 0.
    GameData::crewInventionTimes = std::vector<float>{0, 0};
    GameData::crewSpeedupPrices = std::vector<float>{4, 8};
    EXPECT_EQ(CrewUpgrades::GetQuickDeliveryPrice(10), 0);
    EXPECT_EQ(CrewUpgrades::GetQuickDeliveryPrice(0), 0);
    GameData::crewInventionTimes = std::vector<float>{8, 32, 64};
    GameData::crewSpeedupPrices = std::vector<float>{4};
    // With one price for three limits just the first pair counts, so 100 minutes cost 100 * 4 / 8
    // = 50.
    EXPECT_EQ(CrewUpgrades::GetQuickDeliveryPrice(100), 50) << "only the pair both tables hold";
    GameData::crewInventionTimes = std::vector<float>{1};
    GameData::crewSpeedupPrices = std::vector<float>{3e38F};
    // The product is far beyond what an int32_t, or even a float, can hold, so the price must stop
    // at the largest value.
    EXPECT_EQ(CrewUpgrades::GetQuickDeliveryPrice(1e6F), std::numeric_limits<int32_t>::max());
}

TEST_F(CrewTest, TheProgressIsTheShareOfTheAwaitedLevelsTrainingLeft) {
    GameData::crewInventionTimes = std::vector<float>{8, 32};
    CrewUpgrades training(3);
    training.awaitedLevel = 2;
    training.levelUpTime = GameNow + 16 * 60;
    // Awaited level 2 takes the second time, 32 minutes, and 16 of them are left, hence 0.5.
    EXPECT_FLOAT_EQ(training.AwaitedLevelUpDeliveryProgress(), 0.5F);
    // With two times, only levels 1 and 2 have an entry. The smallest int32_t is included because
    // subtracting 1 from it would overflow.
    for (int32_t awaited : {0, -1, 3, std::numeric_limits<int32_t>::min()}) {
        training.awaitedLevel = awaited;
        EXPECT_EQ(training.AwaitedLevelUpDeliveryProgress(), 0) << awaited;
    }
}

TEST_F(CrewTest, FinalGainsScaleTheBaseGainByTheLevelsGain) {
    CrewInfo crew = Crew(R"({"id": 3, "baseArmorGain": 1.25, "baseDamageGain": 1.25, "baseSpeedGain": 0,
        "gains": [{"level": 1, "armorGain": 1.5, "damageGain": 0, "speedGain": 2, "rofGain": 2,
                   "consumableEffectParametersGain": 1, "consumableItemParametersGain": 1}]})");
    using P = VehicleInfo::VehicleParameter;
    // The base gain of 1.25 times the level's 1.5 is 1.875.
    EXPECT_FLOAT_EQ(UserCrew::FinalGain(P::Armor, crew, 1), 1.875F);
    // A level gain of 0 counts as no level gain, so the base gain stands alone instead of being
    // wiped out.
    EXPECT_FLOAT_EQ(UserCrew::FinalGain(P::Damage, crew, 1), 1.25F);
    EXPECT_EQ(UserCrew::FinalGain(P::Speed, crew, 1), 0);
    EXPECT_EQ(UserCrew::FinalGain(P::RoF, crew, 1), 0) << "no base gain";
    // Levels without a filled slot also leave the base gain as it is.
    for (int32_t level : {-1, 0, 2})
        EXPECT_FLOAT_EQ(UserCrew::FinalGain(P::Armor, crew, level), 1.25F) << "level " << level;
    EXPECT_EQ(UserCrew::FinalGains(crew, 1).size(), 4u);
}

TEST_F(CrewTest, ACrewScalesTheBaseParametersAndModulesAddAfter) {
    GameData::vehicleInfos->emplace(1, VehicleInfo(JsonPrefs(R"({"id": 1, "baseArmor": 100, "baseDamage": 10,
        "baseSpeed": 5, "baseROF": 2})")));
    GameData::crewInfos.live().emplace();
    GameData::crewInfos->emplace(3, Crew(R"({"id": 3, "baseArmorGain": 1.5, "gains": )" + Gains(1, 2) + "}"));
    UserVehicle vehicle(1, nullptr);
    // Read without the crew, these values are the reference for the comparisons below.
    const VehicleInfo::Parameters plain = vehicle.GetRealParameters(false, false, false);
    UserCrew crew(3, std::nullopt);
    // Without an upgrade record the crew counts as level 1, whose gain of 1 keeps the armor factor
    // at the base 1.5.
    EXPECT_EQ(crew.Upgrades().Level(), 1);
    const VehicleInfo::Parameters withCrew = crew.GetRealParameters(vehicle, false, false, false, false);
    ASSERT_EQ(withCrew.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // The other parameters have a base gain of 0, which must leave them unscaled rather than
        // turn them into 0.
        const float factor = plain[i].first == VehicleInfo::VehicleParameter::Armor ? 1.5F : 1.0F;
        EXPECT_FLOAT_EQ(withCrew[i].second, plain[i].second * factor) << static_cast<int>(plain[i].first);
    }
    EXPECT_EQ(crew.GetRealParameters(vehicle, false, false, true, false), plain) << "gains ignored";
    EXPECT_EQ(UserCrew(9, std::nullopt).GetRealParameters(vehicle, false, false, false, false), plain)
        << "a crew the catalogue lacks";
}

TEST_F(CrewTest, ConsumableGainsScaleByTheBattleRecordsLevel) {
    CrewInfo crew = Crew(R"({"id": 3, "gains": [{"level": 1, "armorGain": 1, "damageGain": 1,
        "speedGain": 1, "rofGain": 1, "consumableEffectParametersGain": 2,
        "consumableItemParametersGain": 3}]})");
    using Kind = VehicleEffect::ParameterType;
    // Both maps are filled by hand, since the constructor does not read them from the record.
    crew.effectParameters[Kind::Armor] = 0.5F;
    crew.itemParameters[VehicleEffect::PowerParameterType::Damage] = 0.25F;
    // 0.5 times the level's effect factor of 2 is 1.0. The item gain below is 0.25 times 3, or
    // 0.75. These values are exact in binary, so plain equality works.
    EXPECT_EQ(crew.GetEffectGain(Kind::Armor, 1), 1.0F);
    // The gain was stored under the power parameter Damage and is found through the effect type
    // Attack. Armor finds no item gain, even though it has an effect gain.
    EXPECT_TRUE(crew.ContainsItemGain(Kind::Attack));
    EXPECT_EQ(crew.GetItemGain(Kind::Attack, 1), 0.75F);
    EXPECT_FALSE(crew.ContainsItemGain(Kind::Armor));
    EXPECT_EQ(crew.GetItemGain(Kind::Armor, 1), std::nullopt);
    // Level 0 has an empty slot and the others lie outside the two-slot table, so none of them may
    // yield a gain or read past its end.
    for (int32_t level : {-1, 0, 2, std::numeric_limits<int32_t>::max()})
        EXPECT_EQ(crew.GetEffectGain(Kind::Armor, level), std::nullopt) << "a peer's level " << level;
}

}  // namespace
