/*
 * Checks the crew rules against one small catalogue: hiring, a level-up followed until it is
 * settled, and finishing early for gold. Verdicts are fed back as the next profile where a later
 * step depends on an earlier one. Balances sit exactly at a price or one below it, and times on
 * either side of the end, so a shifted comparison shows up.
 */
#include "tools/gameserver/CrewShop.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Json = nlohmann::ordered_json;
namespace crew_shop = gameserver::crew_shop;

constexpr std::int64_t unixNow = 1'700'000'000;
// The client's clock starts a year later than Unix time: 365 x 86400 = 31,536,000 seconds, 1970
// not being a leap year.
constexpr std::int64_t now = unixNow - 31'536'000;

// Crew 2 costs 500 silver and has levels up to 3 (level 2 for 101 gold at a ratio of 1.5, level 3 for 40
// silver); crew 3 is for VIP players, 5 costs 100 gold at 30 % off, 6 is coming soon and 8 hidden.
Json Options() {
    // The discount ends 3600 seconds after unixNow, so it is running in these tests. The speed-up
    // tables give 0.5, 0.25 and 0.75 gold a minute for their three brackets.
    return Json::parse(R"({"TanksData": {"crews": {
        "info": [
            {"id": 2, "price": {"currency": "Silver", "value": 500}, "upgradePriceRatio": 1.5,
             "gains": [{"level": 1}, {"level": 2}, {"level": 3}],
             "upgradesPrices": [{"level": 2, "price": {"currency": "Gold", "value": 101}},
                                {"level": 3, "price": {"currency": 0, "value": 40}}]},
            {"id": 3, "vip": true, "price": {"currency": "Silver", "value": 10}},
            {"id": 5, "price": {"currency": "Gold", "value": 100}},
            {"id": 6, "comingSoon": 1, "price": {"currency": "Silver", "value": 10}},
            {"id": 8, "hidden": 1, "price": {"currency": "Silver", "value": 10}}],
        "speedupUpgradesPrices": {"inventionTime": [8, 32, 64], "prices": [4, 8, 48]}}},
        "DiscountOfferItems": {"CrewOffers": [{"id": 5, "discount": 30, "endTime": 1700003600}]}})");
}

// The profile names no VIP time, which is why hiring crew 3 is expected to fail even with enough
// silver.
Json Profile(std::int64_t silver, std::int64_t gold, Json crews = Json::object()) {
    return Json{{"Silver", silver}, {"Gold", gold}, {"Experience", 0}, {"Crews", std::move(crews)}};
}

// The default arguments describe a crew at rest: no awaited level and no end time.
Json Hired(std::int64_t level, std::int64_t awaited = 0, double readyTime = 0) {
    return Json{{"2",
                 {{"crewId", 2},
                  {"level", level},
                  {"awaitedLevel", awaited},
                  {"levelUpTime", readyTime},
                  {"ownedDecorations", Json::array()}}}};
}

TEST(CrewShopTest, HiringIsCheckedAgainstCatalogueVipAndBalance) {
    struct Case {
        std::string crewId;
        std::int64_t silver, gold;
        int refusal;
        const char* currency;
        std::int64_t left;
    };
    // Balances of 500 and 499 silver stand on both sides of crew 2's price, and 70 gold is exactly
    // 100 less 30 %. 4294967298 is 2^32 + 2, which would pass for crew 2 if the id were cut to 32
    // bits; "2 " checks that trailing characters are not ignored.
    for (const Case& c :
         {Case{"2", 500, 0, 0, "Silver", 0}, Case{"2", 499, 0, 3000, "", 0}, Case{"5", 0, 70, 0, "Gold", 0},
          Case{"3", 100, 0, 1000, "", 0}, Case{"6", 100, 0, 1000, "", 0}, Case{"8", 100, 0, 1000, "", 0},
          Case{"9", 100, 0, 1000, "", 0}, Case{"-2", 900, 0, 1000, "", 0},
          Case{"4294967298", 900, 0, 1000, "", 0}, Case{"2 ", 900, 0, 1000, "", 0}}) {
        const gameserver::ShopVerdict verdict =
            crew_shop::Buy(Options(), Profile(c.silver, c.gold), c.crewId, now, unixNow);
        EXPECT_EQ(verdict.refusal, c.refusal) << c.crewId << ": " << verdict.reason;
        if (c.refusal != 0) {
            // A refusal has to leave nothing that could be written to the profile.
            EXPECT_TRUE(verdict.changes.is_null());
            continue;
        }
        EXPECT_EQ(verdict.changes[c.currency], c.left) << c.crewId;
        const Json& record = verdict.changes["Crews"][c.crewId];
        EXPECT_EQ(record["level"], 1);
        EXPECT_EQ(record["levelUpTime"], 0);
        EXPECT_TRUE(record["ownedDecorations"].is_array());
    }
    EXPECT_EQ(crew_shop::Buy(Options(), Profile(900, 0, Hired(1)), "2", now, unixNow).refusal, 1000)
        << "hired already";
}

TEST(CrewShopTest, ALevelUpIsPricedAndTimedByTheCatalogueAndThenTrains) {
    gameserver::ShopVerdict verdict = crew_shop::BuyLevelUp(Options(), Profile(0, 151, Hired(1)), "2", now);
    ASSERT_EQ(verdict.refusal, 0) << verdict.reason;
    EXPECT_EQ(verdict.changes["Gold"], 0) << "1.5 x 101 cut toward zero";
    const Json& record = verdict.changes["Crews"]["2"];
    EXPECT_EQ(record["level"], 1) << "the level comes when the training ends";
    EXPECT_EQ(record["awaitedLevel"], 2);
    // Level 2 takes the second time of the table, 32 minutes.
    EXPECT_EQ(record["levelUpTime"], static_cast<double>(now + 32 * 60));

    // The crews just returned become the stored ones, so the calls below see the training as
    // running.
    const Json training = Profile(0, 1000, verdict.changes["Crews"]);
    EXPECT_EQ(crew_shop::BuyLevelUp(Options(), training, "2", now).refusal, 1000) << "in training";
    // One gold short of the 151 that the level costs.
    EXPECT_EQ(crew_shop::BuyLevelUp(Options(), Profile(0, 150, Hired(1)), "2", now).refusal, 3000);
    // The catalogue's gains list has three entries, so level 3 is the top whatever the balance.
    EXPECT_EQ(crew_shop::BuyLevelUp(Options(), Profile(900, 900, Hired(3)), "2", now).refusal, 1000)
        << "at the highest level";
    EXPECT_EQ(crew_shop::BuyLevelUp(Options(), Profile(900, 900), "2", now).refusal, 1000) << "not hired";

    // One second early nothing is due; at the end time itself the training is settled.
    EXPECT_FALSE(crew_shop::SettleDue(training, now + 32 * 60 - 1));
    const std::optional<Json> settled = crew_shop::SettleDue(training, now + 32 * 60);
    ASSERT_TRUE(settled);
    EXPECT_EQ((*settled)["Crews"]["2"]["level"], 2);
    EXPECT_EQ((*settled)["Crews"]["2"]["levelUpTime"], 0);
    // Settling cleared the end time, so a much later call finds nothing to do.
    EXPECT_FALSE(crew_shop::SettleDue(Profile(0, 0, (*settled)["Crews"]), now + 99'999));
}

TEST(CrewShopTest, FinishingATrainingCostsTheBracketPriceOfWhatIsLeft) {
    // 20 minutes left lie in the bracket up to 32, at 8 / 32 gold a minute: 5 gold, all the player
    // has. With 4 the call below is refused.
    const Json training = Profile(0, 5, Hired(1, 2, static_cast<double>(now + 20 * 60)));
    gameserver::ShopVerdict verdict = crew_shop::SpeedUp(Options(), training, "2", now);
    ASSERT_EQ(verdict.refusal, 0) << verdict.reason;
    EXPECT_EQ(verdict.changes["Gold"], 0);
    EXPECT_EQ(verdict.changes["Crews"]["2"]["level"], 2);
    EXPECT_EQ(crew_shop::SpeedUp(Options(), Profile(0, 4, training["Crews"]), "2", now).refusal, 3000);
    EXPECT_EQ(crew_shop::SpeedUp(Options(), Profile(0, 99, Hired(1)), "2", now).refusal, 1000)
        << "not in training";
}

}  // namespace
