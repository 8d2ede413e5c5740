/*
 * Runs a moving object with and without wandering and checks its path, its direction and how fast
 * it turns. Boat builds the object, and the tests advance the engine in steps of 0.02 s.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/props/MovingObject.h"
#include "game/core/math/Random.h"
#include "game/core/tools/MiscTools.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// The absolute value treats a quaternion and its negative as the same rotation, and the cap keeps
// rounding from pushing acos out of its range. The result is in degrees.
float Angle(Quaternion a, Quaternion b) {
    const float dot = std::fmin(std::fabs(Quaternion::Dot(a, b)), 1.0F);
    return 2 * std::acos(dot) * 57.2957795F;
}

MovingObject* Boat(bool wandering) {
    GameObject* object = GameObject::Create("Boat");
    // Inactive while its fields are set, so the component wakes with them in place.
    object->SetActive(false);
    object->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* boat = object->AddComponent<MovingObject>();
    boat->speed = 2;
    boat->randomDirectionEnabled = wandering;
    object->SetActive(true);
    return boat;
}

TEST(MovingObjectTest, WithoutWanderingItGoesAlongItsOwnForwardAndKeepsItsHeading) {
    engine::testing::TestEngine t(0.02);
    MovingObject* boat = Boat(false);
    // At 2 a second, 11 s make the 22 expected below, and the time spans several runs of both
    // timers.
    t.TickSeconds(11);
    const Vector3 at = boat->transform()->position();
    EXPECT_NEAR(at.x, 22, 0.1F) << "forward of a boat turned a quarter round is world x";
    EXPECT_NEAR(at.z, 0, 1e-3F);
    EXPECT_NEAR(Angle(boat->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 0, 0.1F);
    EXPECT_EQ(boat->direction, Vector3(0, 0, 1));
}

TEST(MovingObjectTest, AWanderingBoatKeepsToTheLevelAndTurnsAtMostItsRotationSpeed) {
    engine::testing::TestEngine t(0.02);
    // A fixed seed makes the draws the same on every run.
    MiscTools::random->Seed(11);
    MovingObject* boat = Boat(true);
    t.Tick();
    EXPECT_NEAR(boat->direction.y, 0, 1e-6F);
    EXPECT_NEAR(boat->direction.magnitude(), 1, 1e-5F);
    Quaternion before = boat->transform()->localRotation();
    // 300 ticks are 6 s, long enough for both timers to draw again.
    for (int i = 0; i < 300; ++i) {
        t.Tick();
        const Quaternion now = boat->transform()->localRotation();
        ASSERT_LE(Angle(before, now), 10 * 0.02F + 0.05F);
        before = now;
        ASSERT_NEAR(boat->direction.y, 0, 1e-6F);
    }
    EXPECT_GT(Angle(boat->transform()->localRotation(), Quaternion::Euler(0, 90, 0)), 1)
        << "it turned towards its drawn headings";
}

}  // namespace
