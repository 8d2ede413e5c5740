/*
 * Feeds small JSON documents to the static catalogues of GameData and checks what gets stored,
 * what gets skipped and which log line comes out. The tests share one fixture, which captures the
 * log, holds an options view with discounts, and resets GameData and ProfileInfo on both sides of
 * a test because their state is static. A typical test parses text, hands the node to a Load
 * function, which may take the section it consumes out of that node, and then looks at the
 * catalogue and the lists and prices derived from it. Sale and upgrade answers also depend on the
 * installed vehicle, which tests set through ProfileInfo.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/BodykitData.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/GameData.h"
#include "game/data/JsonView.h"
#include "game/data/MapInfo.h"
#include "game/data/ModuleData.h"
#include "game/data/NonConsumableInfo.h"
#include "game/data/OrderedMap.h"
#include "game/data/ProfileInfo.h"
#include "game/data/UserVehicle.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"

namespace {

using core::JsonNode;
using engine::LogType;

// A parse failure is recorded with the parser's message but does not stop the test, since EXPECT
// is not fatal; the caller then works on whatever the node holds.
JsonNode Parse(const std::string& text) {
    JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

// Long after the game clock of a test, which runs from about zero.
constexpr const char* Later = "4000000000";

class GameDataCataloguesTest : public ::testing::Test {
protected:
    // Declared first, so capturing starts before the other members are built and still runs while
    // the destructor resets the static state.
    engine::testing::LogCapture log;
    // An options view with discounts on vehicle 2, camouflage 3, decal 4 and kit 5.
    JsonNode optionsNode = Parse(std::string(R"({"DiscountOfferItems": {
        "TankOffers": [{"id": 2, "discount": 20, "endTime": )") +
                                 Later + R"(}, {"id": 9, "discount": 50}],
        "PatternOffers": [{"id": 3, "discount": 30, "endTime": )" +
                                 Later + R"(}],
        "DecalOffers": [{"id": 4, "discount": 25, "endTime": )" +
                                 Later + R"(}],
        "KitOffers": [{"id": 5, "discount": 10, "endTime": )" +
                                 Later + R"(}]}})");
    // Members are initialised in declaration order, so the view has to stay below the node it is
    // made from.
    JsonPrefs options = JsonView(optionsNode);

    // The reset runs at both ends: before, so that state left by other tests of the process does
    // not leak in, and after, so that these catalogues do not leak out.
    GameDataCataloguesTest() { Reset(); }
    ~GameDataCataloguesTest() override { Reset(); }
    static void Reset() {
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
    }

    // The lists are matched by index: times[i] is the upper bound in minutes of a step and
    // prices[i] the gold for that whole step. They may differ in length, which some cases use on
    // purpose.
    static void SetSteps(std::vector<float> times, std::vector<float> prices) {
        GameData::moduleInventionTimes = std::move(times);
        GameData::moduleSpeedupPrices = std::move(prices);
    }
    // Makes the vehicle the player's installed one, owning the camouflages and decals.
    static void InstallOwned(int32_t vehicleId, std::vector<int32_t> camouflages,
                             std::vector<int32_t> decals) {
        // Starts from a record with zeros and no module, so a test that needs a level sets it
        // afterwards through the installed upgrades.
        auto upgrades =
            std::make_shared<VehicleUpgrades>(vehicleId, 0, std::nullopt, ModuleType::None, 0, 0, 0);
        for (int32_t id : camouflages)
            upgrades->ownedCamouflages.emplace(id, PurchasedPattern(id, 24));
        for (int32_t id : decals)
            upgrades->ownedDecals.emplace(id, PurchasedDecal(id, 24));
        // The table and the installed vehicle share one upgrades object. Calling this again for
        // another vehicle installs that one, while the earlier vehicle stays in the table and so
        // remains owned.
        ProfileInfo::vehicleUpgrades[vehicleId] = upgrades;
        ProfileInfo::SetInstalledUserVehicle(UserVehicle(vehicleId, upgrades));
    }
};

// The price is minutes * price / time of the first step whose time is not below the minutes. Such
// a step rounds up; past the last time the last step's rate goes on and rounds to the nearest.
// Either way the result is at least 1 gold as long as there are steps.
TEST_F(GameDataCataloguesTest, QuickDeliveryCostsTheRateOfItsTimeStepAndNeverNothing) {
    struct Case {
        std::vector<float> times;
        std::vector<float> prices;
        float minutes;
        int32_t gold;
    };
    for (const Case& c : {
             // 7 minutes fall in the 10 minute step: 7 * 5 / 10 = 3.5, rounded up to 4. Exactly 60
             // still belongs to the 60 step and costs 20, while 61 moves on to 61 * 50 / 240 =
             // 12.7, so 13. 1000 is past the last step: 1000 * 50 / 240 = 208.3, rounded to 208.
             Case{{10, 60, 240}, {5, 20, 50}, 7, 4},
             Case{{10, 60, 240}, {5, 20, 50}, 0.1F, 1},
             Case{{10, 60, 240}, {5, 20, 50}, 60, 20},
             Case{{10, 60, 240}, {5, 20, 50}, 61, 13},
             Case{{10, 60, 240}, {5, 20, 50}, 1000, 208},
             Case{{30, 60, 120}, {10, 15, 20}, 20, 7},
             Case{{30, 60, 120}, {10, 15, 20}, 45, 12},
             Case{{30, 60, 120}, {10, 15, 20}, 200, 33},
             // The last step rounds to the nearest, and a few minutes there round to nothing.
             Case{{60}, {20}, 1, 1},
             Case{{10, 600}, {5, 1}, 11, 1},
             Case{{10, 600}, {5, 20}, 45, 2},
             // Steps are pairs: a longer time list has no price for its extra step.
             Case{{10, 60, 240}, {5, 20}, 100, 33},
             Case{{10, 60}, {5, 20, 50}, 100, 33},
             // A step without a time is never the one the minutes fall in, and as the last it costs 1.
             Case{{0, 60}, {5, 20}, 30, 10},
             Case{{10, 0}, {5, 20}, 30, 1},
         }) {
        SCOPED_TRACE(testing::Message() << c.minutes << " minutes, " << c.times.size() << " steps");
        SetSteps(c.times, c.prices);
        EXPECT_EQ(GameData::GetQuickDeliveryPrice(c.minutes), c.gold);
    }
    // Without steps there is no rate, so the minimum of 1 gold does not apply and the price is 0.
    SetSteps({}, {});
    EXPECT_EQ(GameData::GetQuickDeliveryPrice(5), 0);
    // A list that was not loaded at all gives the same answer as an empty one.
    GameData::moduleInventionTimes.live().reset();
    EXPECT_EQ(GameData::GetQuickDeliveryPrice(5), 0);
}

// The entry is taken as a whole or not at all: one absent part leaves the module infos and both
// step lists unset.
TEST_F(GameDataCataloguesTest, TheModuleEntryIsReadOnlyWhenItHoldsEveryPart) {
    // The sample also covers lenient reading: the price "12" is text, "cannon" is in lower case,
    // and a second array element is present that has no effect.
    const char* complete = R"({"modules": [{"speedupPrices": [5, "12"], "inventionTime": [10, 30],
        "cannonInfo": {"id": 1, "type": "cannon", "primaryParameter": "Damage", "priceRatio": 1.5, "prices": [1000, 2500]},
        "reloaderInfo": {"id": 2, "type": "Reloader", "primaryParameter": "RoF", "secondaryParameter": "None"},
        "armorInfo": {"id": 3, "type": "Armor"}, "engineInfo": {"id": 4, "type": "Engine"},
        "tracksInfo": {"id": 5, "type": "Tracks"}}, {"ignored": true}]})";
    JsonNode tanksData = Parse(complete);
    GameData::LoadModuleInfos(tanksData);
    // The loader removes the section from the caller's node, so a second load from the same node
    // would find nothing.
    EXPECT_FALSE(tanksData.contains("modules"));
    EXPECT_EQ(*GameData::moduleSpeedupPrices, (std::vector<float>{5, 12}));
    EXPECT_EQ(*GameData::moduleInventionTimes, (std::vector<float>{10, 30}));
    ASSERT_EQ(GameData::moduleInfos->size(), 5u);
    const ModuleData& cannon = GameData::moduleInfos->at(ModuleType::Cannon);
    EXPECT_EQ(cannon.type, ModuleType::Cannon);
    EXPECT_EQ(cannon.secondaryParameter, VehicleInfo::VehicleParameter::None);
    // The price ratio is applied to the listed price: 1000 * 1.5 = 1500 for level 1 and 2500 * 1.5
    // = 3750 for level 2.
    EXPECT_EQ(cannon.GetPriceVal(1), 1500);
    EXPECT_EQ(cannon.GetPriceVal(2), 3750);
    EXPECT_EQ(GameData::moduleInfos->at(ModuleType::Reloader).primaryParameter,
              VehicleInfo::VehicleParameter::RoF);

    // The last document has the two lists and four of the five module parts; the absent
    // reloaderInfo alone makes it invalid.
    for (const char* broken : {R"({})", R"({"modules": []})", R"({"modules": [7]})",
                               R"({"modules": [{"speedupPrices": [], "inventionTime": [], "cannonInfo": {},
                                   "armorInfo": {}, "engineInfo": {}, "tracksInfo": {}}]})"}) {
        SCOPED_TRACE(broken);
        Reset();
        log.Clear();
        JsonNode data = Parse(broken);
        GameData::LoadModuleInfos(data);
        EXPECT_TRUE(log.Contains(LogType::Error, "Invalid Module info format in server data"));
        EXPECT_TRUE(GameData::moduleInfos->empty());
        EXPECT_FALSE(GameData::moduleInventionTimes.live().has_value());
    }
}

// Levels count from 1, so level n reads prices[n - 1]. Levels outside the list, zero and negative
// ones included, cost 0 instead of failing.
TEST_F(GameDataCataloguesTest, ALevelPriceIsTruncatedAndNothingBeyondThePriceList) {
    ModuleData cannon(JsonPrefs(R"({"type": "Cannon", "priceRatio": 0.5, "prices": [999, 2001]})"));
    struct Case {
        int32_t level;
        int32_t silver;
    };
    // 999 * 0.5 = 499.5 becomes 499 and 2001 * 0.5 = 1000.5 becomes 1000: the fraction is dropped,
    // not rounded.
    for (Case c : {Case{1, 499}, Case{2, 1000}, Case{3, 0}, Case{0, 0}, Case{-1, 0}})
        EXPECT_EQ(cannon.GetPriceVal(c.level), c.silver) << c.level;

    // The next upgrade is priced from the installed vehicle's module level, so a vehicle with
    // upgrades must be in place first. Its cannon starts at level 0, which makes level 1 the next
    // one.
    ProfileInfo::SetInstalledVehicle(4);
    InstallOwned(4, {}, {});
    EXPECT_EQ(cannon.GetPriceForNextUpgrade().value, 499);
    // The list has two prices, so after level 2 the next level would be 3, which has none.
    ProfileInfo::InstalledVehicleUpgrades()->SetModuleLevel(ModuleType::Cannon, 2);
    EXPECT_EQ(cannon.GetPriceForNextUpgrade().value, 0) << "a maxed module has no next level";
    EXPECT_EQ(cannon.GetPriceForNextUpgrade().currency, ProfileInfo::PriceCurrency::Silver);
}

// A section that is absent or of the wrong type is reported and skipped without failing the load,
// and what was loaded before stays.
TEST_F(GameDataCataloguesTest, AFormatErrorLeavesItsCatalogueAsItWas) {
    struct Case {
        const char* tanksData;
        const char* message;
    };
    for (Case c : {
             Case{R"({})", "No Tanks info presented in data received from server!"},
             Case{R"({"tanks": {}})", "Invalid tanks info format in server data"},
             Case{R"({"tanks": [], "patterns": 3})", "Invalid patterns info format in server data"},
             Case{R"({"tanks": []})", "No patterns info presented in data received from server!"},
             Case{R"({"tanks": [], "decals": "x"})", "Invalid decals info format in server data"},
             Case{R"({"tanks": []})", "No decals info presented in data received from server!"},
             Case{R"({"consumables": {}})", "Invalid consumable info format in server data"},
             Case{R"({})", "No consumable info presented in data received from server!"},
             Case{R"({"kits": 1})", "Invalid consKitsList info format in server data"},
             Case{R"({})", "No consumableKits info presented in data received from server!"},
             Case{R"({"nonConsumables": {}})", "Invalid nonConsumables info format in server data"},
         }) {
        SCOPED_TRACE(c.message);
        Reset();
        log.Clear();
        JsonNode tanksData = Parse(c.tanksData);
        // All the loaders run on each document, so a case logs messages for other sections too;
        // the check looks for its own message among them.
        GameData::LoadVehicleInfos(tanksData, options);
        GameData::LoadPatternInfos(tanksData, options);
        GameData::LoadDecalInfos(tanksData, options);
        // These three loaders can stop the whole options load by returning false, so a malformed
        // section must still return true.
        EXPECT_TRUE(GameData::LoadConsumableInfos(tanksData));
        EXPECT_TRUE(GameData::LoadConsumableKitInfos(tanksData, options));
        EXPECT_TRUE(GameData::LoadNonConsumableInfos(tanksData));
        EXPECT_TRUE(log.Contains(LogType::Error, c.message)) << log.Text();
        // The catalogue is left unset here, which is different from being set to an empty one.
        EXPECT_FALSE(GameData::consumableInfos.live().has_value());
        EXPECT_FALSE(GameData::consumableKitInfos.live().has_value());
        EXPECT_FALSE(GameData::nonConsumableInfos.live().has_value());
    }
    Reset();
    // An entry placed beforehand shows that a malformed section neither clears the catalogue nor
    // is removed from the node.
    GameData::vehicleInfos->emplace(1, VehicleInfo(JsonPrefs(R"({"id": 1})")));
    JsonNode notAList = Parse(R"({"tanks": {"id": 2}})");
    GameData::LoadVehicleInfos(notAList, options);
    EXPECT_EQ(GameData::vehicleInfos->size(), 1u);
    EXPECT_TRUE(notAList.contains("tanks"));
    log.Clear();
    // Non-consumables are optional: their absence logs no error, unlike the absence of the other
    // sections tried above.
    JsonNode noBattleItems = Parse(R"({})");
    EXPECT_TRUE(GameData::LoadNonConsumableInfos(noBattleItems));
    EXPECT_EQ(log.Errors(), 0);
}

// The sorted list holds pointers to catalogue entries, and a stable order makes ids 7 and 9, both
// at position 3, come out as 7, 9.
TEST_F(GameDataCataloguesTest, VehiclesAreListedByPositionKeepingTheirOrderOnTies) {
    JsonNode tanksData = Parse(R"({"tanks": [
        {"id": 7, "position": 3}, {"id": 2, "position": 1}, {"id": 9, "position": 3}, {"id": 4, "position": 2}]})");
    GameData::LoadVehicleInfos(tanksData, options);
    EXPECT_FALSE(tanksData.contains("tanks"));
    std::vector<int32_t> order;
    for (const VehicleInfo* info : GameData::vehiclesSortedByPosition)
        order.push_back(info->Id());
    // Ties keep the catalogue's order, which is by id.
    EXPECT_EQ(order, (std::vector<int32_t>{2, 4, 7, 9}));
    auto shopItems = GameData::GetShopItems(ShopItemType::Vehicle);
    ASSERT_TRUE(shopItems.has_value());
    EXPECT_EQ(shopItems->size(), 4u);
    // No value means that this item type has no shop list, while an empty list would mean that
    // there is nothing to show.
    EXPECT_FALSE(GameData::GetShopItems(ShopItemType::Module).has_value());
    EXPECT_FALSE(GameData::GetShopItems(ShopItemType::Decoratoins).has_value());
}

// Falling back to id 0 for a bad record would create a vehicle nobody sent, so the id must be
// present and be a number.
TEST_F(GameDataCataloguesTest, AVehicleRecordWithoutAnIdIsRefusedAndTheLaterOfTwoEqualIdsKept) {
    JsonNode tanksData = Parse(R"({"tanks": [{"id": 3, "tankName": "First"}, {"tankName": "Nameless"},
        {"id": null, "tankName": "Null"}, {"id": "5", "tankName": "Text"}, 8, {"id": 3, "tankName": "Second"}]})");
    GameData::LoadVehicleInfos(tanksData, options);
    ASSERT_EQ(GameData::vehicleInfos->size(), 1u);
    EXPECT_EQ(GameData::vehicleInfos->at(3).vehicleName, "Second");
    EXPECT_FALSE(GameData::vehicleInfos->contains(0));
    // The replaced record of id 3 must leave no second pointer in the sorted list.
    EXPECT_EQ(GameData::vehiclesSortedByPosition->size(), 1u);
    // The four refused elements are the nameless one, the null id, the text id "5" and the bare
    // number 8. The repeated id 3 is no error.
    EXPECT_EQ(log.Count(LogType::Error), 4);
    EXPECT_TRUE(log.Contains(LogType::Error, "Vehicle record without an id in server data: 'Nameless'"));
}

// An installed vehicle id may have no catalogue entry, so the lookup gives null and the functions
// built on it need an answer of their own.
TEST_F(GameDataCataloguesTest, ReadersOfTheVehicleCatalogueSurviveAnEmptyOne) {
    JsonNode tanksData = Parse(R"({"tanks": []})");
    GameData::LoadVehicleInfos(tanksData, options);
    EXPECT_TRUE(GameData::vehiclesSortedByPosition->empty());
    ProfileInfo::SetInstalledVehicle(4);
    EXPECT_EQ(ProfileInfo::InstalledVehicleInfo(), nullptr);
    InstallOwned(4, {}, {});
    EXPECT_FLOAT_EQ(ProfileInfo::InstalledUserVehicle()->Armor(), 0);
    // Without a vehicle entry there are no levels to buy, so the module counts as fully upgraded.
    EXPECT_TRUE(ProfileInfo::InstalledVehicleUpgrades()->IsModuleUpgradedMaximally(ModuleType::Armor));
    EXPECT_FALSE(GameData::IsVehicleSaleGoing());
    EXPECT_EQ(GameData::MaxVehicleDiscount(), 0);
    EXPECT_TRUE(GameData::GetShopItems(ShopItemType::Vehicle)->empty());
    EXPECT_FALSE(VehicleUpgrades::GetFullModuleUpgrades(4));
}

// Ids 8 and 3 share position 2 and stay in the order sent. The vehicles differ here, as their ties
// come out by id.
TEST_F(GameDataCataloguesTest, DecalsKeepTheServersOrderOnEqualPositions) {
    JsonNode tanksData = Parse(
        R"({"decals": [{"id": 8, "position": 2}, {"id": 3, "position": 2}, {"id": 5, "position": 1}]})");
    GameData::LoadDecalInfos(tanksData, options);
    std::vector<int32_t> order;
    for (const DecalData* decal : GameData::decalsSortedByPosition)
        order.push_back(decal->Id());
    EXPECT_EQ(order, (std::vector<int32_t>{5, 8, 3}));
}

// The gain is read from the pattern with id 11. Its damageGain is a fraction, so 0.03 is given as
// 3, and rocketDamageGain plays no part.
TEST_F(GameDataCataloguesTest, TheFreeVehiclesCamouflageGivesItsDamageGainInPercent) {
    JsonNode tanksData = Parse(R"({"patterns": [{"id": 11, "damageGain": 0.03, "rocketDamageGain": 0.5}]})");
    GameData::LoadPatternInfos(tanksData, options);
    EXPECT_FLOAT_EQ(GameData::FreeVehicleCamoGain(), 3);
    EXPECT_TRUE(log.Contains(LogType::Log, "ImportComponentsPatternData"));

    // Loading patterns without id 11 is accepted with a warning, not an error.
    JsonNode withoutFreeCamo = Parse(R"({"patterns": [{"id": 12}]})");
    GameData::LoadPatternInfos(withoutFreeCamo, options);
    EXPECT_TRUE(log.Contains(LogType::Warning, "patternInfos doesn't contain free camo ID 11"));
}

// Offers are matched by id within their own list: id 3 is discounted as a pattern but not as a
// vehicle, although both catalogues have an entry 3.
TEST_F(GameDataCataloguesTest, DiscountsAttachToTheEntriesTheyName) {
    JsonNode tanksData =
        Parse(R"({"tanks": [{"id": 2}, {"id": 3}], "patterns": [{"id": 3}], "decals": [{"id": 4}],
        "kits": [{"id": 5, "position": 1, "price": {"currency": "Gold", "value": 40}, "icon": "k", "localizationKey": "K"}]})");
    GameData::LoadVehicleInfos(tanksData, options);
    GameData::LoadPatternInfos(tanksData, options);
    GameData::LoadDecalInfos(tanksData, options);
    ASSERT_TRUE(GameData::LoadConsumableKitInfos(tanksData, options));
    EXPECT_TRUE(GameData::vehicleInfos->at(2).HasActiveDiscount());
    EXPECT_FALSE(GameData::vehicleInfos->at(3).HasActiveDiscount());
    EXPECT_EQ(GameData::patternInfos->at(3).DiscountVal(), 30);
    EXPECT_EQ(GameData::decalInfos->at(4).DiscountVal(), 25);
    // 40 gold less 10 percent is 36.
    EXPECT_EQ(GameData::consumableKitInfos->at(5).DiscountedPrice(), ProfileInfo::Price::Gold(36));
}

// A field of the wrong type is not converted, so "2" and "20" are refused although they look like
// numbers.
TEST_F(GameDataCataloguesTest, ADiscountRecordWithAMissingOrWrongTypedFieldIsSkippedWithALogLine) {
    JsonNode tanksData = Parse(R"({"tanks": [{"id": 1}, {"id": 2}, {"id": 3}, {"id": 4}, {"id": 5}, {"id": 6}]})");
    // 4294967316 is 2^32 + 20. Cut down to 32 bits it would pass for a discount of 20, so the
    // range has to be checked before narrowing.
    JsonNode offersNode = Parse(R"({"DiscountOfferItems": {"TankOffers": [
        {"discount": 20, "endTime": 4000000000},
        {"id": "2", "discount": 20, "endTime": 4000000000},
        {"id": 3, "discount": "20", "endTime": 4000000000},
        {"id": 4, "discount": 20, "endTime": "soon"},
        {"id": 5, "discount": 4294967316, "endTime": 4000000000},
        "junk",
        {"id": 6, "discount": 20, "endTime": 4000000000}]}})");
    GameData::LoadVehicleInfos(tanksData, JsonView(offersNode));
    for (int32_t id : {1, 2, 3, 4, 5})
        EXPECT_FALSE(GameData::vehicleInfos->at(id).HasActiveDiscount()) << id;
    EXPECT_EQ(GameData::vehicleInfos->at(6).DiscountVal(), 20) << "the whole record after them still counts";
    size_t skipped = 0;
    // The comparison adds 1 for a matching line. Five records and the "junk" text are skipped,
    // which makes 6.
    for (const auto& line : log.Lines())
        skipped += line.message.find("Skipped a discount of 'DiscountOfferItems/TankOffers'") != std::string::npos;
    EXPECT_EQ(skipped, 6U);
}

// A discount makes a sale only while its item is in the catalogue and not yet owned; the same
// filter applies to the highest discount.
TEST_F(GameDataCataloguesTest, WhatThePlayerOwnsIsNoSale) {
    JsonNode tanksData =
        Parse(R"({"tanks": [{"id": 2}, {"id": 6}], "patterns": [{"id": 3}], "decals": [{"id": 4}]})");
    GameData::LoadVehicleInfos(tanksData, options);
    GameData::LoadPatternInfos(tanksData, options);
    GameData::LoadDecalInfos(tanksData, options);
    EXPECT_TRUE(GameData::IsVehicleSaleGoing());
    // The offers also name vehicle 9 with 50 percent, but it is not in this catalogue and so does
    // not raise the maximum above 20.
    EXPECT_EQ(GameData::MaxVehicleDiscount(), 20);
    EXPECT_TRUE(GameData::IsPatternSaleGoing());
    EXPECT_EQ(GameData::MaxPatternDiscount(), 30);
    EXPECT_TRUE(GameData::IsDecalSaleGoing());
    EXPECT_EQ(GameData::MaxDecalDiscount(), 25);
    EXPECT_TRUE(GameData::IsSaleGoing());

    // Vehicle 6 owns camouflage 3, the one discounted pattern, so that sale ends while the decal
    // sale goes on.
    InstallOwned(6, {3}, {});
    EXPECT_FALSE(GameData::IsPatternSaleGoing());
    EXPECT_EQ(GameData::MaxPatternDiscount(), 0);
    EXPECT_TRUE(GameData::IsDecalSaleGoing());
    // Camouflages and decals count as owned for the installed vehicle. With vehicle 2 installed,
    // camouflage 3 is on sale again although vehicle 6 still has it.
    InstallOwned(2, {}, {4});
    EXPECT_FALSE(GameData::IsVehicleSaleGoing());
    EXPECT_EQ(GameData::MaxVehicleDiscount(), 0);
    EXPECT_TRUE(GameData::IsPatternSaleGoing());
    EXPECT_FALSE(GameData::IsDecalSaleGoing());
    EXPECT_EQ(GameData::MaxDecalDiscount(), 0);
}

// Switching consumables off hides the kit discounts without unloading the kits, and the overall
// sale flag follows because nothing else is on sale.
TEST_F(GameDataCataloguesTest, KitSalesRunOnlyWhileConsumablesAreOn) {
    JsonNode tanksData = Parse(R"({"kits": [{"id": 5}, {"id": 6}]})");
    ASSERT_TRUE(GameData::LoadConsumableKitInfos(tanksData, options));
    EXPECT_TRUE(GameData::IsConsumableKitsSaleGoing());
    EXPECT_EQ(GameData::MaxConsumableKitsDiscount(), 10);
    EXPECT_TRUE(GameData::IsSaleGoing());
    GameData::isConsumableEnabled = false;
    EXPECT_FALSE(GameData::IsConsumableKitsSaleGoing());
    EXPECT_EQ(GameData::MaxConsumableKitsDiscount(), 0);
    EXPECT_FALSE(GameData::IsSaleGoing());
}

// All recognised maps are kept in one dictionary, and a second one holds those the player can use
// now, so both contents and order are checked.
TEST_F(GameDataCataloguesTest, OnlyEnabledMapsWithinThePlayersLevelAreAvailable) {
    ProfileInfo::level = 5;
    // At level 5, map 1005 needs level 6 and 1004 is disabled, so neither is available. Map 1000
    // is known but not offered either. 999 and "harbour" match no map id and are dropped with a
    // warning.
    GameData::LoadMapInfos(Parse(R"([
        {"mapId": 1003, "isEnabled": true, "mapLevel": 5, "tutorMap": false, "fuelRequired": 1},
        {"mapId": 1000, "isEnabled": true, "mapLevel": 1, "tutorMap": false, "fuelRequired": 1},
        {"mapId": 1004, "isEnabled": false, "mapLevel": 1, "tutorMap": false, "fuelRequired": 1},
        {"mapId": 1005, "isEnabled": true, "mapLevel": 6, "tutorMap": false, "fuelRequired": 2},
        {"mapId": 1001, "isEnabled": true, "mapLevel": 1, "tutorMap": true, "fuelRequired": 1},
        {"mapId": 999, "isEnabled": true, "mapLevel": 1, "tutorMap": false, "fuelRequired": 1},
        {"mapId": "harbour", "isEnabled": true, "mapLevel": 1, "tutorMap": false, "fuelRequired": 1},
        {"mapId": "1003", "isEnabled": true, "mapLevel": 2, "tutorMap": false, "fuelRequired": 1}])"));

    std::vector<MapId> all;
    for (const auto& [id, map] : GameData::allMapsDic)
        all.push_back(id);
    EXPECT_EQ(all, (std::vector<MapId>{MapId::scnb_dr_map_03, MapId::random_map, MapId::scnb_dr_map_04,
                                       MapId::scnb_dr_map_05, MapId::scnb_dr_map_01}));
    // The id "1003" given as text is the same map as the number. The later record replaces the
    // data, level 5 by 2, but keeps the first one's place.
    EXPECT_EQ(GameData::allMapsDic->at(MapId::scnb_dr_map_03).mapLevel, 2);
    std::vector<MapId> available;
    for (const auto& [id, map] : GameData::availableMapsDic)
        available.push_back(id);
    EXPECT_EQ(available, (std::vector<MapId>{MapId::scnb_dr_map_03, MapId::scnb_dr_map_01}));
    EXPECT_TRUE(
        log.Contains(LogType::Warning, "<color=yellow>[LoadServerOptions] MapId '999' not found</color>"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "MapId 'harbour' not found"));

    // The filtering can be repeated on the maps already loaded, so a level change needs the update
    // call but no new document.
    ProfileInfo::level = 6;
    GameData::UpdateAvailableMaps();
    EXPECT_TRUE(GameData::availableMapsDic->contains(MapId::scnb_dr_map_05));
}

// Marked maps are taken in the order of the document, not by id, which is why 1004 wins over 1001.
TEST_F(GameDataCataloguesTest, TheTutorialMapIsTheFirstMarkedOneElseTheFirstAvailable) {
    GameData::LoadMapInfos(Parse(R"([
        {"mapId": 1002, "isEnabled": true, "mapLevel": 1, "tutorMap": false, "fuelRequired": 1},
        {"mapId": 1004, "isEnabled": true, "mapLevel": 1, "tutorMap": true, "fuelRequired": 1},
        {"mapId": 1001, "isEnabled": true, "mapLevel": 1, "tutorMap": true, "fuelRequired": 1}])"));
    EXPECT_EQ(GameData::GetTutorialMapId(), 1004);

    // No map is marked here, so the first available one is used and the error is logged.
    GameData::LoadMapInfos(Parse(
        R"([{"mapId": 1006, "isEnabled": true, "mapLevel": 1, "tutorMap": false, "fuelRequired": 1}])"));
    EXPECT_EQ(GameData::GetTutorialMapId(), 1006);
    EXPECT_TRUE(log.Contains(LogType::Error, "Tutorial map not found!!!"));

    // Map 1000 does not count as available, so there is nothing to fall back on and the result is
    // 0.
    GameData::LoadMapInfos(Parse(
        R"([{"mapId": 1000, "isEnabled": true, "mapLevel": 1, "tutorMap": false, "fuelRequired": 1}])"));
    EXPECT_EQ(GameData::GetTutorialMapId(), 0);
}

// The keys are read in a fixed order, and mapLevel is missing here. Map id and enabled flag come
// before it and are kept; tutorMap and fuelRequired are in the record but come after it, so they
// keep their defaults.
TEST_F(GameDataCataloguesTest, AMapRecordStopsReadingAtItsFirstMissingKey) {
    MapInfo map(Parse(R"({"mapId": 1002, "isEnabled": true, "tutorMap": true, "fuelRequired": 3})"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Hangar maps parsing errors!!!"));
    EXPECT_EQ(map.id, MapId::scnb_dr_map_02);
    EXPECT_TRUE(map.isEnabled);
    EXPECT_FALSE(map.isTutorialMap);
    EXPECT_EQ(map.fuelRequired, 0);
    // The written names differ from the ones read: mapId becomes id and tutorMap becomes
    // isTutorialMap.
    EXPECT_EQ(MapInfo(MapId::scnb_dr_map_01, true, 3, false, 2).ToString(),
              R"({"id":1001,"isEnabled":true,"mapLevel":3,"isTutorialMap":false,"fuelRequired":2})");
}

// A record that lacks keys is still stored, with an error naming its id and -1 for the unread
// capture time.
TEST_F(GameDataCataloguesTest, NonConsumablesAndTheirTurnBackTime) {
    JsonNode tanksData = Parse(R"({"nonConsumables": [
        {"id": 1, "name": "torpedo", "prefabName": "Torpedo", "interceptionProbability": -1, "flightDistance": 350,
         "flightSpeed": 22, "captureTime": -1, "reloadTime": 12, "duration": -1},
        {"id": 2, "name": "air_turn", "reloadTime": 5},
        {"id": 3, "name": "air_turn", "reloadTime": 8.6}]})");
    ASSERT_TRUE(GameData::LoadNonConsumableInfos(tanksData));
    EXPECT_FALSE(tanksData.contains("nonConsumables"));
    EXPECT_FLOAT_EQ(GameData::nonConsumableInfos->at(1).flightDistance, 350);
    EXPECT_FLOAT_EQ(GameData::nonConsumableInfos->at(2).captureTime, -1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Hangar NON Consumable parsing errors!!! nonConsumable id = 2"));
    // Two records are named air_turn; the reload time of 8.6 is the one used, rounded to 9.
    EXPECT_EQ(GameData::nonConsumableInfo->turnBackReloadTime, 9);
}

// A value of the wrong type drops its whole kit, so that nothing is sold at a misread price; a key
// that is merely absent does not.
TEST_F(GameDataCataloguesTest, AKitRecordOfAWrongTypeIsSkippedWithALogLineAndTheRestLoads) {
    const std::string whole = R"("position": 1, "price": {"currency": "Gold", "value": 40}, "icon": "k",
        "localizationKey": "K", "items": [{"type": "consumable", "consumable": {"id": 1, "amount": 2}}])";
    // 4294967299 is 2^32 + 3 and would turn into id 3 if it were cut to 32 bits. The other bad
    // records cover one field apiece, among them an unknown currency, a negative price and an item
    // list that holds a number.
    JsonNode tanksData = Parse(R"({"kits": [
        {"id": 1, )" + whole + R"(},
        {"position": 2},
        {"id": "2", "position": 2},
        {"id": 4294967299, "position": 2},
        {"id": 3, "position": "second"},
        {"id": 4, "vip": "yes"},
        {"id": 5, "icon": 7},
        {"id": 6, "price": {"currency": "Gold", "value": "40"}},
        {"id": 7, "price": {"currency": "Platinum", "value": 40}},
        {"id": 8, "price": {"currency": "Silver", "value": -40}},
        {"id": 9, "items": {"type": "money"}},
        {"id": 10, "items": [{"type": "consumable"}, 3]},
        "junk",
        {"id": 11, "position": 2, "price": {"currency": "Silver", "value": 700}},
        {"id": 12, )" + whole + R"(}]})");
    ASSERT_TRUE(GameData::LoadConsumableKitInfos(tanksData, options)) << "a bad record fails no options load";
    std::vector<int32_t> loaded;
    for (const auto& [id, kit] : *GameData::consumableKitInfos)
        loaded.push_back(id);
    EXPECT_EQ(loaded, (std::vector<int32_t>{1, 11, 12}));
    size_t skipped = 0;
    for (const auto& line : log.Lines())
        skipped += line.message.find("Skipped a kit of 'TanksData/kits'") != std::string::npos;
    // Of the 15 elements, kits 1, 11 and 12 load and the other 12 are skipped.
    EXPECT_EQ(skipped, 12U);
    EXPECT_TRUE(log.Contains(LogType::Error, "ConsumableKitInfo parsing errors!!!"))
        << "a kit merely lacking its icon is still sold, with the record's own error";
    EXPECT_EQ(GameData::consumableKitInfos->at(12).Price(), ProfileInfo::Price::Gold(40));
}

}  // namespace
