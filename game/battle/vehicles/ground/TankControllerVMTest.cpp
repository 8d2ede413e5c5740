/*
 * Checks the tank's smoothed axes, climb damping, turning, replayed shots and sounds at three
 * depths. The first fixture builds a bare tank and calls its methods directly, writing results
 * back into the tank's own axis fields. The second spawns a whole tank on flat ground in a room
 * and lets held axes run through frames, wheels and physics steps, so its checks read the body's
 * velocities. The third sends hit events and looks at which clip played and where. Engine states
 * arrive through a static dispatcher, and the controls, zoom and graphics level are static too, so
 * saved values are put back after use.
 */
#include "game/battle/vehicles/ground/TankControllerVM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/audio/AudioClip.h"
#include "engine/di/Container.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/DataAsset.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/VehicleSoundTesting.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/ground/TransmissionController.h"
#include "game/battle/vehicles/ground/Wheel.h"
#include "game/battle/vehicles/weapons/GunShellInfo.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/Settings.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Seconds of one physics step. Rates become whole steps with it: 1.5 a second moves an axis by
// 0.03 a step, so a run from 0 to 1 takes 34 steps, or 0.68 s. The tolerances of the timing tests
// leave room for that rounding.
constexpr float STEP = 0.02F;

// A tank of player 2 that counts its shots rather than firing them, and hears the shot events as once
// spawned.
class CountingTank : public TankControllerVM {
public:
    // A running total that is not reset between the parts of a test, so an unchanged number means
    // that the last event fired nothing.
    int shots = 0;
    bool PrimaryFire() override {
        ++shots;
        return true;
    }
    using TankControllerVM::SubscribeShots;
};

// The tank here has no network view, wheels or spawn. A test supplies the state it needs and calls
// the method it is about.
class TankControllerVMTest : public ::testing::Test {
protected:
    void SetUp() override {
        tank->data = std::make_shared<TankData>();
        // Player 2 is also the actor whose events count as the owner's in the shot test, so the
        // number has to match the one used there.
        tank->data->playerId = 2;
        // Accelerate reports its changes through this dispatcher, which is bound to a tank at
        // spawn; without a spawn it has to be bound by hand or the state lists would have no
        // source.
        tank->StateDispatcher().Init(tank);
        // Collects the states in the order they are told, whichever tank tells them; this fixture
        // drives a single tank.
        Dispatcher::Subscribe<EventId::EngineStateChanged>(Dispatcher::Handler<EventId::EngineStateChanged>(
            [this](EventInfo_II& info) { engineStates.push_back(static_cast<EngineState>(info.int2)); }));
    }
    void TearDown() override {
        // The graphics level is static and would otherwise carry over into the next test.
        Settings::SetGraphicsLevel(savedGraphics);
        Dispatcher::ResetForTests();
    }

    // Seconds of physics steps, each fed `input`, until the axis reaches `until` or passes it.
    float Seconds(float& axis, float input, float until, float step, float inertion, bool xAxis) {
        // Remembers the side the axis starts on. A large step can jump over the target without
        // landing near it, and the change of side then ends the loop.
        const bool above = axis > until;
        float seconds = 0;
        // Ends within 0.001 of the target, past it, or after 10 seconds, so a rate of 0 gives a
        // failed expectation rather than an endless loop. An axis already at the target returns 0
        // seconds.
        while (std::fabs(axis - until) > 0.001F && (axis > until) == above && seconds < 10) {
            t.Tick();
            // The axis is a reference to the tank's own field, so each step starts from the
            // previous result and the next measurement goes on from where this one ended.
            axis = tank->Accelerate(axis, input, step, inertion, xAxis);
            seconds += STEP;
        }
        return seconds;
    }
    float SecondsOfThrottle(float input, float until) {
        return Seconds(tank->yAxisAcceleration, input, until, tank->yAxisAccelerationStep,
                       tank->yAxisInertion, false);
    }
    float SecondsOfSteering(float input, float until) {
        return Seconds(tank->xAxisAcceleration, input, until, tank->xAxisAccelerationStep,
                       tank->xAxisInertion, true);
    }

    // Members are initialised in the order of declaration: the level is read before a test can
    // change it, and the engine and the log exist before the game objects below are created.
    const int savedGraphics = Settings::GraphicsLevel();
    engine::testing::TestEngine t{STEP};
    engine::testing::LogCapture log;
    Dispatcher* bus = engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    CountingTank* tank = engine::GameObject::Create("Tank")->AddComponent<CountingTank>();
    std::vector<EngineState> engineStates;
};

// Runs one tank through rise, coast, rest and reversal in turn. Each part starts from the axis
// value the part before left, except where it is set by hand.
TEST_F(TankControllerVMTest, TheThrottleRisesAndFallsWithInertiaAndReversesQuickly) {
    EXPECT_NEAR(SecondsOfThrottle(1, 1), 0.67F, 0.02F) << "1.5 a second";
    // Taking the list and leaving it empty lets the next comparison see just the states of its own
    // phase.
    EXPECT_EQ(std::exchange(engineStates, {}),
              (std::vector<EngineState>{EngineState::ForwardAcceleration, EngineState::Movement}));
    // Coming back to 0 is slowed by the inertia factor: 1.5 x 0.45 = 0.675 a second, 0.0135 a
    // step, so about 74 steps.
    EXPECT_NEAR(SecondsOfThrottle(0, 0), 1.48F, 0.03F) << "0.675 a second back to 0";
    EXPECT_EQ(std::exchange(engineStates, {}), std::vector<EngineState>{EngineState::ForwardBrake});
    // The coast above stopped as soon as the axis came to 0, before rest was told. Idle takes one
    // more step that starts at 0 with no throttle held.
    tank->yAxisAcceleration = tank->Accelerate(0, 0, 1.5F, 0.45F, false);
    EXPECT_EQ(std::exchange(engineStates, {}), std::vector<EngineState>{EngineState::Idle}) << "at rest";

    tank->yAxisAcceleration = 1;
    // Throttle against the motion uses the direction-change factor in place of the inertia: 1.5 x
    // 5 = 7.5 a second, 0.15 a step. Seven steps take the axis from 1 to -0.05, which is 0.14 s.
    EXPECT_NEAR(SecondsOfThrottle(-1, 0), 0.14F, 0.021F) << "7.5 a second down to 0 when reversing";
    // Goes on from the -0.05 left by the overshoot, so 0.95 remains at 0.03 a step: 32 steps, or
    // 0.64 s rather than the 0.67 s of a start at 0.
    EXPECT_NEAR(SecondsOfThrottle(-1, -1), 0.64F, 0.02F) << "then 1.5 a second from just past 0";
}

TEST_F(TankControllerVMTest, TheSteeringRisesRecentresAndReversesAtItsOwnRates) {
    // 4 a second is 0.08 a step, so the axis arrives on the 13th step, at 0.26 s.
    EXPECT_NEAR(SecondsOfSteering(1, 1), 0.25F, 0.021F) << "4 a second";
    // Unlike the throttle, steering returns faster than it rises, because its inertia factor is
    // above 1: 4 x 1.2 = 4.8 a second.
    EXPECT_NEAR(SecondsOfSteering(0, 0), 0.21F, 0.021F) << "4.8 a second";
    tank->xAxisAcceleration = 1;
    // The steering shares the throttle's direction-change factor of 5: 4 x 5 = 20 a second, 0.4 a
    // step, so three steps cross 0 and take 0.06 s.
    EXPECT_NEAR(SecondsOfSteering(-1, 0), 0.05F, 0.021F) << "20 a second across 0";
}

TEST_F(TankControllerVMTest, ClimbsSteeperThan30DegreesLoseSomeOfTheirRiseAndDescentsNone) {
    struct Case {
        float elevation;
        float kept;
    };
    // The kept part is 1.5 - sin(elevation) above 30 degrees. At 30 it is 1.5 - 0.5 = 1, so the
    // damping sets in without a jump; at 45 it is 0.7929 and straight up 0.5. The negative angles
    // show that the slope's sign matters, not just its size.
    for (const Case& c : {Case{0, 1}, Case{20, 1}, Case{30, 1}, Case{45, 0.7929F}, Case{60, 0.634F},
                          Case{90, 0.5F}, Case{-45, 1}, Case{-90, 1}}) {
        const float radians = c.elevation * engine::Mathf::Deg2Rad;
        // A speed of 10 along the slope, split into rise and forward parts. At 45 degrees both are
        // about 7.07, and the damped rise is about 5.61.
        const Vector3 velocity(0, 10 * std::sin(radians), 10 * std::cos(radians));
        const Vector3 damped = TankControllerVM::DampClimb(velocity);
        EXPECT_NEAR(damped.y, velocity.y * c.kept, 1e-3F) << c.elevation;
        // The horizontal part has to come through unchanged, so a damped climb is also flatter
        // than the slope.
        EXPECT_FLOAT_EQ(damped.z, velocity.z) << c.elevation;
    }
}

// The owner is actor 2, the tank's player; another player's copy replays its shots above the lowest graphics.
TEST_F(TankControllerVMTest, ACopyReplaysItsOwnersShotsOnlyAboveTheLowestGraphicsAndOnlyFromTheOwner) {
    tank->SubscribeShots();
    // The sending actor and the player named in the event are separate arguments, so a test can
    // make them disagree.
    const auto burst = [](int actor, int playerId) {
        battle::testing::FromActor(actor, EventId::StartBurstFire,
                                   std::make_shared<EventInfo_II>(playerId, 0));
    };
    // At the lowest level even a correct shot from the owner is dropped, which is why the counter
    // still stands at 0 when the level goes up.
    Settings::SetGraphicsLevel(0);
    burst(2, 2);
    EXPECT_EQ(tank->shots, 0) << "graphics level 0";
    Settings::SetGraphicsLevel(1);
    // The sender is the tank's owner but the event names player 3, so it concerns another tank and
    // is passed over.
    burst(2, 3);
    EXPECT_EQ(tank->shots, 0) << "another tank's shot";
    burst(2, 2);
    EXPECT_EQ(tank->shots, 1);
    // Here the event names the right player but comes from actor 3. The count stays at 1 and the
    // refusal is logged, which tells this case from an event for another tank.
    burst(3, 2);
    EXPECT_EQ(tank->shots, 1) << "told by another actor";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "not its owner 2, is ignored")) << log.Text();
}

TEST_F(TankControllerVMTest, ACopysTurnIsItsRotationBetweenTheLastTwoSteps) {
    auto* object = engine::GameObject::Create("Copy");
    object->AddComponent<engine::rooms::NetworkView>()->SetViewID(2001);
    auto* copy = object->AddComponent<TankControllerVM>();
    // The turn is derived from stored rotations just for a copy that is not the local player's, so
    // the rest of the test would mean nothing on an owned tank.
    ASSERT_FALSE(copy->IsMine());
    t.Tick();
    // Stores the unturned rotation, which the next call compares with; without this starting point
    // the 2 degrees below would have no known origin.
    copy->StoreCloneRotation();
    EXPECT_EQ(copy->AngularVelocity(), Vector3::zero()) << "standing";
    copy->transform()->SetRotation(Quaternion::Euler(0, 2, 0));
    copy->StoreCloneRotation();
    // One degree within one step as radians a second: 0.01745 / 0.02 = 0.873. A turn of 2 degrees
    // is therefore about 1.745.
    const float perDegree = engine::Mathf::Deg2Rad / STEP;
    EXPECT_NEAR((copy->AngularVelocity() - Vector3(0, 2 * perDegree, 0)).magnitude(), 0, 1e-3F);
    // From 2 to -1 degrees is a turn of -3, about -2.618 radians a second. The same two rotations
    // are also 357 degrees apart the other way, which would give a huge speed of the opposite
    // sign.
    copy->transform()->SetRotation(Quaternion::Euler(0, -1, 0));
    copy->StoreCloneRotation();
    EXPECT_NEAR((copy->AngularVelocity() - Vector3(0, -3 * perDegree, 0)).magnitude(), 0, 1e-3F)
        << "the short way round";
}

TEST_F(TankControllerVMTest, TheCamerasPointsAreTheOnesTheTemplateRegisters) {
    auto* object = engine::GameObject::Create("Registered");
    // Kept inactive while it is put together, so the points are registered before the controller
    // comes to life.
    object->SetActive(false);
    auto* parameters = object->AddComponent<VehicleParameters>();
    auto* forCam = engine::GameObject::Create("ForCam", object->transform())->transform();
    auto* lookPoint = engine::GameObject::Create("LookPoint", object->transform())->transform();
    parameters->Set(InnerTransformEnum::ForCam, forCam);
    parameters->Set(InnerTransformEnum::LookPoint, lookPoint);
    auto* registered = object->AddComponent<TankControllerVM>();
    object->SetActive(true);
    EXPECT_EQ(registered->ForCam(), forCam);
    EXPECT_EQ(registered->LookPoint(), lookPoint) << "the aim's line runs from one to the other";
    // A point that was not registered is answered with null, so callers have to allow for a tank
    // without it.
    EXPECT_EQ(registered->CameraEndPoint(), nullptr);
}

// The local player's tank spawned in a room of its own on flat terrain, its wheels under its body, driven by
// the test's hands. Under the modern title, whose tanks have a speed ratio of 10: a record speed of 50 makes
// a top speed of 5.
class TankControllerVMUnderVelmora : public ::testing::Test {
protected:
    // The order matters: the project layers are loaded before any layer is looked up by name, the
    // battle exists before its terrain mask is set, and the ground and the controls are in place
    // before the tank spawns.
    void SetUp() override {
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(engine::ProjectLayers::Load());
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        savedControls = VehicleController::controls.Get();
        // The hook is static and points into this fixture, so teardown has to put the saved one
        // back before the fixture is gone.
        VehicleController::controls = [this] { return &hands; };
        BattleRegistry::Current().terrainMask = engine::LayerMask::GetMask({"Terrain"});
        auto* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
        // The box is 1 high and centred at -0.5, which puts its top at height 0.
        ground->transform()->SetPosition(Vector3(0, -0.5F, 0));
        ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(400, 1, 400));
        Dispatcher::Subscribe<EventId::EngineStateChanged>(
            Dispatcher::Handler<EventId::EngineStateChanged>([this](EventInfo_II& info) {
                // Keeps the states of the local player, number 1, and drops those told for others.
                if (info.int1 == 1)
                    engineStates.push_back(static_cast<EngineState>(info.int2));
            }));
        Spawn();
    }
    void TearDown() override {
        // The hook goes back first, then the bus is cleared of handlers that hold this fixture,
        // and the device is closed last.
        VehicleController::controls = savedControls;
        Dispatcher::ResetForTests();
        device.reset();
    }

    void Spawn() {
        auto* object = engine::GameObject::Create("Tank");
        // Activated further down, once the body, the transmission and the wheels are all attached,
        // so that the tank starts up complete.
        object->SetActive(false);
        object->SetLayer(engine::LayerMask::NameToLayer("Player"));
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(1001);
        object->AddComponent<engine::Rigidbody>()->SetMass(10);
        auto* hull = object->AddComponent<engine::BoxCollider>();
        // The hull reaches from 0.25 to 1.25 above the tank's origin, so it does not begin inside
        // the ground.
        hull->SetCenter(Vector3(0, 0.75F, 0));
        hull->SetSize(Vector3(2, 1, 3));
        tank = object->AddComponent<TankControllerVM>();
        transmission = object->AddComponent<TransmissionControllerVM>();
        for (const Vector3 at :
             {Vector3(-1, 0.35F, 1), Vector3(1, 0.35F, 1), Vector3(-1, 0.35F, -1), Vector3(1, 0.35F, -1)}) {
            auto* wheel = engine::GameObject::Create("Wheel", object->transform())->AddComponent<Wheel>();
            wheel->transform()->SetLocalPosition(at);
            wheel->mode = Wheel::Mode::Driving;
            tank->wheels.emplace_back(wheel);
        }
        object->SetActive(true);
        auto record = battle::testing::Record("Ann");
        record->speed = 50;
        view->SetInstantiationData(InstantiationDataPlayer::Create(record, 0, 6)->GetObjectArray());
        ASSERT_TRUE(tank->OnPhotonInstantiate({0, 0, view}));
        // The spawn goes on after OnPhotonInstantiate returns, so frames have to run before the
        // tank is initialised and available.
        battle::testing::FinishSpawns(t);
        ASSERT_TRUE(tank->IsInitialized() && tank->IsAvailable()) << log.Text();
        // The battle's masks would leave out the tank's own layer.
        tank->SetHitExceptSelfLayer(~(1 << object->layer()));
        // The wheels cast in the frame update, after the physics steps of the frame.
        t.Tick(2);
        // Drops what the spawn and the settling frames told, so that a test compares just the
        // states it caused.
        engineStates.clear();
    }
    // The z part in the tank's own space: negative when backing, and unaffected by sliding
    // sideways or falling.
    float ForwardSpeed() const { return tank->transform()->InverseTransformDirection(Body().velocity()).z; }
    engine::Rigidbody& Body() const { return *tank->CachedRigidbody(); }

    engine::testing::TestEngine t{STEP};
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    core::Hook<VehicleControls*()>::Function savedControls;
    ScriptedControls hands;
    TankControllerVM* tank = nullptr;
    TransmissionControllerVM* transmission = nullptr;
    std::vector<EngineState> engineStates;
};

TEST_F(TankControllerVMUnderVelmora, FullThrottleReachesTopSpeedWithInertiaAndTheReleaseCoastsDown) {
    ASSERT_EQ(tank->transmissionController, transmission) << "taken at spawn";
    ASSERT_FLOAT_EQ(tank->MaxSpeed(), 5);
    ASSERT_TRUE(tank->IsOnGround());
    hands.SetAxis("Move Forward/Backward", 1);
    // 17 steps of 0.03 bring the axis to 0.51, and half of the top speed of 5 is 2.5.
    t.TickSeconds(0.34);
    EXPECT_NEAR(tank->yAxisAcceleration, 0.5F, 0.04F);
    EXPECT_NEAR(ForwardSpeed(), 2.5F, 0.25F);
    // 0.74 s in all is past the 0.67 s the rise takes, so this also shows that the axis stops at
    // 1.
    t.TickSeconds(0.4);
    EXPECT_FLOAT_EQ(tank->yAxisAcceleration, 1);
    EXPECT_NEAR(ForwardSpeed(), 5, 0.1F);
    EXPECT_EQ(std::exchange(engineStates, {}),
              (std::vector<EngineState>{EngineState::ForwardAcceleration, EngineState::Movement}));
    EXPECT_NE(tank->transform()->Find("Wheel")->localRotation(), Quaternion::identity())
        << "the transmission rolls the wheels";

    hands.SetAxis("Move Forward/Backward", 0);
    // 37 steps of 0.0135 take off 0.4995, which leaves about half.
    t.TickSeconds(0.74);
    EXPECT_NEAR(tank->yAxisAcceleration, 0.5F, 0.04F) << "half way after half the run-down";
    // The two waits make 1.54 s against a run-down of 1.48 s. The few steps left over at 0 are
    // what bring the Idle state expected below.
    t.TickSeconds(0.8);
    EXPECT_EQ(tank->yAxisAcceleration, 0);
    EXPECT_NEAR(ForwardSpeed(), 0, 0.05F);
    EXPECT_EQ(std::exchange(engineStates, {}),
              (std::vector<EngineState>{EngineState::ForwardBrake, EngineState::Idle}));
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(TankControllerVMUnderVelmora, TheTankSpawnsWithItsGunMissileAndFlareLoadedThoughItHasNoFlareRate) {
    using Type = GunShellInfo::ShellType;
    // The size is checked first so that a fourth weapon would fail too; the loop alone would
    // overlook it.
    ASSERT_EQ(tank->weapons.size(), 3U);
    for (const Type type : {Type::Usual, Type::Missile_SACLOS, Type::Flare}) {
        ASSERT_TRUE(tank->weapons.contains(type)) << static_cast<int>(type);
        EXPECT_TRUE(tank->weapons.at(type).IsReloaded()) << static_cast<int>(type);
    }
    // Makes the next check meaningful: the log is quiet although the rate is 0, not because the
    // flares have a rate.
    ASSERT_EQ(tank->FlareROF(), 0);
    EXPECT_FALSE(log.Contains("rate of fire of 0")) << "a loaded weapon is not stuck";
}

TEST_F(TankControllerVMUnderVelmora, InTheAirTheTankIsPulledDownBesidesGravityAndItsThrottleIsNotApplied) {
    hands.SetAxis("Move Forward/Backward", 1);
    // Lifted high enough that about 8 of the 50 units are lost in the time below, so the tank does
    // not land during the test.
    tank->transform()->SetPosition(Vector3(0, 50, 0));
    Body().SetVelocity(Vector3::zero());
    // The wheels see the air from the frame after: the steps of this one still drive.
    t.Tick(2);
    // The forward speed picked up in the last driven steps. Comparing with it, rather than with 0,
    // shows that the throttle stopped acting without requiring the tank to have been at rest.
    const float leftWith = ForwardSpeed();
    t.TickSeconds(0.5);
    EXPECT_FALSE(tank->IsOnGround());
    // The extra pull alone gives 45 x 0.5 = 22.5, so the bound of 25 is reached only if gravity
    // acts as well.
    EXPECT_LT(Body().velocity().y, -25) << "45 a second squared on top of gravity";
    EXPECT_NEAR(ForwardSpeed(), leftWith, 1e-4F) << "the throttle drives nothing in the air";
    EXPECT_GT(tank->yAxisAcceleration, 0.7F) << "the axis still follows the hands";
}

// Top speed 5 times the turn factor 1.2 makes a turn speed of 6, at 0.03 radians a second per unit.
TEST_F(TankControllerVMUnderVelmora, TheTurnFollowsTheSteeringReversedWhenInvertedAndCappedWhileZoomed) {
    const auto saved = VehicleLinks::isCameraZoomed.Get();
    bool zoomed = false;
    VehicleLinks::isCameraZoomed = [&zoomed] { return zoomed; };
    struct Case {
        const char* what;
        float throttle;
        bool invert;
        bool zoom;
        float turn;
    };
    // The default cap of 20 is above this tank's turn speed of 6 and would change nothing; 3
    // halves it, from 0.18 to 0.09.
    tank->rotationSpeedInZoom = 3;
    for (const Case& c :
         {Case{"forwards", 0.5F, false, false, 0.18F}, Case{"backwards", -0.5F, false, false, 0.18F},
          Case{"backwards inverted", -0.5F, true, false, -0.18F},
          Case{"forwards inverted", 0.5F, true, false, 0.18F}, Case{"zoomed", 0.5F, false, true, 0.09F}}) {
        ProfileInfo::isInvert = c.invert;
        zoomed = c.zoom;
        hands.SetAxis("Move Forward/Backward", c.throttle);
        hands.SetAxis("Turn Left/Right", 1);
        // Long enough for both axes to settle between cases. From 0.5 to -0.5 the throttle needs 4
        // quick steps and then 14 slow ones, about 0.36 s, and the steering needs 0.26 s to fill.
        t.TickSeconds(1);
        EXPECT_NEAR(Body().angularVelocity().y, c.turn, 0.01F) << c.what << " (less the step's angular drag)";
    }
    ProfileInfo::isInvert = false;
    // The hook in place refers to a local variable of this test, so it has to be replaced before
    // the test returns.
    VehicleLinks::isCameraZoomed = saved;
}

// Player 2's tank, another player's, at x 10 with its blow and explosion clips.
class TankControllerVMSoundTest : public vehicle_sound_testing::TitleVehicles {
protected:
    void SetUp() override {
        TitleVehicles::SetUp();
        auto* object = engine::GameObject::Create("Tank");
        object->transform()->SetPosition(Vector3(10, 0, 0));
        tank = object->AddComponent<CountingTank>();
        tank->data = std::make_shared<TankData>();
        tank->data->playerId = 2;
        // The two sounds use different clips, so the plays of one can be counted apart from those
        // of the other.
        tank->blowSound = engine::DataAssets::Load<engine::AudioClip>(BLOW);
        tank->explosionSound = engine::DataAssets::Load<engine::AudioClip>(EXPLOSION);
        // There is no spawn here, so the tank has to be told by hand to listen for hits.
        tank->SubscribeShots();
    }
    // Sends a hit on the given victim as actor 1 would, with the point (0, 1, 2).
    static void Hit(int victimId) {
        const ShellHitDispatcher::ShellHit hit{victimId,         10, 1, GunShellInfo::ShellType::Usual, 1,
                                               Vector3(0, 1, 2), 0};
        battle::testing::FromActor(1, EventId::ShellHit,
                                   std::make_shared<EventInfo_U>(ShellHitDispatcher::ToPayload(hit)));
    }

    static constexpr char BLOW[] = "Velmora/Sounds/TankReload";
    static constexpr char EXPLOSION[] = "Velmora/Sounds/TankIdle";
    CountingTank* tank = nullptr;
};

TEST_F(TankControllerVMSoundTest, AHitSoundsWhereItStruckTheTankAndTheExplosionAtTheTank) {
    Hit(3);
    EXPECT_EQ(Plays(BLOW), 0) << "another tank's hit";
    Hit(2);
    // The point in the hit is relative to the tank: (0, 1, 2) on a tank at (10, 0, 0) sounds at
    // (10, 1, 2).
    const Vector3 struck(10, 1, 2);
    EXPECT_EQ(Plays(BLOW, &struck), 1);
    tank->PlayExplosionSound();
    const Vector3 at(10, 0, 0);
    EXPECT_EQ(Plays(EXPLOSION, &at), 1) << "another player's tank explodes where it stands";
}

}  // namespace
