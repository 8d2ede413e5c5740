/*
 * Checks how matchmaking rules are read, replaced and used to draw a room level and weigh the
 * kinds of bots. The first tests look at parsing and at the stored list; RoomLevelTest then sets
 * up a player and a vehicle catalogue and calls GetMatchmakingGroup. That call returns the level
 * and also leaves its mark on CurrentRule and BotDispatcher::botTypePriorities, which the tests
 * read afterwards. Rules must therefore be loaded before the draw, and the draw made before those
 * are read.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/testing/LogCapture.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/matchmaking/MatchMaker.h"
#include "game/battle/matchmaking/MatchmakerRule.h"
#include "game/core/json/Json.h"
#include "game/core/json/JsonPrefs.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"

namespace {

using engine::LogType;
using engine::testing::LogCapture;
using Matchmaking::MatchMaker;
using Matchmaking::MatchmakerRule;

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a parse error
// the test goes on with whatever the node holds.
core::JsonNode Parse(std::string_view text) {
    core::JsonNode node;
    std::string error;
    EXPECT_TRUE(core::ParseJson(text, node, error)) << error;
    return node;
}

TEST(MatchmakerRuleTest, ARuleReadsItsWeightsAndTheBotKindsOfEveryDeltaWithMissingKeysAsZero) {
    // The numbers differ from key to key, so two swapped keys would show. The tutorial bot's 99 is
    // there to be ignored.
    const MatchmakerRule rule = MatchmakerRule::FromDictionary(JsonPrefs(R"({
        "battlesLimit": 10, "beforeLastRoomChance": 1, "lastRoomChance": 2, "normalRoomChance": 3,
        "nextRoomChance": 4, "afterNextRoomChance": 5,
        "targetBotBeforeLastRoomChance": 11, "agressorBotLastRoomChance": 12, "fighterBotNormalRoomChance": 13,
        "targetBotNextRoomChance": 14, "agressorBotAfterNextRoomChance": 15, "tutorialBotNormalRoomChance": 99})"));
    EXPECT_EQ(rule.ToString(), "battlesLimit=10, beforeLast=1, last=2, normal=3, next=4, afterNext=5");

    using enum BotBehaviours;
    const std::map<int, std::map<BotBehaviours, int>> expected{
        {-2, {{Target, 11}, {Fighter, 0}, {Agressor, 0}}}, {-1, {{Target, 0}, {Fighter, 0}, {Agressor, 12}}},
        {0, {{Target, 0}, {Fighter, 13}, {Agressor, 0}}},  {1, {{Target, 14}, {Fighter, 0}, {Agressor, 0}}},
        {2, {{Target, 0}, {Fighter, 0}, {Agressor, 15}}},
    };
    EXPECT_EQ(rule.botTypeChances, expected) << "the tutorial's kind has no weight";

    EXPECT_EQ(MatchmakerRule::FromDictionary(JsonPrefs("{}")).ToString(),
              "battlesLimit=0, beforeLast=0, last=0, normal=0, next=0, afterNext=0");
}

// A null list logs an error and leaves both rules in place, while a real list replaces them: after
// the third call there is one rule, not three.
TEST(MatchmakerRuleTest, NoRuleListKeepsTheRulesLoadedBefore) {
    LogCapture log;
    const core::JsonNode rules = Parse(R"([{"battlesLimit": 5}, {"battlesLimit": 50}])");
    MatchMaker::SetMatchmakerRules(&rules);
    MatchMaker::SetMatchmakerRules(nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "No matchmaker rules loaded!"));
    ASSERT_EQ(MatchMaker::MatchmakerRules().size(), 2u);
    EXPECT_EQ(MatchMaker::MatchmakerRules()[1].battlesLimit, 50);

    const core::JsonNode other = Parse(R"([{"battlesLimit": 7}])");
    MatchMaker::SetMatchmakerRules(&other);
    ASSERT_EQ(MatchMaker::MatchmakerRules().size(), 1u);
    EXPECT_EQ(MatchMaker::MatchmakerRules()[0].battlesLimit, 7);
}

// The player drives a vehicle of group 3 with some battles; the catalogue's highest group is 4, so levels 1
// to 6 can be drawn.
class RoomLevelTest : public ::testing::Test {
protected:
    // Vehicle 1 is of group 3 and vehicle 2 of group 4; the second exists to raise the catalogue's
    // highest group.
    void SetUp() override {
        for (int id : {1, 2})
            GameData::vehicleInfos->emplace(
                id, VehicleInfo(JsonPrefs(R"({"id": )" + std::to_string(id) + R"(, "tankGroup": )" +
                                          std::to_string(id == 1 ? 3 : 4) + "}")));
        // The 20 is the vehicle's number of battles, which the limits in the cases below are set
        // around.
        ProfileInfo::vehicleUpgrades[1] =
            std::make_shared<VehicleUpgrades>(1, 20, std::nullopt, ModuleType::None, 0.0, 0, 0);
        ProfileInfo::currentVehicle = 1;
        // Above the sandbox level, so a vehicle of the sandbox group is drawn for like the others
        // unless a test lowers this.
        ProfileInfo::level = 10;
    }

    static void Rules(std::string_view json) {
        const core::JsonNode rules = Parse(json);
        MatchMaker::SetMatchmakerRules(&rules);
    }

    LogCapture log;
};

TEST_F(RoomLevelTest, TheLevelIsDrawnFromTheWeightsOfTheRuleTheVehiclesBattlesChoose) {
    struct Case {
        const char* name;
        const char* rules;
        int vehicleGroup;
        int level;
        int ruleLimit;
    };
    // One weight above zero makes the draw certain, for example 3 + 2 = 5 for "two above only". A
    // rule applies while the battles are below its limit: with 20 battles a limit of 20 is already
    // reached and 21 is taken. If no limit is left, the last rule serves. With zero weights the
    // level is 1, even for group 4.
    const Case cases[] = {
        {"own level only", R"([{"battlesLimit": 100, "normalRoomChance": 5}])", 3, 3, 100},
        {"two above only", R"([{"battlesLimit": 100, "afterNextRoomChance": 5}])", 3, 5, 100},
        {"one below only", R"([{"battlesLimit": 100, "lastRoomChance": 5}])", 3, 2, 100},
        {"two below only", R"([{"battlesLimit": 100, "beforeLastRoomChance": 5}])", 3, 1, 100},
        {"all weights zero", R"([{"battlesLimit": 100}])", 4, 1, 100},
        {"the first rule the battles have not reached",
         R"([{"battlesLimit": 20, "lastRoomChance": 1}, {"battlesLimit": 21, "nextRoomChance": 1},
             {"battlesLimit": 99, "normalRoomChance": 1}])",
         3, 4, 21},
        {"the last rule when the battles reached every limit",
         R"([{"battlesLimit": 5, "lastRoomChance": 1}, {"battlesLimit": 20, "normalRoomChance": 1}])", 3, 3,
         20},
        {"a sandbox vehicle of a player above the sandbox", R"([{"battlesLimit": 100, "nextRoomChance": 1}])",
         1, 2, 100},
    };
    for (const Case& c : cases) {
        Rules(c.rules);
        EXPECT_EQ(MatchMaker::GetMatchmakingGroup(c.vehicleGroup), c.level) << c.name;
        // Asserted because the next line reads through the result.
        ASSERT_TRUE(MatchMaker::CurrentRule()) << c.name;
        EXPECT_EQ(MatchMaker::CurrentRule()->battlesLimit, c.ruleLimit) << c.name;
    }
}

TEST_F(RoomLevelTest, CheatersAndNewcomersInSandboxVehiclesGetTheirOwnLevels) {
    Rules(R"([{"battlesLimit": 100, "normalRoomChance": 1}])");
    // A player exactly at the sandbox level still counts as a newcomer.
    ProfileInfo::level = GameDataOptions::playerSandboxLevel;
    EXPECT_EQ(MatchMaker::GetMatchmakingGroup(MatchMaker::SANDBOX_VEHICLE_GROUP),
              MatchMaker::SANDBOX_MATCHMAKING_GROUP);
    EXPECT_EQ(MatchMaker::GetMatchmakingGroup(2), 2) << "only the sandbox vehicle's group";
    // The player remains a newcomer here, so the last check shows that the cheaters' level goes
    // before the sandbox one.
    ProfileInfo::SetIsCheater(true);
    EXPECT_EQ(MatchMaker::GetMatchmakingGroup(2), MatchMaker::CHEATER_MATCHMAKING_GROUP);
    EXPECT_EQ(MatchMaker::GetMatchmakingGroup(MatchMaker::SANDBOX_VEHICLE_GROUP),
              MatchMaker::CHEATER_MATCHMAKING_GROUP);
}

// A room above the own group gives its bots the weights of the delta below: own group minus level.
TEST_F(RoomLevelTest, TheBotKindsFollowTheOwnGroupMinusTheLevel) {
    // Group 3 with weight on the next level alone gives level 4, and 3 - 4 = -1 selects the
    // "LastRoomChance" weights. The agressor's 9 belongs to delta +1 and would appear if the
    // subtraction were turned round.
    Rules(R"([{"battlesLimit": 100, "nextRoomChance": 1,
               "targetBotBeforeLastRoomChance": 7, "fighterBotLastRoomChance": 8, "agressorBotNextRoomChance": 9}])");
    ASSERT_EQ(MatchMaker::GetMatchmakingGroup(3), 4);
    using enum BotBehaviours;
    EXPECT_EQ(BotDispatcher::botTypePriorities,
              (std::map<BotBehaviours, int>{{Target, 0}, {Fighter, 8}, {Agressor, 0}}));

    ProfileInfo::SetIsCheater(true);
    // Called for its effect on the bot weights; the level itself is covered by another test. The
    // weights now come from delta -2, hence the target bot's 7.
    MatchMaker::GetMatchmakingGroup(3);
    EXPECT_EQ(BotDispatcher::botTypePriorities,
              (std::map<BotBehaviours, int>{{Target, 7}, {Fighter, 0}, {Agressor, 0}}))
        << "a level of its own leaves the first rule's weights two levels down";
}

TEST_F(RoomLevelTest, WithoutRulesNoLevelIsDrawn) {
    EXPECT_EQ(MatchMaker::GetMatchmakingGroup(3), std::nullopt);
    EXPECT_TRUE(log.Contains(LogType::Error, "no matchmaker rules")) << log.Text();
    // A rule exists this time, but its weights add up to less than zero, so the result is again no
    // level.
    Rules(R"([{"battlesLimit": 100, "normalRoomChance": -5}])");
    EXPECT_EQ(MatchMaker::GetMatchmakingGroup(3), std::nullopt) << "weights below zero cannot be drawn from";
}

}  // namespace
