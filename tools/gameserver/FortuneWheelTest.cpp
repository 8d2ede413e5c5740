/*
 * Tests the wheel's three steps by direct calls with a fixed time, hand-made profiles and chosen
 * draws, so no result depends on chance. Most profiles are built in the state a step expects,
 * without running the steps before it. Where a step's effect on the next one matters, the test
 * merges the changes first.
 */
#include "tools/gameserver/FortuneWheel.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Json = nlohmann::ordered_json;
namespace fortune_wheel = gameserver::fortune_wheel;

constexpr std::int64_t unixNow = 1'700'000'000;
// The client's clock starts in 1971, and 31,536,000 seconds are the 365 days of 1970.
constexpr std::int64_t clientNow = unixNow - 31'536'000;
constexpr std::int64_t today = unixNow / 86400;

// Each sector stands for a case: 1 pays money, 2 has a double weight, 3 is switched off by a
// chance of 0, 4 and 6 have no chance and so weigh 1, and 5 is a kit without contents, which
// cannot be paid. "TanksData" lists the consumable and the decal that sectors 2 and 4 refer to.
Json Options() {
    return Json::parse(R"({
        "TanksData": {"consumables": [{"id": 3}], "decals": [{"id": 2}]},
        "WheelOfFortune": {"attempts": 3, "timeout": 600, "sectors": [
            {"sector": 1, "chance": 1, "type": "money", "money": {"currency": "Silver", "value": 3000}},
            {"sector": 2, "chance": 2, "type": "consumable", "consumable": {"id": 3, "amount": 2}},
            {"sector": 3, "chance": 0, "type": "money", "money": {"currency": "Gold", "value": 100}},
            {"sector": 4, "type": "decal", "decal": {"id": 2, "lifetime": 86400}},
            {"sector": 5, "type": "consumableKit"},
            {"sector": 6, "type": "vip", "vip": {"lifetime": 86400}}]}})");
}

// Carries today's day, so Settle regards the spins as already given unless a test changes it.
Json Wheel(std::int64_t attempts, std::int64_t sector, std::int64_t timeout) {
    return Json{{"WheelOfFortune", {{"attempts", attempts}, {"sector", sector}, {"timeout", timeout}}},
                {"WheelOfFortuneDay", today}};
}

TEST(FortuneWheelTest, EachDayGivesTheOptionsSpinsOnceAndKeepsAPendingPrize) {
    const std::optional<Json> fresh = fortune_wheel::Settle(Options(), Json::object(), unixNow);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(*fresh, Json::parse(R"({"WheelOfFortune": {"attempts": 3, "sector": 0, "timeout": 0},
                                      "WheelOfFortuneDay": )" +
                                  std::to_string(today) + "}"));
    EXPECT_FALSE(fortune_wheel::Settle(Options(), Wheel(0, 0, 0), unixNow)) << "today's spins are given";

    // A used-up record with a prize and a wait pending: the new day may change only the attempts,
    // from 0 to 3.
    Json yesterday = Wheel(0, 4, clientNow + 100);
    yesterday["WheelOfFortuneDay"] = today - 1;
    const std::optional<Json> next = fortune_wheel::Settle(Options(), yesterday, unixNow);
    ASSERT_TRUE(next);
    EXPECT_EQ((*next)["WheelOfFortune"], Wheel(3, 4, clientNow + 100)["WheelOfFortune"]);
}

TEST(FortuneWheelTest, ASpinIsRefusedWithAPrizePendingNoSpinLeftOrBeforeItsTime) {
    // The first three profiles would be allowed to spin but for the one thing named; clientNow + 1
    // is the shortest wait there can be. The last two must read as having no spins.
    struct Case {
        const char* what;
        Json profile;
    } cases[] = {
        {"a prize still to collect", Wheel(2, 1, 0)},
        {"no spin left", Wheel(0, 0, 0)},
        {"before the next spin's time", Wheel(2, 0, clientNow + 1)},
        {"no record at all", Json::object()},
        {"a record that is no object", Json{{"WheelOfFortune", "spin"}}},
    };
    for (const Case& c : cases)
        EXPECT_NE(fortune_wheel::Roll(Options(), c.profile, 0, unixNow).refusal, 0) << c.what;
}

TEST(FortuneWheelTest, TheDrawPicksOnlyPayableSectorsByTheirChances) {
    // Weights: sector 1 one, sector 2 two, sector 3 none, 4 one, 5 unpayable, 6 one: a total of 5.
    const std::map<std::uint64_t, std::int64_t> draws{{0, 1}, {1, 2}, {2, 2}, {3, 4}, {4, 6}, {5, 1}, {9, 6}};
    for (const auto& [draw, sector] : draws) {
        const gameserver::ShopVerdict verdict =
            fortune_wheel::Roll(Options(), Wheel(3, 0, clientNow), draw, unixNow);
        ASSERT_EQ(verdict.refusal, 0) << verdict.reason;
        EXPECT_EQ(verdict.changes["WheelOfFortune"], Wheel(2, sector, clientNow + 600)["WheelOfFortune"])
            << "draw " << draw;
    }
}

TEST(FortuneWheelTest, ThePrizeOfTheSectorWonIsPaidOnce) {
    // The next spin is still 600 seconds away, which must not hold back the prize.
    Json profile = Wheel(2, 1, clientNow + 600);
    profile["Silver"] = 500;
    const gameserver::ShopVerdict paid = fortune_wheel::Reward(Options(), profile, unixNow);
    ASSERT_EQ(paid.refusal, 0) << paid.reason;
    // 500 + 3000 = 3500. The whole set of changes is compared, so an unexpected extra key would
    // fail the test too.
    EXPECT_EQ(paid.changes, Json::parse(R"({"Silver": 3500,
        "WheelOfFortune": {"attempts": 2, "sector": 0, "timeout": )" +
                                        std::to_string(clientNow + 600) + "}}"));

    profile.update(paid.changes);
    EXPECT_NE(fortune_wheel::Reward(Options(), profile, unixNow).refusal, 0) << "a second collection";
}

// The kinds count time differently: the decal's 86400 seconds are kept as 24.0 hours with an end
// on the client's clock, while VIP time ends on the Unix clock. For the consumable, 1 held and 2
// won make 3.
TEST(FortuneWheelTest, PrizesArePaidAsTheirKindsSay) {
    struct Case {
        const char* what;
        std::int64_t sector;
        Json profile;
        // The prize's own changes only; the cleared wheel record is the same for each case and is
        // added in the loop.
        Json paid;
    } cases[] = {
        {"a consumable adds to the count", 2,
         Json{{"Consumables", {{"3", {{"id", 3}, {"count", 1}, {"deathTime", 2147483647}}}}}},
         Json{{"Consumables", {{"3", {{"id", 3}, {"count", 3}, {"deathTime", 2147483647}}}}}}},
        {"a decal is rented on the installed vehicle", 4,
         Json{{"CurrentTank", 1}, {"Tanks", {{"1", Json::object()}}}},
         Json{{"Tanks",
               {{"1",
                 {{"ownedDecals",
                   {{{"id", 2}, {"lifetime", 24.0}, {"deathTime", double(clientNow + 86400)}}}}}}}}}},
        {"VIP time runs from now", 6, Json::object(),
         Json{{"VipExpiration", unixNow + 86400}, {"IsPlayerVip", true}}},
    };
    for (Case& c : cases) {
        c.profile.update(Wheel(1, c.sector, 0));
        const gameserver::ShopVerdict verdict = fortune_wheel::Reward(Options(), c.profile, unixNow);
        ASSERT_EQ(verdict.refusal, 0) << c.what << ": " << verdict.reason;
        Json expected = c.paid;
        // ordered_json compares objects in key order, so the record is appended last, just as
        // Reward adds it after the payment.
        expected["WheelOfFortune"] = Wheel(1, 0, 0)["WheelOfFortune"];
        EXPECT_EQ(verdict.changes, expected) << c.what;
    }
    // Sector 4 can be drawn, since the options describe its decal, but paying it needs an
    // installed vehicle, which this profile lacks.
    EXPECT_NE(fortune_wheel::Reward(Options(), Wheel(1, 4, 0), unixNow).refusal, 0)
        << "a decal for a player without a vehicle";
}

}  // namespace
