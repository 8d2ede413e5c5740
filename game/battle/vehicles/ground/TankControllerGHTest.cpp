/*
 * Checks the wheels and the drive of the wheeled vehicle against hand-worked numbers. One fixture
 * builds a bare vehicle with a single wheel, as a clone shows it; the other spawns the local
 * player's car in a room, with scripted controls and flat ground. The driving tests first run a
 * frame with the inputs, then force a speed and call the control and physics parts directly, so
 * the forces of that frame do not blur the expected values. Hooks and subscriptions are global and
 * are put back after each test.
 */
#include "game/battle/vehicles/ground/TankControllerGH.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/aiming/AimingControllerGH.h"
#include "game/battle/vehicles/ground/WheelGH.h"
#include "game/battle/vehicles/weapons/ATGWMissile.h"
#include "game/battle/vehicles/weapons/MachineGun.h"
#include "game/core/bus/Dispatcher.h"

namespace {

using engine::Vector3;

constexpr float STEP = 0.02F;

// A wheel of another player's vehicle at the origin: its collider (radius 0.5, travel 0.3) on a child of
// its own, its visible wheel on another.
class WheelGHTest : public ::testing::Test {
protected:
    // The vehicle has neither a network view nor a body, so nothing drives it or overwrites a
    // speed set by hand. The last tick lets the wheel find its tank and switch its collider off
    // before the test begins.
    void SetUp() override {
        auto* vehicle = engine::GameObject::Create("Vehicle");
        tank = vehicle->AddComponent<TankControllerGH>();
        auto* colliderObject = engine::GameObject::Create("Collider", vehicle->transform());
        colliderObject->transform()->SetLocalPosition(Vector3(0, 1, 0));
        collider = colliderObject->AddComponent<engine::WheelCollider>();
        collider->SetRadius(0.5F);
        collider->SetSuspensionDistance(0.3F);
        auto* visual = engine::GameObject::Create("Wheel", vehicle->transform());
        wheel = visual->AddComponent<WheelGH>();
        wheel->col = collider;
        wheel->wheel = visual->transform();
        t.Tick();
    }
    void TearDown() override { Dispatcher::ResetForTests(); }

    engine::testing::TestEngine t{STEP};
    engine::testing::LogCapture log;
    TankControllerGH* tank = nullptr;
    engine::WheelCollider* collider = nullptr;
    WheelGH* wheel = nullptr;
};

TEST_F(WheelGHTest, ASpeedTurnsIntoRevolutionsAMinuteOfTheWheelsSize) {
    // 10 m/s over a circumference of 3.1416 m is 3.183 turns a second, or 190.99 a minute. The
    // second case shows that a negative speed keeps its sign.
    EXPECT_NEAR(WheelGH::SpeedToRpm(10, 0.5F), 190.99F, 0.01F);
    EXPECT_NEAR(WheelGH::SpeedToRpm(-1, 1), -9.549F, 0.001F);
}

TEST_F(WheelGHTest, OnACloneTheColliderIsOffAndTheWheelStandsWhereItsOwnRayMeetsTheGround) {
    EXPECT_EQ(wheel->tc.get(), tank);
    EXPECT_FALSE(collider->gameObject()->activeSelf()) << "the collider works only for the owner";
    Vector3 point;
    Vector3 normal;
    t.Tick();
    EXPECT_FALSE(wheel->TryGetGroundTouchHit(point, normal));
    // The collider sits at height 1 and the travel is 0.3, so a wheel that finds no ground hangs
    // at 0.7.
    EXPECT_EQ(wheel->transform()->position(), Vector3(0, 0.7F, 0)) << "the travel's end, in the air";
    EXPECT_EQ(point, Vector3::zero());

    auto* ground = engine::GameObject::Create("Ground");
    ground->transform()->SetPosition(Vector3(0, 0, 0));
    // The box is 0.5 high around height 0, so its top is at 0.25. The wheel reaches down to 1 -
    // 0.3 - 0.5 = 0.2 and therefore meets it; its centre then stands at 0.25 + 0.5 = 0.75.
    ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 0.5F, 10));
    t.Tick();
    EXPECT_TRUE(wheel->TryGetGroundTouchHit(point, normal));
    EXPECT_TRUE(wheel->IsHitGround());
    EXPECT_NEAR(point.y, 0.25F, 1e-4F);
    EXPECT_NEAR(normal.y, 1, 1e-4F);
    EXPECT_NEAR(wheel->transform()->position().y, 0.75F, 1e-4F) << "a radius above the hit";
}

TEST_F(WheelGHTest, TheVisibleWheelSpinsWithTheSpeedShowsTheClonesSteeringAndSurvivesANaN) {
    wheel->isSteering = true;
    wheel->limitVisualAngle = true;
    wheel->maxVisualAngle = 30;
    tank->cloneSteer = -45;
    tank->speed = 1;
    t.Tick();
    EXPECT_EQ(wheel->steer, -30) << "limited, keeping its side";
    // One revolution a minute is 6 degrees a second. At 1 m/s and radius 0.5 that makes 19.1
    // revolutions a minute, 114.6 degrees a second and about 2.29 degrees in a frame. The earlier
    // tick ran at speed 0 and added nothing.
    EXPECT_NEAR(wheel->rotationValue, STEP * WheelGH::SpeedToRpm(1, 0.5F) * 6, 1e-3F) << "a frame's turn";
    // A NaN added to the angle would stay in it for good, so the wheel has to fall back to 0 and
    // warn.
    tank->speed = std::numeric_limits<float>::quiet_NaN();
    t.Tick();
    EXPECT_EQ(wheel->rotationValue, 0);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "[WheelGH][Update] Variable error: rotationValue="))
        << log.Text();
}

// The local player's armoured car spawned in a room of its own on flat terrain, under the wheeled-tank
// title (speed ratio 2: a record speed of 72 makes a top speed of 36 km/h, 10 m/s). Its axles: a steering
// one in front, a free one in the middle and a driven one behind.
class TankControllerGHUnderGrimHammer : public ::testing::Test {
protected:
    // The battle comes first, then the hooks, then the ground, and the car last, so that it finds
    // its controls and something to stand on while it spawns.
    void SetUp() override {
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(engine::ProjectLayers::Load());
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        savedControls = VehicleController::controls.Get();
        // The hooks are static and capture this fixture, so the earlier ones are kept and put back
        // in TearDown; otherwise a later test would call into a destroyed object.
        VehicleController::controls = [this] { return &hands; };
        savedGunSight = VehicleLinks::showStaticGunSight.Get();
        VehicleLinks::showStaticGunSight = [this](Vector3 at) { gunSight.push_back(at); };
        auto* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
        // The box is 1 high and centred at -0.5, which puts the ground's surface at height 0.
        ground->transform()->SetPosition(Vector3(0, -0.5F, 0));
        ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(400, 1, 400));
        Spawn();
    }
    void TearDown() override {
        VehicleController::controls = savedControls;
        VehicleLinks::showStaticGunSight = savedGunSight;
        Dispatcher::ResetForTests();
        device.reset();
    }

    void Spawn() {
        auto* object = engine::GameObject::Create("Car");
        // Kept inactive while it is built, so its components wake together, with the turret,
        // muzzles and axles already in place.
        object->SetActive(false);
        object->SetLayer(engine::LayerMask::NameToLayer("Player"));
        object->transform()->SetPosition(Vector3(0, 0.5F, 0));
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(1001);
        object->AddComponent<engine::Rigidbody>()->SetMass(1500);
        auto* hull = object->AddComponent<engine::BoxCollider>();
        hull->SetCenter(Vector3(0, 0.8F, 0));
        hull->SetSize(Vector3(2, 1, 4));
        tank = object->AddComponent<TankControllerGH>();
        auto* turret = engine::GameObject::Create(
            "Turret", engine::GameObject::Create("Body", object->transform())->transform());
        turret->transform()->SetLocalPosition(Vector3(0, 1.5F, 0));
        // The names and their place under Body/Turret must match the paths the tank searches.
        for (const char* muzzle : {"ShotPoint", "ShotPoint_GUN", "ShotPoint_ptur_L", "ShotPoint_ptur_R"})
            engine::GameObject::Create(muzzle, turret->transform());
        const float zs[] = {1.5F, 0, -1.5F};
        for (int a = 0; a < 3; ++a) {
            AxleInfo axle;
            // Axle 0 steers, axle 1 is free and axle 2 drives; the tests pick wheels by these
            // indices.
            axle.steering = a == 0;
            axle.motor = a == 2;
            for (const float x : {-1.0F, 1.0F}) {
                const std::string name = std::to_string(a) + (x < 0 ? "L" : "R");
                auto* col = engine::GameObject::Create("Collider" + name, object->transform());
                col->transform()->SetLocalPosition(Vector3(x, 0.5F, zs[a]));
                auto* collider = col->AddComponent<engine::WheelCollider>();
                collider->SetRadius(0.4F);
                auto* visual = engine::GameObject::Create("Wheel" + name, object->transform());
                auto* wheel = visual->AddComponent<WheelGH>();
                wheel->col = collider;
                wheel->wheel = visual->transform();
                (x < 0 ? axle.leftWheel : axle.rightWheel) = wheel;
            }
            tank->axleInfos.push_back(axle);
        }
        object->SetActive(true);
        auto record = battle::testing::Record("Ann");
        record->speed = 72;
        view->SetInstantiationData(InstantiationDataPlayer::Create(record, 0, 8)->GetObjectArray());
        // Called by hand in place of the room's own callback. The spawn runs as a coroutine over
        // frames, so it has to be finished before the tank counts as initialised.
        ASSERT_TRUE(tank->OnPhotonInstantiate({0, 0, view}));
        battle::testing::FinishSpawns(t);
        ASSERT_TRUE(tank->IsInitialized() && tank->IsAvailable()) << log.Text();
    }

    // The hands as the next frame reads them; the frame runs.
    void Hands(float throttle, float steering) {
        hands.SetAxis("Move Forward/Backward", throttle);
        hands.SetAxis("Turn Left/Right", steering);
        t.Tick();
    }
    // The frame update's control part at a forward speed.
    void ControlsAt(float forwardSpeed) {
        // The frame run by Hands has already written a speed from the physics, so the wanted one
        // is set just before the controls are evaluated.
        tank->speed = forwardSpeed;
        tank->UpdateControls();
    }
    // One physics step's drive at a velocity along the car.
    void StepAt(float forwardSpeed) {
        // MovePlayer takes its speed from the body, so setting the tank's speed field would have
        // no effect here.
        Body().SetVelocity(tank->transform()->forward() * forwardSpeed);
        tank->MovePlayer();
    }
    // Left and right wheels of an axle get the same values, so most checks look at the left one.
    engine::WheelCollider& Wheel(int axle, bool left = true) const {
        const AxleInfo& info = tank->axleInfos.at(static_cast<std::size_t>(axle));
        return *(left ? info.leftWheel : info.rightWheel)->col;
    }
    engine::Rigidbody& Body() const { return *tank->CachedRigidbody(); }

    engine::testing::TestEngine t{STEP};
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    core::Hook<VehicleControls*()>::Function savedControls;
    core::Hook<void(Vector3)>::Function savedGunSight;
    ScriptedControls hands;
    std::vector<Vector3> gunSight;
    TankControllerGH* tank = nullptr;
};

TEST_F(TankControllerGHUnderGrimHammer, TheSpawnSetsUpTheWheelsAndTheSpeedLimits) {
    EXPECT_FLOAT_EQ(tank->MaxVelocity(), 10);
    // The fade starts at 80 percent of 10 m/s: 8 squared is 64, and 100 - 64 leaves the range of
    // 36.
    EXPECT_FLOAT_EQ(tank->sqrDragStartVelocity, 64);
    EXPECT_FLOAT_EQ(tank->sqrDragVelocityRange, 36);
    EXPECT_FLOAT_EQ(Wheel(1).suspensionDistance(), 0.3F);
    EXPECT_FLOAT_EQ(Wheel(1).forwardFriction().stiffness, 2);
    EXPECT_FLOAT_EQ(Wheel(1).sidewaysFriction().stiffness, 1.5F);
    EXPECT_FLOAT_EQ(Wheel(1).suspensionSpring().damper, 1200);
    // A tenth of the collider's starting rate of 0.25, after the spawn's division by 10.
    EXPECT_FLOAT_EQ(Wheel(1).wheelDampingRate(), 0.025F);
    EXPECT_TRUE(tank->axleInfos[0].leftWheel->isSteering);
    EXPECT_TRUE(Wheel(0).gameObject()->activeSelf()) << "the owner's colliders work";
    // Half the 0.3 travel puts a wheel's centre 0.15 below its mount at 0.5. With a radius of 0.4
    // the wheel's bottom is 0.05 below the car's origin, which therefore rests near 0.05.
    EXPECT_NEAR(tank->transform()->position().y, 0, 0.15F) << "standing on its springs half way";
    tank->ResetMasks(true);
    EXPECT_NE(dynamic_cast<AimingControllerGH*>(tank->GetAimingController()), nullptr)
        << "the title's aiming";
    ASSERT_FALSE(gunSight.empty()) << "the gunsight is placed every frame";
    // The turret stands near z 0 and looks along z, so the point 2000 ahead of it has about that
    // z.
    EXPECT_NEAR(gunSight.back().z, 2000, 1);
}

TEST_F(TankControllerGHUnderGrimHammer, ItBrakesWhenStoppedWithoutThrottleAndAgainstItsRolling) {
    struct Case {
        const char* what;
        float speed;
        float throttle;
        bool brake;
    };
    // The speeds lie on both sides of the 0.4 stop speed, and each throttle direction is tried
    // with the rolling and against it.
    for (const Case& c :
         {Case{"released at 0.3", 0.3F, 0, true}, Case{"released at 0.5", 0.5F, 0, false},
          Case{"throttle while stopped", 0.3F, 1, false}, Case{"reverse while rolling forward", 1, -1, true},
          Case{"forward while rolling back", -1, 1, true},
          Case{"reverse while rolling back", -1, -1, false}}) {
        Hands(c.throttle, 0);
        ControlsAt(c.speed);
        EXPECT_EQ(tank->isBrake, c.brake) << c.what;
        StepAt(c.speed);
        // Looks at the free axle, because the brake must reach wheels that neither steer nor
        // drive.
        EXPECT_EQ(Wheel(1).brakeTorque(), c.brake ? 300 : 0) << c.what;
    }
}

TEST_F(TankControllerGHUnderGrimHammer, SteeringWhileStoppedTurnsOnTheSpotUntilThrottleOrReleased) {
    // A leftover torque on the free axle, to show that turning on the spot clears it.
    Wheel(1).SetMotorTorque(50);
    Hands(0, 1);
    ControlsAt(0);
    ASSERT_TRUE(tank->IsRotateOnPlace());
    EXPECT_FLOAT_EQ(tank->sqrDragStartVelocity, 6.4F) << "a tenth";
    EXPECT_FLOAT_EQ(tank->sqrMaxVelocity, 10);
    StepAt(0);
    // The car is stopped without throttle, which asks for the brake; the physics step must have
    // lifted it again for the turn.
    EXPECT_FALSE(tank->isBrake);
    EXPECT_EQ(Wheel(1).motorTorque(), 0) << "the free axle";
    // 720, without the tenfold ratio that throttle driving gets.
    EXPECT_FLOAT_EQ(Wheel(2).motorTorque(), 600 * 1.2F) << "the driven axle, by the turn factor";
    EXPECT_FLOAT_EQ(tank->steeringHandle, 40) << "twice the sensitivity";

    Hands(1, 1);
    ControlsAt(0);
    EXPECT_FALSE(tank->IsRotateOnPlace()) << "throttle leaves it at once";
    EXPECT_FLOAT_EQ(tank->sqrDragStartVelocity, 64);
    // The frame reads this velocity back as a speed of about 2, above the 0.4 stop speed, so
    // steering alone must not start a turn. The same input at speed 0 then does.
    Body().SetVelocity(tank->transform()->forward() * 2);
    Hands(0, 1);
    EXPECT_FALSE(tank->IsRotateOnPlace()) << "not while rolling";
    ControlsAt(0);
    ASSERT_TRUE(tank->IsRotateOnPlace());
    Hands(0, 0);
    ControlsAt(0);
    EXPECT_FALSE(tank->IsRotateOnPlace()) << "released";
}

TEST_F(TankControllerGHUnderGrimHammer, TheSteeringFollowsItsHandleThreeDegreesAStepThenSnaps) {
    // Throttle is held with the steering, so the car does not go over to turning on the spot,
    // where the wanted angle would be 40 instead of 20.
    Hands(1, 1);
    ControlsAt(2);
    // The frame run by Hands may already have moved the angle, so the count starts again from 0.
    tank->steering = 0;
    std::vector<float> angles;
    for (int i = 0; i < 8; ++i) {
        StepAt(2);
        angles.push_back(Wheel(0).steerAngle());
    }
    // Six steps of 3 reach 18. The remaining 2 are less than a step, so the seventh lands on 20
    // and the eighth stays there.
    EXPECT_EQ(angles, (std::vector<float>{3, 6, 9, 12, 15, 18, 20, 20}));
    EXPECT_EQ(Wheel(2).steerAngle(), 0) << "the driven axle does not steer";
}

TEST_F(TankControllerGHUnderGrimHammer, TheTorqueFadesOutBetween80And100PercentOfTopSpeed) {
    Hands(1, 0);
    ControlsAt(2);
    struct Case {
        float speed;
        float torque;
    };
    // Full throttle gives 600 * 10 = 6000. At 8 m/s the fade is just beginning; at 9 it has used
    // 81 - 64 = 17 of its 36. The case at 12 shows that the torque stays at 0 past top speed and
    // does not turn negative.
    for (const Case& c :
         {Case{5, 6000}, Case{8, 6000}, Case{9, 6000 * (1 - 17.0F / 36)}, Case{10, 0}, Case{12, 0}}) {
        StepAt(c.speed);
        EXPECT_NEAR(Wheel(2).motorTorque(), c.torque, 0.5F) << c.speed;
    }
}

TEST_F(TankControllerGHUnderGrimHammer, BattleItemsLeaveFromTheirOwnMuzzlesTheMissilesLeftAndRightInTurn) {
    auto* missile = engine::GameObject::Create("Missile")->AddComponent<ATGWMissile>();
    auto* gun = engine::GameObject::Create("MachineGun")->AddComponent<MachineGun>();
    std::vector<std::string> muzzles;
    // The third call shows that the sides wrap round to the left again.
    for (int i = 0; i < 3; ++i)
        muzzles.push_back(tank->GetShotPoint(*missile)->gameObject()->name());
    EXPECT_EQ(muzzles,
              (std::vector<std::string>{"ShotPoint_ptur_L", "ShotPoint_ptur_R", "ShotPoint_ptur_L"}));
    EXPECT_EQ(tank->GetShotPoint(*gun)->gameObject()->name(), "ShotPoint_GUN");
    // Must stay ahead of the unknown item below, whose error message also contains "shot point"
    // and would make this check fail.
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "shot point")) << log.Text();
    // A plain BattleItem matches none of the known weapon types, so it takes the fallback to the
    // main shot point.
    auto* other = engine::GameObject::Create("Other")->AddComponent<BattleItem>();
    EXPECT_EQ(tank->GetShotPoint(*other), tank->ShotPoint());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unknown BattleItem for shot points!"));
}

TEST_F(TankControllerGHUnderGrimHammer, ARespawnLeavesTheCarStillWithItsWheelsAtRest) {
    Hands(1, 1);
    // Driving with throttle and steering gives the wheels torque and an angle, so the zeros
    // checked later come from the respawn. The speed check after it makes sure the car was really
    // moving.
    t.TickSeconds(1);
    ASSERT_GT(Body().velocity().magnitude(), 0.5F);
    // No frame runs between the respawn and the checks, because with the controls still held it
    // would write torque and steering again.
    tank->Respawn(Vector3(20, 0.5F, 0), engine::Quaternion::identity(), true);
    EXPECT_EQ(Body().velocity(), Vector3::zero());
    EXPECT_EQ(Body().angularVelocity(), Vector3::zero());
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(Wheel(a).motorTorque(), 0) << a;
        EXPECT_EQ(Wheel(a).steerAngle(), 0) << a;
        EXPECT_EQ(Wheel(a).brakeTorque(), 0) << a;
    }
}

}  // namespace
