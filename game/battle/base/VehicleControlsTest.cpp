/*
 * Feeds touch and keyboard input through the engine and reads it back by action name over two
 * ticks.
 */
#include "game/battle/base/VehicleControls.h"

#include <gtest/gtest.h>

#include "engine/input/InputMapping.h"
#include "engine/loop/Keyboard.h"
#include "engine/testing/TestEngine.h"
#include "game/controls/input/Input.h"

namespace {

TEST(InputFacadeControlsTest, AVehicleReadsTheOnScreenControlsAndTheKeyboardThroughTheFacade) {
    engine::testing::TestEngine t;
    const InputFacadeControls controls;
    engine::CustomController* touch = Halvo::Input::TouchController();
    ASSERT_NE(touch, nullptr);
    // The controls are set by their own names and read by action names: "Usual" answers as "Fire
    // Primary", "Horizontal" as "Turn Left/Right".
    touch->SetButtonValue("Usual", true);
    touch->SetAxisValue("Horizontal", 0.75F);
    engine::Keyboard::Press(engine::KeyCode::W);
    t.Tick();
    EXPECT_TRUE(controls.GetButtonDown("Fire Primary"));
    EXPECT_TRUE(controls.GetButtonDown("Upshift"));
    EXPECT_FLOAT_EQ(controls.GetAxis("Turn Left/Right"), 0.75F);
    t.Tick();
    // Nothing was released between the ticks, so the press has ended but the hold goes on.
    EXPECT_FALSE(controls.GetButtonDown("Fire Primary"));
    EXPECT_TRUE(controls.GetButton("Fire Primary"));
    EXPECT_FLOAT_EQ(controls.GetAxis("Move Forward/Backward"), 0.0F);
}

}  // namespace
