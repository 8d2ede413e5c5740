/*
 * Checks the moving parts by ticking a test engine with a chosen frame length and measuring how
 * far each transform has turned or moved. Components are built in code, ticked once where they
 * need their Start, then driven by direct calls or by further ticks. Steps within a test build on
 * one another, because the parts keep their last input or pose between calls, so reordering them
 * changes the expected numbers.
 */
#include "game/battle/vehicles/air/MovingParts.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/air/SpaceshipController.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// The turn of a part from where it started, in degrees.
float TurnedBy(const engine::Transform* part, const Quaternion& start) {
    // The angle has no sign, so a turn one way and the same turn the other way give equal results.
    return Quaternion::Angle(start, part->localRotation());
}

TEST(AileronTest, DeflectsByItsInputsArcSineOnlyForItsOwnSteeringAndIgnoresTinyChanges) {
    engine::testing::TestEngine t;
    auto* aileron = engine::GameObject::Create("Aileron")->AddComponent<Aileron>();
    aileron->steering = Aileron::Steering::Vertical;
    // Runs Start, which saves the rest rotation that later turns begin from.
    t.Tick();
    const Quaternion rest = aileron->transform()->localRotation();

    aileron->Turn(Aileron::Steering::Horizontal, 1);
    // The stored value is checked because it changes whenever a turn is accepted, so 0 shows that
    // the call returned before doing anything.
    EXPECT_FLOAT_EQ(aileron->storedTurningValue, 0) << "the other steering input";

    aileron->Turn(Aileron::Steering::Vertical, 0.5F);
    // asin(0.5) is 30 degrees, scaled by 35/90 to about 11.67.
    EXPECT_NEAR(TurnedBy(aileron->transform(), rest), 30 * 35.0F / 90, 0.01F);

    aileron->Turn(Aileron::Steering::Vertical, 1);
    EXPECT_NEAR(TurnedBy(aileron->transform(), rest), 35, 0.01F) << "a full input turns it 35 degrees";
    const Quaternion full = aileron->transform()->localRotation();
    // This differs from the stored 1 by 0.005 and is dropped, so the stored value stays 1. The
    // next input, 0.98, is then 0.02 away and gets through.
    aileron->Turn(Aileron::Steering::Vertical, 0.995F);
    EXPECT_EQ(aileron->transform()->localRotation(), full) << "within 0.01 of the last input";
    aileron->Turn(Aileron::Steering::Vertical, 0.98F);
    EXPECT_NE(aileron->transform()->localRotation(), full);

    // The input is clamped to 1 for the angle, asin(1) * 35/90 = 35 degrees, while the stored
    // value becomes 3.
    aileron->Turn(Aileron::Steering::Vertical, 3);
    EXPECT_NEAR(TurnedBy(aileron->transform(), rest), 35, 0.01F) << "past full input it stays full";

    aileron->reverseTurning = true;
    // The surface stands at full deflection here. Turning back 11.67 degrees from there would
    // leave it about 23.33 from rest, so reading 11.67 shows that the turn began at the rest pose.
    aileron->Turn(Aileron::Steering::Vertical, 0.5F);
    EXPECT_FLOAT_EQ(aileron->storedTurningValue, -0.5F);
    EXPECT_NEAR(TurnedBy(aileron->transform(), rest), 30 * 35.0F / 90, 0.01F)
        << "from rest, not from the last";
}

TEST(RotorAndPropellerTest, IdleSpinAddsToTheDrivenSpinAndAStillAircraftOnlyIdles) {
    engine::testing::TestEngine t(0.01);
    auto* rotor = engine::GameObject::Create("Rotor")->AddComponent<Rotor>();
    rotor->turnOver = Rotor::TurnAxis::Y;
    auto* propeller = engine::GameObject::Create("Propeller")->AddComponent<Propeller>();
    t.Tick();

    struct Case {
        const char* what;
        bool idle;
        // A negative drive marks a row in which Rotate is not called.
        float drive;
        float rotorDegrees;
    };
    // One frame of 0.01 s; the driven spin at half speed is lerp(576, 1008, 0.5) = 792 degrees a second.
    const Case cases[] = {
        {"idling alone", true, -1, 1.44F},
        {"driven alone", false, 0.5F, 7.92F},
        {"idling and driven", true, 0.5F, 1.44F + 7.92F},
    };
    // Each row measures from the rotation the previous row left, so only the turn made within the
    // row counts.
    for (const Case& c : cases) {
        rotor->idleSpinning = c.idle;
        const Quaternion before = rotor->transform()->localRotation();
        // Rotate is called outside the tick and multiplies by the current frame time, so the 7.92
        // degrees expected need that time to be 0.01 s already.
        if (c.drive >= 0)
            rotor->Rotate(c.drive);
        t.Tick();
        EXPECT_NEAR(TurnedBy(rotor->transform(), before), c.rotorDegrees, 0.01F) << c.what;
    }

    // A propeller turns 0.8 degrees a unit of speed; idling, 800 x 0.8 = 640 degrees a second.
    const Quaternion still = propeller->transform()->localRotation();
    // No call turns the propeller in this tick, so the rotation can be compared exactly rather
    // than within a tolerance.
    t.Tick();
    EXPECT_EQ(propeller->transform()->localRotation(), still) << "neither driven nor idling";
    // 10 * 0.8 = 8 degrees at once, with no frame time involved.
    propeller->Rotate(10);
    EXPECT_NEAR(TurnedBy(propeller->transform(), still), 8, 0.01F);
    propeller->idleSpinning = true;
    const Quaternion driven = propeller->transform()->localRotation();
    // The idle turn of one frame is 800 * 0.01 * 0.8 = 6.4 degrees.
    t.Tick();
    EXPECT_NEAR(TurnedBy(propeller->transform(), driven), 6.4F, 0.01F);
}

TEST(FanControlTest, TurnsItsFirstChildAboutXAndPutsItsEffectAtTheFanTurnedAsTheChild) {
    engine::testing::TestEngine t(0.25);
    engine::GameObject* effect = engine::GameObject::Create("Smoke");
    engine::GameObject* fanObject = engine::GameObject::Create("Fan");
    // The fan stands away from the origin and the blades away from the fan, so an effect placed at
    // the world origin or at the blades would fail the position check.
    fanObject->transform()->SetPosition({3, 0, 0});
    engine::GameObject* blades = engine::GameObject::Create("Blades");
    blades->transform()->SetParent(fanObject->transform());
    blades->transform()->SetLocalPosition({0, 0, 1});
    blades->transform()->SetLocalRotation(Quaternion::Euler(0, 40, 0));
    auto* fan = fanObject->AddComponent<FanControl>();
    fan->speed = 90;
    fan->particleSystemPrefab = effect;
    t.Tick();
    ASSERT_EQ(fan->child.get(), blades->transform());
    // The blades and the effect made in Start, which was added after them and so has index 1.
    ASSERT_EQ(fanObject->transform()->childCount(), 2);
    const engine::Transform* made = fanObject->transform()->GetChild(1);
    EXPECT_EQ(made->localPosition(), Vector3::zero());
    // The effect took the blades' rotation once, in Start, so it keeps the 40 degrees while the
    // blades turn on.
    EXPECT_NEAR(Quaternion::Angle(made->localRotation(), Quaternion::Euler(0, 40, 0)), 0, 0.01F);

    const Quaternion before = blades->transform()->localRotation();
    // Four frames of 0.25 s make one second, at 90 degrees a second.
    t.Tick(4);
    EXPECT_NEAR(Quaternion::Angle(before, blades->transform()->localRotation()), 90, 0.01F) << "90 a second";
    // Multiplying on the right applies the turn in the blades' own frame. About the parent's x
    // axis the result would differ, because the blades start out yawed by 40 degrees.
    EXPECT_NEAR(Quaternion::Angle(blades->transform()->localRotation(), before * Quaternion::Euler(90, 0, 0)),
                0, 0.01F)
        << "about its own x axis";
}

TEST(MovingPartTest, GoesToItsFarPoseAboveTheShipsThresholdAndBackBelowIt) {
    engine::testing::TestEngine t(0.02);
    engine::GameObject* shipObject = engine::GameObject::Create("Ship");
    auto* ship = shipObject->AddComponent<SpaceshipController>();
    ship->data = std::make_shared<TankData>();
    ship->SetMaxSpeedPure(200);  // a ship's speed ratio is 2
    // With a maximum of 100, the ship speeds in the steps below read as percentages of it.
    ASSERT_FLOAT_EQ(ship->MaxSpeed(), 100);
    // Makes the mesh and both poses siblings under the ship, so that their local positions can be
    // compared directly.
    auto pose = [&](const char* name, Vector3 at) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->transform()->SetParent(shipObject->transform());
        object->transform()->SetLocalPosition(at);
        return object->transform();
    };
    engine::GameObject* partObject = engine::GameObject::Create("Wing");
    // The parent has to be set before the component is added, because the part looks for its ship
    // among its parents only once, in Awake.
    partObject->transform()->SetParent(shipObject->transform());
    auto* part = partObject->AddComponent<MovingPart>();
    part->mesh = pose("Mesh", {0, 0, 0});
    part->from = pose("From", {0, 0, 0});
    part->to = pose("To", {0, 1, 0});
    // Half the way at each frame: speed 0.5 over the physics step of 0.02 s, frames of 0.02 s.
    part->speed = 0.5F;
    ASSERT_EQ(part->flightController.get(), ship) << "the ship among the part's parents";

    struct Step {
        float shipSpeed;
        float height;
    };
    // Each row starts at the height the row before it left: 0, then (0 + 1) / 2 = 0.5, (0.5 + 1) /
    // 2 = 0.75, and back down to 0.75 / 2 = 0.375.
    const Step steps[] = {
        {50, 0},       // exactly half the maximum is not above the threshold of 0.5
        {51, 0.5F},    // above it: half the way to `to`
        {90, 0.75F},   //
        {10, 0.375F},  // slowed down: back towards `from`
    };
    part->parentAccelerationThreshold = 0.5F;
    for (const Step& s : steps) {
        ship->currentSpeed = s.shipSpeed;
        t.Tick();
        EXPECT_NEAR(part->mesh->localPosition().y, s.height, 1e-5F) << "ship at " << s.shipSpeed;
    }
}

}  // namespace
