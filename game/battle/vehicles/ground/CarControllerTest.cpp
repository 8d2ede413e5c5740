/*
 * Drives a car through simulated physics steps and checks the state it leaves in its public
 * fields, its engine's torque and the log. In the single-client fixture a test calls Spawn first,
 * since car is null until then, and afterwards alternates between setting the hands and ticking,
 * because input takes effect only in a later step. The plain tests put a bare car on an object
 * without spawning it and call its methods directly. The two-client fixture ticks an owner and
 * another player in lockstep in one room and sends events between them. CountingCar serves both
 * fixtures by recording rockets, so a test can read what would have been fired.
 */
#include "game/battle/vehicles/ground/CarController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/di/Container.h"
#include "engine/loop/Keyboard.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/ground/EngineController.h"
#include "game/battle/vehicles/ground/TransmissionController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Seconds per physics step, so one second is 50 steps. Per-step figures depend on it: a car at
// speed 10 travels 0.2 in one step.
constexpr float STEP = 0.02F;

// A car that counts the rockets it fires rather than firing them.
class CountingCar : public CarController {
public:
    // The arguments of one SecondaryFire call, kept in the order of the calls, so back() is the
    // latest rocket.
    struct Rocket {
        GunShellInfo::ShellType shellType;
        int targetId;
        Vector3 point;
    };
    std::vector<Rocket> rockets;
    // SecondaryFire is virtual, so a rocket the car fires through its own input or on an event
    // ends here and needs no launch points.
    void SecondaryFire(GunShellInfo::ShellType shellType, int targetId, Vector3 point) override {
        rockets.push_back({shellType, targetId, point});
    }
    using CarController::Subscribe;
};

// The local player's car spawned in a room of its own on terrain, on four wheel colliders under its body
// (four terrain contacts, so it stands on the ground), driven by the test's hands. A record speed of 100 and
// the title's speed ratio of 10 make a top speed of 10; the engine reaches a torque of 10 in 20 steps.
class CarControllerUnderRumbleDash : public ::testing::Test {
protected:
    void SetUp() override {
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(engine::ProjectLayers::Load());
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        // The hooks hand out fixture members by reference, so a test changes the input by changing
        // hands, screenHandBrake or screenFire, without installing anything again.
        VehicleController::controls = [this] { return &hands; };
        CarController::isHandBrakePressed = [this] { return screenHandBrake; };
        CarController::isFireButtonPressed = [this](GunShellInfo::ShellType) { return screenFire; };
        BattleRegistry::Current().terrainMask = engine::LayerMask::GetMask({"Terrain"});
    }
    // Both button hooks are static and capture this fixture, so they are emptied before it goes.
    // The dispatcher is reset while the device still exists.
    void TearDown() override {
        CarController::isHandBrakePressed = nullptr;
        CarController::isFireButtonPressed = nullptr;
        Dispatcher::ResetForTests();
        device.reset();
    }

    // Flat ground, or a ramp rising towards +z at `degrees` under the car.
    void Ground(float degrees) {
        auto* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
        ground->transform()->SetRotation(Quaternion::Euler(-degrees, 0, 0));
        // The slab is 1 thick and its centre lies 0.5 below the origin along its own down axis, so
        // its top face passes through the world origin at any angle. That lets Spawn place the car
        // the same way on every ramp.
        ground->transform()->SetPosition(ground->transform()->TransformDirection(Vector3(0, -0.5F, 0)));
        ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(400, 1, 400));
    }

    // A counting car counts its rockets rather than firing them.
    void Spawn(float degrees = 0, bool counting = false) {
        Ground(degrees);
        auto* object = engine::GameObject::Create("Car");
        // The object stays inactive while its parts are added and set, and is switched on only
        // once the view, body, colliders, engine, transmission and car are all there.
        object->SetActive(false);
        object->SetLayer(engine::LayerMask::NameToLayer("Player"));
        object->transform()->SetRotation(Quaternion::Euler(-degrees, 0, 0));
        // The wheel spheres have their centres at 0.3 and a radius of 0.3, so they reach down to
        // the car's own zero height. Lifted by 0.05 along its own up axis, the car starts just
        // clear of the ramp and settles on it.
        object->transform()->SetPosition(object->transform()->TransformDirection(Vector3(0, 0.05F, 0)));
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(1001);
        object->AddComponent<engine::Rigidbody>()->SetMass(10);
        auto* hull = object->AddComponent<engine::BoxCollider>();
        // The hull spans heights 0.5 to 1.3, half a unit above the bottoms of the wheels, so on
        // even ground only the wheels touch and the contact count comes from them.
        hull->SetCenter(Vector3(0, 0.9F, 0));
        hull->SetSize(Vector3(2, 0.8F, 4));
        for (const Vector3 at : {Vector3(-0.9F, 0.3F, 1.5F), Vector3(0.9F, 0.3F, 1.5F),
                                 Vector3(-0.9F, 0.3F, -1.5F), Vector3(0.9F, 0.3F, -1.5F)}) {
            auto* wheel = object->AddComponent<engine::SphereCollider>();
            wheel->SetCenter(at);
            wheel->SetRadius(0.3F);
        }
        // The engine and the transmission are only added to the object, not assigned to the car's
        // fields. The check after the spawn shows that the car finds the engine by itself.
        engineCtl = object->AddComponent<EngineController>();
        engineCtl->accelerationRatio = 0.5F;
        object->AddComponent<TransmissionController>();
        car = counting ? object->AddComponent<CountingCar>() : object->AddComponent<CarController>();
        object->SetActive(true);
        auto record = battle::testing::Record("Ann");
        // The speed has to be in the record before it is packed into the instantiation data. The
        // car divides it by its speed ratio: 100 / 10 gives the top speed of 10 checked below.
        record->speed = 100;
        view->SetInstantiationData(InstantiationDataPlayer::Create(record, 0, 6)->GetObjectArray());
        ASSERT_TRUE(car->OnPhotonInstantiate({0, 0, view}));
        battle::testing::FinishSpawns(t);
        ASSERT_TRUE(car->IsInitialized() && car->IsAvailable()) << log.Text();
        ASSERT_EQ(car->engineController, engineCtl) << "taken at spawn";
        ASSERT_FLOAT_EQ(car->MaxSpeed(), 10);
        ASSERT_TRUE(car->IsOnGround()) << car->groundContacts << " contacts";
    }
    // The body's real velocity along the car's nose, negative in reverse. CurrentSpeed is the
    // controller's own figure, so comparing the two shows that the body follows it.
    float ForwardSpeed() const { return car->transform()->InverseTransformDirection(Body().velocity()).z; }
    engine::Rigidbody& Body() const { return *car->CachedRigidbody(); }
    // The values stay as set until the next call, so one call covers any number of ticks, and a
    // held brake needs a later call with false to let go.
    void Hands(float steer, float throttle, bool brake) {
        hands.SetAxis("Turn Left/Right", steer);
        hands.SetAxis("Move Forward/Backward", throttle);
        if (brake)
            hands.Press("Brake");
        else
            hands.Release("Brake");
    }

    // Members are destroyed in reverse order, so the engine, declared first, outlives everything
    // here, and the server outlives the device connected to it.
    engine::testing::TestEngine t{STEP};
    engine::testing::LogCapture log;
    battle::testing::ShipHooksAnswerNone hooks;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    ScriptedControls hands;
    bool screenHandBrake = false;
    bool screenFire = false;
    EngineController* engineCtl = nullptr;
    CarController* car = nullptr;
};

// Steering beyond the input threshold of 0.5 asks for full torque even with the throttle released,
// and the throttle's sign picks the direction. Steering of 0.3 asks for its size times the full
// torque, 0.3 x 10 = 3, whichever way the stick points, and the brake decides between turning on
// the spot and a brake-turn.
TEST_F(CarControllerUnderRumbleDash, HandsAndBrakeChooseTheThrottleAndTheWayOfTurning) {
    Spawn();
    struct Case {
        const char* what;
        float steer;
        float throttle;
        bool brake;
        float requiredTorque;
        bool tankTurning;
        bool brakeTurning;
    };
    for (const Case& c : {
             Case{"hard steering, throttle released: full ahead", 0.8F, 0, false, 10, false, false},
             Case{"hard steering, throttle slightly back: full astern", -0.8F, -0.1F, false, -10, false,
                  false},
             Case{"small steering alone turns on the spot", 0.3F, 0, false, 3, true, false},
             Case{"small steering with the brake is a brake-turn", -0.3F, 0, true, 3, false, true},
             Case{"throttle alone", 0, 0.4F, false, 4, false, false},
         }) {
        Hands(c.steer, c.throttle, c.brake);
        t.Tick();
        // The required torque is read, not the actual one: it is right after a single step, while
        // the engine's real torque takes 20 steps to climb to 10.
        EXPECT_FLOAT_EQ(engineCtl->RequiredTorque(), c.requiredTorque) << c.what;
        EXPECT_EQ(car->isTankTurning, c.tankTurning) << c.what;
        EXPECT_EQ(car->isArcadePoliceTurning, c.brakeTurning) << c.what;
        Hands(0, 0, false);
        // A second with the hands off lets the torque and the turning flags of this case die away,
        // so the next one starts from rest.
        t.TickSeconds(1);
    }
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(CarControllerUnderRumbleDash, ABrakeTurnAtSpeedBecomesAHandBrakeSlide) {
    Spawn();
    Hands(0, 1, false);
    t.TickSeconds(2);
    // The slide needs more than 0.8 of the allowed speed, the car's default threshold for it.
    // Without this check a car that had not got up to speed would fail further down for an unclear
    // reason.
    ASSERT_GT(car->AccelerationProgress(), 0.8F);
    Hands(0.3F, 0, true);
    t.Tick();
    EXPECT_TRUE(car->isArcadePoliceTurning);
    EXPECT_TRUE(car->IsHandBraking());
    // Taken after the first sliding step, so the comparison covers exactly one more step. From a
    // speed of 10 a loss of 0.045 leaves about 9.55, between the bounds of 9 and 10.
    const float before = car->CurrentSpeed();
    t.Tick();
    EXPECT_TRUE(car->IsHandBraking()) << "the slide lasts while the brake is held";
    EXPECT_LT(car->CurrentSpeed(), before) << "braking at 0.045 a step";
    EXPECT_GT(car->CurrentSpeed(), before * 0.9F);

    Hands(0, 0, false);
    // Three seconds without throttle bring the car under the slide's threshold, so the same
    // steering with a brake must now turn it without sliding.
    t.TickSeconds(3);
    screenHandBrake = true;
    Hands(0.3F, 0, false);
    t.Tick();
    EXPECT_TRUE(car->isArcadePoliceTurning) << "the screen's hand brake is a brake too";
    EXPECT_FALSE(car->IsHandBraking()) << "slow: no slide";
}

// Any stick over keeps the player from being idle, backwards and to the left as well.
TEST_F(CarControllerUnderRumbleDash, ReversingOrTurningLeftIsActivityToo) {
    Spawn();
    for (const auto& [steer, throttle] : {std::pair{0.0F, -1.0F}, std::pair{-0.5F, 0.0F}, std::pair{0.5F, 1.0F}}) {
        Hands(0, 0, false);
        t.TickSeconds(1);
        // The idle time has to have grown first, or the small value expected after the input would
        // prove nothing.
        ASSERT_GT(car->InactivityTime(), 0.5F) << "hands off: idle";
        // The first two inputs have no positive axis, so a test for activity that looked only for
        // values above zero, or summed them, would take the player for idle.
        Hands(steer, throttle, false);
        t.TickSeconds(0.1F);
        EXPECT_LT(car->InactivityTime(), 0.1F) << "steer " << steer << ", throttle " << throttle;
    }
}

TEST_F(CarControllerUnderRumbleDash, ReversingIsSlowerAndTurnsHarder) {
    Spawn();
    Hands(0, -1, false);
    t.TickSeconds(3);
    // 10 x 0.65 = 6.5, negative because the car's speed is signed along its nose.
    EXPECT_NEAR(car->CurrentSpeed(), -6.5F, 0.05F) << "0.65 of the top speed";
    EXPECT_NEAR(ForwardSpeed(), -6.5F, 0.1F);
    Hands(0.4F, -1, false);
    t.TickSeconds(1);
    // The turn grows with the signed speed, so reversing flips its direction: 0.4 x -6.5 x 0.15 x
    // 2.15 is about -0.84. Without the reversing factor of 2.15 it would be -0.39, far outside the
    // tolerance.
    EXPECT_NEAR(car->currentRotationSpeed, 0.4F * -6.5F * 0.15F * 2.15F, 0.02F);
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

TEST_F(CarControllerUnderRumbleDash, TheSlopeLimitsTheSpeedUphillAndNeverRaisesItAboveTheTop) {
    struct Case {
        float degrees;
        float throttle;
        float terrainSpeed;
        float speed;
    };
    // Nose up 10 degrees: 10 - (10 x 0.009 x 10)^2 = 9.19. Nose down (reversing up the ramp rises the
    // tail): the ramp would add, the top caps it.
    const float uphill = 10 - std::pow(10 * 0.009F * 10, 2.0F);
    for (const Case& c : {Case{0, 1, 10, 10}, Case{10, 1, uphill, uphill}, Case{-10, 1, 10, 10}}) {
        // Adds the slope to the message of a failure inside the loop, since the cases share the
        // same checks.
        SCOPED_TRACE(c.degrees);
        Spawn(c.degrees);
        Hands(0, c.throttle, false);
        t.TickSeconds(2);
        EXPECT_NEAR(car->affectedByTerrainSpeed, c.terrainSpeed, 0.05F);
        EXPECT_NEAR(car->CurrentSpeed(), c.speed, 0.05F);
        // Checked without a tolerance, as the top speed is a hard cap. Were the slope's 0.81 added
        // nose down, the car would be allowed 10.81.
        EXPECT_LE(car->affectedByTerrainAvailableSpeed, car->MaxSpeed());
        car->gameObject()->SetActive(false);
        // The next case spawns a car with the same view id and another object named Ground, so
        // both are removed and a tick passes before it begins.
        engine::GameObject::Destroy(car->gameObject());
        engine::GameObject::Destroy(engine::GameObject::Find("Ground"));
        t.Tick();
    }
}

// At top speed the car covers 10 x 0.02 = 0.2 a step. Moving it ahead by 0.5 as well makes one
// step's travel 0.7, a change of 0.5 and over the threshold of 0.38, while 0.3 more stays under
// it.
TEST_F(CarControllerUnderRumbleDash, ASuddenChangeOfTravelOfMoreThan038AStepStopsTheEngine) {
    Spawn();
    Hands(0, 1, false);
    t.TickSeconds(2);
    ASSERT_GT(engineCtl->Torque(), 9);
    // The lowest torque of the next three steps after the car is thrown `ahead` within one step.
    const auto thrown = [&](float ahead) {
        const Vector3 at = car->transform()->position() + car->transform()->forward() * ahead;
        car->transform()->SetPosition(at);
        float lowest = engineCtl->Torque();
        // The torque starts to climb again soon after a crash, so the lowest value over three
        // steps is kept instead of the last one.
        for (int i = 0; i < 3; ++i) {
            t.Tick();
            lowest = std::min(lowest, engineCtl->Torque());
        }
        // Two seconds at full throttle restore the speed and the torque, so the second throw
        // starts under the same conditions as the first.
        t.TickSeconds(2);
        return lowest;
    };
    EXPECT_GT(thrown(0.3F), 9) << "a change of 0.3 is no crash";
    // The bound is 0.5, not zero, which leaves room for one step of recovery: 10 in 20 steps is
    // 0.5 a step.
    EXPECT_LE(thrown(0.5F), 0.5F) << "a change of 0.5 is";
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

// Collisions told to the car directly: only the terrain's count.
TEST(CarGroundContacts, TheCarStandsFromTheThirdTerrainContactUntilTheLastEnds) {
    engine::testing::TestEngine t;
    ASSERT_TRUE(engine::ProjectLayers::Load());
    auto* car = engine::GameObject::Create("Car")->AddComponent<CarController>();
    auto* terrain = engine::GameObject::Create("Terrain");
    terrain->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    // The rock keeps its default layer, which is how its contacts are told from the terrain's.
    auto* rock = engine::GameObject::Create("Rock");
    engine::Collision onTerrain;
    onTerrain.gameObject = terrain;
    engine::Collision onRock;
    onRock.gameObject = rock;
    struct Step {
        bool enter;
        bool terrain;
        bool grounded;
    };
    int n = 0;
    // The terrain count runs 1, 2, 2 (the rock), 3, 2, 1, 1 (the rock), 0, 0. The car is grounded
    // once the count passes 2 and stays so until it reaches 0, so a wheel or two leaving the
    // ground does not make it airborne.
    for (const Step& s : {Step{true, true, false}, Step{true, true, false}, Step{true, false, false},
                          Step{true, true, true}, Step{false, true, true}, Step{false, true, true},
                          Step{false, false, true}, Step{false, true, false}, Step{false, true, false}}) {
        const engine::Collision& c = s.terrain ? onTerrain : onRock;
        if (s.enter)
            car->OnCollisionEnter(c);
        else
            car->OnCollisionExit(c);
        EXPECT_EQ(car->IsOnGround(), s.grounded) << "step " << n;
        ++n;
    }
    EXPECT_EQ(car->groundContacts, 0) << "an end without a start counts nothing";
}

// Without the template's look point the aiming has no line to look along, and the gun never fires.
TEST(CarAimPoints, AreTheTemplatesCameraAndLookPoints) {
    engine::testing::TestEngine t;
    auto* object = engine::GameObject::Create("Car");
    auto* parameters = object->AddComponent<VehicleParameters>();
    const auto point = [&](const char* name) {
        auto* child = engine::GameObject::Create(name)->transform();
        child->SetParent(object->transform());
        return child;
    };
    engine::Transform* forCam = point("ForCam");
    engine::Transform* look = point("LookPoint");
    engine::Transform* end = point("CameraEndPoint");
    // Three different transforms are registered, so a getter that returned a neighbour's point
    // would fail.
    parameters->Set(InnerTransformEnum::ForCam, forCam);
    parameters->Set(InnerTransformEnum::LookPoint, look);
    parameters->Set(InnerTransformEnum::CameraEndPoint, end);
    auto* car = object->AddComponent<CarController>();
    EXPECT_EQ(car->ForCam(), forCam);
    EXPECT_EQ(car->LookPoint(), look);
    EXPECT_EQ(car->CameraEndPoint(), end);
}

TEST(CarAccelerationProgress, IsNoneWhereTheSlopeAllowsNoSpeed) {
    engine::testing::TestEngine t;
    auto* car = engine::GameObject::Create("Car")->AddComponent<CarController>();
    // The fields are written directly and nothing ticks, so only the quotient is tested: 4 / 8 =
    // 0.5.
    car->currentSpeed = 4;
    car->affectedByTerrainSpeed = 8;
    EXPECT_FLOAT_EQ(car->AccelerationProgress(), 0.5F);
    car->affectedByTerrainSpeed = 0;
    EXPECT_EQ(car->AccelerationProgress(), 0) << "not a division by zero";
}

// The range is compared squared with 3600 and excludes its end: 59.9 squared is 3588.01 and fires,
// 60 squared is 3600 and does not.
TEST_F(CarControllerUnderRumbleDash, TheGunFiresByItselfAtAnAimedTargetWithin60Units) {
    Spawn();
    auto* enemy = battle::testing::OfflineVehicle(2, false, Vector3(0, 0, 50));
    struct Case {
        bool aimed;
        float distance;
        bool fires;
    };
    for (const Case& c : {Case{false, 10, false}, Case{true, 10, true}, Case{true, 59.9F, true},
                          Case{true, 60, false}, Case{true, 200, false}}) {
        car->SetTarget(c.aimed ? enemy : nullptr);
        // The enemy itself stays at z 50 throughout. The distance comes from the target position
        // set here, which is why the case of 200 must not fire although the enemy stands within
        // range.
        car->SetTargetPosition(car->transform()->position() + Vector3(0, 0, c.distance));
        EXPECT_EQ(car->IsRequirePrimaryFire(), c.fires) << c.distance << (c.aimed ? " aimed" : "");
    }
    hands.Press("Fire1");
    // With no target the gun has no reason of its own to fire, so a shot asked for now could only
    // come from the button.
    car->SetTarget(nullptr);
    t.Tick();
    EXPECT_FALSE(car->IsRequirePrimaryFire()) << "the fire button does not fire the gun";
    EXPECT_TRUE(car->IsRequireSecondaryFire()) << "it fires the rockets";
}

TEST_F(CarControllerUnderRumbleDash, AHeldFireButtonFiresTheRocketsOnlyAsTheyReload) {
    Spawn(0, true);
    // The cast holds only because Spawn was told to make a counting car.
    auto& counting = static_cast<CountingCar&>(*car);
    const Weapon& rockets = car->weapons.at(GunShellInfo::ShellType::Missile_Med);
    ASSERT_TRUE(rockets.IsReloaded()) << "ready at spawn";
    // The reload takes 10 seconds. The checks fall at 9 seconds, before it ends, and at 11, after
    // the second rocket but well before a third could be ready at about 20.
    const float reload = 60.0F / 6;
    screenFire = true;
    t.TickSeconds(reload * 0.9F);
    EXPECT_EQ(counting.rockets.size(), 1U) << "one rocket however long the button is held";
    EXPECT_FALSE(rockets.IsReloaded());
    t.TickSeconds(reload * 0.2F);
    EXPECT_EQ(counting.rockets.size(), 2U) << "the next once reloaded";
    screenFire = false;
    // Fifteen seconds exceed a whole reload, so it is the released button, not an unfinished
    // reload, that keeps the count at 2.
    t.TickSeconds(reload * 1.5F);
    EXPECT_EQ(counting.rockets.size(), 2U) << "none without the button";
    EXPECT_TRUE(rockets.IsReloaded());
}

// A person's keys reach the car through the engine's named buttons: left control fires a rocket, space holds
// the brake, as the screen's buttons do.
TEST_F(CarControllerUnderRumbleDash, APersonsKeysFireTheRocketsAndHoldTheBrake) {
    Spawn(0, true);
    InputFacadeControls facade;
    // The facade is a local object, so the hook is pointed back at the scripted hands at the end
    // of the test, before the facade is destroyed.
    VehicleController::controls = [&facade] { return &facade; };
    auto& counting = static_cast<CountingCar&>(*car);
    // A tick with no key down sets the baseline, so what is seen later comes from the keys.
    t.Tick();
    EXPECT_TRUE(counting.rockets.empty());
    EXPECT_FALSE(car->isBrakeButtonPressed);
    engine::Keyboard::Press(engine::KeyCode::LeftControl);
    engine::Keyboard::Press(engine::KeyCode::Space);
    t.Tick();
    engine::Keyboard::Release(engine::KeyCode::LeftControl);
    // Only the fire key has been let go. The brake must still read as held after this tick, and
    // the rocket fired in the tick before must be the only one.
    t.Tick();
    EXPECT_EQ(counting.rockets.size(), 1U);
    EXPECT_TRUE(car->isBrakeButtonPressed);
    engine::Keyboard::Release(engine::KeyCode::Space);
    t.Tick();
    EXPECT_FALSE(car->isBrakeButtonPressed);
    VehicleController::controls = [this] { return &hands; };
}

TEST_F(CarControllerUnderRumbleDash, WithoutMuzzlesOrLaunchPointsNothingIsFiredAndTheTemplateIsBlamed) {
    Spawn();
    ASSERT_TRUE(car->shootEffectPoints.empty() && car->rocketLaunchPoints.empty());
    // A gun still reloading could refuse the shot for that reason, so it is made ready first.
    car->weapons.at(GunShellInfo::ShellType::Usual).InstantReload();
    t.Tick();
    EXPECT_TRUE(car->PrimaryFire()) << "the shot counts";
    // Called directly, past the button, the reload and the announcement to the copies. The target
    // id of -1 means no target.
    car->SecondaryFire(GunShellInfo::ShellType::Missile_Med, -1, Vector3::zero());
    t.Tick();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "No shoot effect point")) << log.Text();
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "No rocket launch point")) << log.Text();
}

// Two players' clients in one room: Ann's (actor 1, who owns car 1) and Bob's (actor 2, with his copy of it).
class CarAcrossClientsTest : public ::testing::Test {
protected:
    engine::testing::LogCapture log;
    engine::rooms::RoomServer server;
    engine::testing::Lockstep clients{STEP};
    // What one client owns. Code that touches it runs inside clients.As with the same index, so
    // that it acts as that client, even when it only reads a value.
    struct Device {
        std::unique_ptr<engine::di::Container> container;
        std::unique_ptr<battle::testing::RoomDevice> room;
        CountingCar* car = nullptr;
    };
    std::vector<Device> devices;

    void SetUp() override {
        std::vector<std::shared_ptr<AssetBundles::AssetBundleLoadOperation>> bundles;
        for (int i = 0; i < 2; ++i) {
            clients.Add();
            Device device;
            device.container = std::make_unique<engine::di::Container>();
            bundles.push_back(battle::testing::StartBundles(*device.container));
            device.room = std::make_unique<battle::testing::RoomDevice>(server);
            device.room->client.ServiceEveryFrame();
            devices.push_back(std::move(device));
        }
        ASSERT_TRUE(clients.TickUntil([&] { return bundles[0]->IsDone() && bundles[1]->IsDone(); }, 10));
        // A failed assertion inside the lambda leaves only the lambda. The wait that follows is
        // what stops the set-up if the room was never entered.
        clients.As(0, [&] { ASSERT_TRUE(Room(0).CreateRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return Room(0).InRoom(); }));
        // Bob joins only after Ann is in the room. The order makes her actor 1, the owner the
        // car's player id names.
        clients.As(1, [&] { ASSERT_TRUE(Room(1).JoinRoom("battle")); });
        ASSERT_TRUE(clients.TickUntil([&] { return clients.As(1, [&] { return Room(1).InRoom(); }); }));
        for (std::size_t i = 0; i < devices.size(); ++i)
            clients.As(i, [&] { MakeCar(devices[i]); });
        clients.Tick();
    }
    void TearDown() override {
        // Counts down from the last client, so Bob's side goes before that of Ann, who created the
        // room. The index is unsigned, so it is compared before it is decremented and the loop
        // ends at 0 without wrapping.
        for (std::size_t i = devices.size(); i-- > 0;)
            clients.As(i, [&] {
                Dispatcher::ResetForTests();
                devices[i].room.reset();
            });
    }

    engine::rooms::RoomClient& Room(std::size_t i) { return devices[i].room->client; }

    // Builds the same car on each client, with the same view id and player id, so that an event
    // about car 1 finds its copy on both. No spawn runs here, so the data, the availability and
    // the subscription that a spawn would bring are set by hand.
    static void MakeCar(Device& device) {
        engine::GameObject* object = engine::GameObject::Create("Car_1");
        object->AddComponent<engine::rooms::NetworkView>()->SetViewID(1001);
        device.car = object->AddComponent<CountingCar>();
        device.car->data = std::make_shared<TankData>();
        device.car->data->playerId = 1;
        device.car->SetIsAvailable(true);
        device.car->Subscribe();
        BattleRegistry::Current().allVehicles.emplace();
        battle::testing::OfflineVehicle(7, false, Vector3(0, 0, 30));
    }
    // ToAll includes the sender, so the sending client's own copy hears the event too. Three ticks
    // give it time to pass through the room.
    void Send(std::size_t client, EventInfo_IIIV info) {
        clients.As(client, [&] {
            Dispatcher::Send<EventId::SecondaryWeaponUsed>(info, Dispatcher::EventTargetType::ToAll);
        });
        clients.Tick(3);
    }
    std::size_t Rockets(std::size_t client) {
        return clients.As(client, [&] { return devices[client].car->rockets.size(); });
    }
    bool Bursts(std::size_t client) {
        return clients.As(client, [&] { return devices[client].car->CopyBursts(); });
    }
};

TEST_F(CarAcrossClientsTest, TheOwnersRocketFliesOnEveryCopyAtTheTargetItNamed) {
    // The values are the player id of the car, the shell kind, the target id and the aim point
    // relative to the target. Kind 1 arrives as Missile_Med.
    Send(0, EventInfo_IIIV(1, 1, 7, Vector3(0, 1, 0)));
    ASSERT_EQ(Rockets(0), 1U) << log.Text();
    ASSERT_EQ(Rockets(1), 1U);
    clients.As(1, [&] {
        const auto& rocket = devices[1].car->rockets[0];
        EXPECT_EQ(rocket.shellType, GunShellInfo::ShellType::Missile_Med);
        EXPECT_EQ(rocket.targetId, 7);
        EXPECT_EQ(rocket.point, Vector3(0, 1, 0));
    });
    // No vehicle 55 exists on either client. The rocket is still fired, but with the target id
    // replaced by -1.
    Send(0, EventInfo_IIIV(1, 1, 55, Vector3(0, 1, 0)));
    EXPECT_EQ(clients.As(1, [&] { return devices[1].car->rockets.back().targetId; }), -1)
        << "a target not in the battle is none";
}

TEST_F(CarAcrossClientsTest, RocketsAndBurstsOfTheCarToldByAnotherThanItsOwnerOrOutOfBoundsAreIgnored) {
    // The event is the valid one of the test above, and only its sender differs, so the refusal
    // can rest on nothing else.
    Send(1, EventInfo_IIIV(1, 1, 7, Vector3(0, 1, 0)));
    EXPECT_EQ(Rockets(0), 0U) << "Bob may not fire Ann's rockets on her client";
    EXPECT_EQ(Rockets(1), 0U) << "nor on his own";
    // Comparisons with NaN are false, so a check that only asked whether the offset exceeds 100
    // would let this point through. The other cases are a point a million units away and an
    // unknown shell kind, 99.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const EventInfo_IIIV& bad :
         {EventInfo_IIIV(1, 1, 7, Vector3(nan, 0, 0)), EventInfo_IIIV(1, 1, 7, Vector3(0, 0, 1e6F)),
          EventInfo_IIIV(1, 99, 7, Vector3())})
        Send(0, bad);
    EXPECT_EQ(Rockets(1), 0U);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "not its owner 1, is ignored")) << log.Text();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "at an unusable point is ignored")) << log.Text();

    clients.As(1, [&] {
        EventInfo_II forged(1, 0);
        Dispatcher::Send<EventId::StartBurstFire>(forged, Dispatcher::EventTargetType::ToAll);
    });
    clients.Tick(3);
    EXPECT_FALSE(Bursts(1)) << "a burst Bob announces for Ann's car";
    clients.As(0, [&] { devices[0].car->StartBurst(); });
    clients.Tick(3);
    EXPECT_TRUE(Bursts(1));
    EXPECT_FALSE(Bursts(0)) << "the owner fires its own gun";
    // The stop is sent while the burst is running, because on a copy that was not bursting an
    // ignored stop and an obeyed one would look the same.
    clients.As(1, [&] {
        EventInfo_II forged(1, 0);
        Dispatcher::Send<EventId::StopBurstFire>(forged, Dispatcher::EventTargetType::ToAll);
    });
    clients.Tick(3);
    EXPECT_TRUE(Bursts(1)) << "nor may he end it";
    clients.As(0, [&] { devices[0].car->StopBurst(); });
    clients.Tick(3);
    EXPECT_FALSE(Bursts(1));
}

}  // namespace
