/*
 * Follows one layout control between its live transform, its saved state and the text kept in
 * PlayerPrefs. MakeAgent builds a control on a new object, Save writes records under one key, and
 * the text is read back raw through Stored or as records through Load, which ApplySaved then puts
 * on a control. The later tests cover the switches between the live, saved and template states and
 * the holder's flag for unsaved changes.
 */
#include "game/hud/BattleInterfaceAgent.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/core/json/Json.h"

namespace {

using engine::PlayerPrefs;
using engine::Vector2;
using engine::Vector3;

class BattleInterfaceAgentTest : public ::testing::Test {
protected:
    // PlayerPrefs is shared by the whole process, so a layout left by one test would otherwise
    // show up in the next one's Load.
    void SetUp() override { PlayerPrefs::DeleteAll(); }

    static BattleInterfaceAgent* MakeAgent(int32_t id, Vector3 position, Vector3 scale) {
        auto* object = engine::GameObject::Create("Control");
        object->transform()->SetLocalPosition(position);
        object->transform()->SetLocalScale(scale);
        auto* agent = object->AddComponent<BattleInterfaceAgent>();
        agent->id = id;
        return agent;
    }
    // Parses the raw text instead of calling Load, so a test can see the stored types: an id is
    // text here, while Load gives it back as a number. A parse failure is recorded but does not
    // stop the test, so the caller checks the shape before indexing.
    static core::JsonNode Stored() {
        core::JsonNode parsed;
        std::string error;
        EXPECT_TRUE(core::ParseJson(PlayerPrefs::GetString(BattleInterfaceAgent::keySaveLoad), parsed, error));
        return parsed;
    }

    engine::testing::TestEngine engine;
};

TEST_F(BattleInterfaceAgentTest, ASavedControlIsStoredAsItsSavedStateWithATextIdAndComesBackAtZeroDepth) {
    BattleInterfaceAgent* agent = MakeAgent(7, {120, -40, 5}, {1.5F, 1.5F, 1});
    // OnSave takes the live place and scale into the saved state that Record reads, which is why
    // the later move to (1, 2) leaves no trace in the text.
    agent->OnSave();
    // The live transform moves on; only the saved state is written.
    agent->SetPositionV2({1, 2});
    BattleInterfaceAgent::Save({agent->Record()});

    const core::JsonNode stored = Stored();
    ASSERT_TRUE(stored.is_array());
    ASSERT_EQ(stored.size(), 1U);
    EXPECT_EQ(stored[0]["id"], "7");
    // Only x and y are stored. The depth of 5 is lost, and applying the record sets depth 0 even
    // on a control that stood at depth 9.
    EXPECT_EQ(stored[0]["PositionV2"], core::JsonNode({{"x", 120.0}, {"y", -40.0}}));
    EXPECT_EQ(stored[0]["Scale"], core::JsonNode({{"x", 1.5}, {"y", 1.5}, {"z", 1.0}}));

    const std::vector<BattleInterfaceRecord> loaded = BattleInterfaceAgent::Load();
    ASSERT_EQ(loaded.size(), 1U);
    BattleInterfaceAgent* other = MakeAgent(7, {0, 0, 9}, {1, 1, 1});
    other->ApplySaved(loaded[0]);
    EXPECT_EQ(other->transform()->localPosition(), Vector3(120, -40, 0));
    EXPECT_EQ(other->transform()->localScale(), Vector3(1.5F, 1.5F, 1));
    // Applying a record fills the saved state as well as the transform.
    EXPECT_EQ(other->PositionV2Server, Vector2(120, -40));
}

// An empty array is a valid layout and passes without a report. Valid JSON of another kind, such
// as an object, is reported just like text that cannot be parsed, and each case still yields an
// empty list.
TEST_F(BattleInterfaceAgentTest,
       NothingStoredOrAStoredTextThatIsNoArrayGivesAnEmptyLayoutAndABadOneIsReported) {
    EXPECT_TRUE(BattleInterfaceAgent::Load().empty());
    const struct {
        const char* text;
        bool reported;
    } cases[] = {{"[]", false},      {"{}", true}, {"\"text\"", true},
                 {"not json", true}, {"", true},   {"[{\"id\":\"7\",\"Posi", true}};
    for (const auto& c : cases) {
        // A new capture for each case keeps one case's report from counting for the next.
        engine::testing::LogCapture log;
        PlayerPrefs::SetString(BattleInterfaceAgent::keySaveLoad, c.text);
        EXPECT_TRUE(BattleInterfaceAgent::Load().empty()) << c.text;
        EXPECT_EQ(
            log.Contains(engine::LogType::Error, "The stored battle interface layout 'BattleInterfaceData'"),
            c.reported)
            << c.text << ": " << log.Text();
    }
}

// Of the four entries only the bare 7 is dropped. The others stay in order with whatever fields
// could be read, so the entry with id 3 is loaded[2]. Ids are accepted both as numbers and as
// text.
TEST_F(BattleInterfaceAgentTest, ARecordLackingItsScaleKeepsTheControlsOwnScaleAndIsLogged) {
    engine::testing::LogCapture log;
    PlayerPrefs::SetString(BattleInterfaceAgent::keySaveLoad,
                           R"([{"id": 2, "PositionV2": {"x": 10, "y": 20}},
                               {"id": "5", "PositionV2": {"x": 1.5, "y": -2}, "Scale": {"x": 2, "y": 2, "z": 1}},
                               7,
                               {"id": 3, "PositionV2": {"x": "far"}, "Scale": {"x": 1, "y": 1, "z": 1}}])");
    const std::vector<BattleInterfaceRecord> loaded = BattleInterfaceAgent::Load();
    ASSERT_EQ(loaded.size(), 3U);
    EXPECT_TRUE(log.Contains("Error while parsing BattleInterFaceAgents data in this id:2"));
    EXPECT_TRUE(log.Contains("Error while parsing BattleInterFaceAgents data => "));
    EXPECT_TRUE(log.Contains("Error while parsing BattleInterFaceAgents data in this id:3"));

    // The record has a place but no scale, so the control moves to (10, 20) and its own 1.2 is
    // kept and also taken as the saved scale.
    BattleInterfaceAgent* partial = MakeAgent(2, {0, 0, 0}, {1.2F, 1.2F, 1});
    partial->ApplySaved(loaded[0]);
    EXPECT_EQ(partial->transform()->localPosition(), Vector3(10, 20, 0));
    EXPECT_EQ(partial->transform()->localScale(), Vector3(1.2F, 1.2F, 1));
    EXPECT_EQ(partial->ScaleServer, Vector3(1.2F, 1.2F, 1));

    EXPECT_EQ(loaded[1].id, 5);
    EXPECT_EQ(loaded[1].PositionOr({}), Vector2(1.5F, -2));
    EXPECT_EQ(loaded[1].ScaleOr({}), Vector3(2, 2, 1));

    // The x of "far" makes the whole position unreadable, so the control stays at (40, 50) instead
    // of taking half a position.
    BattleInterfaceAgent* unreadable = MakeAgent(3, {40, 50, 0}, {1, 1, 1});
    unreadable->ApplySaved(loaded[2]);
    EXPECT_EQ(unreadable->transform()->localPosition(), Vector3(40, 50, 0));
}

// Three places are told apart: the template's (10, 10), the saved (30, 40) and the live (-5, -5).
// Leaving without saving returns to the second, a reset to the first.
TEST_F(BattleInterfaceAgentTest, SaveExitAndResetMoveBetweenLiveSavedAndTemplateStates) {
    BattleInterfaceAgent* agent = MakeAgent(1, {10, 10, 0}, {1, 1, 1});
    agent->TakeDefaultState();
    agent->SetPositionV2({30, 40});
    agent->SetScale({2, 2, 2});
    agent->OnSave();
    agent->SetPositionV2({-5, -5});
    agent->OnExitDontSave();
    EXPECT_EQ(agent->PositionV2(), Vector2(30, 40));
    EXPECT_EQ(agent->Scale(), Vector3(2, 2, 2));
    agent->OnReset();
    EXPECT_EQ(agent->PositionV2(), Vector2(10, 10));
    EXPECT_EQ(agent->Scale(), Vector3(1, 1, 1));
    // A reset changes the live state only, so the saved place is still there to go back to.
    EXPECT_EQ(agent->PositionV2Server, Vector2(30, 40));
}

TEST_F(BattleInterfaceAgentTest, ClearingTheModifiedFlagForgetsEarlierMovesOfEveryControl) {
    auto* root = engine::GameObject::Create("Copy");
    auto* holder = root->AddComponent<BattleInterfacePrefabHolder>();
    BattleInterfaceAgent* a = MakeAgent(1, {0, 0, 0}, {1, 1, 1});
    BattleInterfaceAgent* b = MakeAgent(2, {0, 0, 0}, {1, 1, 1});
    // The empty slot between the two controls checks that clearing the flags and searching by id
    // both pass over it and reach b.
    holder->battleInterfaceAgents = {a, nullptr, b};
    a->SetPositionV2({5, 0});
    b->SetScale({2, 2, 2});
    holder->SetIsParamsModified(true);
    EXPECT_TRUE(holder->isParamsModified());
    EXPECT_TRUE(a->TransformChanged());

    holder->SetIsParamsModified(false);
    EXPECT_FALSE(holder->isParamsModified());
    EXPECT_FALSE(a->TransformChanged());
    EXPECT_FALSE(b->TransformChanged());
    // Clearing starts the tracking afresh: a new move marks b alone, and a's earlier move stays
    // forgotten.
    b->SetPositionV2({0, 3});
    EXPECT_TRUE(b->TransformChanged());
    EXPECT_FALSE(a->TransformChanged());
    EXPECT_EQ(holder->AgentById(2), b);
    EXPECT_EQ(holder->AgentById(9), nullptr);
}

}  // namespace
