/*
 * Drives the pinch with injected touches on a small copy, a root with the holder and one child
 * control, and checks the control's scale, its position and the holder's modified mark. The
 * fixture builds and selects the control, and each finger helper injects one pose and advances one
 * tick. Scale changes multiply from tick to tick, so the order of the helper calls in a test
 * decides the numbers it expects.
 */
#include "game/hud/BattleInterfaceScaleable.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Toggle.h"
#include "game/hud/BattleInterfaceAgent.h"

namespace {

using engine::Vector3;

class BattleInterfaceScaleableTest : public ::testing::Test {
protected:
    // The control stays inactive while its components and references are put together, so it first
    // comes alive with its toggle, holder and agent in place.
    BattleInterfaceScaleableTest() {
        auto* root = engine::GameObject::Create("Copy");
        holder = root->AddComponent<BattleInterfacePrefabHolder>();
        element = engine::GameObject::Create("Fire", root->transform());
        element->SetActive(false);
        element->transform()->SetLocalPosition({-100, 50, 0});
        agent = element->AddComponent<BattleInterfaceAgent>();
        toggle = element->AddComponent<engine::ui::ToggleButton>();
        scaleable = element->AddComponent<BattleInterfaceScaleable>();
        scaleable->btnToggleable = toggle;
        scaleable->battleInterfacePrefabHolder = holder;
        holder->battleInterfaceAgents = {agent};
        element->SetActive(true);
        toggle->SetIsOn(true);
        engine.Tick();
    }
    // The fingers are seen by the frame after the one they are put down in.
    void Fingers(float apart) {
        engine::Input::InjectTouch({0, {200, 300}, engine::TouchPhase::Moved});
        engine::Input::InjectTouch({1, {200 + apart, 300}, engine::TouchPhase::Moved});
        engine.Tick();
    }
    void OneFinger() {
        engine::Input::InjectTouch({0, {200, 300}, engine::TouchPhase::Stationary});
        engine.Tick();
    }
    Vector3 Scale() const { return element->transform()->localScale(); }

    engine::testing::TestEngine engine;
    BattleInterfacePrefabHolder* holder = nullptr;
    engine::GameObject* element = nullptr;
    BattleInterfaceAgent* agent = nullptr;
    engine::ui::ToggleButton* toggle = nullptr;
    BattleInterfaceScaleable* scaleable = nullptr;
};

TEST_F(BattleInterfaceScaleableTest, APinchScalesBetweenItsLimitsAndHoldsTheControlInPlace) {
    Fingers(100);
    Fingers(100);
    EXPECT_EQ(Scale(), Vector3(1, 1, 1));
    EXPECT_TRUE(holder->isParamsModified());
    Fingers(150);
    EXPECT_NEAR(Scale().x, 1.5F, 1e-5F);
    Fingers(400);
    EXPECT_EQ(Scale(), Vector3(2, 2, 2));
    // Going from 400 to 20 is a ratio of 0.05, which would take the scale from 2 to 0.1, so the
    // lower limit applies.
    Fingers(20);
    EXPECT_EQ(Scale(), Vector3(0.5F, 0.5F, 0.5F));
    EXPECT_EQ(element->transform()->localPosition(), Vector3(-100, 50, 0));
}

TEST_F(BattleInterfaceScaleableTest, LiftingAFingerEndsThePinchAndTheNextOneStartsWithoutAJump) {
    Fingers(100);
    Fingers(120);
    ASSERT_NEAR(Scale().x, 1.2F, 1e-5F);
    OneFinger();
    EXPECT_FALSE(scaleable->isScaling);
    EXPECT_EQ(scaleable->startLength, 0);
    // The new pinch only records 300 as its baseline. Measured against the old 120 it would have
    // given a ratio of 2.5; the next step, 330 over 300, takes 1.2 to 1.32.
    Fingers(300);
    EXPECT_NEAR(Scale().x, 1.2F, 1e-5F);
    Fingers(330);
    EXPECT_NEAR(Scale().x, 1.32F, 1e-4F);
}

TEST_F(BattleInterfaceScaleableTest, AnUnselectedControlNeitherScalesNorMarksTheCopy) {
    toggle->SetIsOn(false);
    // With the toggle off, both a move and a pinch are tried, since either would mark the copy for
    // a selected control.
    element->transform()->SetLocalPosition({0, 0, 0});
    Fingers(100);
    Fingers(200);
    EXPECT_EQ(Scale(), Vector3(1, 1, 1));
    EXPECT_FALSE(holder->isParamsModified());
}

TEST_F(BattleInterfaceScaleableTest, AMoveOfTheSelectedControlMarksTheCopyModified) {
    // Clearing the mark and ticking once shows that an unmoved control sets nothing, so the later
    // mark comes from the move.
    holder->SetIsParamsModified(false);
    engine.Tick();
    EXPECT_FALSE(holder->isParamsModified());
    element->transform()->SetLocalPosition({-90, 60, 0});
    engine.Tick();
    EXPECT_TRUE(holder->isParamsModified());
    EXPECT_FALSE(agent->TransformChanged());
}

TEST_F(BattleInterfaceScaleableTest, FingersOnOneSpotDoNotDivideByZero) {
    Fingers(0);
    Fingers(0);
    // A distance of 0 leaves the baseline unset, so 50 becomes the first usable one with a ratio
    // of 1, and 100 then doubles the scale.
    Fingers(50);
    EXPECT_EQ(Scale(), Vector3(1, 1, 1));
    Fingers(100);
    EXPECT_NEAR(Scale().x, 2.0F, 1e-5F);
}

}  // namespace
