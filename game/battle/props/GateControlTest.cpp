/*
 * Drives a gate through a simulated engine at 0.02 s a tick and checks where its leaves stand,
 * which flags it shows and how a ship entering or leaving the trigger moves it. The fixture builds
 * the gate and a distant ship and runs one tick; each test then moves the ship or calls the gate
 * directly. Tick counts stand for time: a full slide of 1 s takes 50 ticks, and the waits add a
 * margin for the trigger to be noticed.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/props/GateControl.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Allows a thousandth of a unit per axis, since the quarter turn and the slide leave rounding
// errors.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3F) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3F) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3F) << what;
}

// A gate at (10, 0, 0) turned a quarter round, its leaves 1 unit either side, sliding along its own x.
class GateControlTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.02};
    GateControl* gate = nullptr;
    engine::Transform* left = nullptr;
    engine::Transform* right = nullptr;
    engine::Collider* hull = nullptr;

    void SetUp() override {
        GameObject* object = GameObject::Create("Gate");
        object->transform()->SetPosition(Vector3(10, 0, 0));
        object->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
        // The quarter turn takes local (-1, 0, 0) to (0, 0, 1), so the left leaf stands at (10, 0,
        // 1) in the world and the right one at (10, 0, -1).
        left = GameObject::Create("Left", object->transform())->transform();
        left->SetLocalPosition(Vector3(-1, 0, 0));
        right = GameObject::Create("Right", object->transform())->transform();
        right->SetLocalPosition(Vector3(1, 0, 0));
        gate = object->AddComponent<GateControl>();
        gate->leftDoor = left;
        gate->rightDoor = right;
        gate->direction = Vector3(1, 0, 0);
        gate->travelDistance = 3;
        gate->time = 1;

        GameObject* ship = GameObject::Create("Ship");
        ship->transform()->SetPosition(Vector3(10, 0, 30));
        auto* body = ship->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        hull = ship->AddComponent<engine::SphereCollider>();
        // The settings above must precede this tick, because the gate works out its closed and
        // open places in its first frame.
        t.Tick();
    }
    // The centre of the trigger sphere; SailOut goes 30 units off, far beyond the radius of 2.
    void SailIn() { hull->transform()->SetPosition(Vector3(10, 1, 0)); }
    void SailOut() { hull->transform()->SetPosition(Vector3(10, 0, 30)); }
};

TEST_F(GateControlTest, TheFirstFrameTakesTheLeavesPlacesAndMakesTheTriggerSphereAboveTheGate) {
    ExpectNear(gate->closedLeft, Vector3(10, 0, 1), "closed left");
    // The closed z of 1 plus the travel of 3 gives 4; the right leaf goes from -1 to -4.
    ExpectNear(gate->openLeft, Vector3(10, 0, 4), "the left leaf goes against the gate's own x");
    ExpectNear(gate->openRight, Vector3(10, 0, -4), "the right leaf along it");
    engine::Transform* trigger = gate->transform()->Find("Trigger");
    ASSERT_NE(trigger, nullptr);
    ExpectNear(trigger->position(), Vector3(10, 1, 0), "one unit above the gate");
    auto* sphere = trigger->gameObject()->GetComponent<engine::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->isTrigger());
    EXPECT_FLOAT_EQ(sphere->radius(), 2);
    ASSERT_NE(trigger->gameObject()->GetComponent<GateTrigger>(), nullptr);
    EXPECT_EQ(trigger->gameObject()->GetComponent<GateTrigger>()->gate.get(), gate);
}

TEST_F(GateControlTest, AShipInTheSphereOpensTheGateOverItsTimeAndLeavingClosesIt) {
    SailIn();
    t.Tick(2);
    EXPECT_TRUE(gate->inTransition);
    // With the 2 ticks before, 27 ticks or 0.54 s have passed, so the leaf is between z = 1 and z
    // = 4 and `open` is not yet set.
    t.Tick(25);
    EXPECT_FALSE(gate->open) << "half way after half the time";
    EXPECT_GT(left->position().z, 1.5F);
    t.Tick(30);
    EXPECT_TRUE(gate->open);
    EXPECT_FALSE(gate->inTransition);
    ExpectNear(left->position(), gate->openLeft, "left open");
    ExpectNear(right->position(), gate->openRight, "right open");

    SailOut();
    t.Tick(60);
    EXPECT_FALSE(gate->open);
    ExpectNear(left->position(), gate->closedLeft, "left closed");
    ExpectNear(right->position(), gate->closedRight, "right closed");
}

TEST_F(GateControlTest, AShipThatLeavesWhileTheGateOpensHasItClosedOnceItIsOpen) {
    SailIn();
    t.Tick(10);
    SailOut();
    t.Tick(2);
    ASSERT_TRUE(gate->inTransition);
    t.Tick(50);
    EXPECT_TRUE(gate->open || gate->inTransition) << "the opening runs to its end first";
    // Opening and closing take 50 ticks each; the 122 ticks since the ship came in leave room for
    // both.
    t.Tick(60);
    EXPECT_FALSE(gate->inTransition);
    EXPECT_FALSE(gate->open);
    ExpectNear(left->position(), gate->closedLeft, "left closed");
}

TEST_F(GateControlTest, CallsThatCancelOutWhileTheLeavesMoveLeaveTheGateAsTheLastOneAsked) {
    gate->Open();
    gate->Close();
    gate->Open();
    // Long enough for two full slides, so a Close still kept from the calls above would have shut
    // the gate by now.
    t.Tick(120);
    EXPECT_TRUE(gate->open);
    EXPECT_FALSE(gate->inTransition);
    ExpectNear(left->position(), gate->openLeft, "left open");
}

TEST_F(GateControlTest, RemoveChildrenTakesEverythingBelowTheGateAtOnce) {
    gate->RemoveChildren();
    // Checked with no tick in between. The trigger sphere goes with the leaves, and the gate's
    // reference to a destroyed leaf reads null.
    EXPECT_EQ(gate->transform()->childCount(), 0);
    EXPECT_EQ(gate->leftDoor.get(), nullptr);
}

}  // namespace
