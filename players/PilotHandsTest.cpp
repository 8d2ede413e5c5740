/*
 * Builds small battle screens and keyboards and checks that what a pilot asks of its hands arrives
 * where the vehicle reads it. A test sets a wish with Press, Release or SetAxis, lets Step turn it
 * into touches, keys or mouse moves where the hands need it, and ticks the engine before it looks
 * at the input. The finger tests share a fixture that fixes the screen, the interface camera and
 * the touch platform, so that world units can be read as pixels. The lookup of the consumable row
 * is tested apart, with no hands at all, and the last test joins keys and script behind one
 * vehicle.
 */
#include "players/PilotHands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/base/Debug.h"
#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"
#include "engine/loop/Keyboard.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIItem.h"
#include "game/battle/BattleController.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/air/SpaceshipController.h"
#include "game/controls/input/FakeJoystick.h"
#include "game/controls/input/Input.h"
#include "game/controls/input/JoystickController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/Titles.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/buttons/BattleConsumableButton.h"
#include "game/hud/buttons/BattleConsumableButtonJ.h"
#include "game/hud/buttons/FlareButtonRQL.h"
#include "game/hud/buttons/Module_ConsumableButtons.h"
#include "game/hud/buttons/ThrottleLevel.h"
#include "players/Fingers.h"

namespace {

using engine::Keyboard;
using engine::KeyCode;

// A consumable row under the HUD's root, with one button in the first slot of either layout.
class ConsumableRowTest : public ::testing::Test {
protected:
    void SetUp() override { hud = engine::GameObject::Create("Hud"); }
    void TearDown() override { Dispatcher::ResetForTests(); }

    // The same button goes into both layouts, so the answer does not depend on whether the touch
    // or the desktop list is read. With a null parent the row stands at the scene's root, beside
    // the HUD and not under it.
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

    // Declared before the objects that live in it: the engine is built before SetUp creates the
    // first one.
    engine::testing::TestEngine t;
    engine::GameObject* hud = nullptr;
};

// The row is asked for at every frame; its answer follows the row as a scene search would find it.
TEST_F(ConsumableRowTest, TheButtonsFollowTheRowThroughHidingAndReplacement) {
    const BattleConsumableButton* first = MakeRow(hud, "Row");
    // The button sits on the row's child "btn", so the row is one step up from it.
    engine::GameObject* row = first->gameObject()->transform()->parent()->gameObject();
    EXPECT_EQ(First(), first);
    // Asked twice with nothing changed between, so that an answer remembered from the first look
    // is tried as well as a fresh one.
    EXPECT_EQ(First(), first);

    row->SetActive(false);
    EXPECT_EQ(First(), nullptr) << "a hidden row has no buttons to press";
    row->SetActive(true);
    EXPECT_EQ(First(), first);

    // The next row is made while the first still stands, so that at the moment of the destruction
    // there is another row to fall back on.
    const BattleConsumableButton* second = MakeRow(nullptr, "NextRow");
    engine::Object::Destroy(row);
    EXPECT_EQ(First(), second) << "a row on its way out gives way at once";
    // The tick carries out the pending destruction. The answer has to be the same before it, with
    // the old row merely marked, and after it, with the old row gone.
    t.Tick();
    EXPECT_EQ(First(), second);

    engine::Object::Destroy(second->gameObject()->transform()->parent()->gameObject());
    EXPECT_EQ(First(), nullptr);
    // This row hangs under the HUD again, so that the last step can take it away through its
    // parent, without the row itself being destroyed by name.
    const BattleConsumableButton* third = MakeRow(hud, "Row");
    EXPECT_EQ(First(), third);
    engine::Object::Destroy(hud);
    EXPECT_EQ(First(), nullptr) << "nor does a row whose parent goes";
}

// The pilot looks over the whole row at once where it only reads it: each slot's button is the one asked for
// alone, whatever the row holds.
TEST_F(ConsumableRowTest, TheWholeRowIsTheButtonsOfEachAction) {
    // The yardstick: one lookup for each action, gathered in the order of the actions. The lookup
    // of the whole row is compared with it, so the test need not say which button belongs to which
    // slot.
    const auto each = [] {
        std::array<const BattleConsumableButton*, std::size(deepreign::CONSUMABLE_ACTIONS)> alone{};
        for (std::size_t slot = 0; slot < alone.size(); ++slot)
            alone[slot] = deepreign::ConsumableButtonOf(deepreign::CONSUMABLE_ACTIONS[slot]);
        return alone;
    };
    EXPECT_EQ(deepreign::ConsumableButtons(), each()) << "no row";
    MakeRow(hud, "Row");
    auto* row = hud->transform()->Find("Row")->gameObject()->GetComponent<Module_ConsumableButtons>();
    // The new buttons hang under the row itself, so hiding the row at the end hides them with it.
    const auto button = [&](const char* name) {
        return engine::GameObject::Create(name, row->transform())->AddComponent<BattleConsumableButton>();
    };
    // A copy of the one-button list MakeRow filled in, taken before the loop below writes over the
    // row's lists.
    const Module_ConsumableButtons::Buttons one = row->buttonsForPCInterface;
    const Module_ConsumableButtons::Buttons four = {button("a"), button("b"), button("c"), button("d")};
    const Module_ConsumableButtons::Buttons super = {button("super"), button("second")};
    // Six cases: 0, 1 or 4 buttons, each with 0 or 2 super weapon buttons. Three actions name
    // plain consumables and one the super weapon, so the lists are in turn empty, too short and
    // longer than the actions can use.
    for (const auto& layout : {Module_ConsumableButtons::Buttons{}, one, four})
        for (const auto& superWeapons : {Module_ConsumableButtons::Buttons{}, super}) {
            // Both layouts get the same list, so the case named in the trace is the one tested,
            // whichever interface is read.
            row->buttonsForTouchInterface = row->buttonsForPCInterface = layout;
            row->superWeaponsButtonsForTouchInterface = row->superWeaponsButtonsForPCInterface = superWeapons;
            SCOPED_TRACE(testing::Message()
                         << layout.size() << " buttons, " << superWeapons.size() << " super");
            EXPECT_EQ(deepreign::ConsumableButtons(), each());
        }
    // The row still holds the lists of the loop's last case, four buttons and two super ones, so
    // hiding it is what changes here.
    row->gameObject()->SetActive(false);
    EXPECT_EQ(deepreign::ConsumableButtons(), each()) << "a hidden row";
}

// A touch screen of 800 x 600 under an interface camera at one world unit a pixel that renders layer 5, and
// a person's fingers on it.
class ScreenHandsTest : public ::testing::Test {
protected:
    static constexpr int LAYER = 5;

    // An orthographic size of 300 is half the view's height: 600 units over 600 pixels, hence one
    // unit a pixel, with the world's origin at the middle of the screen. A box at x = 300 is
    // therefore centred on pixel 400 + 300 = 700. The camera stands back at z = -10 so that what
    // lies at z = 0 is in front of it.
    void SetUp() override {
        engine::Screen::ResetForTests();
        engine::Screen::SetResolution(800, 600, true);
        auto* camera = engine::GameObject::Create("HudCamera");
        camera->transform()->SetPosition({0, 0, -10});
        auto* ui = camera->AddComponent<engine::ui::UICamera>();
        ui->SetOrthographicSize(300);
        // The mask is a set of bits, one for each layer: 1 << 5 lets layer 5 through and nothing
        // else.
        ui->SetCullingMask(1 << LAYER);
        fingers = engine::GameObject::Create("Fingers")->AddComponent<deepreign::Fingers>();
        Halvo::Input::InputPlayer();
    }
    void TearDown() override {
        Dispatcher::ResetForTests();
        engine::Screen::ResetForTests();
    }

    // An object on the camera's layer, drawn as a box of that size where it stands.
    static engine::GameObject* Shown(engine::GameObject* parent, const char* name, engine::Vector2 size,
                                     engine::Vector3 at = {}) {
        engine::GameObject* object = engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
        // Without the layer the camera's mask leaves the object out, and a finger looking for it
        // through that camera has nothing to land on.
        object->SetLayer(LAYER);
        // The place is relative to the parent: a thumb under a track moves with the track.
        object->transform()->SetLocalPosition(at);
        object->AddComponent<engine::ui::SlicedSprite>()->SetDimensions(size);
        return object;
    }
    // Reads the game's input, as a vehicle does, and not the hands' own idea of what they hold.
    static bool Held(const char* action) { return Halvo::Input::GetButton(action); }
    void Frames(deepreign::PilotHands& hands, int count) {
        for (int frame = 0; frame < count; ++frame) {
            // Step goes before the tick: it places the fingers for the frame that the tick then
            // plays. Callers set their axes before Frames, and the value stays in force for all
            // the counted frames.
            hands.Step();
            t.Tick();
        }
    }

    engine::testing::TestEngine t{0.05};
    // The platform is pinned to touch and not web, so the tests do not depend on the machine that
    // runs them.
    core::HookSwap<decltype(BattleGUI::touchSupported)> touch{BattleGUI::touchSupported, [] { return true; }};
    core::HookSwap<decltype(BattleGUI::isWebPlatform)> web{BattleGUI::isWebPlatform, [] { return false; }};
    deepreign::Fingers* fingers = nullptr;
};

// The flying titles' slider, its track 100 high with the thumb's travel from 10 to 90, on the battle
// screen's root, and the own space ship it throttles.
class ThrottleHandsTest : public ScreenHandsTest {
protected:
    // The base comes first, since the slider needs the camera and the screen. The ship is given
    // its data before it is named the main vehicle, and the event that the main vehicle has
    // appeared is sent last, once ship, slider and battle screen all stand.
    void SetUp() override {
        ScreenHandsTest::SetUp();
        BattleController* battle = battle::testing::AddController();
        auto* ship = engine::GameObject::Create("Ship")->AddComponent<SpaceshipController>();
        ship->data = std::make_shared<TankData>();
        ship->data->playerId = 1;
        battle->SetMainVehicle(ship);

        engine::GameObject* object = engine::GameObject::Create("Throttle");
        object->SetLayer(LAYER);
        // Held inactive while its parts are put in, so that the slider does not wake with its
        // track, thumb and filler still unset. The battle screen's root below is treated the same
        // way.
        object->SetActive(false);
        slider = object->AddComponent<ThrottleLevel>();
        engine::GameObject* track = Shown(object, "Track", {10, 100}, {200, -50, 0});
        slider->sprBackground = track->GetComponent<engine::ui::SlicedSprite>();
        // The thumb starts at 10, the bottom of its travel. With 10 kept free at either end of a
        // track 100 high, 80 units of travel are left.
        engine::GameObject* thumb = Shown(track, "Thumb", {30, 10}, {0, 10, 0});
        thumb->AddComponent<engine::ui::UIItem>();
        slider->thumb = thumb;
        engine::GameObject* filler = Shown(track, "Filler", {10, 0});
        filler->AddComponent<engine::BoxCollider>()->SetSize({10, 100, 1});
        slider->filler = filler;
        slider->bottomThumbOffset = 10;
        slider->topThumbOffset = 10;
        slider->maxFillerSizeOffset = 20;
        engine::GameObject* root = engine::GameObject::Create("BattleGUI");
        root->SetActive(false);
        root->AddComponent<BattleGUI>()->throttleLevel = slider;
        root->SetActive(true);
        object->SetActive(true);
        t.Tick();
        Dispatcher::Send<EventId::MainTankAppeared>();
    }
    // The thumb is the track's child, so this height is measured in the track's space, from 10 to
    // 90, wherever the track stands on the screen.
    float ThumbHeight() const { return slider->thumb->transform()->localPosition().y; }

    ThrottleLevel* slider = nullptr;
};

// The accelerator held over drags the thumb with a finger at the pace its keys would move it; let go, the
// finger is lifted and the throttle stays where it was left.
TEST_F(ThrottleHandsTest, AFingerDragsTheThumbAsFastAsTheAcceleratorAsksAndLeavesItWhereItWants) {
    deepreign::ScreenHands hands(*fingers);
    ASSERT_TRUE(hands.Takes("Accelerator"));
    hands.SetAxis("Accelerator", 1);
    // These frames give the finger time to land on the thumb and start the drag, so that the
    // measurement below covers steady movement and not the landing.
    Frames(hands, 4);
    EXPECT_TRUE(slider->isThumbPressed) << "the finger is on the thumb";
    const float before = ThumbHeight();
    Frames(hands, 4);
    // 2 x 50 units a second, for four frames of 0.05 s.
    EXPECT_NEAR(ThumbHeight() - before, 20, 0.01F);
    hands.SetAxis("Accelerator", 0.5F);
    // One frame for the new pace to take hold before the height is noted. After it, half of 100
    // units a second over 0.2 seconds gives 10.
    Frames(hands, 1);
    const float slower = ThumbHeight();
    Frames(hands, 4);
    EXPECT_NEAR(ThumbHeight() - slower, 10, 0.01F) << "half the axis, half the pace";

    hands.SetAxis("Accelerator", 0);
    Frames(hands, 3);
    EXPECT_FALSE(slider->isThumbPressed);
    EXPECT_EQ(engine::Input::touchCount(), 0);
    const float left = ThrottleLevel::Value();
    // The two measured drags alone raised the thumb by 20 + 10 of its 80 units, which is 0.375 of
    // the travel if the value grows evenly with it. The bound proves that there is a raised
    // throttle to keep, as a value of 0 would pass the next check for nothing.
    EXPECT_GT(left, 0.3F);
    Frames(hands, 3);
    EXPECT_FLOAT_EQ(ThrottleLevel::Value(), left);

    hands.SetAxis("Accelerator", -1);
    // At 5 units a frame, 30 frames ask for 150 units, well over the 80 there are, so the thumb is
    // bound to meet its lower end whatever the landing costs.
    Frames(hands, 30);
    EXPECT_FLOAT_EQ(ThumbHeight(), 10) << "down to the bottom of its travel, no further";
    EXPECT_FLOAT_EQ(ThrottleLevel::Value(), 0);

    // The axis is still held at -1 here. The finger has to leave because the slider no longer
    // takes it, not because the pilot stopped asking.
    slider->SetIsOn(false);
    EXPECT_FALSE(hands.Takes("Accelerator")) << "a slider switched off takes no finger";
    Frames(hands, 2);
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

// The helicopter's flare button stands apart from the screen's fire buttons: a finger presses it, and the
// vehicle reads its flare's action.
TEST_F(ScreenHandsTest, AFingerPressesTheHelicoptersFlareButton) {
    // The title's maps come first: the action is read back through them once the button is
    // pressed.
    Halvo::Input::UpdateMapsStatus(Interface::RotorQuarrel);
    engine::GameObject* object = engine::GameObject::Create("Flare");
    object->SetActive(false);
    auto* flare = object->AddComponent<FlareButtonRQL>();
    // Centred 300 right of and 200 below the middle, and 60 wide, the button ends at 330 and 230,
    // inside the screen's half sizes of 400 and 300.
    flare->fireButton = Shown(object, "Button", {60, 60}, {300, -200, 0})->AddComponent<engine::ui::UIItem>();
    flare->shellType = GunShellInfo::ShellType::Flare;
    object->SetActive(true);
    t.Tick();

    deepreign::ScreenHands hands(*fingers);
    ASSERT_TRUE(hands.Takes("Launch Flare"));
    hands.Press("Launch Flare");
    Frames(hands, 3);
    // Two sides of one press: the hands say that they hold the button, and the game's input says
    // that the press arrived.
    EXPECT_TRUE(hands.GetButton("Launch Flare"));
    EXPECT_TRUE(Held("Launch Flare"));
    hands.Release("Launch Flare");
    Frames(hands, 3);
    EXPECT_FALSE(Held("Launch Flare"));

    object->SetActive(false);
    // Time runs on before the question, so that a button found earlier is not simply remembered.
    t.Tick(30);
    EXPECT_FALSE(hands.Takes("Launch Flare")) << "a hidden button is looked for again, and not found";
}

// The animal title's consumable stick: a tap of the button whose consumable is thrown along an arc attacks
// with it; a button of a consumable used where the animal stands is no stick.
TEST_F(ScreenHandsTest, AFingerTapsTheConsumableStickOfTheThrownConsumable) {
    Halvo::Input::UpdateMapsStatus(Interface::BeastQuarrels);
    for (const bool thrown : {true, false}) {
        // Stands in for the vehicle's own consumable data, so no vehicle is needed. Between the
        // two passes only the last field differs, and with it whether the button acts as a stick.
        // The swap lives for one pass of the loop.
        core::HookSwap<decltype(BattleConsumableButton::myVehicleConsumable)> carried{
            BattleConsumableButton::myVehicleConsumable,
            [thrown](int32_t) { return BattleConsumableButton::ConsumableData{1, 0, 1, thrown}; }};
        engine::GameObject* object = engine::GameObject::Create("Row");
        object->SetActive(false);
        engine::GameObject* shown = Shown(object, "Rocket", {60, 60}, {-300, -200, 0});
        auto* stick = shown->AddComponent<BattleConsumableButtonJ>();
        stick->uiitem = shown->AddComponent<engine::ui::UIItem>();
        auto* row = object->AddComponent<Module_ConsumableButtons>();
        row->buttonsForTouchInterface = {stick};
        object->SetActive(true);
        t.Tick();
        // Comes after the row has woken and while the replaced data is in force, so the button
        // takes up the consumable of this pass.
        stick->Init(7, 0);

        deepreign::ScreenHands hands(*fingers);
        EXPECT_EQ(hands.Takes("Consumable Attack"), thrown);
        if (thrown) {
            hands.Press("Consumable Attack");
            Frames(hands, 3);
            EXPECT_TRUE(Held("Consumable Attack"));
            EXPECT_TRUE(stick->JoystickPressed());
            hands.Release("Consumable Attack");
            Frames(hands, 3);
            EXPECT_FALSE(Held("Consumable Attack"));
            // A press that dragged the stick over would aim. The finger must come down and go up
            // without turning it into that.
            EXPECT_FALSE(Held("Aim Consumable Attack")) << "a tap, not an aim";
        }
        // The row is gone, tick included, before the next pass builds its own, so the second pass
        // cannot find the first one's stick.
        engine::Object::Destroy(object);
        t.Tick();
    }
}

// The animal's move stick with its decorative stick over it, which hides the real one's look.
class ScreenHandsUnderBeastQuarrels : public ScreenHandsTest {};

TEST_F(ScreenHandsUnderBeastQuarrels, TheThumbReachesTheMoveStickUnderTheDecorativeOne) {
    Halvo::Input::UpdateMapsStatus(Interface::BeastQuarrels);
    engine::GameObject* controls = engine::GameObject::Create("Controls");
    controls->SetActive(false);
    engine::GameObject* object = Shown(controls, "MoveStick", {1, 1}, {-300, -200, 0});
    engine::GameObject* ring = Shown(object, "Ring", {150, 150});
    // The ring carries the item that takes touches. The decoration below gets sprites and no such
    // item, which is the difference the test turns on.
    ring->AddComponent<engine::ui::UIItem>();
    auto* stick = object->AddComponent<JoystickController>();
    stick->boundingSprite = ring->GetComponent<engine::ui::SlicedSprite>();
    stick->sprJoystickLevel = Shown(object, "Knob", {60, 60})->GetComponent<engine::ui::SlicedSprite>();
    stick->horizontalAxisKey = "Horizontal";
    stick->verticalAxisKey = "Vertical";
    controls->AddComponent<JoystickManager>()->joysticks = {stick};
    engine::GameObject* decoration = Shown(object, "FakeStick", {1, 1});
    // At 160 against 150 and with a depth of 10, the picture covers the whole ring, so a thumb
    // cannot reach the ring by landing beside it.
    Shown(decoration, "Ring", {160, 160})->GetComponent<engine::ui::SlicedSprite>()->SetDepth(10);
    auto* fake = decoration->AddComponent<FakeJoystick>();
    fake->realSprites = {ring->GetComponent<engine::ui::SlicedSprite>()};
    controls->SetActive(true);
    t.Tick();

    // A precondition: were the ring still visible, the test would not show that a ring with no
    // look of its own can be found and pressed.
    ASSERT_EQ(ring->GetComponent<engine::ui::SlicedSprite>()->alpha(), 0) << "the real ring does not show";

    deepreign::ScreenHands hands(*fingers);
    ASSERT_TRUE(hands.Takes("Move Forward/Backward"));
    hands.SetAxis("Move Forward/Backward", 1);
    Frames(hands, 4);
    EXPECT_TRUE(stick->JoystickPressed())
        << "the decorative stick, a picture, lets the thumb through to the ring";
    EXPECT_GT(Halvo::Input::GetAxis("Move Forward/Backward"), 0.5F);
    hands.SetAxis("Move Forward/Backward", 0);
    Frames(hands, 2);
    EXPECT_FALSE(stick->JoystickPressed());
}

// The naval keyboard map: W shifts up, Q and E turn the turret; the keys reach the actions through it.
TEST(KeyHandsTest, AnActionHoldsItsMappedKeyAndAnAxisItsPolesKeyForItsShareOfTheFrames) {
    engine::testing::TestEngine t;
    deepreign::KeyHands hands;
    hands.Press("Upshift");
    t.Tick();
    // The press is followed through three layers: the key itself, the action the map makes of it,
    // and the hands' own account.
    EXPECT_TRUE(Keyboard::GetKey(KeyCode::W));
    EXPECT_TRUE(Halvo::Input::GetButton("Upshift"));
    EXPECT_TRUE(hands.GetButton("Upshift"));
    hands.Release("Upshift");
    t.Tick();
    EXPECT_FALSE(Keyboard::GetKey(KeyCode::W));
    EXPECT_FALSE(hands.GetButton("Upshift"));

    // The sign picks the pole: a negative value holds Q, a positive one E. Each frame adds 0.5 to
    // the press owed, and a frame of the key is given whenever a whole one is due, so 8 frames
    // give 8 x 0.5 = 4.
    hands.SetAxis("Turret Rotation", -0.5F);
    int heldFrames = 0;
    for (int frame = 0; frame < 8; ++frame) {
        hands.Step();
        t.Tick();
        heldFrames += Keyboard::GetKey(KeyCode::Q) ? 1 : 0;
        EXPECT_FALSE(Keyboard::GetKey(KeyCode::E));
    }
    EXPECT_EQ(heldFrames, 4) << "half the frames for half the axis";
    // Asks for more than a full axis. The key can be down for no more than every frame, and the
    // surplus must not be saved up: a debt left over would keep E down after the axis returns to 0
    // below.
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
    // Set when at least one binding was really replaced. Without that the key checks below would
    // be testing the default map.
    bool remapped = false;
    for (engine::ControllerMap* map :
         player->GetMaps(engine::ControllerType::Keyboard, engine::InputMapping::keyboardId))
        for (engine::ActionElementMap element : map->ElementMapsWithAction(upshift->id)) {
            // The element is a copy, so changing it alters nothing in the map until
            // ReplaceElementMap puts it back.
            element.keyCode = KeyCode::Alpha9;
            // The call stands on the left of the "or" so that it runs for every element; the other
            // way round, the first success would skip the rest.
            remapped = map->ReplaceElementMap(element) || remapped;
        }
    ASSERT_TRUE(remapped);
    {
        // The inner block ends the hands' life while Upshift and the turret's axis are both still
        // held. Nothing is released by the test, so it is the destructor that has to let go of
        // both keys.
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
    // The tick lets the keyboard take in the releases made as the hands went.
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
    // Set before the first axis, so the drag starts with the mouse and no key goes down for the
    // turn.
    hands.SetMouseOnView(true);
    EXPECT_TRUE(hands.Takes("Turret Rotation"));
    hands.SetAxis("Turret Rotation", 1);
    hands.Step();
    t.Tick();
    EXPECT_TRUE(engine::Input::GetMouseButton(0));
    const engine::Vector2 start = engine::Input::mousePosition();
    // The first step just puts the button down at the start point, 0.62 of the width across.
    // Movement begins with the second step, which is why the distance is measured from here.
    EXPECT_FLOAT_EQ(start.x, width * 0.62F);
    hands.Step();
    t.Tick();
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().x - start.x,
                    width * deepreign::ScreenHands::FULL_SWIPE_SHARE);
    EXPECT_FALSE(Keyboard::GetKey(KeyCode::E)) << "the mouse, not the key, turns the view";

    // 0.2 / 0.025 = 8 full moves fit in the reach, which takes the mouse from 0.62 to 0.82 of the
    // width.
    const int frames = static_cast<int>(deepreign::ScreenHands::SWIPE_REACH_SHARE /
                                        deepreign::ScreenHands::FULL_SWIPE_SHARE);
    bool let_go = false;
    // One move has been made already, so the edge comes within this count; the two spare frames
    // leave room for the release. The loop stops at the first frame with the button up, so that
    // the next step is the one that presses again.
    for (int frame = 0; frame < frames + 2 && !let_go; ++frame) {
        hands.Step();
        t.Tick();
        let_go = !engine::Input::GetMouseButton(0);
    }
    EXPECT_TRUE(let_go) << "a drag at the edge of its reach lets the button go";
    // Letting go and pressing again take separate frames, so that the jump back to the start is
    // not read as a drag the other way.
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
    // Gathers what the road is told during the test. The sink refers to the local list, so it is
    // removed before the list goes.
    const int sink =
        engine::Debug::AddSink([&](engine::LogType, const std::string& line) { lines.push_back(line); });
    ScriptedControls direct;
    deepreign::KeyHands keys;
    deepreign::SharedHands hands(keys, direct, "the keyboard");
    InputFacadeControls facade;
    // The vehicle reads the person's side through the facade, which sees real key presses, and the
    // script's side from the same controls the hands write to.
    deepreign::SharedControls vehicle([&facade]() -> VehicleControls* { return &facade; }, direct);

    // Set to rest on purpose: it should leave no line, as checked at the end.
    hands.SetAxis("Accelerator", 0);
    hands.Press("Upshift");
    // Pressed a second time so that the count below can show that the road is told once and not at
    // each press.
    hands.Press("Upshift");
    hands.SetAxis("Move Forward/Backward", 0.5F);
    hands.Step();
    t.Tick();
    EXPECT_TRUE(Keyboard::GetKey(KeyCode::W));
    // The script's controls stay untouched by an action that has a key. The vehicle still sees it,
    // through the person's side.
    EXPECT_FALSE(direct.GetButton("Upshift"));
    EXPECT_TRUE(vehicle.GetButton("Upshift"));
    // No key takes this axis, so the script holds it at 0.5, and the vehicle gets exactly that
    // value, not a share of frames.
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

    // Looks for the words anywhere in a line, so whatever else a line holds does not matter.
    const auto count = [&](std::string_view wanted) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(wanted) != std::string::npos; });
    };
    EXPECT_EQ(count("The player plays \"Upshift\" through the keyboard."), 1);
    EXPECT_EQ(
        count("The player holds \"Move Forward/Backward\" straight: the keyboard gives no control for it."),
        1);
    EXPECT_EQ(count("\"Accelerator\""), 0) << "an axis left at rest is not played either way";
}

}  // namespace
