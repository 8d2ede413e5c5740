/*
 * Checks the reading of tasks from JSON and the badge count, identity and countdown derived from
 * them. The badge tests build their models through the readers, so a reading error shows up there
 * too, while the identity test fills a Quest by hand. Times are fixed constants, which keeps the
 * results independent of the clock.
 */
#include "game/quests/Quest.h"

#include <gtest/gtest.h>

#include "game/core/json/Json.h"

namespace {

using HV::Models::BadgeNumber;
using HV::Models::GetQuestHash;
using HV::Models::Quest;
using HV::Models::QuestsModel;
using Action = Quest::QuestAction;

constexpr double now = 1'700'000'000;
// Lies 50,000 seconds after `now`, so tasks and sets are open unless a test passes another expiry.
constexpr std::int64_t later = 1'700'050'000;

core::JsonNode Parse(const char* text) {
    core::JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

core::JsonNode Task(const char* action, int amount, double progress, bool taken = false,
                    std::int64_t expiry = later) {
    return core::JsonNode{{"action", action},
                          {"amount", amount},
                          {"progress", progress},
                          {"isRewardReceived", taken},
                          {"expirationTime", expiry}};
}

// `expiry` applies to the set alone, as each task carries its own. No title is passed, so the
// current one applies; the tests use Kill, Win, Play and Hit here, which no title renames.
QuestsModel Set(core::JsonNode tasks, bool setTaken = false, std::int64_t expiry = later) {
    const core::JsonNode section{{"expirationTime", expiry},
                                 {"value", 5},
                                 {"currency", "Gold"},
                                 {"isRewardReceived", setTaken},
                                 {"tasks", std::move(tasks)}};
    return QuestsModel::Read(&section);
}

TEST(QuestTest, ATaskIsReadInTheTitlesTerms) {
    // Lower-case "move" also covers matching without regard to case. Progress keeps its fraction,
    // 12,500 becoming 12.5.
    const Quest move = Quest::Read(Task("move", 20'000, 12'500), 2, Game::DeepReign);
    EXPECT_EQ(move.Action, Action::Pass);
    EXPECT_FLOAT_EQ(move.Progress, 12.5F);
    EXPECT_EQ(move.Amount, 20);
    EXPECT_EQ(move.SlotId, 2);
    EXPECT_EQ(Quest::Read(Task("Move", 1'999, 0), 0, Game::DeepReign).Amount, 1) << "whole thousands";
    EXPECT_EQ(Quest::Read(Task("Move", 1'000, 0), 0, Game::SkyLancer).Action, Action::Fly);
    EXPECT_EQ(Quest::Read(Task("EarnSilver", 1, 0), 0, Game::BeastQuarrels).Action, Action::EarnCoins);
    EXPECT_EQ(Quest::Read(Task("BuyModule", 1, 0), 0, Game::BeastQuarrels).Action, Action::BuyLevelTank);
    // The same task in another title keeps its action, which shows that the renaming above depends
    // on the title.
    EXPECT_EQ(Quest::Read(Task("BuyModule", 1, 0), 0, Game::DeepReign).Action, Action::BuyModule);
    EXPECT_EQ(Quest::Read(Parse(R"({"action": 19})"), 0).Action, Action::Kill) << "a number is the value";
    // The unknown name, the text amount and the null progress each fall back to a default without
    // stopping the read.
    EXPECT_EQ(Quest::Read(Parse(R"({"action": "Teleport", "amount": "x", "progress": null})"), 0).Action,
              Action::EarnFuel);

    const Quest rewarded = Quest::Read(
        Parse(R"({"reward": {"base": {"value": 300}, "vip": {"value": 2, "currency": "Gold"}}})"), 0);
    ASSERT_TRUE(rewarded.Reward);
    // The base price names no currency and is expected as silver.
    EXPECT_EQ(rewarded.Reward->For(false), ProfileInfo::Price::Silver(300));
    EXPECT_EQ(rewarded.Reward->For(true), ProfileInfo::Price::Gold(2));
    const Quest odd = Quest::Read(Parse(R"({"reward": {"base": 5}})"), 0);
    // The reward itself exists although its base could not be read, unlike the last case, where
    // there is no reward at all.
    ASSERT_TRUE(odd.Reward);
    EXPECT_FALSE(odd.Reward->Base) << "a base that is not an object";
    EXPECT_FALSE(Quest::Read(Parse("{}"), 0).Reward);

    EXPECT_FALSE(QuestsModel::Read(nullptr).Quests);
    const QuestsModel set = Set(core::JsonNode::array({Task("Kill", 3, 0), Task("Win", 1, 0)}));
    ASSERT_TRUE(set.Quests);
    EXPECT_EQ((*set.Quests)[1].SlotId, 1);
    EXPECT_EQ(set.Reward, ProfileInfo::Price::Gold(5));
}

TEST(QuestTest, TheBadgeCountsTasksToCollectAndTasksNotSeen) {
    // Only Kill has reached its amount (3 of 3); Win is at 0 of 1 and Play at 1 of 2.
    const core::JsonNode three =
        core::JsonNode::array({Task("Kill", 3, 3), Task("Win", 1, 0), Task("Play", 2, 1)});
    const QuestsModel model = Set(three);
    EXPECT_EQ(BadgeNumber(&model, std::nullopt, now), 4) << "three unseen tasks and one to collect";

    std::vector<std::string> seen;
    // Identities are collected in list order because BadgeNumber compares them by position.
    for (const Quest& quest : *model.Quests)
        seen.push_back(*GetQuestHash(&quest));
    EXPECT_EQ(BadgeNumber(&model, seen, now), 1) << "seen, one still to collect";
    core::JsonNode four = three;
    four.push_back(Task("Hit", 5, 0));
    const QuestsModel more = Set(four);
    EXPECT_EQ(BadgeNumber(&more, seen, now), 2) << "the fourth task is new";

    // The task is past its expiry while the set still runs. It cannot be collected, and its
    // untaken reward also keeps the set's reward from being due. Passing its identity as seen
    // removes the last possible point.
    const QuestsModel expired = Set(core::JsonNode::array({Task("Kill", 3, 3, false, 1'600'000'000)}));
    EXPECT_EQ(BadgeNumber(&expired, std::vector<std::string>{*GetQuestHash(&(*expired.Quests)[0])}, now), 0);

    // With both task rewards taken and both tasks seen, only the set's own reward can add the
    // point.
    const QuestsModel allTaken =
        Set(core::JsonNode::array({Task("Kill", 3, 3, true), Task("Win", 1, 1, true)}));
    std::vector<std::string> takenSeen;
    for (const Quest& quest : *allTaken.Quests)
        takenSeen.push_back(*GetQuestHash(&quest));
    EXPECT_EQ(BadgeNumber(&allTaken, takenSeen, now), 1) << "the set's reward is due";
    // Differs from the case before in that the set's reward is taken too, which brings the count
    // to 0.
    const QuestsModel setTaken = Set(core::JsonNode::array({Task("Kill", 3, 3, true)}), true);
    EXPECT_EQ(BadgeNumber(&setTaken, std::vector<std::string>{*GetQuestHash(&(*setTaken.Quests)[0])}, now),
              0);
    const QuestsModel empty = Set(core::JsonNode::array());
    EXPECT_EQ(BadgeNumber(&empty, std::nullopt, now), 0) << "no tasks, no set point";
    EXPECT_EQ(BadgeNumber(nullptr, std::nullopt, now), 0);
}

TEST(QuestTest, ATasksIdentityWrapsInThirtyTwoBits) {
    Quest quest;
    quest.Action = Action::Kill;
    quest.ExpirationTime = 1'700'000'000;
    EXPECT_EQ(GetQuestHash(&quest), std::to_string(static_cast<int32_t>((19u * 33u) ^ 1'700'000'000u)));
    // The high half is 1 and the low half 5, which fold to 4; dropping the high half would give 5
    // instead.
    quest.ExpirationTime = (std::int64_t{1} << 32) + 5;
    EXPECT_EQ(GetQuestHash(&quest), std::to_string((19 * 33) ^ 4));
    quest.Action = Action::BuyLevelCrew;
    // All low bits set invert the action's 32 * 33 = 1056, so the signed text is "-1057".
    quest.ExpirationTime = 0xFFFFFFFF;
    EXPECT_EQ(GetQuestHash(&quest), std::to_string(static_cast<int32_t>((32u * 33u) ^ 0xFFFFFFFFu)));
    EXPECT_LT(std::stoll(*GetQuestHash(&quest)), 0) << "negative as a signed number";
    EXPECT_FALSE(GetQuestHash(nullptr));
}

TEST(QuestTest, TheCountdownRollsAPassedDayOnByWholeDays) {
    // The fraction is cut, not rounded: 3,600.9 gives 3,600.
    EXPECT_EQ(HV::Models::SecondsToNextDay(now + 3'600.9, now), 3'600);
    EXPECT_EQ(HV::Models::SecondsToNextDay(now - 100, now), 86'300);
    // Exactly one day late gives a full day, not 0.
    EXPECT_EQ(HV::Models::SecondsToNextDay(now - 86'400, now), 86'400);
    // 1,700,000,000 leaves 80,000 seconds after whole days, so 6,400 remain.
    EXPECT_EQ(HV::Models::SecondsToNextDay(0, now), 86'400 - static_cast<std::int64_t>(now) % 86'400);
}

}  // namespace
