/*
 * Checks the sprite groups through their static calls, with one sprite or object standing in each
 * group. The fixture fills the component while its object is inactive and then ticks the engine
 * once, so each test starts from a finished setup. The tests then show, hide and fade groups, send
 * the event that reveals the gunsight circle, and end with the calls made after the component is
 * gone.
 */
#include "game/hud/GUIControlSpriteGroups.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/ProfileInfo.h"

namespace {

using engine::GameObject;

engine::ui::Sprite* MakeSprite(const char* name) {
    return GameObject::Create(name)->AddComponent<engine::ui::Sprite>();
}

class GUIControlSpriteGroupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* object = GameObject::Create("Groups");
        // Inactive while the lists are filled, so the component first wakes with its groups in
        // place.
        object->SetActive(false);
        groups = object->AddComponent<GUIControlSpriteGroups>();
        groups->moveJoystickSprites = {stick};
        groups->gunSightCircleSprites = {circle};
        groups->consumableButtonsForTouchInterface = {consumable};
        object->SetActive(true);
        engine.Tick();
    }

    // Declared first because members are built in order: the sprites below need a running engine,
    // and it is destroyed after them.
    engine::testing::TestEngine engine;
    engine::ui::Sprite* stick = MakeSprite("Stick");
    engine::ui::Sprite* circle = MakeSprite("Circle");
    GameObject* consumable = GameObject::Create("Consumable");
    GUIControlSpriteGroups* groups = nullptr;
};

TEST_F(GUIControlSpriteGroupsTest, EverythingHidesTheSpriteGroupsButNotTheButtonObjects) {
    // Setup alone has already hidden the circle, before any group call.
    EXPECT_FALSE(circle->gameObject()->activeSelf());
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::Everything(), false);
    EXPECT_FALSE(stick->gameObject()->activeSelf());
    EXPECT_TRUE(consumable->activeSelf());

    // A sprite another part adds comes and goes with the stick from then on.
    engine::ui::Sprite* mark = MakeSprite("GearMark");
    // The call hands out the component's own list, so an element added here joins the group
    // itself.
    GUIControlSpriteGroups::MoveJoystickSprites()->emplace_back(mark);
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::MoveJoystickSprites(), true);
    EXPECT_TRUE(mark->gameObject()->activeSelf());
    EXPECT_TRUE(stick->gameObject()->activeSelf());
    GUIControlSpriteGroups::SetAlphaSpriteGroups(GUIControlSpriteGroups::MoveJoystickSprites(), 0.5F);
    EXPECT_FLOAT_EQ(mark->color().a, 0.5F);
}

TEST_F(GUIControlSpriteGroupsTest, TheGunsightCircleShowsWhenTheOwnShipAppearsOutsideTheTutorial) {
    // Marks the tutorial as done, so the event below counts as one from an ordinary battle.
    ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = true;
    Dispatcher::Send<EventId::MainTankAppeared>();
    EXPECT_TRUE(circle->gameObject()->activeSelf());

    engine::Object::DestroyImmediate(groups->gameObject());
    EXPECT_EQ(GUIControlSpriteGroups::MoveJoystickSprites(), nullptr);
    EXPECT_TRUE(GUIControlSpriteGroups::Everything().empty());
    // With the component gone this passes a null group; the test holds if the call simply returns.
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::MoveJoystickSprites(), false);
}

}  // namespace
