/*
 * Checks how CrewManager reads the "crews" section into GameData and counts gains. The fixture
 * clears the static tables, then creates the components on a test engine, and each test feeds in
 * JSON and looks at the tables and the captured log. One test reads a good section first and then
 * broken ones, to show that the good values stay in force.
 */
#include "game/appearance/CrewManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/json/Json.h"
#include "game/data/CrewInfo.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

namespace {

using engine::LogType;
using engine::testing::LogCapture;

class CrewManagerTest : public ::testing::Test {
protected:
    // As a member it is built before the constructor's body creates objects, and it goes away only
    // after the destructor's body has cleared the statics.
    engine::testing::TestEngine frames;
    CrewManager* manager = nullptr;

    CrewManagerTest() {
        // These tables are static and outlive a test, so they are cleared on both sides of it.
        GameData::ResetForTests();
        ProfileInfo::ResetForTests();
        engine::GameObject::Create("GameData")->AddComponent<GameData>();
        manager = engine::GameObject::Create("CrewManager")->AddComponent<CrewManager>();
    }
    ~CrewManagerTest() override {
        ProfileInfo::ResetForTests();
        GameData::ResetForTests();
    }

    // Splices the text in unchanged, so it must be a JSON value by itself. The "tanks" sibling
    // shows whether more than "crews" gets removed.
    static core::JsonNode TanksData(const std::string& crews) {
        return core::JsonNode::parse(R"({"tanks": [], "crews": )" + crews + "}");
    }

    static std::vector<int> SortedIds() {
        std::vector<int> ids;
        // The ids are read through the stored pointers, so the check also reaches the catalogue
        // entries behind them.
        for (const CrewInfo* crew : GameData::crewSortedByPosition.live())
            ids.push_back(crew->Id());
        return ids;
    }
};

TEST_F(CrewManagerTest, ReadsTheDefinitionsAndTablesAndTakesCrewsOut) {
    LogCapture log;
    core::JsonNode tanks = TanksData(R"({"info": [
        {"id": 4, "position": 2, "name": "Gunners"},
        {"id": 2, "position": 1, "name": "Deck"},
        {"id": 7, "position": 2, "name": "Stokers"},
        {"id": 4, "position": 3, "name": "Gunners again"}],
        "speedupUpgradesPrices": {"inventionTime": [8, 32.5], "prices": [4, 8]}})");
    manager->FromJsonToPropertyData(tanks);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
    EXPECT_FALSE(tanks.contains("crews"));
    EXPECT_TRUE(tanks.contains("tanks"));
    ASSERT_TRUE(GameData::crewInfos);
    EXPECT_EQ(GameData::crewInfos->size(), 3u);
    EXPECT_EQ(GameData::crewInfos->at(4).crewName, "Gunners again") << "the later entry of an id";
    // The catalogue order 4, 2, 7 has positions 3, 1, 2, as the later entry of id 4 brings its own
    // position. Had the first entry stayed, 4 and 7 would tie at 2 and the result would be 2, 4,
    // 7.
    EXPECT_EQ(SortedIds(), (std::vector<int>{2, 7, 4})) << "by position, ties in catalogue order";
    EXPECT_EQ(GameData::crewInventionTimes.live(), (std::vector<float>{8, 32.5F}));
    EXPECT_EQ(GameData::crewSpeedupPrices.live(), (std::vector<float>{4, 8}));
}

// No entry gives a position, so all compare equal and only the stable sort over first appearances
// decides. Walking the map by key would give 3, 5, 9 instead.
TEST_F(CrewManagerTest, EqualPositionsKeepTheOrderOfEachIdsFirstEntry) {
    core::JsonNode tanks = TanksData(R"({"info": [{"id": 9}, {"id": 3}, {"id": 9}, {"id": 5}],
        "speedupUpgradesPrices": {"inventionTime": [1], "prices": [1]}})");
    manager->FromJsonToPropertyData(tanks);
    EXPECT_EQ(SortedIds(), (std::vector<int>{9, 3, 5}));
}

TEST_F(CrewManagerTest, ABrokenSectionLogsItsLineAndKeepsWhatWasRead) {
    struct Case {
        const char* crews;
        const char* error;
    };
    // Sets the values that must survive: id 1, time 8 and price 4.
    core::JsonNode good = TanksData(R"({"info": [{"id": 1}],
        "speedupUpgradesPrices": {"inventionTime": [8], "prices": [4]}})");
    manager->FromJsonToPropertyData(good);
    // The cases share one manager and run on each other's leftovers. Where "info" is broken, id 1
    // survives from an earlier read; where the tables are broken, "info" is read anew, and 8 and 4
    // must remain although some cases offer a 1.
    for (const Case& c : {
             Case{R"({"speedupUpgradesPrices": {"inventionTime": [8], "prices": [4]}})",
                  "Invalid info in key 'crews/info'"},
             Case{R"({"info": {"id": 2}, "speedupUpgradesPrices": {"inventionTime": [8], "prices": [4]}})",
                  "There is no data in key 'crews/info'"},
             Case{R"({"info": [{"id": 1}], "speedupUpgradesPrices": {"inventionTime": [1]}})",
                  "Invalid info in key 'speedupUpgradesPrices'"},
             Case{R"({"info": [{"id": 1}], "speedupUpgradesPrices": null})",
                  "Invalid info in key 'speedupUpgradesPrices'"},
             Case{
                 R"({"info": [{"id": 1}], "speedupUpgradesPrices": {"inventionTime": ["8"], "prices": [1]}})",
                 "Invalid info in key 'speedupUpgradesPrices'"},
             Case{R"({"info": [{"id": 1}]})", "No value with key 'speedupUpgradesPrices'"},
         }) {
        // A fresh capture for each case keeps an earlier case's error from satisfying this one.
        LogCapture log;
        core::JsonNode tanks = TanksData(c.crews);
        manager->FromJsonToPropertyData(tanks);
        EXPECT_TRUE(log.Contains(LogType::Error, c.error)) << c.crews << "\n" << log.Text();
        EXPECT_FALSE(tanks.contains("crews"));
        ASSERT_TRUE(GameData::crewInfos);
        EXPECT_TRUE(GameData::crewInfos->contains(1)) << c.crews;
        EXPECT_EQ(GameData::crewInventionTimes.live(), (std::vector<float>{8})) << c.crews;
        EXPECT_EQ(GameData::crewSpeedupPrices.live(), (std::vector<float>{4})) << c.crews;
    }

    LogCapture log;
    core::JsonNode none = core::JsonNode::parse(R"({"tanks": []})");
    manager->FromJsonToPropertyData(none);
    EXPECT_TRUE(log.Contains(LogType::Error, "No value with key 'crews'"));
    // Without the section neither reader runs, so the missing key is the one error logged.
    EXPECT_EQ(log.Errors(), 1);
}

TEST_F(CrewManagerTest, TheGainsCountAddsTheOwnedCrewsTables) {
    core::JsonNode tanks = TanksData(R"({"info": [
        {"id": 1, "gains": [{"level": 1, "armorGain": 1, "damageGain": 1, "speedGain": 1, "rofGain": 1,
            "consumableEffectParametersGain": 1, "consumableItemParametersGain": 1}]},
        {"id": 2, "gains": []}, {"id": 3}],
        "speedupUpgradesPrices": {"inventionTime": [1], "prices": [1]}})");
    manager->FromJsonToPropertyData(tanks);
    // The gain tables are already there, but nobody owns the crews yet.
    EXPECT_EQ(manager->CrewGainsCount(), 0);
    // Creates the map itself, which the entries below need to go into.
    ProfileInfo::crewUpgrades.live().emplace();
    for (int32_t id : {1, 2, 3})
        ProfileInfo::crewUpgrades->emplace(id, CrewUpgrades(id));
    // A single entry at level 1 makes a table of length 2, an empty list one of length 1, and a
    // crew without "gains" adds 0.
    EXPECT_EQ(manager->CrewGainsCount(), 2 + 1 + 0);
}

}  // namespace
