/*
 * Runs Credit and SettlePayouts on small JSON records and a fixed clock, so the expected sums and
 * times can be worked out by hand. Options, Profile and Product build fresh inputs, and a test
 * that needs another duration or a waiting award edits its own copy. The last test joins the two
 * functions as a caller would: it merges the changes from Credit into the profile, then hands that
 * profile to SettlePayouts at later times.
 */
#include "tools/gameserver/KitCredit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Json = nlohmann::ordered_json;
using gameserver::kit_credit::Credit;
using gameserver::kit_credit::SettlePayouts;

constexpr std::int64_t unixNow = 1'700'000'000;
// Rental ends are expected on a clock 31'536'000 seconds (365 days) behind unixNow, while VIP time
// is expected on unixNow itself.
constexpr std::int64_t clientNow = unixNow - 31'536'000;

// A VIP kit, a silver kit, a vehicle kit with a 2-hour pattern, a decal and a decoration, a kit whose window
// has closed and one whose pattern the catalogue lacks.
Json Options() {
    // The closed kit's availableTo equals unixNow, so its refusal shows that the window's end is
    // already outside it. The vehicle kit writes its pattern as the string "1" though the
    // catalogue's id is the number 1, so both spellings have to match.
    return Json::parse(R"({
        "TanksData": {"tanks": [{"id": 2}, {"id": 3}], "patterns": [{"id": 1, "lifetime": 2}],
                      "decals": [{"id": 4, "lifetime": 1}], "decorations": [{"id": 9}]},
        "Kits": {"kitsAfterBattleShowingRate": 5,
            "Newbie": {
                "halvo.vip_kit": {"itemId": "kit.vip", "needToShow": true, "availableFrom": 0,
                                  "availableTo": 2147483647},
                "halvo.gold_kit": {"itemId": "kit.newbie.gold", "needToShow": true, "displayedAmount": 100,
                    "dailyReward": 5, "duration": 3, "availableFrom": 0, "availableTo": 2147483647},
                "halvo.vehicle_kit": {"itemId": "kit.vehicle", "needToShow": true, "availableFrom": 0,
                    "availableTo": 2147483647,
                    "content": {"Vehicle": 2, "Pattern": "1", "Decal": 4, "Decorations": [9]}}},
            "Pro": {
                "halvo.silver_kit": {"itemId": "kit.silver", "needToShow": true, "displayedAmount": 5000,
                    "dailyReward": 250, "duration": 1, "availableFrom": 0, "availableTo": 2147483647},
                "halvo.gold_kit": {"itemId": "kit.closed", "needToShow": true, "displayedAmount": 5,
                    "dailyReward": 1, "duration": 1, "availableFrom": 0, "availableTo": 1700000000},
                "halvo.vehicle_next_kit": {"itemId": "kit.broken", "needToShow": true, "availableFrom": 0,
                    "availableTo": 2147483647, "content": {"Vehicle": 3, "Pattern": 7}}}}})");
}

// With vipSeconds left at 0, even the VIP product has nothing to give, which the refusal test
// relies on.
Json Product(const char* id, std::int64_t vipSeconds = 0) {
    return Json{{"id", id}, {"type", "Kit"}, {"isActive", true}, {"vipSeconds", vipSeconds}};
}

// The profile offers what the client sent back in a save; the server gives only what its options say.
Json Profile() {
    // The vehicle kit here deliberately names vehicle 3 where the options name 2, so a Credit that
    // read the profile's copy would be caught. There is no Gold member, so a gold kit has to start
    // from a missing balance.
    return Json::parse(R"({"Silver": 10, "VipExpiration": 0, "Tanks": {"6": {"tankId": 6}},
        "Kits": {"Newbie": {"halvo.vehicle_kit": {"itemId": "kit.vehicle",
            "content": {"Vehicle": 3, "Pattern": 1}}, "halvo.vip_kit": {"itemId": "kit.vip"}}}})");
}

TEST(KitCreditTest, AKitGivesWhatTheServersRecordsSayAndIsOfferedNoLonger) {
    gameserver::ShopVerdict verdict = Credit(Options(), Profile(), Product("kit.vehicle"), unixNow);
    ASSERT_EQ(verdict.refusal, 0) << verdict.reason;
    // This reference points into verdict.changes, so it may be used only until verdict is assigned
    // again below.
    const Json& vehicle = verdict.changes["Tanks"]["2"];
    EXPECT_TRUE(verdict.changes["Tanks"].contains("6")) << "the vehicles owned stay";
    EXPECT_FALSE(verdict.changes["Tanks"].contains("3")) << "the profile's copy of the kit is not the record";
    EXPECT_EQ(vehicle["camouflageId"], 1);
    // The pattern's lifetime of 2 counts hours: 1'668'464'000 + 2 * 3600 = 1'668'471'200.
    EXPECT_EQ(vehicle["ownedCamouflages"][0]["deathTime"], static_cast<double>(clientNow + 7200));
    EXPECT_EQ(vehicle["decalId"], 4);
    EXPECT_EQ(vehicle["ownedDecorations"], Json::parse(R"([{"id": 9, "current": false}])"));
    // The bought kit goes and the VIP kit stays. Objects of ordered_json compare in key order too,
    // so expected values must list their keys as the code writes them.
    EXPECT_EQ(verdict.changes["Kits"],
              Json::parse(R"({"Newbie": {"halvo.vip_kit": {"itemId": "kit.vip"}}})"));

    verdict = Credit(Options(), Profile(), Product("kit.vip", 3600), unixNow);
    ASSERT_EQ(verdict.refusal, 0) << verdict.reason;
    // The profile's VipExpiration of 0 lies in the past, so the hour counts from the purchase:
    // 1'700'003'600.
    EXPECT_EQ(verdict.changes["VipExpiration"], unixNow + 3600);
    verdict = Credit(Options(), Profile(), Product("kit.silver"), unixNow);
    ASSERT_EQ(verdict.refusal, 0) << verdict.reason;
    // The 10 held plus the kit's 5000; the daily 250 is queued and not yet in the balance.
    EXPECT_EQ(verdict.changes["Silver"], 5010);
}

// A currency kit's day's reward waits as its award: the newbie gold kit's in its own pair of members, the
// others' in the queue, after the awards already waiting.
TEST(KitCreditTest, ACurrencyKitQueuesItsDaysRewardAsItsAward) {
    gameserver::ShopVerdict verdict = Credit(Options(), Profile(), Product("kit.newbie.gold"), unixNow);
    ASSERT_EQ(verdict.refusal, 0) << verdict.reason;
    // The missing balance counts as 0, so only the displayedAmount of 100 arrives; the day's 5
    // waits in GoldKitAwardVal.
    EXPECT_EQ(verdict.changes["Gold"], 100);
    EXPECT_EQ(verdict.changes["GoldKitAwardIsObtained"], false);
    EXPECT_EQ(verdict.changes["GoldKitAwardVal"], 5);
    EXPECT_FALSE(verdict.changes.contains("KitsAwards"));

    Json profile = Profile();
    profile["KitsAwards"] =
        Json::parse(R"([{"itemId": "kit.other", "price": {"currency": "Gold", "value": 1}}])");
    // The changes must hold the whole queue, the older award first, because merging them replaces
    // the profile's list.
    verdict = Credit(Options(), profile, Product("kit.silver"), unixNow);
    ASSERT_EQ(verdict.refusal, 0) << verdict.reason;
    EXPECT_EQ(verdict.changes["KitsAwards"], Json::parse(R"([
        {"itemId": "kit.other", "price": {"currency": "Gold", "value": 1}},
        {"itemId": "kit.silver", "price": {"currency": "Silver", "value": 250}}])"));
    EXPECT_FALSE(verdict.changes.contains("GoldKitAwardIsObtained"));
    verdict = Credit(Options(), Profile(), Product("kit.vip", 3600), unixNow);
    EXPECT_FALSE(verdict.changes.contains("KitsAwards")) << "a VIP kit carries no award";
}

TEST(KitCreditTest, AKitTheRecordsLackOrCannotGiveIsRefusedWithItsReason) {
    // The cases differ in cause: no record, a closed window, a pattern missing from the catalogue,
    // and a VIP product without time. Three share one reason; only the closed window has its own.
    for (const auto& [product, reason] :
         {std::pair{Product("kit.unknown"), "the kit kit.unknown has no contents the server gives"},
          std::pair{Product("kit.closed"), "the kit kit.closed is not on offer now"},
          std::pair{Product("kit.broken"), "the kit kit.broken has no contents the server gives"},
          std::pair{Product("kit.vip"), "the kit kit.vip has no contents the server gives"}}) {
        const gameserver::ShopVerdict verdict = Credit(Options(), Profile(), product, unixNow);
        EXPECT_EQ(verdict.refusal, 1000) << product.dump();
        EXPECT_EQ(verdict.reason, reason);
        // A refusal carries no changes at all, not even an empty object.
        EXPECT_TRUE(verdict.changes.is_null());
    }
}

// A three-day kit pays its first day at the purchase and one more on each of the next two server days, also
// when the player comes back after both; the newbie gold kit's next day waits until the last one is taken.
TEST(KitCreditTest, ACurrencyKitPaysItsDailyRewardOnEachOfItsDaysOnce) {
    constexpr std::int64_t day = 24 * 60 * 60;
    Json options = Options();
    // The shared record lasts one day, which the purchase already pays; three days leave two for
    // SettlePayouts.
    options["Kits"]["Pro"]["halvo.silver_kit"]["duration"] = 3;
    Json profile = Profile();
    gameserver::ShopVerdict verdict = Credit(options, profile, Product("kit.silver"), unixNow);
    ASSERT_EQ(verdict.refusal, 0) << verdict.reason;
    // The update replaces whole top-level members, so the changes have to carry complete values
    // for the members they touch.
    profile.update(verdict.changes);
    ASSERT_EQ(profile["KitsAwards"].size(), 1u);
    // unixNow is 80'000 seconds into its UTC day, so a minute later no new day has begun.
    EXPECT_FALSE(SettlePayouts(profile, unixNow + 60)) << "the first day is paid";

    // Two days have begun since the purchase, so one call has to queue both remaining rewards,
    // making three with the one already waiting.
    std::optional<Json> settled = SettlePayouts(profile, unixNow + 2 * day + 60);
    ASSERT_TRUE(settled);
    profile.update(*settled);
    EXPECT_EQ(profile["KitsAwards"], Json::parse(R"([
        {"itemId": "kit.silver", "price": {"currency": "Silver", "value": 250}},
        {"itemId": "kit.silver", "price": {"currency": "Silver", "value": 250}},
        {"itemId": "kit.silver", "price": {"currency": "Silver", "value": 250}}])"));
    EXPECT_EQ(profile["KitPayouts"], Json::array()) << "all three days paid";
    EXPECT_FALSE(SettlePayouts(profile, unixNow + 5 * day));

    profile = Profile();
    verdict = Credit(options, profile, Product("kit.newbie.gold"), unixNow);
    ASSERT_EQ(verdict.refusal, 0) << verdict.reason;
    profile.update(verdict.changes);
    // Two days are due by the clock, but the single GoldKitAwardVal has no room for a second award
    // while the first is untaken.
    EXPECT_FALSE(SettlePayouts(profile, unixNow + 2 * day)) << "the first day's gold is not taken yet";
    profile["GoldKitAwardIsObtained"] = true;
    settled = SettlePayouts(profile, unixNow + 2 * day);
    ASSERT_TRUE(settled);
    EXPECT_EQ((*settled)["GoldKitAwardIsObtained"], false);
    EXPECT_EQ((*settled)["GoldKitAwardVal"], 5);
    // The purchase left 2 days; although two have begun, only one is queued, so 2 - 1 = 1 stays
    // for a later call.
    EXPECT_EQ((*settled)["KitPayouts"][0]["daysLeft"], 1) << "one day a turn";
    EXPECT_FALSE(settled->contains("KitsAwards"));
}

}  // namespace
