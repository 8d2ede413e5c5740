/*
 * Checks VehicleUpgrades, its rentals and UserVehicle against a game clock held at a fixed second,
 * so that times and prices come out as exact numbers. Records are built from JSON text through
 * Parse and Record, or straight from the constructor, and then read back through the public
 * methods. Catalogue entries, delivery times, haste prices and the owned vehicles are static state
 * of GameData and ProfileInfo. Tests that need them fill them in first, and the fixture resets
 * both classes before and after each of its tests.
 */
#include "game/data/VehicleUpgrades.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/time/Clock.h"
#include "game/data/BodykitData.h"
#include "game/data/GameData.h"
#include "game/data/OrderedMap.h"
#include "game/data/ProfileInfo.h"
#include "game/data/UserVehicle.h"
#include "game/data/VehicleInfo.h"

namespace {

using core::JsonNode;
using engine::LogType;
using Levels = VehicleUpgrades::ModuleLevelMap;

// In seconds on the game scale, which starts in 1971. The same moment as Unix time is 365 days, or
// 31'536'000 seconds, larger, and that is the offset the expectations below add.
constexpr double GameNow = 1'000'000'000;

// EXPECT_TRUE records bad JSON as a failure but does not stop the test, since the fatal ASSERT
// macros cannot be used in a function that returns a value.
JsonNode Parse(const std::string& text) {
    JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// Passes no key, so a record without "tankId" gets vehicle id 0 here. The node ends with this
// call, and the tests rely on the returned record standing on its own.
VehicleUpgrades Record(const std::string& json) {
    JsonNode node = Parse(json);
    return VehicleUpgrades::FromDictionary(&node);
}

// Fixture that gives each test a running engine and one GameData whose time stamp a test may move
// forward by hand.
class VehicleUpgradesTest : public ::testing::Test {
protected:
    // Declared as a member so that it exists before the constructor body creates a GameObject and
    // is destroyed only after the destructor body has reset the statics.
    engine::testing::TestEngine frames;
    GameData* gameData = nullptr;

    VehicleUpgradesTest() {
        // The resets come before the component is created, so nothing left by an earlier test is
        // seen and the new GameData is not itself reset.
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        gameData = engine::GameObject::Create("GameData")->AddComponent<GameData>();
        gameData->currentTimeStamp = GameNow;
    }
    ~VehicleUpgradesTest() override {
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }
};

TEST_F(VehicleUpgradesTest, ModuleLevelsHoldOnlyWhatTheRecordGives) {
    // Level names are matched without regard to case: "armor" fills Armor.
    EXPECT_EQ(Record(R"({"moduleLevels": {"armor": 3, "Cannon": 2}})").ModuleLevels(),
              (Levels{{ModuleType::Armor, 3}, {ModuleType::Cannon, 2}}));
    EXPECT_TRUE(Record(R"({"tankId": 4})").ModuleLevels().empty()) << "not the fresh map";
    // An array is not an object of levels, so it yields an empty map, the same as a record without
    // the field.
    EXPECT_TRUE(Record(R"({"moduleLevels": [1, 2]})").ModuleLevels().empty());

    // The constructor differs from a record here: with no levels given it fills in the five module
    // types at 0, while a record without levels leaves the map empty.
    VehicleUpgrades fresh(4, 0, std::nullopt, ModuleType::None, 0, 0, 0);
    EXPECT_EQ(fresh.ModuleLevels(), (Levels{{ModuleType::Reloader, 0},
                                            {ModuleType::Armor, 0},
                                            {ModuleType::Cannon, 0},
                                            {ModuleType::Engine, 0},
                                            {ModuleType::Tracks, 0}}));
    // Stays unset rather than empty, unlike in a parsed record, where a missing list gives an
    // empty map.
    EXPECT_FALSE(fresh.ownedDecorations.has_value());
    EXPECT_EQ(VehicleUpgrades::ParseModules(nullptr), std::nullopt);
}

// A bad entry costs only itself; the good ones beside it are still read. The text "4" and the
// number 3.0 both count as integers, while 2.5, "fast" and the unknown type "laser" do not.
TEST_F(VehicleUpgradesTest, UnreadableModuleLevelsAreSkippedWithAWarning) {
    engine::testing::LogCapture log;
    VehicleUpgrades upgrades = Record(
        R"({"moduleLevels": {"laser": 1, "Engine": "fast", "tracks": "4", "Reloader": 2.5, "Armor": 3.0}})");
    EXPECT_EQ(upgrades.ModuleLevels(), (Levels{{ModuleType::Armor, 3}, {ModuleType::Tracks, 4}}));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Can't parse module level: Reloader - 2.5"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Can't parse module level: laser - 1"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Can't parse module level: Engine - fast"));
    // Three warnings for five entries shows that "tracks" and "Armor" were converted silently.
    EXPECT_EQ(log.Count(LogType::Warning), 3);
}

TEST_F(VehicleUpgradesTest, RecordFieldsAndTheirDefaults) {
    struct Case {
        const char* json;
        ModuleType awaited;
        int32_t crew;
    };
    // Unlike level names, the awaited module must match in case: "engine" reads as None. A crew id
    // may be a number or numeric text, and anything else, including an empty crew object, leaves
    // -1.
    const std::vector<Case> cases = {
        {R"({"awaitedModule": "Engine", "crew": {"crewId": "5"}})", ModuleType::Engine, 5},
        {R"({"awaitedModule": "engine", "crew": {"crewId": 7}})", ModuleType::None, 7},
        {R"({"awaitedModule": "Laser", "crew": {}})", ModuleType::None, -1},
        {R"({"crew": {"crewId": "first"}})", ModuleType::None, -1},
        {R"({})", ModuleType::None, -1},
    };
    for (const Case& c : cases) {
        VehicleUpgrades upgrades = Record(c.json);
        EXPECT_EQ(upgrades.awaitedModule, c.awaited) << c.json;
        EXPECT_EQ(upgrades.crewID, c.crew) << c.json;
    }
    VehicleUpgrades full =
        Record(R"({"tankId": 9, "battlesCount": 12, "moduleReadyTime": 5.5, "camouflageId": 2,
                                      "decalId": 3})");
    EXPECT_EQ(full.vehicleId, 9);
    EXPECT_EQ(full.battlesCount, 12);
    EXPECT_DOUBLE_EQ(full.moduleReadyTime, 5.5);
    EXPECT_EQ(full.camouflageId, 2);
    EXPECT_EQ(full.decalId, 3);
    EXPECT_EQ(VehicleUpgrades::FromDictionary(nullptr).vehicleId, 0);
}

// A vehicle the server has just given arrives as an empty record under its key.
TEST(VehicleUpgradesRecordTest, ARecordWithoutATankIdIsTheVehicleOfItsKey) {
    // Only the absence of "tankId" brings in the key. An explicit 0 is a given id and wins over
    // key 7.
    const struct {
        const char* json;
        int32_t key;
        int32_t id;
    } cases[] = {
        {"{}", 7, 7},
        {R"({"moduleLevels": {"Cannon": 2}})", 3, 3},
        {R"({"tankId": 9})", 7, 9},
        {R"({"tankId": 0})", 7, 0},
    };
    for (const auto& c : cases) {
        JsonNode node = Parse(c.json);
        EXPECT_EQ(VehicleUpgrades::FromDictionary(&node, c.key).vehicleId, c.id) << c.json;
    }
    // With no record at all the key still names the vehicle.
    EXPECT_EQ(VehicleUpgrades::FromDictionary(nullptr, 4).vehicleId, 4);
}

TEST_F(VehicleUpgradesTest, WaitingEndsWhenTheReadyTimePassesThoughTheModuleStaysAwaited) {
    // The level map holds 2, the level before the upgrade, which AwaitedModuleLevel returns while
    // the Engine is on its way.
    VehicleUpgrades upgrades(4, 0, Levels{{ModuleType::Engine, 2}}, ModuleType::Engine, GameNow + 100, 0, 0);
    EXPECT_TRUE(upgrades.IsWaitingForAnyModule());
    EXPECT_TRUE(upgrades.IsWaitingForNeededModule(ModuleType::Engine));
    EXPECT_FALSE(upgrades.IsWaitingForNeededModule(ModuleType::Armor));
    EXPECT_FLOAT_EQ(upgrades.ModuleDeliveryRemainingTimeInSecondsFloat(), 100);
    EXPECT_EQ(upgrades.ModuleDeliveryRemainingTimeInSecondsCeilingInt(), 100);
    // The ready time is stored on the game scale and moved to Unix time only on reading, by adding
    // the 365 days of 1970.
    EXPECT_DOUBLE_EQ(upgrades.ModuleReadyTime(), GameNow + 100 + 31'536'000);
    EXPECT_EQ(upgrades.ModuleReadyTimeCeiling(), static_cast<int64_t>(GameNow) + 100 + 31'536'000);
    EXPECT_EQ(upgrades.AwaitedModuleLevel(), 2);
    EXPECT_FALSE(upgrades.GetRemainingTimeString().empty());

    // Exactly at the ready time waiting is already over, so the comparison is strict.
    // awaitedModule is left alone, so callers must ask IsWaitingForAnyModule rather than look at
    // the field.
    gameData->currentTimeStamp = GameNow + 100;
    EXPECT_FALSE(upgrades.IsWaitingForAnyModule());
    EXPECT_FALSE(upgrades.IsWaitingForNeededModule(ModuleType::Engine));
    EXPECT_EQ(upgrades.awaitedModule, ModuleType::Engine);
    EXPECT_EQ(upgrades.GetRemainingTimeString(), "");

    VehicleUpgrades idle(4, 0, std::nullopt, ModuleType::None, 0, 0, 0);
    // With nothing awaited the result is a plain 0, without the 31'536'000 offset that a stored
    // time of 0 would otherwise get.
    EXPECT_EQ(idle.ModuleReadyTime(), 0);
    EXPECT_EQ(idle.ModuleReadyTimeCeiling(), 0);
    EXPECT_EQ(idle.AwaitedModuleLevel(), 0);
}

// Delivery times are in minutes and indexed by the level before the upgrade. Level 1 takes 60
// minutes, so 1800 of 3600 seconds left gives 0.5; level 0 takes 30, so 900 of 1800 gives 0.5 too.
// A level past the end of the table, a time of 0 and a missing table each give 0, which also
// avoids dividing by zero.
TEST_F(VehicleUpgradesTest, DeliveryProgressIsTheShareOfItsStepStillToRun) {
    struct Case {
        std::optional<std::vector<float>> times;
        int32_t level;
        double secondsLeft;
        float progress;
    };
    for (const Case& c : {
             Case{std::vector<float>{30, 60, 120}, 1, 3600, 1},
             Case{std::vector<float>{30, 60, 120}, 1, 1800, 0.5F},
             Case{std::vector<float>{30, 60, 120}, 0, 900, 0.5F},
             Case{std::vector<float>{30, 60, 120}, 3, 900, 0},
             Case{std::vector<float>{30, 0}, 1, 900, 0},
             Case{std::nullopt, 0, 900, 0},
         }) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.secondsLeft << " s left");
        GameData::moduleInventionTimes = c.times;
        VehicleUpgrades upgrades(4, 0, Levels{{ModuleType::Engine, c.level}}, ModuleType::Engine,
                                 GameNow + c.secondsLeft, 0, 0);
        EXPECT_FLOAT_EQ(upgrades.AwaitedModuleDeliveryProgress(), c.progress);
    }
}

// The clock reads up to two seconds behind the server that fixed the ready time; the text never shows more
// time left than the step's delivery takes, and counts the rest in whole seconds up.
TEST_F(VehicleUpgradesTest, RemainingTimeTextNeverExceedsTheDeliveryItsStepTakes) {
    // Replaces the text lookup with one-letter units, so the expected strings depend on no
    // translation.
    Clock::getText = [](std::string_view key) -> std::string {
        if (key == "TimeHours")
            return "h";
        if (key == "TimeMinutes")
            return "m";
        return key == "TimeSeconds" ? "s" : "";
    };
    // In minutes: the steps from levels 0, 1 and 2 take 600, 3600 and 30 seconds.
    GameData::moduleInventionTimes = std::vector<float>{10, 60, 0.5F};
    struct Case {
        int32_t level;
        double secondsLeft;
        const char* text;
    };
    // The time left is rounded up and held to the length of the step. At level 0, 601.6 is cut to
    // 600 and reads "10m 0s", 599.2 rounds up to the same text, and 598.9 becomes 599, "9m 59s".
    // From one hour on, hours and minutes are shown in place of minutes and seconds. Level 3 has
    // no entry in the table and so no limit: 601.6 becomes 602, "10m 2s".
    for (const Case& c : {
             Case{0, 601.6, "10m 0s"},
             Case{0, 600.3, "10m 0s"},
             Case{0, 600, "10m 0s"},
             Case{0, 599.2, "10m 0s"},
             Case{0, 598.9, "9m 59s"},
             Case{0, 59.5, "1m 0s"},
             Case{0, 0.25, "0m 1s"},
             Case{1, 3601, "1h 0m"},
             Case{1, 3599, "59m 59s"},
             Case{2, 31, "0m 30s"},
             Case{3, 601.6, "10m 2s"},
         }) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.secondsLeft << " s left");
        VehicleUpgrades upgrades(4, 0, Levels{{ModuleType::Engine, c.level}}, ModuleType::Engine,
                                 GameNow + c.secondsLeft, 0, 0);
        EXPECT_EQ(upgrades.GetRemainingTimeString(), c.text);
    }
    // The hook is static and outlives the test. The checks above are non-fatal, so a failed case
    // still reaches this line.
    Clock::getText = nullptr;
}

TEST_F(VehicleUpgradesTest, HasteIsPricedInGoldOnlyWhileWaiting) {
    GameData::moduleInventionTimes = std::vector<float>{30, 60, 120};
    GameData::moduleSpeedupPrices = std::vector<float>{10, 15, 20};
    // Without levels the Engine is at 0, so the step takes 30 minutes and costs 10 gold in full.
    // With 20 minutes left the share is two thirds, 6.67 gold, and the whole price is 7.
    VehicleUpgrades waiting(4, 0, std::nullopt, ModuleType::Engine, GameNow + 20 * 60, 0, 0);
    EXPECT_EQ(waiting.GetQuickDeliveryPrice().value, 7);
    EXPECT_EQ(waiting.GetQuickDeliveryPrice().currency, ProfileInfo::PriceCurrency::Gold);
    gameData->currentTimeStamp = GameNow + 20 * 60;
    EXPECT_EQ(waiting.GetQuickDeliveryPrice().value, 0);
    // The ready time lies ahead, but no module is awaited, so there is nothing to hasten.
    VehicleUpgrades idle(4, 0, std::nullopt, ModuleType::None, GameNow + 600, 0, 0);
    EXPECT_EQ(idle.GetQuickDeliveryPrice().value, 0);
}

TEST_F(VehicleUpgradesTest, InstallingAKitRentsOnlyWhatTheCatalogueHolds) {
    // Lifetimes are in hours: 2 ends the rental at GameNow + 7200, and 4 ends it at GameNow +
    // 14400.
    GameData::patternInfos->insert_or_assign(3, PatternData(JsonPrefs(R"({"id": 3, "lifetime": 2})")));
    GameData::decalInfos->insert_or_assign(5, DecalData(JsonPrefs(R"({"id": 5, "lifetime": 4})")));
    struct Case {
        ShopItemType kind;
        int32_t id;
        bool rented;
        double deathTime;
    };
    for (Case c :
         {Case{ShopItemType::Pattern, 3, true, GameNow + 7200}, Case{ShopItemType::Pattern, 0, false, 0},
          Case{ShopItemType::Pattern, 8, false, 0}, Case{ShopItemType::Decal, 5, true, GameNow + 14400},
          Case{ShopItemType::Decal, 0, false, 0}, Case{ShopItemType::Decal, 8, false, 0}}) {
        SCOPED_TRACE(testing::Message() << engine::EnumName(c.kind) << " " << c.id);
        // Both kits start as 1, so an install of 0 is a visible change. The constructor stores
        // these ids without renting them, which is why the count of rentals below is 1 or 0.
        VehicleUpgrades upgrades(4, 0, std::nullopt, ModuleType::None, 0, 1, 1);
        if (c.kind == ShopItemType::Pattern)
            upgrades.SetCamouflageById(c.id);
        else
            upgrades.SetDecalById(c.id);
        // The id is stored even when nothing could be rented, as with pattern 8.
        EXPECT_EQ(c.kind == ShopItemType::Pattern ? upgrades.camouflageId : upgrades.decalId, c.id);
        const PurchasedPattern* rental = upgrades.GetPurchasedBodykit(c.kind, c.id);
        ASSERT_EQ(rental != nullptr, c.rented);
        EXPECT_EQ(upgrades.OwnedCamouflages().size() + upgrades.OwnedDecals().size(), c.rented ? 1u : 0u);
        if (rental) {
            EXPECT_DOUBLE_EQ(rental->Deathtime(), c.deathTime);
        }
    }

    VehicleUpgrades renting(4, 0, std::nullopt, ModuleType::None, 0, 0, 0);
    // One hour is left on this rental against four in the catalogue. Had the install started it
    // anew, it would end at GameNow + 14400.
    renting.ownedDecals.emplace(5, PurchasedDecal(5, 1));
    renting.SetDecalById(5);
    EXPECT_DOUBLE_EQ(renting.OwnedDecals().at(5).Deathtime(), GameNow + 3600) << "a running rental is kept";
}

TEST_F(VehicleUpgradesTest, OnlyRentedKitsCountAsInstalled) {
    // Camouflage 2 is installed but only 3 is rented, so it reads as 0; decal 8 is both installed
    // and rented.
    VehicleUpgrades upgrades = Record(R"({"tankId": 4, "camouflageId": 2, "decalId": 8,
        "ownedCamouflages": [{"id": 3, "lifetime": 24, "deathTime": 99}], "ownedDecals": [{"id": 8}]})");
    EXPECT_EQ(upgrades.CamouflageId(), 0);
    EXPECT_EQ(upgrades.DecalId(), 8);
    JsonNode written = upgrades.ToDictionary();
    // The written form carries the checked id, not the stored 2.
    EXPECT_EQ(written["camouflageId"], 0);
    EXPECT_EQ(written["decalId"], 8);

    struct Case {
        ShopItemType kind;
        int32_t id;
        bool found;
    };
    // Patterns and decals are kept apart, so an id rented as one kind is not found as the other.
    for (Case c : {Case{ShopItemType::Pattern, 3, true}, Case{ShopItemType::Decal, 8, true},
                   Case{ShopItemType::Decal, 3, false}, Case{ShopItemType::Pattern, 8, false},
                   Case{ShopItemType::Vehicle, 3, false}}) {
        EXPECT_EQ(upgrades.GetPurchasedBodykit(c.kind, c.id) != nullptr, c.found)
            << engine::EnumName(c.kind) << " " << c.id;
    }
}

TEST_F(VehicleUpgradesTest, TheWrittenFormReadsBackInItsKeyOrder) {
    VehicleUpgrades upgrades = Record(R"({"tankId": 4, "awaitedModule": "Tracks", "moduleReadyTime": 12.5,
        "camouflageId": 3, "battlesCount": 7, "moduleLevels": {"Tracks": 1, "Armor": 4},
        "ownedCamouflages": [{"id": 3, "lifetime": 24, "deathTime": 99.5}],
        "ownedDecorations": [{"id": 2, "current": true}], "crew": {"crewId": 2}})");
    JsonNode written = upgrades.ToDictionary();
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items())
        keys.push_back(key);
    // The order is part of the expectation, and "decalId" and "ownedDecals" are written though the
    // record gave neither. The decorations and the crew it did give are left out.
    EXPECT_EQ(keys, (std::vector<std::string>{"tankId", "awaitedModule", "moduleReadyTime", "camouflageId",
                                              "decalId", "battlesCount", "ownedCamouflages", "ownedDecals",
                                              "moduleLevels"}));
    EXPECT_EQ(core::WriteJson(written["ownedCamouflages"]), R"([{"id":3,"lifetime":24.0,"deathTime":99.5}])");

    VehicleUpgrades again = VehicleUpgrades::FromDictionary(&written);
    EXPECT_EQ(again.awaitedModule, ModuleType::Tracks);
    EXPECT_EQ(again.ModuleLevels(), upgrades.ModuleLevels());
    EXPECT_EQ(again.CamouflageId(), 3);
    EXPECT_DOUBLE_EQ(again.OwnedCamouflages().at(3).Deathtime(), 99.5);
    EXPECT_EQ(again.crewID, -1) << "the crew is not written";
}

TEST_F(VehicleUpgradesTest, OwnedDecorationsKeepEveryElementOfTheList) {
    // The text "flag" is not an object, yet it still takes a place, as a decoration with id 0 that
    // is not current.
    VehicleUpgrades upgrades = Record(R"({"ownedDecorations": ["flag", {"id": 4, "current": true}]})");
    ASSERT_TRUE(upgrades.ownedDecorations);
    ASSERT_EQ(upgrades.ownedDecorations->size(), 2u);
    EXPECT_FALSE(upgrades.ownedDecorations->at(0).current);
    EXPECT_TRUE(upgrades.ownedDecorations->at(4).current);
    EXPECT_TRUE(Record("{}").ownedDecorations->empty());

    VehicleUpgrades bare(4, 0, std::nullopt, ModuleType::None, 0, 0, 0);
    // Starts from an unset map, which the call has to create. Id 0 is skipped, leaving only 3.
    bare.SetDecorationsById({0, 3});
    ASSERT_TRUE(bare.ownedDecorations);
    // Cleared first, so the check below proves that the call replaced the record of 4. The -1 is
    // skipped and record 0 stays, which keeps the size at 2.
    upgrades.ownedDecorations->at(4).current = false;
    upgrades.SetDecorationsById({4, -1});
    EXPECT_EQ(bare.ownedDecorations->size(), 1u);
    EXPECT_TRUE(bare.ownedDecorations->at(3).current);
    EXPECT_TRUE(upgrades.ownedDecorations->at(4).current);
    EXPECT_EQ(upgrades.ownedDecorations->size(), 2u);
}

TEST_F(VehicleUpgradesTest, ARentalStartsNowAndEndsAfterItsHours) {
    // The arguments are the id and the lifetime in hours; the end is counted from the current game
    // time.
    PurchasedPattern fresh(5, 2);
    EXPECT_DOUBLE_EQ(fresh.Deathtime(), GameNow + 7200);
    EXPECT_FLOAT_EQ(fresh.RemainingTimeInSecondsFloat(), 7200);
    EXPECT_FALSE(fresh.IsDead());
    EXPECT_EQ(fresh.CorrectedDeathTimeLong(), static_cast<int64_t>(GameNow) + 7200 + 31'536'000);

    PurchasedDecal read =
        PurchasedPattern::FromDictionary<PurchasedDecal>(Parse(R"({"id": 6, "deathTime": 10.2})"));
    EXPECT_EQ(read.id, 6);
    EXPECT_EQ(read.Lifetime(), 0);
    EXPECT_DOUBLE_EQ(read.Deathtime(), 10.2);
    EXPECT_TRUE(read.IsDead());
    // The end is rounded up before the offset is added: 10.2 becomes 11, and 11 + 31'536'000 is
    // 31'536'011.
    EXPECT_EQ(read.CorrectedDeathTimeLong(), 31'536'011);
}

TEST_F(VehicleUpgradesTest, CountsOverTheWholeFleet) {
    // The levels add up to 3 + 2 here and 1 in the second vehicle, 6 in all; the 9 given under
    // "None" does not count. Two camouflages and one decal make 3 rentals, and the entry in
    // "ownedDecorations" is not among them.
    auto first = std::make_shared<VehicleUpgrades>(
        Record(R"({"moduleLevels": {"Armor": 3, "Cannon": 2}, "ownedCamouflages": [{"id": 1}, {"id": 2}]})"));
    auto second = std::make_shared<VehicleUpgrades>(Record(R"({"moduleLevels": {"None": 9, "Engine": 1},
        "ownedDecals": [{"id": 1}], "ownedDecorations": [{"id": 1}]})"));
    ProfileInfo::vehicleUpgrades = {{1, first}, {2, second}};
    EXPECT_EQ(VehicleUpgrades::PurchasedUpgradesCount(), 6);
    EXPECT_EQ(VehicleUpgrades::PurchasedDecorationsCount(), 3);
}

TEST_F(VehicleUpgradesTest, ModuleMaximaComeFromTheCatalogue) {
    // The catalogue maximum is the number of upgrade entries, so 15 entries allow cannon level 15.
    std::string cannons;
    for (int i = 0; i < 15; ++i)
        cannons += std::string(i ? "," : "") + R"({"primaryGain": 1})";
    GameData::vehicleInfos->emplace(
        4, VehicleInfo(JsonPrefs(R"({"id": 4, "cannonUpgrades": [)" + cannons + "]}")));

    VehicleUpgrades upgrades(4, 0, Levels{{ModuleType::Cannon, 14}, {ModuleType::Armor, 0}}, ModuleType::None,
                             0, 0, 0);
    EXPECT_FALSE(upgrades.IsModuleUpgradedMaximally(ModuleType::Cannon));
    // The catalogue entry lists no armor upgrades, so the maximum is 0 and level 0 has already
    // reached it.
    EXPECT_TRUE(upgrades.IsModuleUpgradedMaximally(ModuleType::Armor));
    EXPECT_TRUE(upgrades.IsAnyModuleCanBePurchasedOrDelivered());
    upgrades.SetModuleLevel(ModuleType::Cannon, 15);
    EXPECT_TRUE(upgrades.IsModuleUpgradedMaximally(ModuleType::Cannon));
    EXPECT_FALSE(upgrades.IsAnyModuleCanBePurchasedOrDelivered());

    std::optional<VehicleUpgrades> full = VehicleUpgrades::GetFullModuleUpgrades(4);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->GetModuleLevel(ModuleType::Cannon), 15);
    EXPECT_EQ(full->GetModuleLevel(ModuleType::Engine), 0);
    EXPECT_FALSE(VehicleUpgrades::GetFullModuleUpgrades(5));

    // The vehicle is absent from the catalogue, so it offers no upgrade although its levels are
    // all 0.
    VehicleUpgrades unknown(5, 0, std::nullopt, ModuleType::None, 0, 0, 0);
    EXPECT_FALSE(unknown.IsAnyModuleCanBePurchasedOrDelivered());

    VehicleUpgrades levelless = Record(R"({"tankId": 4})");
    EXPECT_EQ(levelless.GetModuleLevel(ModuleType::Cannon), 0);
    EXPECT_FALSE(levelless.IsModuleUpgradedMaximally(ModuleType::Cannon));
    EXPECT_TRUE(levelless.IsAnyModuleCanBePurchasedOrDelivered()) << "a missing level is level 0";
}

// Equality looks only at the id: two vehicles 4 with different battle counts are equal, while 4
// and 5 sharing one state are not. A null state is replaced by a fresh one for the same id, both
// on construction and in SetUpgrades, so Upgrades can return a reference.
TEST_F(VehicleUpgradesTest, AUserVehicleIsItsIdWithAStateAlwaysPresent) {
    auto owned = std::make_shared<VehicleUpgrades>(Record(R"({"tankId": 4, "battlesCount": 3})"));
    UserVehicle vehicle(4, owned);
    UserVehicle other(4, nullptr);
    EXPECT_EQ(&vehicle.Upgrades(), owned.get());
    EXPECT_EQ(other.Upgrades().vehicleId, 4);
    EXPECT_EQ(other.Upgrades().battlesCount, 0);
    EXPECT_EQ(vehicle, other);
    EXPECT_FALSE(vehicle == UserVehicle(5, owned));
    // The catalogue has no vehicle 4 in this test, and the lookup answers with null.
    EXPECT_EQ(vehicle.Info(), nullptr);
    other.SetUpgrades(nullptr);
    EXPECT_EQ(other.Upgrades().ModuleLevels().size(), 5u);
}

}  // namespace
