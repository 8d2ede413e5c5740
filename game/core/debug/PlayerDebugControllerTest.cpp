/*
 * Drives the mover with simulated key presses and reads the body's velocities to see what the keys
 * do. Motion carries over from one step of a test to the next, so later checks compare with values
 * saved earlier.
 */
#include "game/core/debug/PlayerDebugController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/loop/Keyboard.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::Keyboard;
using engine::KeyCode;

class PlayerDebugControllerTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.02};
    engine::Rigidbody* body = nullptr;
    PlayerDebugController* mover = nullptr;

    PlayerDebugControllerTest() {
        engine::GameObject* object = engine::GameObject::Create("Tester");
        object->AddComponent<engine::SphereCollider>()->SetRadius(0.5F);
        body = object->AddComponent<engine::Rigidbody>();
        // Without gravity, a change of vertical speed comes from the keys alone.
        body->SetUseGravity(false);
        // The body is added before the mover, so it is there when Awake looks for it.
        mover = object->AddComponent<PlayerDebugController>();
    }
    // Runs one more frame after the release, so the mover has a frame without the key before the
    // next one is pressed.
    void Hold(KeyCode key, int frames) {
        Keyboard::Press(key);
        t.Tick(frames);
        Keyboard::Release(key);
        t.Tick();
    }
};

TEST_F(PlayerDebugControllerTest, TheKeysPushAndTurnTheBodyWhichStopsTurningOnItsOwn) {
    EXPECT_EQ(mover->rigidbody.get(), body);
    Hold(KeyCode::W, 5);
    EXPECT_GT(body->velocity().z, 0.1F);
    EXPECT_NEAR(body->velocity().x, 0, 1e-4F);
    const float forward = body->velocity().z;
    // The body still moves forward from W, so the check asks for less speed, not for a negative
    // one.
    Hold(KeyCode::S, 5);
    EXPECT_LT(body->velocity().z, forward) << "S pushes back";

    Hold(KeyCode::E, 5);
    const float turning = body->angularVelocity().y;
    EXPECT_GT(turning, 0) << "E turns up";
    t.Tick(20);
    EXPECT_LT(std::fabs(body->angularVelocity().y), std::fabs(turning) * 0.5F) << "no turn key: it brakes";
    // Both keys are down before the next frame runs, so Q never acts alone.
    Keyboard::Press(KeyCode::Q);
    Keyboard::Press(KeyCode::E);
    t.Tick(5);
    EXPECT_GT(body->angularVelocity().y, 0) << "E wins over Q";
    Keyboard::Release(KeyCode::Q);
    Keyboard::Release(KeyCode::E);
    t.Tick();
}

TEST_F(PlayerDebugControllerTest, SpaceThrowsTheBodyUpOncePerPress) {
    Keyboard::Press(KeyCode::Space);
    t.Tick(5);
    const float thrown = body->velocity().y;
    EXPECT_GT(thrown, 1);
    t.Tick(5);
    EXPECT_FLOAT_EQ(body->velocity().y, thrown) << "held, it throws no more";
    Keyboard::Release(KeyCode::Space);
}

}  // namespace
