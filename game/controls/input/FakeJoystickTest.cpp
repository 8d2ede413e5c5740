/*
 * Runs the decorative stick on a bare engine and checks the alpha of the real sprites and the
 * position of the knob. Each test sets the axis field, which the hooked vehicle input returns,
 * then ticks and reads the knob.
 */
#include "game/controls/input/FakeJoystick.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Sprite.h"
#include "game/controls/input/BattleControlsLinks.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// The decorative stick over a real one of two sprites, its knob moving 1000 units a second, and the local
// vehicle's movement input as a test sets it.
class FakeJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook is shared by the whole program, so its earlier function is kept and put back in
        // TearDown.
        saved = BattleControlsLinks::myVehicleAxis.Get();
        BattleControlsLinks::myVehicleAxis = [this] { return axis; };
        auto* object = engine::GameObject::Create("FakeJoystick");
        // The object stays inactive while it is wired up, so that OnEnable runs with realSprites
        // already filled and can hide them.
        object->SetActive(false);
        for (int i = 0; i < 2; ++i)
            real[i] = engine::GameObject::Create("Real")->AddComponent<engine::ui::Sprite>();
        joystick = object->AddComponent<FakeJoystick>();
        joystick->realSprites = {real[0], real[1]};
        joystick->stick = engine::GameObject::Create("Knob", object->transform())->transform();
        joystick->speed = 1000;
        object->SetActive(true);
    }
    void TearDown() override { BattleControlsLinks::myVehicleAxis = saved; }

    engine::testing::TestEngine t;
    core::Hook<std::optional<Vector2>()>::Function saved;
    std::optional<Vector2> axis;
    engine::ui::Sprite* real[2] = {};
    FakeJoystick* joystick = nullptr;
};

TEST_F(FakeJoystickTest, TheRealStickHidesWhileTheDecorativeOneIsOn) {
    EXPECT_EQ(real[0]->alpha(), 0);
    EXPECT_EQ(real[1]->alpha(), 0);
    joystick->SetEnabled(false);
    EXPECT_EQ(real[0]->alpha(), 1);
    EXPECT_EQ(real[1]->alpha(), 1);
}

TEST_F(FakeJoystickTest, TheKnobFollowsTheMovementToItsReachOnlyAndBackToTheCentre) {
    // The axis is still empty here, so LateUpdate returns before touching the knob.
    t.Tick();
    EXPECT_EQ(joystick->stick->localPosition(), Vector3::zero()) << "no local vehicle";
    axis = Vector2(1, 1);
    t.Tick();
    EXPECT_NEAR(joystick->stick->localPosition().magnitude(), 1000 * static_cast<float>(t.frameSeconds()),
                1e-3F)
        << "at its speed";
    // At 1000 units a second the 165 units of reach take 0.165 seconds, so a full second surely
    // gets there.
    t.TickSeconds(1);
    const Vector3 knob = joystick->stick->localPosition();
    EXPECT_NEAR(knob.magnitude(), FakeJoystick::KNOB_REACH, 1e-3F) << "on the diagonal, not beyond";
    EXPECT_NEAR(knob.x, knob.y, 1e-3F);
    axis = Vector2(0.2F, 0);
    t.TickSeconds(1);
    EXPECT_NEAR(joystick->stick->localPosition().x, FakeJoystick::KNOB_REACH, 1e-3F)
        << "any push is a full one";
    // A zero axis is not an empty one: it sets the centre as the target, and MoveTowards lands on
    // it exactly, which allows the equality check.
    axis = Vector2();
    t.TickSeconds(1);
    EXPECT_EQ(joystick->stick->localPosition(), Vector3::zero());
}

}  // namespace
