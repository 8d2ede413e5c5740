/*
 * Shoots a ball at a hanging crate at two speeds, one on each side of the threshold, and checks
 * the falling flag, the kinematic state and the height together.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/props/FallingObject.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// A crate standing in the air at the origin and a ball that flies at it along x without gravity.
struct Crate {
    FallingObject* crate = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Rigidbody* ball = nullptr;

    Crate() {
        GameObject* object = GameObject::Create("Crate");
        object->transform()->SetPosition(Vector3(0, 5, 0));
        object->AddComponent<engine::BoxCollider>();
        body = object->AddComponent<engine::Rigidbody>();
        crate = object->AddComponent<FallingObject>();
        GameObject* flying = GameObject::Create("Ball");
        flying->transform()->SetPosition(Vector3(-3, 5, 0));
        flying->AddComponent<engine::SphereCollider>();
        ball = flying->AddComponent<engine::Rigidbody>();
        // Keeps the ball level with the crate, so that it does not drop below it on the way.
        ball->SetUseGravity(false);
    }
};

TEST(FallingObjectTest, ItStandsFixedUntilAHitFasterThanTheThresholdLetsItFall) {
    struct Case {
        float speed;
        bool falls;
    };
    // Against a threshold of 5, speed 2 must leave the crate fixed and 12 must free it.
    for (const Case c : {Case{2, false}, Case{12, true}}) {
        engine::testing::TestEngine t(0.02);
        Crate crate;
        // Lets Start run, which makes the crate kinematic, before the ball is set moving.
        t.Tick();
        EXPECT_TRUE(crate.body->isKinematic());
        EXPECT_FLOAT_EQ(crate.body->mass(), FallingObject::DEFAULT_MASS);
        crate.ball->SetVelocity(Vector3(c.speed, 0, 0));
        // The centres are 3 units apart, so even the ball at speed 2 covers the gap within 1.5 s.
        t.TickSeconds(2);
        EXPECT_EQ(crate.crate->IsFalling(), c.falls) << c.speed;
        EXPECT_EQ(!crate.body->isKinematic(), c.falls) << c.speed;
        if (c.falls) {
            EXPECT_LT(crate.crate->transform()->position().y, 5) << "it falls under gravity";
        } else {
            EXPECT_FLOAT_EQ(crate.crate->transform()->position().y, 5);
        }
    }
}

}  // namespace
