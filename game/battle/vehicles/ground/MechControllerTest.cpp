/*
 * Drives a mech through a simulated touch controller and keyboard and checks what one engine frame
 * does with the input. The fixture builds a model with an animator and a separate body transform
 * and hands both to the controller. Each test then sets axes or keys, calls Tick and reads the
 * animator's floats, the body's yaw or the public speed fields.
 */
#include "game/battle/vehicles/ground/MechController.h"

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/input/InputMapping.h"
#include "engine/loop/Keyboard.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "game/controls/input/Input.h"

namespace {

using engine::GameObject;
using engine::Keyboard;
using engine::KeyCode;

class MechControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* model = GameObject::Create("Mech");
        animator = model->AddComponent<engine::Animator>();
        GameObject* upper = GameObject::Create("Body");
        upper->transform()->SetParent(model->transform());
        mech = model->AddComponent<MechController>();
        mech->animator = animator;
        mech->body = upper->transform();
        touch = Halvo::Input::TouchController();
        ASSERT_NE(touch, nullptr);
    }

    engine::testing::TestEngine t;
    engine::Animator* animator = nullptr;
    MechController* mech = nullptr;
    engine::CustomController* touch = nullptr;
};

TEST_F(MechControllerTest, TheSticksBlendTheWalkAndTurnTheBodyAndReleasingThemStopsBoth) {
    // Walk should be the vertical axis times walkSpeed, 0.5 * 2 = 1, and Turn the horizontal axis
    // times turnSpeed, -1 * 0.5 = -0.5.
    mech->walkSpeed = 2;
    mech->turnSpeed = 0.5F;
    touch->SetAxisValue("Vertical", 0.5F);
    touch->SetAxisValue("Horizontal", -1);
    touch->SetAxisValue("Screen Axis X", 1);
    t.Tick();
    EXPECT_FLOAT_EQ(animator->GetFloat("Walk"), 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Turn"), -0.5F);
    EXPECT_NEAR(mech->body->localEulerAngles().y, 100 * engine::Time::deltaTime(), 1e-3F);

    const float yaw = mech->body->localEulerAngles().y;
    touch->SetAxisValue("Vertical", 0);
    touch->SetAxisValue("Horizontal", 0);
    touch->SetAxisValue("Screen Axis X", 0);
    t.Tick();
    EXPECT_EQ(animator->GetFloat("Walk"), 0);
    EXPECT_EQ(animator->GetFloat("Turn"), 0);
    EXPECT_FLOAT_EQ(mech->body->localEulerAngles().y, yaw) << "no turret input leaves the body still";
}

TEST_F(MechControllerTest, TheKeypadTunesAllThreeSpeedsWithoutABound) {
    mech->walkSpeed = 0.05F;
    mech->turnSpeed = 0.05F;
    // Each press takes 0.05 off every speed: 0.05 to 0 to -0.05, and 100 to 99.95 to 99.9 for the
    // body. The frame after the release lets the key be seen up, so the second press counts as a
    // new one.
    for (int press = 0; press < 2; ++press) {
        Keyboard::Press(KeyCode::KeypadMinus);
        t.Tick();
        Keyboard::Release(KeyCode::KeypadMinus);
        t.Tick();
    }
    EXPECT_NEAR(mech->walkSpeed, -0.05F, 1e-6F) << "below zero";
    EXPECT_NEAR(mech->turnSpeed, -0.05F, 1e-6F);
    EXPECT_NEAR(mech->bodyRotationSpeed, 99.9F, 1e-4F);
    Keyboard::Press(KeyCode::KeypadPlus);
    // One step over three held frames gives -0.05 + 0.05 = 0; a step per frame would give 0.1.
    t.Tick(3);
    EXPECT_NEAR(mech->walkSpeed, 0, 1e-6F) << "a held key counts once";
}

}  // namespace
