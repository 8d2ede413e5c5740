#include "players/PilotHands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/base/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/loop/Keyboard.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/base/VehicleControls.h"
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

// With the mouse on the view, the view's axes drag the mouse, left button down, across the open screen by
// their share of a full swipe a frame, and start the drag again once it would leave its reach; the turret's
// keys stay up.
TEST(KeyHandsTest, TheMouseOnTheViewDragsWithItsLeftButtonAndStartsAgainBeyondItsReach) {
    engine::testing::TestEngine t;
    const auto width = static_cast<float>(engine::Screen::width());
    deepreign::KeyHands hands;
    hands.SetMouseOnView(true);
    EXPECT_TRUE(hands.Takes("Turret Rotation"));
    hands.SetAxis("Turret Rotation", 1);
    hands.Step();
    t.Tick();
    EXPECT_TRUE(engine::Input::GetMouseButton(0));
    const engine::Vector2 start = engine::Input::mousePosition();
    EXPECT_FLOAT_EQ(start.x, width * 0.62F);
    hands.Step();
    t.Tick();
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().x - start.x,
                    width * deepreign::ScreenHands::FULL_SWIPE_SHARE);
    EXPECT_FALSE(Keyboard::GetKey(KeyCode::E)) << "the mouse, not the key, turns the view";

    const int frames = static_cast<int>(deepreign::ScreenHands::SWIPE_REACH_SHARE /
                                        deepreign::ScreenHands::FULL_SWIPE_SHARE);
    bool let_go = false;
    for (int frame = 0; frame < frames + 2 && !let_go; ++frame) {
        hands.Step();
        t.Tick();
        let_go = !engine::Input::GetMouseButton(0);
    }
    EXPECT_TRUE(let_go) << "a drag at the edge of its reach lets the button go";
    hands.Step();
    t.Tick();
    EXPECT_TRUE(engine::Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, start.x) << "and takes it up again at the start";

    hands.SetAxis("Turret Rotation", 0);
    hands.Step();
    t.Tick();
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
}

// The naval keyboard map binds the gears and not the tank's throttle: the gear goes to its key, the throttle
// is held by the script, and the vehicle reads both; the road says once which way each went.
TEST(SharedHandsTest, AnActionWithAKeyGoesToItsKeyAndOneWithoutIsHeldByTheScript) {
    engine::testing::TestEngine t;
    std::vector<std::string> lines;
    const int sink =
        engine::Debug::AddSink([&](engine::LogType, const std::string& line) { lines.push_back(line); });
    ScriptedControls direct;
    deepreign::KeyHands keys;
    deepreign::SharedHands hands(keys, direct, "the keyboard");
    InputFacadeControls facade;
    deepreign::SharedControls vehicle([&facade]() -> VehicleControls* { return &facade; }, direct);

    hands.Press("Upshift");
    hands.Press("Upshift");
    hands.SetAxis("Move Forward/Backward", 0.5F);
    hands.Step();
    t.Tick();
    EXPECT_TRUE(Keyboard::GetKey(KeyCode::W));
    EXPECT_FALSE(direct.GetButton("Upshift"));
    EXPECT_TRUE(vehicle.GetButton("Upshift"));
    EXPECT_FLOAT_EQ(direct.GetAxis("Move Forward/Backward"), 0.5F);
    EXPECT_FLOAT_EQ(vehicle.GetAxis("Move Forward/Backward"), 0.5F);
    EXPECT_TRUE(hands.GetButton("Upshift"));

    hands.Release("Upshift");
    hands.SetAxis("Move Forward/Backward", 0);
    hands.Step();
    t.Tick();
    EXPECT_FALSE(vehicle.GetButton("Upshift"));
    EXPECT_FLOAT_EQ(vehicle.GetAxis("Move Forward/Backward"), 0);
    engine::Debug::RemoveSink(sink);

    const auto count = [&](std::string_view wanted) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(wanted) != std::string::npos; });
    };
    EXPECT_EQ(count("The player plays \"Upshift\" through the keyboard."), 1);
    EXPECT_EQ(
        count("The player holds \"Move Forward/Backward\" straight: the keyboard gives no control for it."),
        1);
}

}  // namespace
