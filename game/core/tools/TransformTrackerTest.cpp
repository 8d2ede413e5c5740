/*
 * Runs the tracker through engine ticks of a fixed length and compares where the follower ends up.
 * The target and the follower start at different places, so a follower that stays put can be told
 * from one that moved.
 */
#include "game/core/tools/TransformTracker.h"

#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::GameObject;
using engine::Vector3;

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class TransformTrackerTest : public ::testing::Test {
protected:
    // Runs after the member initialisers below, so both objects already exist here.
    TransformTrackerTest() {
        target->transform()->SetPosition(Vector3(5, 7, 9));
        follower->transform()->SetPosition(Vector3(-3, -3, -3));
    }

    // Each tick lasts 0.2 seconds, and the smoothing results below depend on it.
    engine::testing::TestEngine engine{0.2};
    GameObject* target = GameObject::Create("Target");
    GameObject* follower = GameObject::Create("Follower");
    TransformTracker* tracker = follower->AddComponent<TransformTracker>();
};

TEST_F(TransformTrackerTest, AxesSwitchedOffSitAtTheirOffset) {
    tracker->positionTrack = target->transform();
    tracker->PositionY = true;
    tracker->positionOffset = Vector3(0, 2, 0);
    engine.Tick();
    // Only y is tracked: 7 + 2 = 9. The follower's x and z leave -3 for their offsets of 0.
    ExpectNear(follower->transform()->position(), Vector3(0, 9, 0));
    tracker->PositionX = tracker->PositionZ = true;
    tracker->positionOffset = Vector3(1, 0, -1);
    engine.Tick();
    ExpectNear(follower->transform()->position(), Vector3(6, 7, 8));
}

TEST_F(TransformTrackerTest, PositionSmoothingMovesByFrameTimeTimesSpeedAtMostAllTheWay) {
    tracker->positionTrack = target->transform();
    tracker->PositionX = tracker->PositionY = tracker->PositionZ = true;
    tracker->usePositionSmooth = true;
    tracker->SmoothPosition = 2.5f;
    follower->transform()->SetPosition(Vector3(0, 0, 0));
    target->transform()->SetPosition(Vector3(10, 0, 0));
    engine.Tick();
    // 0.2 × 2.5 = 0.5, so half of the way from 0 to 10 is covered.
    ExpectNear(follower->transform()->position(), Vector3(5, 0, 0));
    tracker->SmoothPosition = 10;
    engine.Tick();
    ExpectNear(follower->transform()->position(), Vector3(10, 0, 0));
}

TEST_F(TransformTrackerTest, RotationFollowsItsOwnTargetAndSmoothsTheLongWayRound) {
    tracker->rotationTrack = target->transform();
    tracker->RotationY = true;
    tracker->rotationOffset = Vector3(0, 0, 20);
    target->transform()->SetEulerAngles(Vector3(30, 10, 0));
    engine.Tick();
    // The target's x angle of 30 is ignored because that axis is off, while z shows its offset of
    // 20.
    ExpectNear(follower->transform()->eulerAngles(), Vector3(0, 10, 20));
    ExpectNear(follower->transform()->position(), Vector3(-3, -3, -3));

    tracker->rotationOffset = Vector3();
    follower->transform()->SetEulerAngles(Vector3(0, 350, 0));
    tracker->useRotationSmooth = true;
    tracker->SmoothRotation = 2.5f;
    engine.Tick();
    // Halfway between the numbers 350 and 10 is 180.
    ExpectNear(follower->transform()->eulerAngles(), Vector3(0, 180, 0));
}

TEST_F(TransformTrackerTest, WithoutTrackedTransformsNothingMoves) {
    tracker->PositionX = tracker->RotationX = true;
    tracker->positionOffset = Vector3(1, 1, 1);
    engine.Tick();
    ExpectNear(follower->transform()->position(), Vector3(-3, -3, -3));
    tracker->positionTrack = target->transform();
    // The tracker still holds its reference to the destroyed transform; the next tick must leave
    // the follower where it is.
    engine::Object::DestroyImmediate(target);
    engine.Tick();
    ExpectNear(follower->transform()->position(), Vector3(-3, -3, -3));
}

}  // namespace
