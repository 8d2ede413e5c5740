/*
 * Checks how injected touches, tilt, mouse buttons and virtual buttons show up in Input. The tests
 * share one pattern: inject a change, tick the engine, then read, because input is latched at the
 * start of a frame and a change made between frames is invisible until the next tick. Input's
 * static calls act on the current engine, so tests with two engines switch with MakeCurrent before
 * they inject or read.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/loop/Keyboard.h"
#include "engine/object/GameObject.h"
#include "engine/object/Script.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// Records what its Update saw.
class TouchWatcher : public Script {
public:
    // Adds one count per frame, so the length of counts equals the ticks seen. The position is
    // left alone in a frame without touches, since GetTouch(0) would then log an error.
    void Update() override {
        counts.push_back(Input::touchCount());
        if (Input::touchCount() > 0)
            first = Input::GetTouch(0).position;
    }
    std::vector<int> counts;
    Vector2 first;
};

TEST(InputTest, ATouchLastsTheFrameAfterItsInjectionOnly) {
    testing::TestEngine engine;
    auto* watcher = GameObject::Create("Watcher")->AddComponent<TouchWatcher>();
    engine.Tick();
    Input::InjectTouch({0, Vector2(10, 20)});
    Input::InjectTouch({1, Vector2(30, 40)});
    EXPECT_EQ(Input::touchCount(), 0) << "injected touches wait for the next frame";
    engine.Tick();
    EXPECT_EQ(watcher->first, Vector2(10, 20));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Input::InjectTouch({0, Vector2(12, 22)});
    engine.Tick();
    EXPECT_EQ(watcher->first, Vector2(12, 22));
    engine.Tick();
    // One entry per tick: nothing yet, two fingers, one finger, then none, as a touch that is not
    // injected again is gone after its frame.
    EXPECT_EQ(watcher->counts, (std::vector<int>{0, 2, 1, 0}));

    testing::LogCapture log;
    // With no touches left, the read yields a default touch and logs an error instead of throwing.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2());
    EXPECT_TRUE(log.Contains(LogType::Error, "index 0 out of bounds"));
}

TEST(InputTest, ATiltHoldsFromTheFrameAfterItIsSetAndEachEngineHasItsOwn) {
    testing::TestEngine a;
    testing::TestEngine b;
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1)) << "lying flat on its back";
    b.engine().MakeCurrent();
    Input::SetAcceleration(Vector3(0.5F, 0, -0.8F));
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1)) << "not before the next frame";
    b.Tick();
    EXPECT_EQ(Input::acceleration(), Vector3(0.5F, 0, -0.8F));
    b.Tick();
    EXPECT_EQ(Input::acceleration(), Vector3(0.5F, 0, -0.8F)) << "it holds";
    a.engine().MakeCurrent();
    a.Tick();
    // The tilt given to b must not leak into a, even after a has run a frame of its own.
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
}

TEST(InputTest, EachEnginesDeviceTellsWhetherItsScreenTakesTouches) {
    testing::TestEngine phone;
    testing::TestEngine desktop;
    desktop.engine().MakeCurrent();
    EXPECT_TRUE(Input::touchSupported()) << "the headless device is a phone";
    Input::SetTouchSupported(false);
    EXPECT_FALSE(Input::touchSupported());
    // The injection itself is allowed on a screen without touch support; the touch just doesn't
    // appear after the tick.
    Input::InjectTouch({0, Vector2(10, 20)});
    desktop.Tick();
    EXPECT_EQ(Input::touchCount(), 0) << "a screen that takes no touches";
    phone.engine().MakeCurrent();
    EXPECT_TRUE(Input::touchSupported());
    Input::InjectTouch({0, Vector2(10, 20)});
    phone.Tick();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST(InputTest, AMouseButtonIsDownInTheFrameAfterItsPressHeldUntilItsReleaseAndUpInTheFrameAfter) {
    testing::TestEngine engine;
    engine.Tick();
    Input::PressMouseButton(0);
    Input::SetMousePosition(Vector2(5, 6));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a press waits for the next frame";
    engine.Tick();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(5, 6));
    engine.Tick();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::ReleaseMouseButton(0);
    engine.Tick();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    engine.Tick();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // Button 7 is beyond the three that InputState keeps, so the press must leave no trace.
    Input::PressMouseButton(7);
    engine.Tick();
    EXPECT_FALSE(Input::GetMouseButton(7));
}

// A virtual button is one button whichever of its keys and mouse button hold it: it goes down when the first
// of them is pressed and up when the last is let go.
TEST(InputTest, AVirtualButtonIsHeldWhileAnyOfItsKeysOrItsMouseButtonIs) {
    testing::TestEngine engine;
    engine.Tick();
    struct Frame {
        void (*act)();
        bool held;
        bool down;
        bool up;
    };
    // State carries over from row to row, so the order matters. In the fourth row the key is
    // released while the mouse button still holds Fire1: the button stays held and reports no up.
    // The up comes a row later, when the mouse button is let go too.
    const Frame frames[] = {
        {[] { Keyboard::Press(KeyCode::LeftControl); }, true, true, false},
        {[] {}, true, false, false},
        {[] { Input::PressMouseButton(0); }, true, false, false},
        {[] { Keyboard::Release(KeyCode::LeftControl); }, true, false, false},
        {[] { Input::ReleaseMouseButton(0); }, false, false, true},
        {[] {}, false, false, false},
        {[] { Input::PressMouseButton(0); }, true, true, false},
        {[] { Input::ReleaseMouseButton(0); }, false, false, true},
    };
    int number = 0;
    // Each row is one action and one tick. Brake is checked in every row to show that the keys of
    // one button don't move another.
    for (const Frame& frame : frames) {
        frame.act();
        engine.Tick();
        EXPECT_EQ(Input::GetButton("Fire1"), frame.held) << "frame " << number;
        EXPECT_EQ(Input::GetButtonDown("Fire1"), frame.down) << "frame " << number;
        EXPECT_EQ(Input::GetButtonUp("Fire1"), frame.up) << "frame " << number;
        EXPECT_FALSE(Input::GetButton("Brake")) << "frame " << number;
        ++number;
    }
    Keyboard::Press(KeyCode::Space);
    engine.Tick();
    EXPECT_TRUE(Input::GetButtonDown("Brake"));
    EXPECT_FALSE(Input::GetButton("Fire1"));

    testing::LogCapture log;
    // Asking for an unknown button returns false and logs its name.
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Input Button Jump is not setup."));
}

}  // namespace
}  // namespace engine
