/*
 * Checks the sale of single packages and the spending of battle uses against one small set of
 * options. Options gives each refusal a record that triggers it, and Profile supplies balances,
 * experience and two pieces of consumable 1. Buy is tested for its reasons, prices and credited
 * records, SpendUses for the counts it leaves and the lines it reports.
 */
#include "tools/gameserver/ConsumableShop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Json = nlohmann::ordered_json;
using gameserver::consumable_shop::Buy;
using gameserver::consumable_shop::SpendUses;

constexpr std::int64_t unixNow = 1'700'000'000;
// Set 365 days behind unixNow; the expected deathTimes of super weapons are counted from this
// value.
constexpr std::int64_t now = unixNow - 31'536'000;

// 1 is plain (3 pieces for 100 silver), 2 hidden, 3 for VIP players, 4 from level 10, 5 a tutorial's record
// from level 10, 6 sells no pieces, 20 a super weapon of 24 hours for 9 gold.
Json Options(bool multipliers = false) {
    Json options = Json::parse(R"({"TanksData": {"consumables": [
        {"id": 1, "countToBuy": 3, "price": {"currency": "Silver", "value": 100}},
        {"id": 2, "isHidden": true, "countToBuy": 1, "price": {"currency": "Silver", "value": 1}},
        {"id": 3, "isVip": true, "countToBuy": 1, "price": {"currency": "Silver", "value": 1}},
        {"id": 4, "availabilityLevel": 10, "countToBuy": 1, "price": {"currency": "Silver", "value": 1}},
        {"id": 5, "isTutorial": true, "availabilityLevel": 10, "countToBuy": 1,
         "price": {"currency": "Silver", "value": 1}},
        {"id": 6, "countToBuy": 0, "price": {"currency": "Silver", "value": 1}},
        {"id": 20, "isSuperWeapon": true, "countToBuy": 24, "price": {"currency": "Gold", "value": 9}}]}})");
    options["GameData"]["PricesMultipliers"] = Json::parse(R"({"groups": [
        {"multiplier": 1, "minExperience": 0, "maxExperience": 99},
        {"multiplier": 3, "minExperience": 100, "maxExperience": 2147483647}]})");
    // The bands stay in the options either way, so switching this flag is the only difference
    // between plain and multiplied prices.
    options["GameData"]["PricesMultipliers"]["isEnabled"] = multipliers;
    return options;
}

// The profile carries neither a level nor a VipExpiration, so records 3 and 4 are refused however
// much money it holds.
Json Profile(std::int64_t silver, std::int64_t gold, std::int64_t experience = 0) {
    return Json{{"Silver", silver},
                {"Gold", gold},
                {"Experience", experience},
                {"Consumables", {{"1", {{"id", 1}, {"count", 2}, {"deathTime", 2147483647}}}}}};
}

// Balances are ample except in the last two cases, each one unit short: 99 silver against 100 and
// 8 gold against 9. The id "1x" must not be read as 1, which would be on sale. Null changes show
// that a refusal hands the caller nothing to store.
TEST(ConsumableShopTest, APurchaseIsRefusedWithItsReasonAndChangesNothing) {
    struct Case {
        const char* id;
        Json profile;
        int refusal;
        const char* reason;
    };
    for (const Case& c : {Case{"99", Profile(999, 999), 1000, "there is no such consumable for sale"},
                          Case{"1x", Profile(999, 999), 1000, "there is no such consumable for sale"},
                          Case{"2", Profile(999, 999), 1000, "there is no such consumable for sale"},
                          Case{"3", Profile(999, 999), 1000, "the consumable is for VIP players only"},
                          Case{"4", Profile(999, 999), 1000, "the player's level is below the consumable's"},
                          Case{"6", Profile(999, 999), 1000, "the consumable has no pieces to sell"},
                          Case{"1", Profile(99, 999), 3000, "the player cannot pay 100 Silver"},
                          Case{"20", Profile(999, 8), 3000, "the player cannot pay 9 Gold"}}) {
        const gameserver::ShopVerdict verdict = Buy(Options(), c.profile, c.id, now);
        EXPECT_EQ(verdict.refusal, c.refusal) << c.id;
        EXPECT_EQ(verdict.reason, c.reason) << c.id;
        EXPECT_TRUE(verdict.changes.is_null()) << c.id;
    }
}

TEST(ConsumableShopTest, APackageAddsItsPiecesAndChargesThePriceOfThePlayersMultiplier) {
    const gameserver::ShopVerdict bought = Buy(Options(), Profile(250, 0), "1", now);
    ASSERT_EQ(bought.refusal, 0) << bought.reason;
    // The whole object is compared, so a "Gold" entry would fail the test: a silver purchase
    // returns only "Silver", here 250 - 100 = 150. The count grows from 2 to 5 by the package of
    // three.
    EXPECT_EQ(bought.changes,
              (Json{{"Consumables", {{"1", {{"id", 1}, {"count", 5}, {"deathTime", 2147483647}}}}},
                    {"Silver", 150}}));
    // Experience 100 is the first value of the band with multiplier 3, so 100 silver becomes 300:
    // 299 is refused and 300 leaves nothing.
    EXPECT_EQ(Buy(Options(true), Profile(299, 0, 100), "1", now).reason, "the player cannot pay 300 Silver");
    EXPECT_EQ(Buy(Options(true), Profile(300, 0, 100), "1", now).changes["Silver"], 0);
    // Record 5 asks for level 10 like record 4, but its tutorial flag skips that check.
    EXPECT_EQ(Buy(Options(), Profile(1, 0), "5", now).refusal, 0) << "the tutorial leads a new player to it";

    const gameserver::ShopVerdict weapon = Buy(Options(), Profile(0, 9), "20", now);
    ASSERT_EQ(weapon.refusal, 0) << weapon.reason;
    // The 24 in countToBuy are hours for a super weapon, so the count is 1 and the life ends 24 *
    // 3600 seconds from now.
    EXPECT_EQ(weapon.changes["Consumables"]["20"],
              (Json{{"id", 20}, {"count", 1}, {"deathTime", now + 24 * 3600}}));
    EXPECT_EQ(weapon.changes["Gold"], 0);
}

TEST(ConsumableShopTest, UsesSpendOwnedPiecesOnlyAndNeverBelowNone) {
    // Takes Json rather than a number so that a use with a null id can be built too.
    const auto use = [](const Json& id) {
        return Json{{"path", "/battle/useConsumable"}, {"consumableId", id}};
    };
    Json profile = Profile(0, 0);
    profile["Consumables"]["20"] = {{"id", 20}, {"count", 1}, {"deathTime", now + 60}};
    // The first two uses of 1 bring its count from 2 to 0 and the third is ignored. The kill
    // record names consumable 1 as well, but its path keeps it from spending a piece. The four
    // ignored lines keep the order of the records.
    const gameserver::consumable_shop::Spending spending =
        SpendUses(Options(), profile,
                  {use(1), Json{{"path", "/battle/kill"}, {"consumableId", 1}}, use(20), use(1), use(1),
                   use(3), use(nullptr), use(99)});
    EXPECT_EQ(spending.changes["Consumables"]["1"]["count"], 0);
    EXPECT_EQ(spending.changes["Consumables"]["20"]["count"], 1) << "a super weapon is not used up";
    // Consumable 3 is in the options but not owned, so its failed use must not leave an entry
    // behind in the changes.
    EXPECT_FALSE(spending.changes["Consumables"].contains("3"));
    EXPECT_EQ(spending.ignored,
              (std::vector<std::string>{"a use of consumable 1, of which the player owns none",
                                        "a use of consumable 3, of which the player owns none",
                                        "a use of consumable null, which the options lack",
                                        "a use of consumable 99, which the options lack"}));
    EXPECT_TRUE(SpendUses(Options(), profile, {use(3)}).changes.is_null())
        << "nothing spent, nothing changed";
}

}  // namespace
