/*
 * Drives the stick through simulated fingers and engine ticks and checks what comes out in the
 * input elements. One fixture builds the four-button stick, the other a ring stick with known
 * sizes, so that pixel offsets turn into exact deflections. The last tests leave the stick aside
 * and check how the manager passes the rectangles of dead-zone providers to the swipe area.
 */
#include "game/controls/input/JoystickController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UpDownButton.h"
#include "game/controls/input/ControlsTestSupport.h"
#include "game/controls/input/DeadZoneObjectChangeStateSender.h"
#include "game/controls/input/FloatSpeedXYJoystick.h"
#include "game/controls/input/IDeadZone.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/MiscTools.h"

namespace {

using engine::Vector2;

class NavalStickTest : public controls_test::ControlsTest {
protected:
    // The four buttons side by side along the screen's lower edge: up (100, 100), down (250, 100), left
    // (400, 100), right (550, 100) on the screen.
    NavalStickTest() {
        auto* object = engine::GameObject::Create("Controls");
        // The object stays inactive until the four button fields are set, because Awake binds just
        // the buttons it finds at that moment.
        object->SetActive(false);
        stick = object->AddComponent<JoystickController>();
        // World x of -300 is screen x 100, as the world's origin lies at screen (400, 300); the
        // step of 150 below gives 250, 400 and 550.
        float x = -300;
        for (auto* field : {&stick->btnUp, &stick->btnDown, &stick->btnLeft, &stick->btnRight}) {
            engine::GameObject* button = MakeItem("button", {x, -200, 0}, 100, object->transform());
            auto* look = button->AddComponent<engine::ui::UpDownButton>();
            look->SetUIItem(button->GetComponent<engine::ui::UIItem>());
            *field = look;
            x += 150;
        }
        object->SetActive(true);
    }
    JoystickController* stick = nullptr;
};

// Covers both edges, down and up, on one button, and checks beside each held button that a
// neighbour's element stays false, since one handler rewrites all four.
TEST_F(NavalStickTest, EachButtonWritesItsElementAsItIsPressedAndLetGo) {
    Hold({100, 100}, 2);
    EXPECT_TRUE(Halvo::Input::GetButtonDown("Upshift"));
    EXPECT_FALSE(Halvo::Input::GetButton("Downshift"));
    engine.Tick(2);
    EXPECT_TRUE(Halvo::Input::GetButtonUp("Upshift"));
    Hold({250, 100}, 2);
    EXPECT_TRUE(Halvo::Input::GetButton("Downshift"));
    engine.Tick(2);
    Hold({550, 100}, 3);
    EXPECT_TRUE(Halvo::Input::GetButton("Steering Right"));
    EXPECT_FALSE(Halvo::Input::GetButton("Steering Left"));
}

TEST_F(NavalStickTest, SwitchingOffOrDisablingTheStickLetsGoOfItsElements) {
    Hold({400, 100}, 2);
    ASSERT_TRUE(Halvo::Input::GetButton("Steering Left"));
    stick->SetIsOn(false);
    // The press is made again with the stick off: its events still arrive, but OnNavalButton must
    // ignore them.
    Hold({400, 100}, 2);
    EXPECT_FALSE(Halvo::Input::GetButton("Steering Left")) << "off, the held helm is let go and not written";
    engine.Tick(2);
    Hold({100, 100}, 2);
    EXPECT_FALSE(Halvo::Input::GetButton("Upshift"));
    engine.Tick(2);

    stick->SetIsOn(true);
    Hold({400, 100}, 2);
    ASSERT_TRUE(Halvo::Input::GetButton("Steering Left"));
    // The finger stays on the button while the stick is disabled. The element can therefore turn
    // false just because OnDisable forces a release, not because the button was let go.
    Finger(0, {400, 100}, engine::TouchPhase::Stationary);
    stick->SetEnabled(false);
    engine.Tick(2);
    EXPECT_FALSE(Halvo::Input::GetButton("Steering Left"));
}

// The ring of the other titles' stick: 100 units wide at the world's origin, screen (400, 300), so a unit of
// deflection is 50 pixels.
class AxisStickTest : public controls_test::ControlsTest {
protected:
    template <class Stick = JoystickController>
    Stick* MakeStick() {
        auto* object = engine::GameObject::Create("Stick");
        object->SetActive(false);
        auto* stick = object->AddComponent<Stick>();
        engine::GameObject* ring = MakeItem("ring", {0, 0, 0}, 100, object->transform());
        // The knob is left unset, so these tests also run the paths that skip a missing knob. With
        // a size of 100 and no border, the extents are 50 each way.
        stick->boundingSprite = ring->GetComponent<engine::ui::SlicedSprite>();
        stick->horizontalAxisKey = "Horizontal";
        stick->verticalAxisKey = "Vertical";
        object->SetActive(true);
        // Asked for directly, because Awake runs it only when IsUseAxis is true.
        EXPECT_TRUE(stick->SetUpAxis());
        return stick;
    }
    // The stick's output with a finger landed on the ring's middle and dragged to a screen offset from it.
    Vector2 Deflection(JoystickController& stick, Vector2 offset) {
        // The finger has to land on the ring first so that the ring's item owns the touch; after
        // that even an offset far outside the ring still steers. The output is read before the two
        // ticks that let the finger go.
        Finger(0, {400, 300});
        engine.Tick();
        Finger(0, Vector2(400, 300) + offset, engine::TouchPhase::Moved);
        engine.Tick();
        const Vector2 out = stick.RelativeDelta();
        engine.Tick(2);
        return out;
    }
};

// One unit of deflection is 50 pixels, so 3.5 pixels are exactly the horizontal limit of 0.07,
// 3.51 are just past it, and 14 vertical pixels are 0.28, short of 0.3. The sensitivity stays at
// 0.5 for these, where the curve changes nothing, so the dead zone is tested by itself.
TEST_F(AxisStickTest, TheDeflectionPassesItsDeadZoneAndIsShapedByTheSensitivityCurve) {
    JoystickController* stick = MakeStick();
    EXPECT_EQ(Deflection(*stick, {3.5F, 0}).x, 0) << "equal to the dead zone is inside it";
    EXPECT_GT(Deflection(*stick, {3.51F, 0}).x, 0.07F);
    EXPECT_NEAR(Deflection(*stick, {25, 0}).x, 0.5F, 1e-5F) << "at 0.5 the curve leaves the value";
    EXPECT_EQ(Deflection(*stick, {0, 14}).y, 0) << "the vertical dead zone is 0.3";
    EXPECT_NEAR(Deflection(*stick, {200, 200}).magnitude(), 1, 1e-5F) << "outside the ring: length 1";

    stick->sensitivityHorizontal = 0.9F;
    EXPECT_NEAR(Deflection(*stick, {25, 0}).x, HelpTools::ApplySensitivity(0.5F, 0.9F), 1e-5F);
    EXPECT_EQ(stick->RelativeDelta(), Vector2::zero()) << "let go, the stick rests";

    Hold({425, 300}, 3);
    // Read through the action and not through the element, so the check covers the way from the
    // stick's axis element to what the game asks for.
    EXPECT_GT(Halvo::Input::GetAxis("Turn Left/Right"), 0) << "written into the horizontal element";
}

TEST_F(AxisStickTest, AStickWithoutARingIsSwitchedOffWithAnError) {
    engine::testing::LogCapture log;
    auto* object = engine::GameObject::Create("Stick");
    auto* stick = object->AddComponent<JoystickController>();
    EXPECT_FALSE(stick->SetUpAxis());
    EXPECT_TRUE(
        log.Contains(engine::LogType::Error, "No UIItem or no sprite specified in joystick. Disabled."));
    EXPECT_FALSE(object->activeSelf());
}

// Calls the handlers directly with no finger down, so Deflect finds no touch and only the timer
// and the fire buttons are at work. Five ticks are the 0.1 s tap, which makes a tick 0.02 s; in
// the longer hold 0.15 s is passed on the eighth tick, at 0.16 s.
TEST_F(AxisStickTest, TheFireStickFiresOnATapAndSwitchesToAimedFireAfterAHold) {
    auto* stick = MakeStick<JoystickControllerF>();
    engine::CustomController* touch = Halvo::Input::TouchController();
    const int usual = touch->GetButtonIndex("Usual");
    const int aim = touch->GetButtonIndex("Aim Usual");
    std::vector<bool> aimed;
    // A tap of 0.1 s.
    stick->OnJoystickDown();
    EXPECT_TRUE(touch->GetButtonValue(usual));
    for (int i = 0; i < 5; ++i) {
        engine.Tick();
        aimed.push_back(touch->GetButtonValue(aim));
    }
    stick->OnJoystickRelease();
    EXPECT_FALSE(touch->GetButtonValue(usual));
    EXPECT_EQ(aimed, std::vector<bool>(5, false));

    // A hold of 0.2 s: aimed fire from the moment 0.15 s have passed.
    stick->OnJoystickDown();
    int aimedFrames = 0;
    for (int i = 0; i < 10; ++i) {
        engine.Tick();
        aimedFrames += touch->GetButtonValue(aim) ? 1 : 0;
        // Cleared after each reading, so a second write during the same hold would raise the count
        // above 1 and not hide behind a value that was still true.
        touch->SetButtonValue(aim, false);
    }
    EXPECT_EQ(aimedFrames, 1) << "aimed fire is written once";
    stick->OnJoystickRelease();
    EXPECT_FALSE(touch->GetButtonValue(usual));
}

// Counts how often its rectangle is asked for, which shows how many times the manager has rebuilt
// its list while this provider was in the set.
class CountingDeadZone : public engine::Script, public IDeadZone {
public:
    engine::Rect GetDeadZone() override {
        ++asked;
        return {0, 0, 100, 100};
    }
    int asked = 0;
};

TEST_F(AxisStickTest, TheManagerRebuildsTheExcludedRectanglesWhenItsSetOfProvidersChanges) {
    // With no manager yet, this call must simply return.
    JoystickManager::UpdateDeadZones();
    auto* object = engine::GameObject::Create("Controls");
    object->SetActive(false);
    auto* manager = object->AddComponent<JoystickManager>();
    auto* swipe = engine::GameObject::Create("Swipe")->AddComponent<FloatSpeedXYJoystick>();
    manager->ScreenJoystick = swipe;
    object->SetActive(true);
    ASSERT_EQ(JoystickManager::Instance(), manager);
    auto* provider = engine::GameObject::Create("btnFire")->AddComponent<CountingDeadZone>();

    EventInfo_U on = IDeadZone::StateChangedInfo(*provider, true);
    Dispatcher::Send<EventId::DeadZoneObjectStateChanged>(on);
    Dispatcher::Send<EventId::DeadZoneObjectStateChanged>(on);
    EXPECT_EQ(provider->asked, 1) << "a second enabling of the same provider rebuilds nothing";
    ASSERT_EQ(swipe->AreaExcepts().size(), 1U);
    EXPECT_EQ(swipe->AreaExcepts()[0].width, 100);

    // Carries a name but no state. The manager must take it without changing its set, so the
    // proper message after it still finds the provider to remove.
    EventInfo_U malformed(engine::rooms::Array{engine::rooms::Value("btnFire")});
    Dispatcher::Send<EventId::DeadZoneObjectStateChanged>(malformed);
    EventInfo_U off = IDeadZone::StateChangedInfo(*provider, false);
    Dispatcher::Send<EventId::DeadZoneObjectStateChanged>(off);
    EXPECT_TRUE(swipe->AreaExcepts().empty());
    // Taking out the last provider rebuilds an empty list, so the provider is not asked again.
    EXPECT_EQ(provider->asked, 1);

    engine::Object::Destroy(object);
    engine.Tick();
    EXPECT_EQ(JoystickManager::Instance(), nullptr);
}

}  // namespace

namespace {

TEST_F(AxisStickTest, AButtonThatSendsItsStateExcludesItsScreenRectangleWhileItIsOn) {
    MiscTools::curSceneGuiCamera = [this] { return camera; };
    auto* object = engine::GameObject::Create("Controls");
    auto* manager = object->AddComponent<JoystickManager>();
    manager->ScreenJoystick = engine::GameObject::Create("Swipe")->AddComponent<FloatSpeedXYJoystick>();
    engine::GameObject* button = MakeItem("btnUpshift", {100, 100, 0});
    button->AddComponent<DeadZoneObjectChangeStateSender>();
    // Held by reference, so the check after the button is switched off sees the manager's update
    // without fetching the list again.
    const std::vector<engine::Rect>& excluded = manager->ScreenJoystick->AreaExcepts();
    ASSERT_EQ(excluded.size(), 1U);
    // World (100, 100) is screen (500, 400), and an item 100 wide and high centred there starts at
    // (450, 350).
    EXPECT_EQ(excluded[0], engine::Rect(450, 350, 100, 100));
    button->SetActive(false);
    EXPECT_TRUE(excluded.empty());
    // The function captured the fixture, which ends with this test, so it must not stay in the
    // static for a later one to call.
    MiscTools::curSceneGuiCamera = nullptr;
}

}  // namespace
