/*
 * Enters a battle with a client, replaces the ship's controls with the input facade and then plays
 * two gestures by injecting touches frame by frame. The first holds the gear-up button, the second
 * swipes across the screen to turn the turret. Each is checked at the facade, and the swipe also
 * at the turret itself. Input, screen and ship are read inside the client's context, while the
 * test body advances the frames between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/Widget.h"
#include "game/app/TestClients.h"
#include "game/app/TestMatchMakers.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/base/VehicleControls.h"
#include "game/controls/input/Input.h"
#include "game/hud/BattleGUI.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;

constexpr int kRoadFrames = 600;
// Ends with a slash, so a control's name can be appended directly.
constexpr const char* MOVE_STICK = "HudCamera/Anchor (LowerLeft)/Controls/MoveStick/";

// Where the battle screen draws one of its objects, as the finger that touches it sees it.
Vector2 ScreenPointOf(const std::string& path) {
    const BattleGUI* hud = BattleGUI::Instance();
    engine::Transform* found = hud ? hud->transform()->Find(path) : nullptr;
    const engine::ui::Widget* widget =
        found ? found->gameObject()->GetComponent<engine::ui::Widget>() : nullptr;
    // A missing screen, object, widget or camera all give (-1, -1), which the test recognises by
    // its negative x before it touches anything.
    if (!widget || !hud->GuiCamera())
        return {-1, -1};
    return Vector2(hud->GuiCamera()->WorldToScreenPoint(widget->WorldBounds().center()));
}

// The player's own ship, driven as a person drives it: its controls are the input facade's, which the
// battle screen's on-screen controls feed, in place of the headless player's hands that the client connects.
class OnScreenControlsClientTest : public ::testing::Test {
protected:
    // The replacement function holds a pointer to this fixture, so it must not stay in the static
    // controls once the fixture is gone. Nothing is restored if the controls were never replaced.
    ~OnScreenControlsClientTest() override {
        if (previousControls)
            VehicleController::controls = *previousControls;
    }
    void DriveThroughTheFacade() {
        // The old function has to be saved before it is overwritten. A second call in the same
        // test would save the facade's function as the previous one and lose the original.
        previousControls = VehicleController::controls.Get();
        VehicleController::controls = [this] { return static_cast<VehicleControls*>(&facade); };
    }

    InputFacadeControls facade;
    // The optional tells "never replaced" apart from a saved function that happens to be empty.
    std::optional<std::function<VehicleControls*()>> previousControls;
};

TEST_F(OnScreenControlsClientTest, TouchesOnTheBattleScreenShiftUpAndTurnTheTurretThroughTheInputFacade) {
    engine::testing::LogCapture log;
    deepreign::testing::TestClients clients;
    const std::size_t client = clients.Add();
    auto& lockstep = clients.Clients();
    ASSERT_TRUE(lockstep.TickUntil([&] { return clients.Root(client).RoadCompleted(); }, kRoadFrames))
        << log.Text();
    deepreign::testing::CreatingMatchMaker matchMaker;
    lockstep.As(client, [&] { deepreign::testing::EnterBattle(MapId::scnb_dr_map_02, matchMaker); });
    // The button is looked up through the battle screen, so that has to be shown first. The ship's
    // availability is awaited separately below.
    ASSERT_TRUE(lockstep.TickUntil(
        [&] { return log.Contains("The battle screen is shown over the player's ship."); }, 1200))
        << log.Text();
    ASSERT_TRUE(lockstep.TickUntil(
        [&] {
            // Starts as false on each frame, so a ship that does not exist yet counts as not
            // available.
            bool available = false;
            lockstep.As(client, [&] {
                const VehicleController* ship = BattleController::MyVehicle();
                available = ship && ship->IsAvailable();
            });
            return available;
        },
        600));
    DriveThroughTheFacade();

    // A finger on the gear-up button: the facade reads the press, and the ship takes the gear.
    Vector2 upshift;
    lockstep.As(client, [&] { upshift = ScreenPointOf(std::string(MOVE_STICK) + "btnUpshift"); });
    ASSERT_GE(upshift.x, 0);
    bool pressed = false;
    // The touch is injected anew before every frame, as Began once and then as Stationary. The
    // press is accumulated over the four frames, so it may be noticed in any of them. The finger
    // is lifted simply by injecting nothing more.
    for (int frame = 0; frame < 4; ++frame) {
        lockstep.As(client, [&] {
            engine::Input::InjectTouch({0, upshift, frame == 0 ? TouchPhase::Began : TouchPhase::Stationary});
        });
        lockstep.Tick();
        lockstep.As(client, [&] { pressed = pressed || Halvo::Input::GetButton("Upshift"); });
    }
    EXPECT_TRUE(pressed);
    lockstep.Tick(3);
    lockstep.As(client, [&] { EXPECT_FALSE(Halvo::Input::GetButton("Upshift")) << "the finger is lifted"; });

    // A finger swiping to the right over the right-hand half of the screen turns the view turret right.
    float yawBefore = 0;
    float yawAfter = 0;
    float axis = 0;
    // NAN stands for a missing ship or turret, since every ordinary number, zero included, could
    // be a real angle.
    const auto yaw = [] {
        const VehicleController* ship = BattleController::MyVehicle();
        const engine::Transform* turret = ship ? ship->Turret() : nullptr;
        return turret ? turret->localEulerAngles().y : NAN;
    };
    lockstep.As(client, [&] { yawBefore = yaw(); });
    ASSERT_FALSE(std::isnan(yawBefore));
    Vector2 at;
    // On a screen 1280 wide the swipe starts at 896. Fifteen steps of 12 pixels move it to 1076,
    // where the touch ends.
    lockstep.As(client, [&] { at = {engine::Screen::width() * 0.7F, engine::Screen::height() * 0.5F}; });
    for (int frame = 0; frame < 15; ++frame) {
        lockstep.As(client, [&] {
            engine::Input::InjectTouch({1, at, frame == 0 ? TouchPhase::Began : TouchPhase::Moved});
        });
        at.x += 12;
        lockstep.Tick();
        // Keeps the highest value of the swipe. As it starts from 0, a turn to the negative side
        // would leave it at 0 and fail the check below.
        lockstep.As(client, [&] { axis = std::max(axis, Halvo::Input::GetAxis("Turret Rotation")); });
    }
    lockstep.As(client, [&] { engine::Input::InjectTouch({1, at, TouchPhase::Ended}); });
    lockstep.Tick(2);
    lockstep.As(client, [&] {
        yawAfter = yaw();
        EXPECT_EQ(Halvo::Input::GetAxis("Turret Rotation"), 0) << "the lifted finger turns nothing";
    });
    EXPECT_GT(axis, 0.1F);
    // The difference is taken around the circle, so going from 359 to 2 degrees counts as 3 and
    // not 357. The direction is covered by the axis check, and here only the size matters.
    EXPECT_GT(std::abs(engine::Mathf::DeltaAngle(yawBefore, yawAfter)), 1) << yawBefore << " " << yawAfter;
    EXPECT_EQ(deepreign::testing::UnexpectedErrors(log), 0) << log.Text();
}

}  // namespace
