/*
 * Checks the engine's torque curve by itself, then the transmission on vehicles built in a small
 * physics scene. The fixture lays a terrain slab, and Make assembles an inactive vehicle with the
 * wheel modes asked for and wakes it. Lift moves it and runs a frame so that the wheels refresh
 * their ground contact. The tests then call Receive directly and read the result back from the
 * wheels' local rotations.
 */
#include "game/battle/vehicles/ground/TransmissionController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/ground/EngineController.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/battle/vehicles/ground/TankControllerVM.h"
#include "game/battle/vehicles/ground/Wheel.h"

namespace {

using engine::GameObject;
using engine::LayerMask;
using engine::Quaternion;
using engine::Vector3;

TEST(EngineControllerTest, TheTorqueFollowsTheThrottleAndRunsDownEightTimesSlowerOnItsOwn) {
    engine::testing::TestEngine t;
    auto* engine = GameObject::Create("Car")->AddComponent<EngineController>();
    // Four full-throttle steps reach 0.05, so one step is worth 0.0125.
    for (int i = 0; i < 4; ++i)
        engine->Acceleration(1);
    EXPECT_FLOAT_EQ(engine->Torque(), 0.05F);
    EXPECT_FLOAT_EQ(engine->RequiredTorque(), 1);
    EXPECT_TRUE(engine->IsAccelerating());
    EXPECT_FALSE(engine->IsChangingDirection());
    EXPECT_FLOAT_EQ(engine->AccelerationProgress(), 0.05F);

    // Eight released steps lose 0.0125 together, from 0.05 to 0.0375, which is what a single
    // throttle step gains.
    for (int i = 0; i < 8; ++i)
        engine->Acceleration(0);
    EXPECT_NEAR(engine->Torque(), 0.0375F, 1e-6F) << "one rising step in eight released ones";
    EXPECT_FALSE(engine->IsAccelerating());
    EXPECT_FALSE(engine->IsChangingDirection()) << "no torque asked for, though some still drives";
    EXPECT_EQ(engine->AccelerationProgress(), 0);

    // Asking for the opposite direction uses the full step again: 0.0375 - 0.0125 = 0.025, still
    // positive, so the engine counts as changing direction.
    engine->Acceleration(-1);
    EXPECT_NEAR(engine->Torque(), 0.025F, 1e-6F);
    EXPECT_TRUE(engine->IsChangingDirection());
    EXPECT_EQ(engine->AccelerationProgress(), 0) << "clamped: the torque points the other way";

    // The gap from 0.025 is 0.005, less than one step of 0.0125, so the torque lands exactly on
    // the value asked for.
    engine->Acceleration(0.03F);
    EXPECT_FLOAT_EQ(engine->Torque(), 0.03F) << "a step never overshoots";
    EXPECT_FLOAT_EQ(engine->AccelerationProgress(), 1);

    engine->Stop();
    EXPECT_EQ(engine->Torque(), 0);
    EXPECT_EQ(engine->RequiredTorque(), 0);
}

// A vehicle with raycast wheels, offline its owner's copy, over terrain or high above it; the wheels are
// added while it is inactive, so they and the transmission find each other when it wakes.
class TransmissionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        // The wheels' rays ask the registry for the terrain mask, so a battle has to be open and
        // its mask set before a frame runs.
        BattleRegistry::Open(GameObject::Create("Battle"), nullptr, 0);
        BattleRegistry::Current().terrainMask = LayerMask::GetMask({"Terrain"});
        auto* ground = GameObject::Create("Ground");
        ground->SetLayer(LayerMask::NameToLayer("Terrain"));
        // A box one unit high centred at -0.5 puts the ground surface at height 0.
        ground->transform()->SetPosition(Vector3(0, -0.5F, 0));
        ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 1, 10));
    }

    template <class Vehicle, class Transmission>
    void Make(const std::vector<Wheel::Mode>& modes) {
        vehicleObject = GameObject::Create("Vehicle");
        // Waking is held back until the modes, the view and the data are in place, because a wheel
        // reads its mode in Awake and the transmission works out is4WD there.
        vehicleObject->SetActive(false);
        const int layer = LayerMask::NameToLayer("Player");
        vehicleObject->SetLayer(layer);
        vehicleObject->AddComponent<engine::rooms::NetworkView>()->SetViewID(5);
        auto* vehicle = vehicleObject->AddComponent<Vehicle>();
        vehicle->data = std::make_shared<TankData>();
        vehicle->data->playerId = 1;
        // Leaves the vehicle's own layer out of the wheels' rays, so they can't hit the vehicle
        // itself.
        vehicle->SetHitExceptSelfLayer(~(1 << layer));
        for (std::size_t i = 0; i < modes.size(); ++i) {
            auto* wheel = GameObject::Create("Wheel_" + std::to_string(i), vehicleObject->transform())
                              ->AddComponent<Wheel>();
            wheel->transform()->SetLocalPosition(Vector3(static_cast<float>(i), 0, 0));
            wheel->mode = modes[i];
            // Appends to the fixture's list, so a test that calls Make again clears the list
            // first.
            wheels.push_back(wheel);
        }
        transmission = vehicleObject->AddComponent<Transmission>();
        vehicleObject->SetActive(true);
    }
    // Degrees each wheel turned about its right axis so far.
    std::vector<float> Spun() const {
        std::vector<float> spun;
        // Euler angles may be reported from 0 to 360; the remainder brings them near zero, so 356
        // reads as -4. Steering does not show here, since a turning wheel is steered through a
        // wrapper above it.
        for (const Wheel* wheel : wheels)
            spun.push_back(std::remainder(wheel->transform()->localEulerAngles().x, 360.0F));
        return spun;
    }
    void Lift(float height) {
        vehicleObject->transform()->SetPosition(Vector3(0, height, 0));
        // Contact is found in the wheel's Update, so without this frame Spin would still see the
        // contact from the earlier height.
        t.Tick();
    }

    engine::testing::TestEngine t;
    GameObject* vehicleObject = nullptr;
    std::vector<Wheel*> wheels;
    TransmissionController* transmission = nullptr;
};

TEST_F(TransmissionTest, AVehicleIsFourWheelDriveWhenEveryWheelDrivesOrItHasNone) {
    using M = Wheel::Mode;
    struct Case {
        std::vector<M> modes;
        bool is4WD;
    };
    // No wheels at all passes as all-wheel drive, since a condition over an empty list holds. A
    // wheel that just turns does not drive, so it fails the test.
    for (const Case& c : {Case{{}, true}, Case{{M::Driving, M::Driving | M::Turning}, true},
                          Case{{M::Driving, M::Driven}, false}, Case{{M::Turning}, false}}) {
        wheels.clear();
        Make<TankController, TransmissionController>(c.modes);
        EXPECT_EQ(transmission->wheels.size(), c.modes.size());
        EXPECT_EQ(transmission->is4WD, c.is4WD) << c.modes.size();
    }
}

// A driving and a driven wheel: the torque turns what drives or touches, and then the speed, on a car that
// rolls, does so once more.
TEST_F(TransmissionTest, ADrivenWheelInTheAirStandsWhileADrivingWheelAlwaysTurns) {
    Make<TankController, TransmissionController>({Wheel::Mode::Driving, Wheel::Mode::Driven});
    TransmissionController::CarDrive car;
    car.isOnGround = true;
    car.horizontalTravel = 0.05F;
    car.torque = 0.5F;
    car.currentSpeed = 2;
    struct Case {
        const char* what;
        float height;
        bool braking;
        std::vector<float> spun;
    };
    // The 7 degrees are two turns at ratio 2.8: torque 0.5 gives 1.4 and speed 2 gives 5.6. In the
    // air the driven wheel gets neither, and braking cancels both for the two wheels.
    const Case cases[] = {{"in the air", 3, false, {7.0F, 0}},
                          {"on the ground", 0.4F, false, {7.0F, 7.0F}},
                          {"braking", 0.4F, true, {0, 0}}};
    for (const Case& c : cases) {
        Lift(c.height);
        // Spins add up from call to call, so each case starts again from an unturned wheel.
        for (Wheel* wheel : wheels)
            wheel->transform()->SetLocalRotation(Quaternion::identity());
        car.isBraking = c.braking;
        transmission->Receive(car);
        const std::vector<float> spun = Spun();
        ASSERT_EQ(spun.size(), 2u);
        EXPECT_NEAR(spun[0], c.spun[0], 1e-3F) << c.what;
        EXPECT_NEAR(spun[1], c.spun[1], 1e-3F) << c.what;
        // Holds in all three cases, since it depends on the ground flag and the travel handed in,
        // not on the wheels' contact or the brake.
        EXPECT_EQ(transmission->isCanMove, true) << c.what;
    }

    // Half the travel threshold of 0.01, so the car counts as standing although it is on the
    // ground.
    car.horizontalTravel = 0.005F;
    transmission->Receive(car);
    EXPECT_FALSE(transmission->isCanMove) << "hardly moving";
    EXPECT_EQ(transmission->currentDrivenSpinSpeed, 0);
}

TEST_F(TransmissionTest, ACarsSteeringIsSmoothedAnEighthOfTheWayEachStep) {
    Make<TankController, TransmissionController>({Wheel::Mode::Driving | Wheel::Mode::Turning});
    TransmissionController::CarDrive car;
    car.steering = 1;
    transmission->Receive(car);
    EXPECT_FLOAT_EQ(transmission->currentTurnValue, 0.125F);
    // From 0.125 an eighth of the remaining 0.875 is added, 0.109375. That exceeds the wheel's
    // 0.01 dead band, so the wheel accepts it.
    transmission->Receive(car);
    EXPECT_FLOAT_EQ(transmission->currentTurnValue, 0.234375F);
    EXPECT_FLOAT_EQ(wheels[0]->storedTurnValue, 0.234375F) << "the wheels take the smoothed value";
    EXPECT_EQ(Spun()[0], 0) << "no torque, no spin";
}

TEST_F(TransmissionTest, AModernTankTurningOnTheSpotRollsItsWheelsAtTheTanksRatio) {
    Make<TankControllerVM, TransmissionControllerVM>({Wheel::Mode::Driving, Wheel::Mode::Driving});
    auto* vm = static_cast<TransmissionControllerVM*>(transmission);
    // Waking must have found the controller on the same object; otherwise Receive would do
    // nothing.
    ASSERT_NE(vm->tankController, nullptr);
    // Steering without throttle rolls the wheels: 0.5 at ratio 8 is 4 degrees.
    vm->tankController->xAxisAcceleration = 0.5F;
    vm->Receive();
    EXPECT_NEAR(Spun()[0], 4, 1e-3F);
    EXPECT_FLOAT_EQ(vm->currentTurnValue, 0.25F) << "half way each step";
    // The same 4 degrees are now taken back, returning the wheel to 0. The steering isn't inverted
    // and goes on from 0.25 to 0.375.
    vm->inverse = true;
    vm->Receive();
    EXPECT_NEAR(Spun()[1], 0, 1e-3F) << "back the other way";
    EXPECT_FLOAT_EQ(vm->currentTurnValue, 0.375F);
}

}  // namespace
