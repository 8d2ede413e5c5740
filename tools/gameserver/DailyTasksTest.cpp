/*
 * Follows the daily tasks through their three stages: drawing a set, moving it on by battles and
 * claiming rewards. The helpers build the stored JSON by hand, so each stage is tested without
 * running the one before it. Expected values rest on a fixed time and on balances of 1000 silver
 * and 10 gold, and each time limit is tried at or next to its boundary.
 */
#include "tools/gameserver/DailyTasks.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

using Json = nlohmann::ordered_json;
namespace daily_tasks = gameserver::daily_tasks;
using gameserver::ShopVerdict;

constexpr std::int64_t unixNow = 1'700'000'000;
// This comes to 1,700,006,400, which is 6400 seconds after unixNow, so the calls made 60 seconds
// later still fall on the same day.
constexpr std::int64_t dayEnd = (unixNow / 86400 + 1) * 86400;

Json Price(std::int64_t value, const char* currency) {
    return Json{{"value", value}, {"currency", currency}};
}

Json Options() {
    Json catalogue = Json::array();
    // Six countable actions for three tasks a day leave room for players to be given different
    // sets.
    for (const char* action : {"Play", "Kill", "Win", "Move", "EarnSilver", "EarnExperience"})
        catalogue.push_back({{"action", action},
                             {"amount", std::string(action) == "Move" ? 5000 : 3},
                             {"reward", {{"base", Price(300, "Silver")}, {"vip", Price(450, "Silver")}}}});
    // An action the server cannot count, placed in the list to show that it is never drawn.
    catalogue.push_back({{"action", "BuyDecal"}, {"amount", 1}});
    return Json{{"DailyTasks", {{"Reward", Price(5, "Gold")}, {"tasksADay", 3}, {"catalogue", catalogue}}}};
}

Json Task(const char* action, std::int64_t amount, std::int64_t progress, bool taken = false,
          std::int64_t expiry = dayEnd) {
    // The base price is in silver and the VIP price in gold, so the balance that changes tells
    // which of the two was paid.
    return Json{
        {"action", action},          {"amount", amount},
        {"progress", progress},      {"expirationTime", expiry},
        {"isRewardReceived", taken}, {"reward", {{"base", Price(300, "Silver")}, {"vip", Price(2, "Gold")}}}};
}

// No VIP time is set here, so the player is an ordinary one until a test adds it.
Json Profile(Json tasks, bool setTaken = false) {
    return Json{{"Silver", 1000},
                {"Gold", 10},
                {"DailyTasks",
                 {{"expirationTime", dayEnd},
                  {"value", 5},
                  {"currency", "Gold"},
                  {"isRewardReceived", setTaken},
                  {"tasks", std::move(tasks)}}}};
}

// "shoots" and "hits" are left out; no task in these tests counts them.
Json Result(std::int64_t place, std::int64_t frags, double mileage) {
    return Json{{"result", {{"place", place}}},
                {"stats", {{"frags", frags}, {"deaths", 1}, {"mileage", mileage}}}};
}

TEST(DailyTasksTest, ADayGivesEachPlayerTheirOwnCountableTasksUntilMidnight) {
    const std::optional<Json> settled = daily_tasks::Settle(Options(), Json::object(), 7, unixNow);
    ASSERT_TRUE(settled);
    const Json& set = (*settled)["DailyTasks"];
    EXPECT_EQ(set["expirationTime"], dayEnd);
    EXPECT_EQ(set["value"], 5);
    EXPECT_EQ(set["currency"], "Gold");
    EXPECT_EQ(set["isRewardReceived"], false);
    ASSERT_EQ(set["tasks"].size(), 3u);
    // Collecting the actions in a set makes a repeated task visible as a smaller size.
    std::set<std::string> actions;
    for (const Json& task : set["tasks"]) {
        actions.insert(task["action"].get<std::string>());
        EXPECT_TRUE(daily_tasks::Countable(task["action"].get<std::string>())) << task.dump();
        EXPECT_EQ(task["progress"], 0);
        EXPECT_EQ(task["expirationTime"], dayEnd);
        EXPECT_EQ(task["reward"]["vip"], Price(450, "Silver"));
    }
    EXPECT_EQ(actions.size(), 3u) << "three different tasks";

    EXPECT_EQ(daily_tasks::Settle(Options(), Json::object(), 7, unixNow + 60), settled) << "the same all day";
    EXPECT_FALSE(daily_tasks::Settle(Options(), *settled, 7, unixNow + 60)) << "today's set is kept";
    // dayEnd is the first second of the next day, so the stored expiry no longer matches and a new
    // set is drawn.
    EXPECT_TRUE(daily_tasks::Settle(Options(), *settled, 7, dayEnd)) << "midnight brings a new set";
    // One differing player out of eight is enough, since two players may well draw the same tasks.
    // The draw is fixed by player and day, so the outcome does not vary between runs.
    bool differs = false;
    for (std::int64_t player = 8; player < 16; ++player)
        differs |= daily_tasks::Settle(Options(), Json::object(), player, unixNow) != settled;
    EXPECT_TRUE(differs) << "players are given different tasks";

    // An uncountable action, a number and a bare string: nothing is left to offer, and the
    // malformed entries must not throw.
    Json uncountable = Options();
    uncountable["DailyTasks"]["catalogue"] =
        Json::array({{{"action", "BuyDecal"}, {"amount", 1}}, 5, "Kill"});
    EXPECT_FALSE(daily_tasks::Settle(uncountable, Json::object(), 7, unixNow));
    EXPECT_FALSE(daily_tasks::Settle(Json::object(), Json::object(), 7, unixNow));
}

TEST(DailyTasksTest, OnlyTheBattlesResultMovesTheTasksUpToTheirAmount) {
    // The tasks start part way, so that added progress can be told from replaced progress. The
    // second "Kill" task ended one second before the battle.
    const Json profile = Profile(Json::array({Task("Play", 3, 1), Task("Kill", 5, 4), Task("Move", 5000, 100),
                                              Task("Win", 2, 0), Task("Kill", 5, 0, false, unixNow - 1)}));
    const std::optional<Json> moved =
        daily_tasks::AfterBattle(profile, Result(2, 3, 1234.9), 100, 20, unixNow);
    ASSERT_TRUE(moved);
    const Json& tasks = (*moved)["DailyTasks"]["tasks"];
    // Second place is still a battle played to its end, so 1 becomes 2.
    EXPECT_EQ(tasks[0]["progress"], 2);
    EXPECT_EQ(tasks[1]["progress"], 5) << "stops at the amount";
    // 100 from before plus 1234 of the 1234.9 driven.
    EXPECT_EQ(tasks[2]["progress"], 1334);
    EXPECT_EQ(tasks[3]["progress"], 0) << "second place wins nothing";
    EXPECT_EQ(tasks[4]["progress"], 0) << "an expired task stays";

    // Third place wins nothing and the set has no other task, so there are no changes at all, not
    // an unchanged copy.
    EXPECT_FALSE(
        daily_tasks::AfterBattle(Profile(Json::array({Task("Win", 2, 0)})), Result(3, 0, 0), 0, 0, unixNow));
    EXPECT_FALSE(daily_tasks::AfterBattle(Json::object(), Result(1, 1, 1), 1, 1, unixNow)) << "no set";
    // Place 99 is the result of a battle that the player left early. It blocks "Play" alone, while
    // the two kills are still counted.
    const std::optional<Json> left = daily_tasks::AfterBattle(
        Profile(Json::array({Task("Play", 3, 0), Task("Kill", 5, 0)})), Result(99, 2, 0), 0, 0, unixNow);
    ASSERT_TRUE(left);
    EXPECT_EQ((*left)["DailyTasks"]["tasks"][0]["progress"], 0)
        << "a battle left before its end is not played";
    EXPECT_EQ((*left)["DailyTasks"]["tasks"][1]["progress"], 2) << "its kills count";
    // The result has no place, its mileage is far below 0 and both earnings are negative; none of
    // it may lower or raise progress.
    const std::optional<Json> bad =
        daily_tasks::AfterBattle(Profile(Json::array({Task("Move", 5000, 0)})),
                                 Json{{"stats", {{"mileage", -1e300}}}}, -5, -5, unixNow);
    EXPECT_FALSE(bad) << "a negative or absurd result moves nothing";
}

TEST(DailyTasksTest, ATaskIsPaidOnceWhenDoneAndTheSetAfterAllTasks) {
    // One slot for each state: done and unclaimed, not done, and already taken.
    const Json profile =
        Profile(Json::array({Task("Play", 3, 3), Task("Kill", 5, 2), Task("Win", 2, 2, true)}));
    const ShopVerdict paid = daily_tasks::Claim(profile, nullptr, unixNow);
    EXPECT_NE(paid.refusal, 0) << "the set before every task's reward";

    const std::string first = "0";
    const ShopVerdict task = daily_tasks::Claim(profile, &first, unixNow);
    ASSERT_EQ(task.refusal, 0) << task.reason;
    // 1000 silver plus the base price of 300. That no gold appears in the changes shows the VIP
    // price was not paid as well.
    EXPECT_EQ(task.changes["Silver"], 1300);
    EXPECT_EQ(task.changes["DailyTasks"]["tasks"][0]["isRewardReceived"], true);
    EXPECT_FALSE(task.changes.contains("Gold"));

    Json vip = profile;
    // The same claim is repeated on the same profile with only VIP added: 10 gold plus 2.
    vip["VipExpiration"] = unixNow + 86400;
    const ShopVerdict vipTask = daily_tasks::Claim(vip, &first, unixNow);
    ASSERT_EQ(vipTask.refusal, 0) << vipTask.reason;
    EXPECT_EQ(vipTask.changes["Gold"], 12) << "a VIP player is paid the VIP price";

    Json expired = profile;
    // Expiry equal to the present second is already too late.
    expired["DailyTasks"]["tasks"][0]["expirationTime"] = unixNow;
    // Each refusal uses a slot that is wrong for one reason. "3" is the first position past the
    // three tasks, and "0x1" and the empty string must not be read as a number.
    for (const auto& [what, slot, judged] :
         {std::tuple<const char*, std::string, Json>{"taken already", "2", profile},
          {"not done", "1", profile},
          {"expired", "0", expired},
          {"past the list", "3", profile},
          {"negative", "-1", profile},
          {"not a number", "0x1", profile},
          {"empty", "", profile}}) {
        const ShopVerdict refused = daily_tasks::Claim(judged, &slot, unixNow);
        EXPECT_NE(refused.refusal, 0) << what;
        // A refused claim may answer with null or with an empty object, but it must carry no
        // change.
        EXPECT_TRUE(refused.changes.is_null() || refused.changes.empty()) << what;
    }

    // Both tasks are marked as taken, which is what opens the set's own reward: 10 gold plus 5.
    Json done = Profile(Json::array({Task("Play", 3, 3, true), Task("Kill", 5, 5, true)}));
    const ShopVerdict set = daily_tasks::Claim(done, nullptr, unixNow);
    ASSERT_EQ(set.refusal, 0) << set.reason;
    EXPECT_EQ(set.changes["Gold"], 15);
    EXPECT_EQ(set.changes["DailyTasks"]["isRewardReceived"], true);
    // update() replaces whole top-level keys, the way the changes are meant to be stored, so the
    // second claim sees the raised flag.
    done.update(set.changes);
    EXPECT_NE(daily_tasks::Claim(done, nullptr, unixNow).refusal, 0) << "the set is paid once";
    // An empty list must not count as a set whose tasks were all taken.
    EXPECT_NE(daily_tasks::Claim(Profile(Json::array()), nullptr, unixNow).refusal, 0) << "no tasks, no set";
    EXPECT_NE(daily_tasks::Claim(Json::object(), &first, unixNow).refusal, 0) << "no set at all";
}

}  // namespace
