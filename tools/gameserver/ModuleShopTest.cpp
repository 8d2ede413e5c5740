/*
 * Checks the shop's rules from outside, calling Buy, Hasten and DeliverForVideo with small JSON
 * documents and comparing the refusal code and the returned changes. The tests share one options
 * document and one fixed `now`, and build profiles around vehicle 7 with Profile and Awaiting. The
 * shop returns changes instead of storing them, so no test leaves state for another. SettleDue is
 * not called here; settling is seen through Buy and Hasten.
 */
#include "tools/gameserver/ModuleShop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
namespace shop = gameserver::module_shop;

constexpr std::int64_t now = 1'000'000;

// Vehicle 7 has three Cannon levels and one Armor level; a level L costs prices[L - 1] * priceRatio and takes
// inventionTime[L - 1] minutes.
const Json options = Json::parse(R"({"TanksData": {
    "tanks": [{"id": 7, "cannonUpgrades": [{}, {}, {}], "armorUpgrades": [{}]}],
    "modules": [{"speedupPrices": [5, 12, 25], "inventionTime": [10, 30, 60],
                 "cannonInfo": {"priceRatio": 1.5, "prices": [100, 200, 300]},
                 "armorInfo": {"priceRatio": 1.0, "prices": [50]}}]}})");

// The only vehicle is 7, which is also the current one, as DeliverForVideo looks there. The
// default 10 gold is just above the 8 that the hastening test spends.
Json Profile(Json record, std::int64_t silver = 1000, std::int64_t gold = 10) {
    return Json{
        {"Silver", silver}, {"Gold", gold}, {"CurrentTank", 7}, {"Tanks", Json{{"7", std::move(record)}}}};
}

// The module's stored level is the one before the delivery, so completing it gives `level` + 1.
Json Awaiting(const char* module, std::int64_t readyTime, int level) {
    return Json{
        {"moduleLevels", Json{{module, level}}}, {"awaitedModule", module}, {"moduleReadyTime", readyTime}};
}

TEST(ModuleShopRules, ABoughtLevelIsPaidInSilverAndArrivesAfterItsInventionTime) {
    // An empty record means level 0, so the first entries apply: 100 * 1.5 = 150 silver leaves 850
    // of 1000, and 10 minutes are 600 seconds.
    const gameserver::ShopOutcome first = shop::Buy(options, Profile(Json::object()), "7", "Cannon", now);
    ASSERT_EQ(first.refusal, 0) << first.reason;
    EXPECT_EQ(first.changes["Silver"], 850);
    const Json& record = first.changes["Tanks"]["7"];
    EXPECT_EQ(record["awaitedModule"], "Cannon");
    EXPECT_EQ(record["moduleReadyTime"], now + 600);
    EXPECT_EQ(record["tankId"], 7);
    EXPECT_FALSE(record.contains("moduleLevels")) << "the level rises on arrival, not on purchase";

    // At level 2 the third entries apply: 300 * 1.5 = 450 silver leaves 550, and 60 minutes are
    // 3600 seconds.
    const gameserver::ShopOutcome second =
        shop::Buy(options, Profile(Json{{"moduleLevels", Json{{"Cannon", 2}}}}), "7", "Cannon", now);
    ASSERT_EQ(second.refusal, 0);
    EXPECT_EQ(second.changes["Silver"], 550);
    EXPECT_EQ(second.changes["Tanks"]["7"]["moduleReadyTime"], now + 3600);
}

TEST(ModuleShopRules, RefusesWhatThePlayerMayNotBuy) {
    struct Case {
        const char* name;
        Json profile;
        std::string tankId;
        std::string module;
        int refusal;
    };
    // Several cases sit right at a limit: 149 silver is one short of the first Cannon level, Armor
    // has a single level, and a ready time of `now` + 1 is the earliest that still blocks a
    // purchase. Tracks has no upgrade list in the options, so its maximum is 0. "None" is the mark
    // of an idle vehicle and must not pass as a module.
    const std::vector<Case> cases = {
        {"not enough silver", Profile(Json::object(), 149), "7", "Cannon", shop::notEnoughMoney},
        {"maximum level", Profile(Json{{"moduleLevels", Json{{"Armor", 1}}}}), "7", "Armor",
         shop::invalidParameters},
        {"a module without levels", Profile(Json::object()), "7", "Tracks", shop::invalidParameters},
        {"a delivery runs", Profile(Awaiting("Armor", now + 1, 0)), "7", "Cannon", shop::invalidParameters},
        {"a vehicle not owned", Profile(Json::object()), "8", "Cannon", shop::invalidParameters},
        {"an unreadable id", Profile(Json::object()), "7x", "Cannon", shop::invalidParameters},
        {"an id with a byte beyond ASCII", Profile(Json::object()), "7\xC3\xA9", "Cannon",
         shop::invalidParameters},
        {"no such module", Profile(Json::object()), "7", "None", shop::invalidParameters},
    };
    for (const Case& c : cases) {
        const gameserver::ShopOutcome outcome = shop::Buy(options, c.profile, c.tankId, c.module, now);
        EXPECT_EQ(outcome.refusal, c.refusal) << c.name;
        // Changes beside a refusal could be stored by a caller, so they have to be null.
        EXPECT_TRUE(outcome.changes.is_null()) << c.name;
    }
}

TEST(ModuleShopRules, AnArrivedDeliveryIsSettledBeforeTheNextPurchase) {
    // The ready time equals `now`, the first moment that counts as arrived. Level 1 becomes 2
    // before the purchase is judged, so the third level is charged, 300 * 1.5 = 450, and not the
    // second at 300.
    const gameserver::ShopOutcome outcome =
        shop::Buy(options, Profile(Awaiting("Cannon", now, 1)), "7", "Cannon", now);
    ASSERT_EQ(outcome.refusal, 0) << outcome.reason;
    EXPECT_EQ(outcome.changes["Tanks"]["7"]["moduleLevels"]["Cannon"], 2);
    EXPECT_EQ(outcome.changes["Silver"], 1000 - 450);
}

TEST(ModuleShopRules, HasteningCostsGoldByTheRemainingMinutesAndRaisesTheLevel) {
    // 20 minutes left fall in the second step: 12 gold for 30 minutes, rounded up.
    const gameserver::ShopOutcome hastened =
        shop::Hasten(options, Profile(Awaiting("Cannon", now + 1200, 1)), "7", now);
    ASSERT_EQ(hastened.refusal, 0) << hastened.reason;
    // 20 * 12 / 30 = 8 gold, which leaves 2 of 10.
    EXPECT_EQ(hastened.changes["Gold"], 2);
    const Json& record = hastened.changes["Tanks"]["7"];
    EXPECT_EQ(record["moduleLevels"]["Cannon"], 2);
    EXPECT_EQ(record["awaitedModule"], "None");
    EXPECT_EQ(record["moduleReadyTime"], 0);

    // 7 gold is one short of the price of 8.
    EXPECT_EQ(shop::Hasten(options, Profile(Awaiting("Cannon", now + 1200, 1), 0, 7), "7", now).refusal,
              shop::notEnoughMoney);
    EXPECT_EQ(shop::Hasten(options, Profile(Json::object()), "7", now).refusal, shop::invalidParameters);
    EXPECT_EQ(shop::Hasten(options, Profile(Awaiting("Cannon", now, 1)), "7", now).refusal,
              shop::invalidParameters)
        << "an arrived delivery has nothing left to hasten";
}

TEST(ModuleShopRules, AVideoDeliversOnlyWhatTheAdvertisingSettingsOffer) {
    // `left` is the time left in seconds; the settings allow up to 60.
    auto profile = [](bool show, std::int64_t left) {
        Json p = Profile(Awaiting("Armor", now + left, 0));
        p["Ads"] = Json{{"deliveryScreen", Json{{"show", show}, {"timeToShow", 60}}}};
        return p;
    };
    // Exactly 60 seconds left is still within the offer. Below, 90 exceeds it, and 30 would fit
    // but `show` is off.
    const gameserver::ShopOutcome delivered = shop::DeliverForVideo(options, profile(true, 60), now);
    ASSERT_EQ(delivered.refusal, 0) << delivered.reason;
    EXPECT_EQ(delivered.changes["Tanks"]["7"]["moduleLevels"]["Armor"], 1);
    EXPECT_FALSE(delivered.changes.contains("Gold"));
    EXPECT_EQ(shop::DeliverForVideo(options, profile(true, 90), now).refusal, shop::invalidParameters);
    EXPECT_EQ(shop::DeliverForVideo(options, profile(false, 30), now).refusal, shop::invalidParameters);
}

// The client reads a key of "moduleLevels" in any case or as the module's number, and a level from its text;
// the shop charges the level the client shows and leaves one key of the module, which both read alike.
TEST(ModuleShopRules, ModuleLevelsAreReadAsTheClientReadsThemAndWrittenUnderOneKey) {
    // Each case has to read as Cannon level 2, so that one delivery brings 3 whatever the form of
    // the key or value.
    const struct {
        const char* name;
        Json levels;
    } cases[] = {
        {"the name in lower case", Json{{"cannon", 2}}},
        {"the name with blanks", Json{{" Cannon ", 2}}},
        {"the module's number", Json{{"1", 2}}},
        {"the level as text", Json{{"Cannon", "2"}}},
        {"the last of two keys", Json{{"Cannon", 1}, {"CANNON", 2}}},
        {"an unreadable level after a readable one", Json{{"Cannon", 2}, {"cannon", "two"}}},
    };
    for (const auto& c : cases) {
        // One minute left costs 5 / 10 = 0.5, rounded up to 1 gold, so the default balance pays
        // for it.
        Json record{{"moduleLevels", c.levels}, {"awaitedModule", "Cannon"}, {"moduleReadyTime", now + 60}};
        record["moduleLevels"]["Armor"] = 1;
        const gameserver::ShopOutcome done = shop::Hasten(options, Profile(record), "7", now);
        ASSERT_EQ(done.refusal, 0) << c.name << ": " << done.reason;
        // Armor was added last but is expected first: completing the delivery drops all the Cannon
        // keys and appends a single new one.
        EXPECT_EQ(done.changes["Tanks"]["7"]["moduleLevels"], (Json{{"Armor", 1}, {"Cannon", 3}})) << c.name;
    }
    const gameserver::ShopOutcome fromText =
        shop::Buy(options, Profile(Json{{"moduleLevels", Json{{"cannon", "1"}}}}), "7", "Cannon", now);
    ASSERT_EQ(fromText.refusal, 0) << fromText.reason;
    // The text "1" is level 1, so 200 * 1.5 = 300 silver is charged. Reading it as level 0 would
    // charge 150 and leave 850.
    EXPECT_EQ(fromText.changes["Silver"], 700) << "the second level's price";
}

// Numbers past the range of the conversions they meet: read naively, a price or a time left becomes a
// negative or a tiny one.
TEST(ModuleShopRules, NumbersOutOfRangeNeitherSellForLessNorFinishForFree) {
    // The ratio is held to the largest float, and 100 times that overflows to infinity, which has
    // no whole part; Buy has to refuse instead of finding some price.
    const Json dear = Json::parse(R"({"TanksData": {
        "tanks": [{"id": 7, "cannonUpgrades": [{}, {}]}],
        "modules": [{"speedupPrices": [5], "inventionTime": [10],
                     "cannonInfo": {"priceRatio": 1e300, "prices": [100, 1e300]}}]}})");
    const gameserver::ShopOutcome bought = shop::Buy(dear, Profile(Json::object()), "7", "Cannon", now);
    EXPECT_NE(bought.refusal, 0) << bought.changes.dump();

    Json record = Awaiting("Cannon", 0, 0);
    // The time left is held to the float range, yet its price is still far beyond 64 bits.
    // QuickPrice then asks the largest whole number, which 10 gold cannot pay.
    record["moduleReadyTime"] = 1e300;
    const gameserver::ShopOutcome hastened = shop::Hasten(options, Profile(record, 1000, 10), "7", now);
    EXPECT_EQ(hastened.refusal, shop::notEnoughMoney) << hastened.changes.dump();

    // Each of these balances reads as 0: the first three do not fit 64 bits, and the text stops
    // being a decimal integer at the "e". None of them covers the 150 silver asked.
    for (const Json& balance : {Json(1e300), Json(-1e300), Json(18446744073709551615ULL), Json("1e300")}) {
        Json profile = Profile(Json::object());
        profile["Silver"] = balance;
        profile["Gold"] = balance;
        EXPECT_EQ(shop::Buy(options, profile, "7", "Cannon", now).refusal, shop::notEnoughMoney) << balance;
    }
}

}  // namespace
