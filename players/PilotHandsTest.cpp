#include "players/PilotHands.h"

#include <gtest/gtest.h>

#include "engine/input/InputMapping.h"
#include "engine/loop/Keyboard.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/hud/buttons/BattleConsumableButton.h"
#include "game/hud/buttons/Module_ConsumableButtons.h"

namespace {

using engine::Keyboard;
using engine::KeyCode;

// A consumable row under the HUD's root, with one button in the first slot of either layout.
class ConsumableRowTest : public ::testing::Test {
protected:
    void SetUp() override { hud = engine::GameObject::Create("Hud"); }
    void TearDown() override { Dispatcher::ResetForTests(); }

    const BattleConsumableButton* MakeRow(engine::GameObject* parent, const char* name) {
        engine::GameObject* object = engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
        auto* button =
            engine::GameObject::Create("btn", object->transform())->AddComponent<BattleConsumableButton>();
        auto* row = object->AddComponent<Module_ConsumableButtons>();
        row->buttonsForTouchInterface = {button};
        row->buttonsForPCInterface = {button};
        return button;
    }
    static const BattleConsumableButton* First() { return deepreign::ConsumableButtonOf("Use Consumable 1"); }

    engine::testing::TestEngine t;
    engine::GameObject* hud = nullptr;
};

// The row is asked for at every frame; its answer follows the row as a scene search would find it.
TEST_F(ConsumableRowTest, TheButtonsFollowTheRowThroughHidingAndReplacement) {
    const BattleConsumableButton* first = MakeRow(hud, "Row");
    engine::GameObject* row = first->gameObject()->transform()->parent()->gameObject();
    EXPECT_EQ(First(), first);
    EXPECT_EQ(First(), first);

    row->SetActive(false);
    EXPECT_EQ(First(), nullptr) << "a hidden row has no buttons to press";
    row->SetActive(true);
    EXPECT_EQ(First(), first);

    const BattleConsumableButton* second = MakeRow(nullptr, "NextRow");
    engine::Object::Destroy(row);
    EXPECT_EQ(First(), second) << "a row on its way out gives way at once";
    t.Tick();
    EXPECT_EQ(First(), second);

    engine::Object::Destroy(second->gameObject()->transform()->parent()->gameObject());
    EXPECT_EQ(First(), nullptr);
    const BattleConsumableButton* third = MakeRow(hud, "Row");
    EXPECT_EQ(First(), third);
    engine::Object::Destroy(hud);
    EXPECT_EQ(First(), nullptr) << "nor does a row whose parent goes";
}

// The naval keyboard map: W shifts up, Q and E turn the turret; the keys reach the actions through it.
TEST(KeyHandsTest, AnActionHoldsItsMappedKeyAndAnAxisItsPolesKeyForItsShareOfTheFrames) {
    engine::testing::TestEngine t;
    deepreign::KeyHands hands;
    hands.Press("Upshift");
    t.Tick();
    EXPECT_TRUE(Keyboard::GetKey(KeyCode::W));
    EXPECT_TRUE(Halvo::Input::GetButton("Upshift"));
    EXPECT_TRUE(hands.GetButton("Upshift"));
    hands.Release("Upshift");
    t.Tick();
    EXPECT_FALSE(Keyboard::GetKey(KeyCode::W));
    EXPECT_FALSE(hands.GetButton("Upshift"));

    hands.SetAxis("Turret Rotation", -0.5F);
    int heldFrames = 0;
    for (int frame = 0; frame < 8; ++frame) {
        hands.Step();
        t.Tick();
        heldFrames += Keyboard::GetKey(KeyCode::Q) ? 1 : 0;
        EXPECT_FALSE(Keyboard::GetKey(KeyCode::E));
    }
    EXPECT_EQ(heldFrames, 4) << "half the frames for half the axis";
    hands.SetAxis("Turret Rotation", 3);
    for (int frame = 0; frame < 3; ++frame) {
        hands.Step();
        t.Tick();
        EXPECT_TRUE(Keyboard::GetKey(KeyCode::E)) << "a full axis holds the key on";
    }
    hands.SetAxis("Turret Rotation", 0);
    hands.Step();
    t.Tick();
    EXPECT_FALSE(Keyboard::AnyKey());

    hands.Press("No Such Action");
    EXPECT_FALSE(hands.GetButton("No Such Action")) << "an action no key is bound to presses nothing";
}

TEST(KeyHandsTest, AKeyThePlayerRemappedIsTheOnePressedAndKeysAreLetGoWithTheHands) {
    engine::testing::TestEngine t;
    engine::InputPlayer* player = Halvo::Input::InputPlayer();
    ASSERT_NE(player, nullptr);
    const engine::InputAction* upshift = engine::InputMapping::GetAction("Upshift");
    ASSERT_NE(upshift, nullptr);
    bool remapped = false;
    for (engine::ControllerMap* map :
         player->GetMaps(engine::ControllerType::Keyboard, engine::InputMapping::keyboardId))
        for (engine::ActionElementMap element : map->ElementMapsWithAction(upshift->id)) {
            element.keyCode = KeyCode::Alpha9;
            remapped = map->ReplaceElementMap(element) || remapped;
        }
    ASSERT_TRUE(remapped);
    {
        deepreign::KeyHands hands;
        hands.Press("Upshift");
        t.Tick();
        EXPECT_TRUE(Keyboard::GetKey(KeyCode::Alpha9));
        EXPECT_FALSE(Keyboard::GetKey(KeyCode::W));
        hands.SetAxis("Turret Rotation Y", 1);
        hands.Step();
        t.Tick();
        EXPECT_TRUE(Keyboard::GetKey(KeyCode::R));
    }
    t.Tick();
    EXPECT_FALSE(Keyboard::AnyKey()) << "no key stays down for whoever plays next";
}

}  // namespace
