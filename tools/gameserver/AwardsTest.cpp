/*
 * Checks the award rules as functions of their arguments: each test builds a profile in JSON,
 * calls a rule and compares the changes or the refusal that comes back. The rules store nothing
 * themselves, so a test that asks a second time first merges the returned changes into its profile
 * with update. Options supplies a seven-day calendar and the level coefficients, Bonus the daily
 * state, and one fixed clock value stands behind all the dates.
 */
#include "tools/gameserver/Awards.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
namespace awards = gameserver::awards;

constexpr std::int64_t unixNow = 1'700'000'000;
// Integer division counts the whole UTC days since the epoch: 1,700,000,000 / 86,400 gives 19,675.
constexpr std::int64_t today = unixNow / 86400;
// 19,676 × 86,400 is 1,700,006,400, so the next day begins 6,400 seconds after unixNow.
constexpr std::int64_t nextDay = (today + 1) * 86400;

Json Options() {
    Json days = Json::array();
    // The amounts grow with the day (day 3 gives 3,000, or 6,000 to a VIP), so a payment taken
    // from a neighbouring day shows in the sum.
    for (int day = 1; day <= 7; ++day)
        days.push_back(Json{{"day", day},
                            {"type", "money"},
                            {"money", {{"currency", "Silver"}, {"value", 1000 * day}}},
                            {"vipMoney", {{"currency", "Silver"}, {"value", 2000 * day}}}});
    return Json{{"DailyBattleBonus", {{"days", days}}},
                {"GameData", {{"levelUpAwardCoeffSilver", 500}, {"levelUpAwardCoeffGold", 1.5}}}};
}

// `date` counts days since the epoch, as `today` does, not seconds.
Json Bonus(std::int64_t day, std::int64_t missed, bool available, std::int64_t date) {
    return Json{{"DailyBattleBonus", {{"day", day}, {"missed", missed}, {"isAvailable", available}}},
                {"DailyBattleBonusDate", date}};
}

// The missed days are those strictly between the last battle and today: a last battle at today - 3
// leaves two, so day 3 moves on to day 4 with 2 missed. The calendar starts again once the day and
// the missed days fill its seven: 5 + 2 leaves no room for a day 6, and a gap of 399 days leaves
// none either.
TEST(AwardsTest, TheFirstBattleOfADayMakesTheNextDayOfTheCalendarAvailable) {
    struct Case {
        const char* what;
        Json profile;
        std::int64_t day;
        std::int64_t missed;
    } cases[] = {
        {"a first battle ever", Json::object(), 1, 0},
        {"a battle the day after", Bonus(3, 0, false, today - 1), 4, 0},
        {"two days without a battle", Bonus(3, 0, false, today - 3), 4, 2},
        {"a bonus not taken yesterday is gone", Bonus(2, 0, true, today - 1), 3, 0},
        {"the calendar's end starts it again", Bonus(7, 0, false, today - 1), 1, 0},
        {"missed days shorten the calendar", Bonus(5, 2, false, today - 1), 1, 0},
        {"a gap longer than the calendar", Bonus(1, 0, false, today - 400), 1, 0},
    };
    for (const Case& c : cases) {
        const std::optional<Json> changes = awards::AfterBattle(Options(), c.profile, unixNow);
        ASSERT_TRUE(changes) << c.what;
        Json expected = Bonus(c.day, c.missed, true, today);
        // The changes are compared whole, and these profiles hold no "NextDayServerTime", so
        // AfterBattle has to supply it too.
        expected["NextDayServerTime"] = nextDay;
        EXPECT_EQ(*changes, expected) << c.what;
    }
    // The stored date alone rules this out: "isAvailable" is false here, as it is after the bonus
    // was taken, and must not open the day a second time.
    EXPECT_FALSE(awards::AfterBattle(Options(), Bonus(2, 0, false, today), unixNow))
        << "a second battle today";
    EXPECT_FALSE(awards::AfterBattle(Json::object(), Json::object(), unixNow)) << "no calendar";
}

TEST(AwardsTest, OnlyABattlePlayedToItsEndOpensTheDaysBonus) {
    // A place may come as a number or as text, so "1" counts like 1, while 0 and null are no place
    // at all.
    struct Case {
        Json place;
        bool played;
    } cases[] = {{1, true},    {98, true}, {100, true}, {99, false},
                 {101, false}, {0, false}, {"1", true}, {nullptr, false}};
    for (const Case& c : cases)
        EXPECT_EQ(awards::PlayedToItsEnd(c.place), c.played) << c.place.dump();
}

TEST(AwardsTest, TheDaysBonusIsPaidOnceToThePlayerWhoAsks) {
    // Day 3 of the calendar pays 3,000 silver, which on top of the 100 held makes the 3,100
    // expected below.
    Json profile = Bonus(3, 0, true, today);
    profile["Silver"] = 100;
    EXPECT_NE(awards::TakeDailyBonus(Options(), profile, "8", 7, unixNow).refusal, 0)
        << "another player's id";
    // The whole text has to be the number; a parser that stops at the first non-digit would read
    // "7x" as player 7.
    EXPECT_NE(awards::TakeDailyBonus(Options(), profile, "7x", 7, unixNow).refusal, 0) << "an id with a tail";

    const gameserver::ShopVerdict paid = awards::TakeDailyBonus(Options(), profile, "7", 7, unixNow);
    ASSERT_EQ(paid.refusal, 0) << paid.reason;
    EXPECT_EQ(paid.changes,
              Json::parse(
                  R"({"Silver": 3100, "DailyBattleBonus": {"day": 3, "missed": 0, "isAvailable": false}})"));
    // update replaces the whole "DailyBattleBonus" object, so "isAvailable" is now false and the
    // same request must fail.
    profile.update(paid.changes);
    EXPECT_NE(awards::TakeDailyBonus(Options(), profile, "7", 7, unixNow).refusal, 0) << "a second request";

    Json vip = Bonus(2, 0, true, today);
    // An expiry one minute ahead makes the player a VIP, so day 2 pays its "vipMoney" of 4,000
    // instead of 2,000; the profile holds no silver, which counts as 0.
    vip["VipExpiration"] = unixNow + 60;
    EXPECT_EQ(awards::TakeDailyBonus(Options(), vip, "7", 7, unixNow).changes["Silver"], 4000)
        << "VIP amount";
}

TEST(AwardsTest, EachLevelReachedIsAwardedOnceInTurn) {
    // 2,500 experience is level 5 on the client's scale.
    Json profile{{"Experience", 2500}, {"LastLevelUpAward", 3}, {"Silver", 0}, {"Gold", 0}, {"Fuel", 1.0}};
    // Level 5 is reached but level 3 was paid last, so this call pays level 4 alone: 4 × 500 =
    // 2,000 silver and 4 × 1.5 = 6 gold.
    const gameserver::ShopVerdict fourth = awards::TakeLevelUpAward(Options(), profile, unixNow);
    ASSERT_EQ(fourth.refusal, 0) << fourth.reason;
    EXPECT_EQ(fourth.changes, (Json{{"Silver", 2000},
                                    {"Gold", 6},
                                    {"Fuel", 10.0},
                                    {"MaxFuel", 10},
                                    {"FuelTime", unixNow},
                                    {"LastLevelUpAward", 4}}));
    // Carries "LastLevelUpAward" 4 into the profile; without it the next call would pay level 4
    // again.
    profile.update(fourth.changes);
    const gameserver::ShopVerdict fifth = awards::TakeLevelUpAward(Options(), profile, unixNow);
    ASSERT_EQ(fifth.refusal, 0) << fifth.reason;
    EXPECT_EQ(fifth.changes["Gold"], 6 + 8) << "1.5 × 5 rounded up";
    EXPECT_EQ(fifth.changes["Silver"], 2000 + 2500);
    profile.update(fifth.changes);
    EXPECT_NE(awards::TakeLevelUpAward(Options(), profile, unixNow).refusal, 0) << "no level above 5 reached";
    EXPECT_NE(awards::TakeLevelUpAward(Options(), Json{{"Experience", 0}}, unixNow).refusal, 0)
        << "a new player at level 1";
}

TEST(AwardsTest, TheNewbieGoldKitsAwardIsPaidOnceWhenTheServerQueuedIt) {
    const Json due{{"Gold", 5}, {"GoldKitAwardIsObtained", false}, {"GoldKitAwardVal", 50}};
    const gameserver::ShopVerdict paid = awards::TakeNewbieGoldKitAward(due);
    ASSERT_EQ(paid.refusal, 0) << paid.reason;
    EXPECT_EQ(paid.changes, (Json{{"Gold", 55}, {"GoldKitAwardIsObtained", true}, {"GoldKitAwardVal", 0}}));
    Json after = due;
    after.update(paid.changes);
    // Only the boolean false marks an award as due: true, a missing flag and the text "false" each
    // refuse, even where an amount is present.
    for (const Json& profile :
         {after, Json{{"GoldKitAwardVal", 50}}, Json{{"GoldKitAwardIsObtained", "false"}}})
        EXPECT_EQ(awards::TakeNewbieGoldKitAward(profile).reason, "no newbie gold kit award is due")
            << profile.dump();
}

TEST(AwardsTest, AKitsAwardIsPaidOnceFromTheQueueAndNothingElseIs) {
    // The entry with a negative amount stands first, so it must not block the awards behind it,
    // and the two kit.gold entries differ only in their position.
    const Json queue = Json::parse(R"([
        {"itemId": "kit.broken", "price": {"currency": "Gold", "value": -4}},
        {"itemId": "kit.gold", "price": {"currency": "Gold", "value": 150}},
        {"itemId": "kit.silver", "price": {"currency": "Silver", "value": 25000}},
        {"itemId": "kit.gold", "price": {"currency": "Gold", "value": 150}}])");
    const Json profile{{"Gold", 1}, {"Silver", 2}, {"KitsAwards", queue}};
    const gameserver::ShopVerdict gold = awards::TakeKitAward(profile, "kit.gold");
    ASSERT_EQ(gold.refusal, 0) << gold.reason;
    EXPECT_EQ(gold.changes["Gold"], 151);
    EXPECT_FALSE(gold.changes.contains("Silver"));
    // The first match, queue[1], is taken out, and the others keep their order.
    EXPECT_EQ(gold.changes["KitsAwards"], (Json{queue[0], queue[2], queue[3]})) << "one award of the two";
    EXPECT_EQ(awards::TakeKitAward(profile, "kit.silver").changes["Silver"], 25002);

    struct Case {
        const char* what;
        Json profile;
        const char* itemId;
    } refused[] = {
        {"an award of a kit not queued", profile, "kit.vip"},
        {"a queued award of no amount", profile, "kit.broken"},
        {"no queue", Json{{"Gold", 1}}, "kit.gold"},
        {"an empty id", profile, ""},
    };
    for (const Case& c : refused) {
        const gameserver::ShopVerdict verdict = awards::TakeKitAward(c.profile, c.itemId);
        EXPECT_EQ(verdict.refusal, 1000) << c.what;
        EXPECT_TRUE(verdict.changes.is_null()) << c.what;
    }
}

TEST(AwardsTest, TheNextDaysStartIsSettledOnce) {
    EXPECT_EQ(awards::SettleDay(Json::object(), unixNow), (Json{{"NextDayServerTime", nextDay}}));
    EXPECT_FALSE(awards::SettleDay(Json{{"NextDayServerTime", nextDay}}, unixNow));
}

}  // namespace
