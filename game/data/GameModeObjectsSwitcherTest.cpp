/*
 * Builds a switcher from a scene-like template and checks which of its three child objects are
 * active as the mode changes. Start does its first pass during a Tick, so the tests tick before
 * relying on the switcher's work; after that, SetMode takes effect at once through the event.
 */
#include "game/data/GameModeObjectsSwitcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/TestEngine.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"

namespace {

using engine::GameObject;
using Mode = GameData::GameMode;

// A switcher as a scene sets it: a deathmatch sign, and a team sign with its score board.
const char* kSwitcher = R"({"name": "Modes", "components": [
  {"type": "GameModeObjectsSwitcher", "fields": {"objects": [
    {"gameMode": 1, "list": ["Modes/Deathmatch"]},
    {"gameMode": 2, "list": ["Modes/Team", "Modes/Board"]}]}}],
 "children": [{"name": "Deathmatch"}, {"name": "Team"}, {"name": "Board", "active": false}]})";

class GameModeObjectsSwitcherTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    std::unique_ptr<engine::Template> prefab = engine::Template::Parse("Modes", kSwitcher);
    GameObject* root = nullptr;
    GameModeObjectsSwitcher* switcher = nullptr;

    // The order matters: the tutorial must be done for Mode() to report the stored mode, and both
    // modes must be enabled before SetMode, or a request could fall back to another one.
    void SetUp() override {
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
        GameData::gameModes = {Mode::Deathmatch, Mode::Team};
        GameData::SetMode(Mode::Deathmatch);
        root = engine::Instantiate(prefab.get());
        switcher = root->GetComponent<GameModeObjectsSwitcher>();
    }
    // Joins the names of the active children with spaces, in the fixed order below; a destroyed
    // child is skipped like an inactive one.
    std::string Shown() const {
        std::string shown;
        for (const char* name : {"Deathmatch", "Team", "Board"})
            if (const engine::Transform* object = root->transform()->Find(name);
                object && object->gameObject()->activeSelf())
                shown += std::string(shown.empty() ? "" : " ") + name;
        return shown;
    }
};

TEST_F(GameModeObjectsSwitcherTest, TheFirstFrameAndEveryModeChangeShowOnlyTheCurrentModesObjects) {
    ASSERT_NE(switcher, nullptr);
    ASSERT_EQ(switcher->objects.size(), 2u);
    EXPECT_EQ(Shown(), "Deathmatch Team") << "as the scene left them before the first frame";
    t.Tick();
    EXPECT_EQ(Shown(), "Deathmatch");
    GameData::SetMode(Mode::Team);
    EXPECT_EQ(Shown(), "Team Board");
    GameData::SetMode(Mode::Deathmatch);
    EXPECT_EQ(Shown(), "Deathmatch");
}

TEST_F(GameModeObjectsSwitcherTest,
       WithoutAnEntryForTheModeEveryListedObjectIsHiddenAndGoneObjectsAreSkipped) {
    GameData::SetMode(Mode::Team);
    t.Tick();
    ASSERT_EQ(Shown(), "Team Board");
    // Drops the Deathmatch entry, the first in the template, leaving only the Team one.
    switcher->objects.erase(switcher->objects.begin());
    // The Team entry still refers to the destroyed board, so the next update has to pass over it.
    GameObject::DestroyImmediate(root->transform()->Find("Board")->gameObject());
    GameData::SetMode(Mode::Deathmatch);
    EXPECT_EQ(Shown(), "")
        << "the deathmatch sign is no longer listed and the team objects are not of the mode";
}

TEST_F(GameModeObjectsSwitcherTest, AGoneSwitcherNoLongerFollowsTheMode) {
    t.Tick();
    GameObject* team = root->transform()->Find("Team")->gameObject();
    GameObject::Destroy(switcher);
    // Destroy is deferred, so a frame must pass before the switcher is gone and has unsubscribed.
    // Team was hidden by the first Tick and stays so.
    t.Tick();
    GameData::SetMode(Mode::Team);
    EXPECT_FALSE(team->activeSelf());
}

}  // namespace
