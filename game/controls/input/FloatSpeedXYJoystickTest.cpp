/*
 * Plays scripted fingers on the swipe area frame by frame and checks both what the component
 * reports and what game code reads through Halvo::Input. Each frame of a gesture is a pair: state
 * the finger, then tick the engine. The component's own axes and flags are checked straight after
 * that tick, while a mapped action that should be on is read one tick later. The fixture's turret
 * type chooses between the speed swipe, which the tests get by default, and the floating stick.
 */
#include "game/controls/input/FloatSpeedXYJoystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Sprite.h"
#include "game/controls/input/ControlsTestSupport.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;
using TypeJoystick = FloatSpeedXYJoystick::TypeJoystick;

// The swipe area with the two-axis stick it draws (a ring 100 units wide and its knob); the work zone is
// 120 x 0.5 = 60 pixels wide at the default sensitivity.
class SwipeAreaTest : public controls_test::ControlsTest {
protected:
    SwipeAreaTest() {
        auto* object = engine::GameObject::Create("SwipeArea");
        // The object stays inactive while its children and fields are put together, so the swipe
        // area first runs with both sprites and its ranges in place.
        object->SetActive(false);
        swipe = object->AddComponent<FloatSpeedXYJoystick>();
        auto* all = engine::GameObject::Create("AllAxis", object->transform());
        auto* ring = engine::GameObject::Create("Ring", all->transform());
        ring->AddComponent<engine::ui::SlicedSprite>()->SetDimensions({100, 100});
        auto* knob = engine::GameObject::Create("Knob", all->transform());
        knob->AddComponent<engine::ui::SlicedSprite>()->SetDimensions({40, 40});
        swipe->allAxis = all;
        swipe->backCircleAllAxis = ring->GetComponent<engine::ui::SlicedSprite>();
        swipe->frontButtonAllAxis = knob->GetComponent<engine::ui::SlicedSprite>();
        swipe->rangeSwipeX = {20, 60};
        swipe->rangeSwipeY = {20, 60};
        object->SetActive(true);
        engine.Tick();
    }
    // A finger lands at `from` and moves by `step` pixels each frame for `frames` frames; it stays down.
    void Swipe(Vector2 from, Vector2 step, int frames, int id = 0) {
        // The landing takes a tick of its own, so a swipe of n steps lasts n + 1 ticks and ends at
        // from + n x step: ten steps of 20 from x = 500 leave the finger at 700.
        Finger(id, from);
        engine.Tick();
        for (int i = 1; i <= frames; ++i) {
            Finger(id, from + step * static_cast<float>(i), TouchPhase::Moved);
            engine.Tick();
        }
    }
    void Lift(Vector2 at, int id = 0) {
        Finger(id, at, TouchPhase::Ended);
        engine.Tick();
    }
    // A touch of `frames` frames at one point, then lifted.
    void Tap(int frames) {
        // The landing counts as the first held frame, hence the loop from 1: Tap(2) is one
        // landing, one stationary frame and then the tick of the lift.
        Finger(0, {600, 300});
        engine.Tick();
        for (int i = 1; i < frames; ++i) {
            Finger(0, {600, 300}, TouchPhase::Stationary);
            engine.Tick();
        }
        Lift({600, 300});
    }

    FloatSpeedXYJoystick* swipe = nullptr;
};

TEST_F(SwipeAreaTest, ASpeedSwipeTurnsTheTurretAxisAndAFingerAtRestLetsItDecay) {
    Swipe({500, 300}, {20, 0}, 10);
    // Kept in a variable because the mapped action is compared with it a tick later, when the
    // component's own axis may already have changed.
    const float turning = swipe->AxisX();
    EXPECT_GT(turning, 0.5F);
    EXPECT_EQ(swipe->AxisY(), 0);
    engine.Tick();
    EXPECT_FLOAT_EQ(Halvo::Input::GetAxis("Turret Rotation"), turning) << "written into \"Screen Axis X\"";
    EXPECT_FALSE(swipe->allAxis->activeSelf()) << "the naval speed swipe draws no stick";

    for (int i = 0; i < 30; ++i) {
        Finger(0, {700, 300}, TouchPhase::Stationary);
        engine.Tick();
    }
    EXPECT_LT(std::abs(swipe->AxisX()), 0.01F) << "a resting finger asks for no turn";
    // A new landing and one step back to 680 are enough to turn the sign, so nothing of the
    // earlier right turn may outweigh it.
    Swipe({700, 300}, {-20, 0}, 1);
    EXPECT_LT(swipe->AxisX(), 0);
    Lift({680, 300});
    EXPECT_EQ(swipe->AxisX(), 0);
    EXPECT_FALSE(swipe->IsSwiping());
}

TEST_F(SwipeAreaTest, AFloatingSwipeSquaresTheOffsetOverTheWorkZoneAndKeepsTheKnobInsideIt) {
    turretType = static_cast<int>(TypeJoystick::floating);
    Swipe({500, 300}, {30, 0}, 1);
    EXPECT_FLOAT_EQ(swipe->WorkZone().x, 60);
    // The finger is 30 pixels from its landing in a zone of 60: 30 / 60 = 0.5, and 0.5 x 0.5 =
    // 0.25.
    EXPECT_FLOAT_EQ(swipe->AxisX(), 0.25F) << "half the work zone, squared";
    EXPECT_TRUE(swipe->allAxis->activeSelf());
    EXPECT_FLOAT_EQ(swipe->backCircleAllAxis->transform()->position().x, 100)
        << "the ring where the finger landed";

    // Now 200 pixels right of the landing and 50 below it. The x share is far over the zone and is
    // held at 1; the y offset is negative, so the squaring has to keep its sign.
    Finger(0, {700, 250}, TouchPhase::Moved);
    engine.Tick();
    EXPECT_FLOAT_EQ(swipe->AxisX(), 1);
    // The ring's centre at 100 plus the zone's 60 gives 160, although the finger itself went 200
    // away.
    EXPECT_FLOAT_EQ(swipe->frontButtonAllAxis->transform()->position().x, 160)
        << "the knob stops at the zone's edge";
    EXPECT_LT(swipe->AxisY(), 0);
}

TEST_F(SwipeAreaTest, AWorkZoneOfNoSizeGivesNoTurnRatherThanAnUndefinedOne) {
    turretType = static_cast<int>(TypeJoystick::floating);
    // A zero ratio makes the zone zero wide. A plain division would give 0 / 0 on the landing
    // frame and 30 / 0 on the next.
    swipe->rangeRatioWorkZone = {0, 0};
    Swipe({500, 300}, {30, 10}, 2);
    EXPECT_EQ(swipe->AxisX(), 0);
    EXPECT_EQ(swipe->AxisY(), 0);
    EXPECT_FALSE(std::isnan(Halvo::Input::GetAxis("Turret Rotation")));
}

TEST_F(SwipeAreaTest, ShortTouchesAreSingleOrDoubleTapsByTheGapBetweenTheirEnds) {
    struct Case {
        int gapFrames;
        int holdFrames;
        bool single;
        bool doubled;
    };
    // 50 frames a second: a gap of 20 frames is 0.4 s, 30 frames 0.6 s; a hold of 25 frames is 0.5 s.
    Tap(2);
    EXPECT_FALSE(swipe->oneTap() || swipe->doubleTap()) << "the first tap sets neither flag";
    engine.Tick(60);
    for (const Case& c : {Case{20, 2, false, true}, Case{30, 2, true, false}, Case{20, 25, false, false}}) {
        Tap(2);
        // The hold counts towards the gap, so it is taken off the idle time: in the first case 18
        // idle ticks and 2 held ones make the 20 before the lift.
        engine.Tick(c.gapFrames - c.holdFrames);
        Tap(c.holdFrames);
        EXPECT_EQ(swipe->oneTap(), c.single) << c.gapFrames << " " << c.holdFrames;
        EXPECT_EQ(swipe->doubleTap(), c.doubled) << c.gapFrames << " " << c.holdFrames;
        engine.Tick();
        EXPECT_EQ(Halvo::Input::GetButton("Double Tap"), c.doubled);
        // 60 ticks are 1.2 s, twice the gap that already counts as separate taps, so one case's
        // last tap can't pair with the next one's first.
        engine.Tick(60);
    }
}

TEST_F(SwipeAreaTest, ATouchBeginningInAnExcludedRectangleNeverStartsASwipe) {
    swipe->AddAreaExcepts({0, 0, 300, 300});
    // Six steps take the finger from (100, 100) to (400, 400), well out of the rectangle; where it
    // landed still decides.
    Swipe({100, 100}, {50, 50}, 6);
    EXPECT_FALSE(swipe->IsSwiping());
    EXPECT_EQ(swipe->AxisX(), 0);
    Lift({400, 400});
    Swipe({500, 300}, {0, 0}, 1, 1);
    EXPECT_TRUE(swipe->IsSwiping()) << "a second finger elsewhere swipes";
}

TEST_F(SwipeAreaTest, WhileAWindowCoversTheBattleTheAxesReadZeroAndNoSwipeStarts) {
    Swipe({500, 300}, {20, 0}, 10);
    ASSERT_GT(swipe->AxisX(), 0.5F);
    settingsShown = true;
    engine.Tick(2);
    EXPECT_EQ(Halvo::Input::GetAxis("Turret Rotation"), 0);
    Lift({700, 300});
    // A different finger id makes this a fresh touch, which the open window has to keep from
    // starting a swipe.
    Swipe({300, 300}, {20, 0}, 3, 1);
    EXPECT_EQ(Halvo::Input::GetAxis("Turret Rotation"), 0);
    settingsShown = false;
    // Either window has to be enough alone, so the first is closed before the second is shown.
    statTableShown = true;
    engine.Tick(2);
    EXPECT_EQ(Halvo::Input::GetAxis("Turret Rotation"), 0);
}

TEST_F(SwipeAreaTest, APauseEndsTheSwipe) {
    Swipe({500, 300}, {20, 0}, 10);
    swipe->OnApplicationPause(true);
    EXPECT_FALSE(swipe->IsSwiping());
    engine.Tick();
    EXPECT_EQ(Halvo::Input::GetAxis("Turret Rotation"), 0);
}

TEST_F(SwipeAreaTest, AFingerNoLongerReportedEndsItsSwipe) {
    Swipe({500, 300}, {20, 0}, 3);
    // No finger is stated for this tick and no lift was ever sent, so the swipe has to end by the
    // finger's absence.
    engine.Tick();
    EXPECT_FALSE(swipe->IsSwiping());
    EXPECT_EQ(swipe->AxisX(), 0);
}

TEST_F(SwipeAreaTest, TheMedianFilterReadsTheMiddleOfItsLastValuesAndStaysBounded) {
    EXPECT_EQ(swipe->MedianX(5), 5);
    // With 1 and 5 held the larger is read; the third value makes the middle exact: 1, 3, 5 gives
    // 3.
    EXPECT_EQ(swipe->MedianX(1), 5);
    EXPECT_EQ(swipe->MedianX(3), 3);
    for (int i = 0; i < 1000; ++i)
        swipe->MedianX(2);
    // A single 9 among many 2s doesn't move the middle.
    EXPECT_EQ(swipe->MedianX(9), 2) << "the old values have gone";
}

}  // namespace
