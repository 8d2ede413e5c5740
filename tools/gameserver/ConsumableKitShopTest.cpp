/*
 * Checks BuyKit against a small set of options and a profile built for each case. Options supplies
 * kits that each reach a different rule, and Profile sets the balances and experience that decide
 * whether the price can be paid. The tests cover refusals, credited items, the life of super
 * weapons and the price multiplier. Prices are probed one unit short of the cost and at the exact
 * cost where the limit matters.
 */
#include "tools/gameserver/ConsumableKitShop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Json = nlohmann::ordered_json;
using gameserver::kit_shop::BuyKit;

constexpr std::int64_t unixNow = 1'700'000'000;
// The client's clock runs 365 days behind unixNow here, so the two times BuyKit takes are clearly
// different values. Expected deathTimes are counted from this one.
constexpr std::int64_t now = unixNow - 31'536'000;

// Consumable 1 is plain, 20 a super weapon. Kit 1 costs 100 silver for consumables and gold, 2 is 40 gold at
// 25 % off, 3 is for VIP players, 4 from level 10, 5 hidden, 6 holds a camouflage, 7 nothing.
Json Options(bool multipliers = false) {
    Json options = Json::parse(R"({"TanksData": {
        "consumables": [{"id": 1, "isSuperWeapon": false}, {"id": 20, "isSuperWeapon": true}],
        "kits": [
            {"id": 1, "price": {"currency": "Silver", "value": 100}, "items": [
                {"type": "consumable", "consumable": {"id": 1, "amount": 5}},
                {"type": "money", "money": {"currency": "Gold", "value": 7}}]},
            {"id": 2, "price": {"currency": "Gold", "value": 40}, "items": [
                {"type": "consumable", "consumable": {"id": 20, "amount": 48}}]},
            {"id": 3, "vip": 1, "price": {"currency": "Silver", "value": 1}, "items": [
                {"type": "consumable", "consumable": {"id": 1, "amount": 1}}]},
            {"id": 4, "availabilityLevel": 10, "price": {"currency": "Silver", "value": 1}, "items": [
                {"type": "consumable", "consumable": {"id": 1, "amount": 1}}]},
            {"id": 5, "hidden": 1, "price": {"currency": "Silver", "value": 1}, "items": [
                {"type": "consumable", "consumable": {"id": 1, "amount": 1}}]},
            {"id": 6, "price": {"currency": "Silver", "value": 1}, "items": [
                {"type": "consumable", "consumable": {"id": 1, "amount": 1}},
                {"type": "cam", "camouflage": {"id": 1, "lifetime": 5}}]},
            {"id": 7, "price": {"currency": "Silver", "value": 1}}]},
        "DiscountOfferItems": {"KitOffers": [{"id": 2, "discount": 25, "endTime": 1700003600}]}})");
    // The bands meet at 99 and 100 without a gap. They are present even when switched off, so a
    // test can show that the flag alone decides whether they count.
    options["GameData"]["PricesMultipliers"] = Json::parse(R"({"groups": [
        {"multiplier": 1, "minExperience": 0, "maxExperience": 99},
        {"multiplier": 3, "minExperience": 100, "maxExperience": 2147483647}]})");
    options["GameData"]["PricesMultipliers"]["isEnabled"] = multipliers;
    return options;
}

// The player starts with two pieces of consumable 1 that do not run out. There is no level and no
// VipExpiration, which is why kits 3 and 4 are refused whatever the balances.
Json Profile(std::int64_t silver, std::int64_t gold, std::int64_t experience = 0) {
    return Json{{"Silver", silver},
                {"Gold", gold},
                {"Experience", experience},
                {"Consumables", {{"1", {{"id", 1}, {"count", 2}, {"deathTime", 2147483647}}}}}};
}

// Each case has enough money unless money is what it tests, so the reason compared is that of the
// intended check. Kit 2 at 29 gold shows that the discounted 30 is asked, not the listed 40. Kit 6
// holds a good item before the bad one, so its null changes prove that a partial credit is thrown
// away.
TEST(ConsumableKitShopTest, AKitIsRefusedWithItsReasonAndChargesNothing) {
    struct Case {
        const char* kitId;
        Json profile;
        int refusal;
        const char* reason;
    };
    for (const Case& c :
         {Case{"9", Profile(999, 999), 1000, "there is no such kit for sale"},
          Case{"-1", Profile(999, 999), 1000, "there is no such kit for sale"},
          Case{"1x", Profile(999, 999), 1000, "there is no such kit for sale"},
          Case{"5", Profile(999, 999), 1000, "there is no such kit for sale"},
          Case{"3", Profile(999, 999), 1000, "the kit is for VIP players only"},
          Case{"4", Profile(999, 999), 1000, "the player's level is below the kit's"},
          Case{"1", Profile(99, 999), 3000, "the player cannot pay 100 Silver"},
          Case{"2", Profile(999, 29), 3000, "the player cannot pay 30 Gold"},
          Case{"6", Profile(999, 999), 1000, "the kit holds an item the server cannot credit"},
          Case{"7", Profile(999, 999), 1000, "the kit holds nothing to credit"}}) {
        const gameserver::ShopVerdict verdict = BuyKit(Options(), c.profile, c.kitId, now, unixNow);
        EXPECT_EQ(verdict.refusal, c.refusal) << c.kitId;
        EXPECT_EQ(verdict.reason, c.reason) << c.kitId;
        EXPECT_TRUE(verdict.changes.is_null()) << c.kitId;
    }
}

// Silver goes from 150 to 50 for the price of 100, gold from 3 to 10 and the count from 2 to 7 by
// the kit's two items.
TEST(ConsumableKitShopTest, AKitCreditsItsItemsFromTheServersOwnRecordsAndChargesItsPrice) {
    const gameserver::ShopVerdict verdict = BuyKit(Options(), Profile(150, 3), "1", now, unixNow);
    ASSERT_EQ(verdict.refusal, 0) << verdict.reason;
    EXPECT_EQ(verdict.changes["Silver"], 50);
    EXPECT_EQ(verdict.changes["Gold"], 10);
    EXPECT_EQ(verdict.changes["Consumables"]["1"],
              Json::parse(R"({"id": 1, "count": 7, "deathTime": 2147483647})"));

    Json vip = Profile(5, 0);
    // The expiry lies ahead of both clocks, so the player counts as VIP and kit 3 adds its one
    // piece to the two owned.
    vip["VipExpiration"] = unixNow + 60;
    EXPECT_EQ(BuyKit(Options(), vip, "3", now, unixNow).changes["Consumables"]["1"]["count"], 3);
}

TEST(ConsumableKitShopTest, ASuperWeaponsHoursAddToWhatIsLeftOfALivePiece) {
    Json profile = Profile(0, 100);
    gameserver::ShopVerdict verdict = BuyKit(Options(), profile, "2", now, unixNow);
    ASSERT_EQ(verdict.refusal, 0) << verdict.reason;
    EXPECT_EQ(verdict.changes["Gold"], 70) << "25 % off 40 gold";
    EXPECT_EQ(verdict.changes["Consumables"]["20"],
              Json({{"id", 20}, {"count", 1}, {"deathTime", now + 48 * 3600}}));

    // With one hour left, the kit's 48 hours end 49 hours from now. Once the stored time is an
    // hour in the past, the count starts from now and the lost hour is not subtracted.
    profile["Consumables"]["20"] = {{"id", 20}, {"count", 1}, {"deathTime", now + 3600}};
    verdict = BuyKit(Options(), profile, "2", now, unixNow);
    EXPECT_EQ(verdict.changes["Consumables"]["20"]["deathTime"], now + 49 * 3600);
    profile["Consumables"]["20"]["deathTime"] = now - 3600;
    verdict = BuyKit(Options(), profile, "2", now, unixNow);
    EXPECT_EQ(verdict.changes["Consumables"]["20"]["deathTime"], now + 48 * 3600)
        << "an expired piece restarts";
}

// Experience 500 falls in the band of multiplier 3, so kit 1 costs 300 silver: 299 is refused and
// 300 leaves 0. Experience 50 pays the plain 100, as does 500 while the multipliers are off.
TEST(ConsumableKitShopTest, ThePriceMultiplierOfThePlayersExperienceBandRaisesThePriceWhileItIsOn) {
    EXPECT_EQ(BuyKit(Options(true), Profile(299, 0, 500), "1", now, unixNow).refusal, 3000);
    EXPECT_EQ(BuyKit(Options(true), Profile(300, 0, 500), "1", now, unixNow).changes["Silver"], 0);
    EXPECT_EQ(BuyKit(Options(true), Profile(100, 0, 50), "1", now, unixNow).changes["Silver"], 0);
    EXPECT_EQ(BuyKit(Options(false), Profile(100, 0, 500), "1", now, unixNow).changes["Silver"], 0);
}

}  // namespace
