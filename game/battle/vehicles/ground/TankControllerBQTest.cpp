/*
 * Runs a vehicle through whole engine frames and judges its movement, aiming, fire, consumables,
 * pick-ups and network shots by what comes out: transforms, dispatched events, notices and log
 * lines. The base fixture starts a battle in a room, swaps the global hooks for controls, camera
 * and notices for its own, and spawns the animal from instantiation data as a room would. Derived
 * fixtures add template parts, tuning and catalogue records, which must be in place before that
 * spawn, so they fill their tables first and call the base SetUp afterwards. Input is scripted,
 * and a change made through it shows only after the next tick. The last test stands apart and
 * feeds events from chosen actors to a bare copy without a battle.
 */
#include "game/battle/vehicles/ground/TankControllerBQ.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/audio/AudioClip.h"
#include "engine/di/Container.h"
#include "engine/input/InputMapping.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Find.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rooms/RoomServer.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/Document.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/GameSoundData.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/rules/BattleRulesLinks.h"
#include "game/battle/vehicles/aiming/AimingControllerBQ.h"
#include "game/battle/vehicles/ground/TankBQParts.h"
#include "game/battle/vehicles/ground/Wheel.h"
#include "game/battle/vehicles/weapons/ATGWMissileBQ.h"
#include "game/battle/vehicles/weapons/ConsumableTestSupport.h"
#include "game/battle/vehicles/weapons/InstantiationDataConsumable.h"
#include "game/battle/vehicles/weapons/RayController.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/controls/input/Input.h"
#include "game/controls/input/InputConfiguration.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/json/Json.h"
#include "game/core/tools/HookSwap.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/GameDataOptions.h"
#include "game/data/NonConsumableInfo.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VariablesCollectionData.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/services/AnalyticsTestSupport.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Seconds of one frame of the test engine: TickSeconds(0.2) comes to ten ticks, and a wait of at
// most 120 ticks to 2.4 s.
constexpr float STEP = 0.02F;
constexpr float TURN_A_STEP = 10;
constexpr float ANGLE_TO_MOVE = 15;
constexpr float AUTO_SHOT_DISTANCE = 20;
// Degrees the turret may be off its target and still fire by auto-aim; both the tuning and the
// tolerance of the recorded shot's yaw come from it.
constexpr float ALIGNED = 3;
constexpr float IMMORTAL = 1;

// Headings wrap round, 350 and -10 being the same one, so compare the result through
// Mathf::DeltaAngle and not by subtraction.
float Yaw(const engine::Transform* transform) {
    return transform->eulerAngles().y;
}

// The local player's animal on flat ground with a tuning of its own: top speed 5, ten degrees of turn a step,
// running once within 15 degrees of the stick, auto-aim within 20 m; and a camera turned by `cameraYaw`.
class TankControllerBQUnderBeastQuarrels : public ::testing::Test {
protected:
    // What the vehicle reads while it wakes and spawns has to stand before Spawn(), hence its
    // place at the end: the hooks, the ground, the tuning and the immortality time.
    void SetUp() override {
        battle::testing::PastTheTutorial();
        ASSERT_TRUE(engine::ProjectLayers::Load());
        ASSERT_TRUE(battle::testing::StartBattleInRoom(t, container, server, device, controller));
        // The hook is static and outlives the fixture, while the replacement captures `this`; the
        // old function is kept so that TearDown can put it back before the fixture goes. The
        // camera and notice hooks follow the same rule.
        savedControls = VehicleController::controls.Get();
        VehicleController::controls = [this] { return &hands; };
        savedCamera = VehicleLinks::battleCamera.Get();
        // The camera starts unturned, so pushing the stick up means world yaw 0, along +z, until a
        // test turns it.
        camera = engine::GameObject::Create("Camera")->transform();
        VehicleLinks::battleCamera = [this] { return camera; };
        savedNotice = VehicleLinks::showAdditionalNotice.Get();
        VehicleLinks::showAdditionalNotice = [this](const std::string& key) { notices.push_back(key); };
        auto* ground = engine::GameObject::Create("Ground");
        ground->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
        // The box is 1 m thick, so a centre at -0.5 puts its top face at height 0, where the
        // animal's origin stands.
        ground->transform()->SetPosition(Vector3(0, -0.5F, 0));
        ground->AddComponent<engine::BoxCollider>()->SetSize(Vector3(400, 1, 400));
        Dispatcher::Subscribe<EventId::StartBurstFireCustom>(
            Dispatcher::Handler<EventId::StartBurstFireCustom>([this](EventInfo_U& info) {
                // A shot counts here as the event sent, not as a shell in flight. Its second value
                // is the turret's world yaw, the first being the player id, so `shots` holds one
                // heading a shot in firing order.
                if (info.objects.size() == 2)
                    shots.push_back(info.objects[1].AsFloat());
            }));
        // Values used again in the expectations go in through the constants above, so tuning and
        // bounds move together. The top speed of 5 is repeated as a plain number in the tests and
        // has to be changed there too.
        for (const auto& [key, value] :
             {std::pair{VariablesCollectionFloatEnum::RatioSpeed, 5.0F},
              std::pair{VariablesCollectionFloatEnum::RotationSpeedQualifier, TURN_A_STEP},
              std::pair{VariablesCollectionFloatEnum::TurretRotationSpeedQualifier, 10.0F},
              std::pair{VariablesCollectionFloatEnum::TurretRotationSpeedAutoShoot, 90.0F},
              std::pair{VariablesCollectionFloatEnum::MinAngleToMove, ANGLE_TO_MOVE},
              std::pair{VariablesCollectionFloatEnum::MinDeltaAngleToRot, 0.5F},
              std::pair{VariablesCollectionFloatEnum::DistanceAutoShot, AUTO_SHOT_DISTANCE},
              std::pair{VariablesCollectionFloatEnum::MinDeltaAngleFromAutoShoot, ALIGNED}})
            tuning.floatsArray.push_back({key, value});
        tuning.vector3sArray.push_back({VariablesCollectionVector3Enum::CenterOfMass, Vector3(0, 0.2F, 0)});
        GameDataOptions::immortalityTime = IMMORTAL;
        Spawn();
    }
    // The event handlers capture this fixture, so the dispatcher is reset while its members still
    // live. The device is then released by hand, because members are destroyed in reverse order
    // and the tuning, the controls and the saved hooks would otherwise go before it.
    void TearDown() override {
        VehicleController::controls = savedControls;
        VehicleLinks::battleCamera = savedCamera;
        VehicleLinks::showAdditionalNotice = savedNotice;
        GameDataOptions::immortalityTime = 0;
        Dispatcher::ResetForTests();
        device.reset();
    }

    // Builds the animal piece by piece on an inactive object, then wakes it and spawns it from a
    // player record. The order is part of the contract: parameters and their transforms first,
    // then the fixture's own parts, the controller and its wheels, and only then activation, so
    // the controller never wakes with a half-filled registry.
    void Spawn() {
        auto* object = engine::GameObject::Create("Animal");
        object->SetActive(false);
        object->SetLayer(engine::LayerMask::NameToLayer("Player"));
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(1001);
        object->AddComponent<engine::Rigidbody>()->SetMass(10);
        auto* hull = object->AddComponent<engine::BoxCollider>();
        // The hull reaches from 0.75 - 0.5 = 0.25 to 1.25 above the origin, so its underside is
        // off flat ground and the wheels below carry the body.
        hull->SetCenter(Vector3(0, 0.75F, 0));
        hull->SetSize(Vector3(2, 1, 3));
        auto* parameters = object->AddComponent<VehicleParameters>();
        // The parameters keep a pointer to the fixture's table, so entries belong in `tuning`
        // before the spawn and the table has to outlive the vehicle.
        parameters->variablesCD = &tuning;
        engine::Transform* head = engine::GameObject::Create("Head", object->transform())->transform();
        head->SetLocalPosition(Vector3(0, 1, 0));
        engine::Transform* mouth = engine::GameObject::Create("Mouth", head)->transform();
        mouth->SetLocalPosition(Vector3(0, 0, 1.5F));
        // Only two transforms serve three kinds: the mouth is both shot point and cannon end. As a
        // child of the head it turns with it and sits at (0, 1, 1.5) from the animal's origin
        // while the head looks ahead.
        parameters->Set(InnerTransformEnum::Review, head);
        parameters->Set(InnerTransformEnum::ShotPoint, mouth);
        parameters->Set(InnerTransformEnum::CannonEnd, mouth);
        AddParts(*parameters);
        tank = object->AddComponent<TankControllerBQ>();
        for (const Vector3 at :
             {Vector3(-1, 0.35F, 1), Vector3(1, 0.35F, 1), Vector3(-1, 0.35F, -1), Vector3(1, 0.35F, -1)}) {
            auto* wheel = engine::GameObject::Create("Wheel", object->transform())->AddComponent<Wheel>();
            wheel->transform()->SetLocalPosition(at);
            tank->wheels.emplace_back(wheel);
        }
        object->SetActive(true);
        auto record = battle::testing::Record("Ann");
        // This is not the speed the animal runs at: MaxSpeed() comes out as the tuned 5. The rate
        // of fire below matters more, since the reload it gives is over within the 0.2 s that the
        // fire tests wait.
        record->speed = 12;
        record->rof = 600;
        view->SetInstantiationData(InstantiationDataPlayer::Create(record, 0, 6)->GetObjectArray());
        // The call only begins the spawn. FinishSpawns gets the engine to carry it to its end, so
        // the vehicle's state is asserted after it. A fatal failure here, reached from SetUp,
        // keeps gtest from running the test body.
        ASSERT_TRUE(tank->OnPhotonInstantiate({0, 0, view}));
        battle::testing::FinishSpawns(t);
        ASSERT_TRUE(tank->IsInitialized() && tank->IsAvailable()) << log.Text();
        // Both masks are set by hand, as no main vehicle has been named yet. The first has every
        // bit but that of the animal's own layer, so its shots cannot hit itself; the second is
        // the one OverlapSphere falls back on for a mask of 0.
        tank->SetHitExceptSelfLayer(~(1 << object->layer()));
        tank->SetEnemyLayerMask(engine::LayerMask::GetMask({"Enemy"}));
        t.Tick(2);
    }
    // What a fixture adds to the template before the vehicle wakes.
    virtual void AddParts(VehicleParameters& /*parameters*/) {}
    // An enemy animal standing at the point; it is not spawned, so it stays as placed.
    TankControllerBQ* Enemy(Vector3 at) {
        // The collider on the enemy layer is what the sphere search finds. There is no player data
        // and no registry entry, so this enemy serves searches by collider only; Listed() adds the
        // rest for the tests that look vehicles up by player id.
        auto* object = engine::GameObject::Create("Enemy");
        object->SetLayer(engine::LayerMask::NameToLayer("Enemy"));
        object->transform()->SetPosition(at);
        object->AddComponent<engine::BoxCollider>()->SetSize(Vector3(2, 1, 3));
        return object->AddComponent<TankControllerBQ>();
    }
    float ForwardSpeed() const { return tank->LocalVelocity().z; }
    // Presses for one whole frame and lets go without ticking, since the vehicle fires on the
    // release and not on the press. The release is noticed only in the next frame, so each caller
    // ticks after this before it looks at the outcome.
    void Release(const char* action) {
        hands.Press(action);
        t.Tick();
        hands.Release(action);
    }
    // The world yaw of the direction from the animal to the point.
    float YawTo(Vector3 at) const {
        // Yaw is measured from +z towards +x, hence x comes first. The offset (-12, 0, -3) gives
        // about -104 degrees: to the left and a little behind.
        const Vector3 offset = at - tank->transform()->position();
        return std::atan2(offset.x, offset.z) * engine::Mathf::Rad2Deg;
    }

    // The engine is declared first, so it is built before the other members and destroyed after
    // them.
    engine::testing::TestEngine t{STEP};
    engine::testing::LogCapture log;
    engine::di::Container container;
    engine::rooms::RoomServer server;
    std::unique_ptr<battle::testing::RoomDevice> device;
    BattleController* controller = nullptr;
    core::Hook<VehicleControls*()>::Function savedControls;
    core::Hook<engine::Transform*()>::Function savedCamera;
    core::Hook<void(const std::string&)>::Function savedNotice;
    ScriptedControls hands;
    VariablesCollectionData tuning{"Animal"};
    engine::Transform* camera = nullptr;
    TankControllerBQ* tank = nullptr;
    std::vector<float> shots;
    std::vector<std::string> notices;
};

TEST_F(TankControllerBQUnderBeastQuarrels, AnyDeflectionRunsAtTopSpeedOnceTheBodyFacesTheStick) {
    ASSERT_FLOAT_EQ(tank->MaxSpeed(), 5);
    ASSERT_TRUE(tank->IsOnGround());
    // The animal spawned facing yaw 0, where the stick now points, so no turn comes before the run
    // and six frames are enough to reach full speed. A tenth of the stick's travel still counts as
    // power 1.
    hands.SetAxis("Move Forward/Backward", 0.1F);
    t.Tick(6);
    EXPECT_FLOAT_EQ(tank->powerMoving, 1);
    EXPECT_NEAR(ForwardSpeed(), 5, 0.1F) << "a slight push is a full run (less the hull's friction)";
    hands.SetAxis("Move Forward/Backward", 0);
    t.Tick(3);
    EXPECT_FLOAT_EQ(tank->powerMoving, 0);
    EXPECT_NEAR(ForwardSpeed(), 0, 0.05F) << "released, facing its last heading: stopped";
    EXPECT_FALSE(log.Contains(engine::LogType::Error, "TankControllerBQ")) << log.Text();
}

// The stick points behind: the body turns ten degrees a step, standing, and runs only within 15 degrees.
TEST_F(TankControllerBQUnderBeastQuarrels, AStickBehindTurnsTheBodyFirstAndRunsOnlyWhenNearlyFacingIt) {
    hands.SetAxis("Move Forward/Backward", -1);
    float previous = Yaw(tank->transform());
    int turning = 0;
    // Speed is checked before each tick, while the body is still 15 degrees or more off the stick.
    // A frame turns it by 20 degrees at most, so passing 165 takes at least nine frames, and the
    // bound of eight below leaves one to spare. The cap of 40 ends the loop for a body that never
    // turns.
    for (int i = 0;
         i < 40 && std::fabs(engine::Mathf::DeltaAngle(Yaw(tank->transform()), 180)) >= ANGLE_TO_MOVE; ++i) {
        EXPECT_NEAR(ForwardSpeed(), 0, 0.05F) << "step " << i << " still turning";
        t.Tick();
        // The difference goes through DeltaAngle because the yaw may jump by 360 between two
        // frames; a plain subtraction would then read a small turn as nearly a full circle.
        const float turned = std::fabs(engine::Mathf::DeltaAngle(previous, Yaw(tank->transform())));
        EXPECT_LE(turned, TURN_A_STEP * 2 + 0.01F) << "two physics steps at most in a frame of " << STEP;
        previous = Yaw(tank->transform());
        ++turning;
    }
    EXPECT_GE(turning, 8) << "165 degrees at ten a step";
    t.Tick(3);
    // The tolerance lies just above the tuned MinDeltaAngleToRot of 0.5, so a body that rests
    // within that half degree still passes.
    EXPECT_NEAR(std::fabs(engine::Mathf::DeltaAngle(Yaw(tank->transform()), 180)), 0, 0.6F);
    EXPECT_NEAR(ForwardSpeed(), 5, 0.1F);
}

// Up a slope the body leans along it, so its head looks along the ground, and keeps its heading; run into a
// face too steep to climb, it stands upright against it: no contact tilts it.
TEST_F(TankControllerBQUnderBeastQuarrels, TheBodyLeansAlongTheGroundItRunsOnAndAWallDoesNotTipIt) {
    // `slope` is the ramp's angle in degrees, `lean` the angle from upright at which the body must
    // end, and `climbs` whether it must gain height. The 70 degree face is beyond MAX_TILT, so its
    // expected lean is 0 and not 45.
    struct Case {
        float slope;
        float lean;
        bool climbs;
    };
    for (const Case c : {Case{20, 20, true}, Case{70, 0, false}}) {
        auto* ramp = engine::GameObject::Create("Ramp");
        ramp->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
        const engine::Quaternion tilt = engine::Quaternion::Euler(-c.slope, 0, 0);
        const Vector3 foot = tank->transform()->position() + Vector3(0, 0, 4);
        ramp->transform()->SetRotation(tilt);
        // The ramp is a box 40 m long and 1 m thick placed by its centre. Shifting that centre 20
        // m along the slope and half a metre below the surface brings the near top edge exactly to
        // `foot`, 4 m ahead of the animal, whatever the angle.
        ramp->transform()->SetPosition(foot + tilt * Vector3(0, -0.5F, 20));
        ramp->AddComponent<engine::BoxCollider>()->SetSize(Vector3(20, 1, 40));
        hands.SetAxis("Move Forward/Backward", 1);
        float steepest = 0;
        float lean = 0;
        const float startHeight = tank->transform()->position().y;
        // 200 frames are 4 s, about 20 m at top speed. Some 16 m of that lie on the 20 degree
        // slope, a rise of about 5 m, so the limit of 3 leaves room for the slower start and for
        // friction.
        for (int frame = 0; frame < 200; ++frame) {
            t.Tick();
            lean = Vector3::Angle(tank->transform()->up(), Vector3::up());
            steepest = std::max(steepest, lean);
            ASSERT_NEAR(engine::Mathf::DeltaAngle(Yaw(tank->transform()), 0), 0, 0.01F) << "frame " << frame;
        }
        // `steepest` is the largest lean of any frame, so this rules out tipping too far even for
        // a moment, as at the foot of the ramp. The next check takes the last frame's lean and
        // proves that the body has settled.
        EXPECT_LE(steepest, c.lean + 0.01F) << c.slope;
        EXPECT_NEAR(lean, c.lean, 0.5F) << c.slope;
        const float rise = tank->transform()->position().y - startHeight;
        if (c.climbs) {
            EXPECT_GT(rise, 3) << "it runs up the slope";
        } else {
            EXPECT_LT(rise, 1) << "it stands at the foot of the face";
        }
        // The next case starts from the same state: the stick centred, the ramp destroyed at once
        // so that two never overlap, and the animal back at the origin with a few frames to settle
        // on its wheels.
        hands.SetAxis("Move Forward/Backward", 0);
        engine::Object::DestroyImmediate(ramp);
        tank->transform()->SetPositionAndRotation(Vector3(0, 0, 0), engine::Quaternion::identity());
        t.Tick(5);
    }
}

TEST_F(TankControllerBQUnderBeastQuarrels, TheStickIsReadInScreenDirectionsTurnedByTheCamerasYaw) {
    camera->SetEulerAngles(Vector3(0, 90, 0));
    hands.SetAxis("Move Forward/Backward", 1);
    t.TickSeconds(0.5);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(Yaw(tank->transform()), 90), 0, 0.6F) << "up on screen is east";
    float power = 0;
    // The camera is still at 90 degrees. Left on the stick is -90 when the camera is left out;
    // right is 90 and becomes 90 + 90 = 180 with it. Power follows the stick's length, 0.3, until
    // normalising makes it 1.
    EXPECT_FLOAT_EQ(tank->CalculateAngle(Vector2(-1, 0), false, power, false), -90);
    EXPECT_FLOAT_EQ(power, 1);
    EXPECT_FLOAT_EQ(tank->CalculateAngle(Vector2(0.3F, 0), true, power, false), 180);
    EXPECT_FLOAT_EQ(power, 0.3F);
    tank->CalculateAngle(Vector2(0.3F, 0), true, power, true);
    EXPECT_FLOAT_EQ(power, 1);
}

// "Fire Primary" is the auto-aiming fire: with an enemy near, the head turns to it and the shot goes only
// once aligned; with none, it goes at once along the head.
TEST_F(TankControllerBQUnderBeastQuarrels, AutoFireTurnsToTheNearestEnemyAndShootsOnlyWhenAligned) {
    // The wait lets the reload run out, so the next release can fire. With nobody around there is
    // nothing to turn to, and the shot leaves along the head within two frames.
    t.TickSeconds(0.2);
    Release("Fire Primary");
    t.Tick(2);
    ASSERT_EQ(shots.size(), 1u) << log.Text();
    EXPECT_NEAR(engine::Mathf::DeltaAngle(shots[0], Yaw(tank->Turret())), 0, 0.01F) << "straight ahead";

    // This one stands about 12.4 m away, inside the 20 m of auto-aim, and the other 30 m away,
    // outside it. The head has to turn by some 104 degrees, so it cannot be aligned one frame
    // after the release.
    const Vector3 far = Vector3(-12, 0, -3);
    Enemy(Vector3(30, 0, 0));
    TankControllerBQ* near = Enemy(far);
    t.TickSeconds(0.2);
    Release("Fire Primary");
    t.Tick();
    EXPECT_EQ(tank->TargetAutoAim(), near) << "the nearer of two, the other beyond the auto-aim distance";
    EXPECT_EQ(shots.size(), 1u) << "not yet aligned";
    // The head may fire as soon as it is within 3 degrees, about 101 degrees into the turn; 120
    // frames, 2.4 s, bound the wait. The recorded yaw may therefore differ from the true direction
    // by up to that margin.
    ASSERT_TRUE(t.TickUntil([&] { return shots.size() == 2; }, 120)) << log.Text();
    EXPECT_LE(std::fabs(engine::Mathf::DeltaAngle(shots[1], YawTo(far))), ALIGNED + 0.01F);
    // The shot ends the auto-aim; a target left set would keep steering the turret.
    EXPECT_EQ(tank->TargetAutoAim(), nullptr);
}

TEST_F(TankControllerBQUnderBeastQuarrels, AimedFireNeedsTheAimStickOverAndAnEarlyReleaseTellsOfTheReload) {
    t.TickSeconds(0.2);
    Release("Aim Fire Primary");
    t.Tick(2);
    EXPECT_TRUE(shots.empty()) << "the aim stick centred";
    hands.SetAxis("Turret Rotation", 1);
    // Without an auto-aim target the head covers a fraction of the remaining way each frame, so it
    // nears 90 without quite arriving. Hence the half second here and the tolerance of one degree
    // below.
    t.TickSeconds(0.5);
    Release("Aim Fire Primary");
    t.Tick(2);
    ASSERT_EQ(shots.size(), 1u) << log.Text();
    EXPECT_NEAR(engine::Mathf::DeltaAngle(shots[0], 90), 0, 1) << "the head follows the stick to the right";
    // Some three frames, 0.06 s, have gone by since the shot, so this release falls within the
    // reload.
    Release("Aim Fire Primary");
    t.Tick();
    EXPECT_EQ(shots.size(), 1u) << "reloading";
    // The whole list is compared, which also proves that neither the release with a centred stick
    // nor the successful shot raised a notice.
    EXPECT_EQ(notices, std::vector<std::string>{"lblReload_2"});
}

TEST_F(TankControllerBQUnderBeastQuarrels, AnAutoAimTargetThatRunsOutOfRangeIsDropped) {
    TankControllerBQ* enemy = Enemy(Vector3(0, 0, -10));
    tank->SetTargetAutoAim(enemy);
    tank->autoShoot = true;
    // The limit is the auto-aim distance plus 3 m of grace: 20 + 2.9 = 22.9 m keeps the target and
    // 23.1 m drops it. TurretRotation() is called directly, so no frame passes between moving the
    // enemy and the check.
    enemy->transform()->SetPosition(Vector3(0, 0, -(AUTO_SHOT_DISTANCE + 2.9F)));
    tank->TurretRotation();
    EXPECT_EQ(tank->TargetAutoAim(), enemy) << "within the three metres of grace";
    enemy->transform()->SetPosition(Vector3(0, 0, -(AUTO_SHOT_DISTANCE + 3.1F)));
    tank->TurretRotation();
    EXPECT_EQ(tank->TargetAutoAim(), nullptr);
    // Dropping the target goes through SetTargetAutoAim, which ends the auto fire as well; a flag
    // left on would leave the vehicle in auto fire with nobody to aim at.
    EXPECT_FALSE(tank->autoShoot);
}

TEST_F(TankControllerBQUnderBeastQuarrels,
       TheSphereSearchSortsByDistanceKeepsTiesInOrderAndFiltersTheHidden) {
    // East and west are both 5 m away and expected in the order they were made, so a sort that
    // swaps equal distances fails here. The others stand at 3 and 8 m, which gives hidden, east,
    // west, zoned.
    TankControllerBQ* east = Enemy(Vector3(5, 0, 0));
    TankControllerBQ* west = Enemy(Vector3(-5, 0, 0));
    TankControllerBQ* hidden = Enemy(Vector3(0, 0, 3));
    TankControllerBQ* zoned = Enemy(Vector3(0, 0, 8));
    hidden->SetInvisibilityEffect(true);
    zoned->SetInZoneInvisible(true);
    std::vector<TankControllerBQ*> found;
    ASSERT_TRUE(tank->OverlapSphere(Vector3::zero(), 10, false, false, 0, found));
    EXPECT_EQ(found, (std::vector<TankControllerBQ*>{hidden, east, west, zoned}));
    ASSERT_TRUE(tank->OverlapSphere(Vector3::zero(), 10, true, false, 0, found));
    EXPECT_EQ(found, (std::vector<TankControllerBQ*>{east, west, zoned}));
    // With the zone filter on, the vehicle marked as in the zone is the one that stays, while east
    // and west, which are not marked, drop out.
    ASSERT_TRUE(tank->OverlapSphere(Vector3::zero(), 10, true, true, 0, found));
    EXPECT_EQ(found, (std::vector<TankControllerBQ*>{zoned}));
    // `found` still holds a vehicle from the call before, so its being empty afterwards shows that
    // a search without a result clears the list instead of leaving old entries.
    EXPECT_FALSE(tank->OverlapSphere(Vector3(100, 0, 100), 10, false, false, 0, found));
    EXPECT_TRUE(found.empty());
}

// A mine of activation radius 2 is laid 4.5 m off: behind, ahead, left, right, then under the animal.
TEST_F(TankControllerBQUnderBeastQuarrels, ALandmineGoesToTheFirstPlaceClearOfOtherMines) {
    const std::unique_ptr<ConsumableInfo> record = battle::testing::Consumable(7);
    ConsumableInfo& mine = *record;
    mine.activationRadius = 2;
    const Vector3 behind(0, 0, -4.5F), ahead(0, 0, 4.5F), left(-4.5F, 0, 0), right(4.5F, 0, 0);
    // A kinematic body is not moved by gravity or contacts, so the animal stays exactly at the
    // origin and places can be compared to a millimetre.
    tank->CachedRigidbody()->SetIsKinematic(true);
    tank->transform()->SetPositionAndRotation(Vector3::zero(), engine::Quaternion::identity());
    const auto lay = [&] { return tank->WeaponsPart().GetConsumableInstantiatePosition("Landmine", mine); };
    const auto near = [](Vector3 a, Vector3 b) { return (a - b).magnitude() < 0.001F; };
    const auto mineAt = [](Vector3 at) {
        auto* laid = engine::GameObject::Create("Mine");
        laid->SetLayer(engine::LayerMask::NameToLayer("Trap"));
        // The mine lies about 0.7 m off the place it takes, so it is found by the radius of 2 m
        // and not by an equal position. It still leaves the other places free: the nearest is
        // about 4 m from its centre.
        laid->transform()->SetPosition(at + Vector3(0.5F, 0, 0.5F));
        auto* trigger = laid->AddComponent<engine::SphereCollider>();
        trigger->SetRadius(0.3F);
        trigger->SetIsTrigger(true);
    };
    // With no mine about, the spot under the animal is the first choice. Each pass then occupies
    // the place just answered, so the next call has to move on to the next entry of the list.
    for (const Vector3 next : {Vector3::zero(), behind, ahead, left, right}) {
        EXPECT_TRUE(near(lay(), next)) << "clear so far: " << next.x << ", " << next.z;
        mineAt(next);
        // A frame goes by so that physics knows the new trigger before the next search.
        t.Tick();
    }
    EXPECT_TRUE(near(lay(), Vector3::zero())) << "all taken: under the animal";
    EXPECT_TRUE(near(tank->WeaponsPart().GetConsumableInstantiatePosition("Shield", mine), Vector3::zero()));
}

// Hits within the immortal second after the spawn and after a respawn burst harmlessly.
TEST_F(TankControllerBQUnderBeastQuarrels, TheAnimalIsImmuneForTheImmortalityTimeAfterSpawnAndRespawn) {
    int damage = 0;
    Dispatcher::Subscribe<EventId::TankTakesDamage>(
        Dispatcher::Handler<EventId::TankTakesDamage>([&damage](EventInfo_U&) { ++damage; }));
    const auto hit = [&] {
        EventInfo_U info(engine::rooms::Array{tank->PlayerId(), 50, 7,
                                              static_cast<std::int32_t>(GunShellInfo::ShellType::Usual), 1,
                                              BattleValues::FromVector3(Vector3::zero()), -1});
        tank->DamagePart().OnShellHit(info);
    };
    EXPECT_TRUE(tank->IsImmortal());
    hit();
    EXPECT_EQ(damage, 0) << "immortal";
    // The timer began during the spawn in SetUp, some frames ago, so a full immortality time from
    // here is certain to outlast it.
    t.TickSeconds(IMMORTAL);
    EXPECT_FALSE(tank->IsImmortal());
    hit();
    EXPECT_EQ(damage, 1);
    tank->Respawn(Vector3(5, 0, 5), engine::Quaternion::Euler(0, 30, 0), true);
    EXPECT_TRUE(tank->IsImmortal());
    // `vehicleAngle` is the heading the body turns towards. Left at its value from before the
    // respawn, it would turn the animal away from its new rotation at once.
    EXPECT_NEAR(tank->vehicleAngle, 30, 0.01F) << "heads the way it came back facing";
    hit();
    EXPECT_EQ(damage, 1);
}

TEST_F(TankControllerBQUnderBeastQuarrels, TheOwnAnimalPutsNoNicknameOrBalancesOnTheTopStrip) {
    int shown = 0;
    const auto connected = BattleRulesLinks::showOwnPlayer.Get();
    BattleRulesLinks::showOwnPlayer = [&](const std::string&, std::int32_t, std::int32_t) { ++shown; };
    controller->SetMainVehicle(tank);
    // The replacement refers to the local counter, so the hook gets its old function back before
    // the test returns.
    BattleRulesLinks::showOwnPlayer = connected;
    EXPECT_EQ(BattleController::MyVehicle(), tank);
    EXPECT_EQ(shown, 0);
}

// The local player's animal with both aiming rays under its turret addition, a shell flying 30 m, and an
// aimed consumable's arc that sticks to enemies within 4 m of its end.
class AnimalAimingUnderBeastQuarrels : public TankControllerBQUnderBeastQuarrels {
protected:
    static constexpr float SHELL_RANGE = 30;
    static constexpr float STICKING_RADIUS = 4;

    void SetUp() override {
        // The shell record and the sticking radius go in ahead of the base SetUp, because that
        // call ends with the spawn. The input map and the main vehicle can only follow it, as they
        // need the running battle and the finished tank.
        AddShellRecord();
        tuning.floatsArray.push_back({VariablesCollectionFloatEnum::RocketStickingRadius, STICKING_RADIUS});
        TankControllerBQUnderBeastQuarrels::SetUp();
        // The on-screen sticks' map, where the consumable stick is read.
        engine::InputMapping::GetPlayer(Halvo::Input::inputPlayerId)
            ->SetMapsEnabled(true, static_cast<int>(InputCategory::Ship));
        // As the battle takes the player's vehicle, whose masks follow a frame later.
        controller->SetMainVehicle(tank);
        Dispatcher::Send<EventId::MainTankAppeared>();
        t.Tick(2);
    }
    void TearDown() override {
        // The stick's value lives in the input system and the shell record in the global
        // catalogue. Neither goes with the fixture, so both are cleared here or the next test
        // would start with them.
        Stick(0);
        GameData::nonConsumableInfos->erase(1);
        TankControllerBQUnderBeastQuarrels::TearDown();
    }
    void AddParts(VehicleParameters& parameters) override {
        engine::Transform* addition =
            engine::GameObject::Create("Addition", parameters.transform())->transform();
        parameters.Set(InnerTransformEnum::TurretAddition, addition);
        auto* straight = engine::GameObject::Create("PrimaryRay", addition);
        // The ray draws with the fixture's own material, which is how RayColour() can read the
        // shown colour later. White and red are set apart so that the ready and the reloading
        // state can be told from each other.
        straight->AddComponent<engine::MeshRenderer>()->SetMaterial(rayMaterial.get());
        primary = straight->AddComponent<PrimaryRayController>();
        primary->SetDefaultColor(engine::Color::white());
        primary->SetReloadColor(engine::Color::red());
        auto* arcObject = engine::GameObject::Create("RocketRay", addition);
        arcObject->SetActive(false);
        arc = arcObject->AddComponent<RocketRayController>();
    }
    static void AddShellRecord() {
        core::JsonNode record;
        std::string error;
        ASSERT_TRUE(core::ParseJson(R"({"id": 1, "name": "shell", "prefabName": "Shell", "flightDistance": 30,
                                        "flightSpeed": 40, "reloadTime": 1})",
                                    record, error))
            << error;
        // The catalogue may not exist yet, so it is made on demand. insert_or_assign then replaces
        // any record 1 already there, which keeps the flight distance at the 30 m of SHELL_RANGE.
        if (!GameData::nonConsumableInfos)
            GameData::nonConsumableInfos.live().emplace();
        GameData::nonConsumableInfos->insert_or_assign(1, NonConsumableInfo(record));
    }
    // Does nothing when there is no touch controller, so a test that depends on the push asserts
    // the controller first.
    static void Stick(float x) {
        if (engine::CustomController* touch = Halvo::Input::TouchController())
            touch->SetAxisValue("Consumable Axis X", x);
    }
    // An enemy in the battle's registry, available, with its invisibility as asked.
    TankControllerBQ* Listed(Vector3 at, int playerId, bool invisible = false) {
        TankControllerBQ* enemy = Enemy(at);
        enemy->data = std::make_shared<TankData>();
        enemy->data->playerId = playerId;
        enemy->SetIsAvailable(true);
        enemy->SetInvisibilityEffect(invisible);
        // try_emplace leaves an existing entry alone, so each vehicle listed in one test needs a
        // player id of its own.
        BattleRegistry::AllVehicles()->try_emplace(playerId, enemy);
        return enemy;
    }
    engine::Color RayColour() const { return rayMaterial->GetColor("_Mcolor"); }

    std::unique_ptr<engine::Material> rayMaterial = std::make_unique<engine::Material>("Ray");
    PrimaryRayController* primary = nullptr;
    RocketRayController* arc = nullptr;
};

TEST_F(AnimalAimingUnderBeastQuarrels, TheMaskResetMakesTheAimingControllerOnceAndHandsItTheRays) {
    AimingControllerBQ* aiming = tank->GetAimingControllerBQ();
    ASSERT_NE(aiming, nullptr) << log.Text();
    EXPECT_TRUE(tank->HasAimingControllerBQ());
    EXPECT_TRUE(tank->HasRocketRayController());
    EXPECT_EQ(aiming->GetPrimaryRayController(), primary);
    EXPECT_EQ(tank->GetRocketRayController(), arc);
    EXPECT_EQ(primary->Owner(), tank);
    EXPECT_EQ(arc->Owner(), tank);
    EXPECT_TRUE(arc->IsStateOff());
    EXPECT_FALSE(primary->gameObject()->activeSelf()) << "no aim stick yet";
    // The same pointer must come back: a controller made anew on each reset would lose the rays
    // handed to the first one.
    tank->ResetMasks(true);
    EXPECT_EQ(tank->GetAimingControllerBQ(), aiming) << "kept through later resets";

    hands.SetAxis("Turret Rotation", 1);
    t.TickSeconds(0.3);
    EXPECT_TRUE(primary->gameObject()->activeSelf()) << "shown while the aim stick is over";
    EXPECT_FLOAT_EQ(primary->MaxDistance(), SHELL_RANGE);
    EXPECT_EQ(RayColour(), engine::Color::white());
    Release("Aim Fire Primary");
    t.Tick(2);
    ASSERT_EQ(shots.size(), 1u) << log.Text();
    EXPECT_EQ(RayColour(), engine::Color::red()) << "reloading";
    // The wait outlasts the reload, and the ray turns back to white without another input.
    t.TickSeconds(0.3);
    EXPECT_EQ(RayColour(), engine::Color::white());
    hands.SetAxis("Turret Rotation", 0);
    t.Tick(2);
    EXPECT_FALSE(primary->gameObject()->activeSelf()) << "the stick centred";
}

// Of the enemies within the sticking radius of the arc's end, the farthest from it is taken; the hidden one
// and those beyond the radius are not.
TEST_F(AnimalAimingUnderBeastQuarrels, InRocketModeTheFarthestEnemyNearTheArcsEndIsTheTarget) {
    AimingControllerBQ* aiming = tank->GetAimingControllerBQ();
    ASSERT_NE(aiming, nullptr);
    const Vector3 end(0, 0, 20);
    // Distances from the arc's end are 1, 3, 2, 3.5 and 5 m against a radius of 4, so three
    // vehicles count and the one at 3 m wins. The hidden one at 3.5 m and the one at 5 m are both
    // farther than the winner, so a filter that let either through would change the target.
    Listed(end + Vector3(1, 0, 0), 11);
    TankControllerBQ* farthest = Listed(end + Vector3(0, 0, 3), 12);
    Listed(end + Vector3(-2, 0, 0), 13);
    Listed(end + Vector3(0, 0, -3.5F), 14, true);
    Listed(end + Vector3(5, 0, 0), 15);
    arc->On();
    // The arc's end is static, shared by all arcs, and is set right before Aiming() is called by
    // hand, with no frame in between.
    RocketRayController::SetTargetPosition(end);
    aiming->Aiming();
    EXPECT_EQ(aiming->CheckedVehicles().size(), 3u);
    EXPECT_EQ(tank->Target(), farthest);
    EXPECT_EQ(aiming->TargetPosition(), farthest->transform()->position());
    // No enemy is near the new end, so this also shows that the target chosen before is given up
    // rather than kept.
    RocketRayController::SetTargetPosition(Vector3(0, 0, -50));
    aiming->Aiming();
    EXPECT_EQ(tank->Target(), nullptr) << "nobody near the arc's end";
}

TEST_F(AnimalAimingUnderBeastQuarrels, TheAimButtonHoldsTheArcOutAndItsReleaseWithoutTargetTellsToAim) {
    hands.SetAxis("Turret Rotation", 1);
    t.Tick(2);
    ASSERT_TRUE(primary->gameObject()->activeSelf());
    hands.Press("Aim Consumable Attack");
    t.Tick(2);
    EXPECT_FALSE(arc->IsStateOff());
    EXPECT_FALSE(primary->gameObject()->activeSelf()) << "the arc replaces the straight ray";
    hands.Release("Aim Consumable Attack");
    t.Tick();
    EXPECT_TRUE(arc->IsStateOff());
    EXPECT_TRUE(notices.empty()) << "the consumable stick was never pushed";

    // The same press and release, this time with the consumable stick pushed over. That makes the
    // arc available, so letting go without a target now brings the notice to aim, where the first
    // round stayed silent.
    hands.Press("Aim Consumable Attack");
    t.Tick();
    ASSERT_NE(Halvo::Input::TouchController(), nullptr);
    Stick(1);
    t.Tick(2);
    ASSERT_TRUE(arc->IsStateAvailable());
    hands.Release("Aim Consumable Attack");
    t.Tick();
    EXPECT_TRUE(arc->IsStateOff());
    EXPECT_EQ(notices, std::vector<std::string>{"lblAim"});
}

TEST_F(AnimalAimingUnderBeastQuarrels, AnAutoConsumableAttackWithNobodyNearLeavesTheNextAutoShotAShot) {
    Release("Consumable Attack");
    t.Tick();
    EXPECT_TRUE(arc->IsStateOff());
    // The flag has to fall when nobody is found. Left on, it would make the next auto-aimed
    // release count as a consumable attack and the primary weapon would keep still.
    EXPECT_FALSE(tank->autoConsumableAttack);
    TankControllerBQ* near = Enemy(Vector3(0, 0, -8));
    Release("Fire Primary");
    t.Tick();
    EXPECT_EQ(tank->TargetAutoAim(), near);
    ASSERT_TRUE(t.TickUntil([&] { return shots.size() == 1; }, 120)) << "the primary weapon fires";
}

// The auto-aimed consumable attack turns the head to the nearest enemy and, once aligned, makes it the
// aiming controller's target, the one the consumable is used on.
TEST_F(AnimalAimingUnderBeastQuarrels, AnAutoConsumableAttackTargetsTheNearestEnemyOnceAligned) {
    std::vector<int> aimedAt;
    Dispatcher::Subscribe<EventId::TargetAimed>(
        Dispatcher::Handler<EventId::TargetAimed>([&aimedAt](EventInfo_IIB& info) {
            // Only events with bool1 set are kept; int2 is compared with 21, the player id under
            // which the enemy is listed.
            if (info.bool1)
                aimedAt.push_back(info.int2);
        }));
    Listed(Vector3(-8, 0, -6), 21);
    Release("Consumable Attack");
    t.Tick();
    ASSERT_NE(tank->TargetAutoAim(), nullptr);
    EXPECT_TRUE(tank->autoConsumableAttack);
    // The target is cleared once the head is aligned and the attack has gone out. Losing the
    // target any other way would end this wait as well, so the recorded id below is what proves
    // the attack.
    ASSERT_TRUE(t.TickUntil([&] { return tank->TargetAutoAim() == nullptr; }, 120)) << log.Text();
    EXPECT_EQ(aimedAt, std::vector<int>{21});
    EXPECT_TRUE(shots.empty()) << "the primary weapon keeps still";
}

// The animal's rocket as its template holds it, with the damage it sent in view.
class OpenRocket : public ATGWMissileBQ {
public:
    VehicleController* Damaged() const { return damaged.get(); }
};

// The arc's animal with a rocket cannon ahead of its head and an arc 8 m high; its rocket (consumable 41)
// flies the arc in a second and reaches 20 m without an arc.
class AnimalRocketUnderBeastQuarrels : public AnimalAimingUnderBeastQuarrels {
protected:
    static constexpr int ROCKET = 41;
    static constexpr float ARC_HEIGHT = 8;
    static constexpr float ROCKET_RANGE = 20;

    // The rocket's record and the arc height come before the base SetUp for the same reason as the
    // shell's: the spawn happens inside that call.
    void SetUp() override {
        battle::testing::AddToCatalogue(battle::testing::Consumable(
            ROCKET, "Enemy", false,
            R"("prefabName": "Rocket", "item": {"enabled": true, "context": "Owner", "modifier": "Fixed",
            "parameter": "None", "value": 90, "flightDistance": 20, "flightSpeed": 1})"));
        tuning.floatsArray.push_back({VariablesCollectionFloatEnum::RocketArcHeight, ARC_HEIGHT});
        AnimalAimingUnderBeastQuarrels::SetUp();
    }
    void AddParts(VehicleParameters& parameters) override {
        AnimalAimingUnderBeastQuarrels::AddParts(parameters);
        engine::Transform* cannon =
            engine::GameObject::Create("RocketCannon", parameters.transform())->transform();
        // The cannon hangs on the animal's root and not on its head, so it points along the body
        // wherever the turret looks.
        cannon->SetLocalPosition(Vector3(0, 1.5F, 1));
        parameters.Set(InnerTransformEnum::RocketCannon, cannon);
    }
    // Aimed at the target, or without one with the plain record of a consumable that has no target type.
    OpenRocket* Launch(std::optional<int> targetId, int viewId) {
        // Makes the rocket and hands it its instantiation data directly, with no room creating it.
        // Each rocket in a test needs its own view id. No target means the plain consumable record
        // here, which is a different case from a weapon record carrying target -1.
        auto* object = engine::GameObject::Create("Rocket");
        auto* view = object->AddComponent<engine::rooms::NetworkView>();
        view->SetViewID(viewId);
        engine::GameObject::Create("Body")->transform()->SetParent(object->transform());
        auto* rocket = object->AddComponent<OpenRocket>();
        view->SetInstantiationData(
            targetId ? InstantiationDataConsumableWeapon::Create(tank->PlayerId(), ROCKET, *targetId,
                                                                 Vector3::zero(), 0)
                           ->GetObjectArray()
                     : InstantiationDataConsumable::Create(tank->PlayerId(), ROCKET, 0)->GetObjectArray());
        rocket->OnNetworkInstantiate({0, 0, view});
        return rocket;
    }
};

// Without a target the rocket lands where the arc ends, a quarter of the arc's height above its line half
// way, and bursts on the ground.
TEST_F(AnimalRocketUnderBeastQuarrels, WithoutATargetTheRocketFliesItsArcToTheArcsEnd) {
    tank->CachedRigidbody()->SetIsKinematic(true);
    const Vector3 end = tank->transform()->position() + Vector3(0, 0, 12);
    // The end has to be set before the launch, because the rocket takes its aimed position from
    // the arc while it is being set up.
    RocketRayController::SetTargetPosition(end);
    OpenRocket* rocket = Launch(std::nullopt, 3001);
    ASSERT_TRUE(rocket->IsSetUp()) << log.Text();
    EXPECT_EQ(tank->GetShotPoint(*rocket), tank->RocketCannon());
    const Vector3 start = rocket->InitialPosition();
    EXPECT_LT(Vector3::Distance(start, tank->RocketCannon()->position()), 0.001F);
    EXPECT_EQ(rocket->AimedPosition(), end);
    float peak = start.y;
    float peakAt = 0;
    // The limit on Offset() stops the loop for a rocket that never bursts, and the assertion after
    // it then reports the failure. On the way the highest point is kept with its distance from the
    // start.
    while (!rocket->IsExploded() && rocket->Offset() < 2) {
        t.Tick();
        const Vector3 at = rocket->transform()->position();
        if (at.y > peak) {
            peak = at.y;
            peakAt = at.z - start.z;
        }
    }
    ASSERT_TRUE(rocket->IsExploded()) << log.Text();
    EXPECT_EQ(rocket->LastHitObject(), ATGWMissileBQ::HitObject::Other) << "the ground";
    // The peak is 8 / 4 = 2 m above the start. The cannon is 1 m ahead of the animal and the end
    // 12 m, so the peak is expected about (12 - 1) / 2 = 5.5 m along the flight.
    EXPECT_NEAR(peak - start.y, ARC_HEIGHT / 4, 0.05F);
    EXPECT_NEAR(peakAt, (end.z - start.z) / 2, 0.5F);
    const Vector3 burst = rocket->transform()->position();
    EXPECT_NEAR(burst.x, end.x, 0.01F);
    EXPECT_NEAR(burst.z, end.z, 1.5F) << "the nose touches the ground about the arc's end";
    EXPECT_EQ(rocket->Damaged(), nullptr);
}

TEST_F(AnimalRocketUnderBeastQuarrels, AnImmortalTargetStopsTheRocketWithoutDamage) {
    tank->CachedRigidbody()->SetIsKinematic(true);
    TankControllerBQ* enemy = Listed(tank->transform()->position() + Vector3(0, 0, 10), 21);
    enemy->gameObject()->GetComponent<engine::BoxCollider>()->SetCenter(Vector3(0, 0.75F, 0));
    // The immunity of 5 s is longer than the 200 ticks, 4 s, that the first rocket is given, so it
    // cannot run out before the hit.
    enemy->timerImmortal.Start(5);
    OpenRocket* immune = Launch(21, 3002);
    ASSERT_TRUE(t.TickUntil([&] { return immune->IsExploded(); }, 200)) << log.Text();
    EXPECT_EQ(immune->LastHitObject(), ATGWMissileBQ::HitObject::Target);
    EXPECT_EQ(immune->Damaged(), nullptr);
    enemy->timerImmortal.Start(0);
    t.Tick();
    ASSERT_FALSE(enemy->IsImmortal());
    // The second rocket repeats the first against the same enemy; only the immunity has ended, so
    // the damage can be put down to that alone.
    OpenRocket* struck = Launch(21, 3003);
    ASSERT_TRUE(t.TickUntil([&] { return struck->IsExploded(); }, 200)) << log.Text();
    EXPECT_EQ(struck->LastHitObject(), ATGWMissileBQ::HitObject::Target);
    EXPECT_EQ(struck->Damaged(), enemy);
}

TEST_F(TankControllerBQUnderBeastQuarrels, WithoutAnArcTheRocketFliesItsRangeStraightAheadOfTheHead) {
    battle::testing::AddToCatalogue(battle::testing::Consumable(
        42, "Enemy", false,
        R"("prefabName": "Rocket", "item": {"enabled": true, "flightDistance": 20, "flightSpeed": 1})"));
    tank->CachedRigidbody()->SetIsKinematic(true);
    // The head is turned to +x while the body keeps facing +z. The expected point 20 m along +x
    // therefore shows that the range is laid out along the head.
    tank->Turret()->SetEulerAngles(Vector3(0, 90, 0));
    auto* object = engine::GameObject::Create("Rocket");
    auto* view = object->AddComponent<engine::rooms::NetworkView>();
    view->SetViewID(3004);
    auto* rocket = object->AddComponent<ATGWMissileBQ>();
    view->SetInstantiationData(
        InstantiationDataConsumableWeapon::Create(tank->PlayerId(), 42, -1, Vector3::zero(), 0)
            ->GetObjectArray());
    rocket->OnNetworkInstantiate({0, 0, view});
    ASSERT_TRUE(rocket->IsSetUp()) << log.Text();
    const Vector3 expected = tank->Turret()->position() + Vector3(20, 0, 0);
    EXPECT_LT(Vector3::Distance(rocket->AimedPosition(), expected), 0.001F);
    EXPECT_EQ(tank->GetShotPoint(*rocket), tank->CannonEnd()) << "no rocket cannon";
}

// The local player's animal with the title's interface sounds (logged as they play) and its own explosion.
class AnimalPickUpsUnderBeastQuarrels : public TankControllerBQUnderBeastQuarrels {
protected:
    void SetUp() override {
        using Sound = UIBattleSoundEnum;
        // The kinds share one clip, since the sound itself is not examined: logUI makes each one
        // leave a line in the log, and Played() reads the kinds from there.
        for (const Sound kind : {Sound::BonusPickUp, Sound::Bonus_Silver, Sound::Bonus_Gold,
                                 Sound::Bonus_Health, Sound::Bonus_Speed})
            table.uiBattleSoundGroups.push_back({kind, &clip, false, ""});
        sounds.battleData = &table;
        sounds.logUI = true;
        boom = engine::Template::Parse(
            "Boom",
            R"({"name": "Boom", "components": [{"type": "ParticleSystem", "fields": {"loop": false}}]})");
        // The effects table is filled before the base SetUp because AddParts hands it to the
        // vehicle in the middle of the spawn.
        effects.defaultArray.push_back({PrefabsCollectionEnum::Explosion, boom.get()});
        TankControllerBQUnderBeastQuarrels::SetUp();
        engine::GameObject::Create("Audio")->AddComponent<AudioDispatcher>()->gameSoundData = &sounds;
        engine::GameObject::Create("EffectPool")->AddComponent<EffectPoolDispatcher>();
        controller->SetMainVehicle(tank);
        savedBonusNotice = VehicleLinks::showBonusNotice.Get();
        VehicleLinks::showBonusNotice = [this](BonusItem::BonusType, int) { ++bonusNotices; };
        analytics_testing::ListenToAnalytics();
    }
    void TearDown() override {
        VehicleLinks::showBonusNotice = savedBonusNotice;
        TankControllerBQUnderBeastQuarrels::TearDown();
    }
    void AddParts(VehicleParameters& parameters) override { parameters.prefabsCD = &effects; }
    // The interface sounds played since the last call, in order.
    std::vector<std::string> Played() {
        std::vector<std::string> played;
        // The prefix "soundType=" is ten characters long, so the name runs from there up to the
        // next semicolon, or to the end of the line when there is none. The log is cleared
        // afterwards, so each call sees only the sounds since the last one.
        for (const auto& line : log.Lines())
            if (const auto at = line.message.find("soundType="); at != std::string::npos)
                played.push_back(line.message.substr(at + 10, line.message.find(';', at) - at - 10));
        log.Clear();
        return played;
    }

    engine::AudioClip clip{"Bonus"};
    UIBattleSoundData table{"Battle"};
    GameSoundData sounds{"Sounds"};
    std::unique_ptr<engine::Template> boom;
    PrefabsCollectionData effects{"Animal"};
    core::Hook<void(BonusItem::BonusType, int)>::Function savedBonusNotice;
    int bonusNotices = 0;
};

TEST_F(AnimalPickUpsUnderBeastQuarrels, APickUpSoundsItsKindWithoutTheScreensNoticeAndIsReported) {
    using Type = BonusItem::BonusType;
    // The profile's silver is global and may hold an earlier test's amount; from zero, the pick-up
    // of 40 must give exactly 40.
    ProfileInfo::silver = 0;
    log.Clear();
    EXPECT_TRUE(tank->TakeBonus(Type::Silver, 40));
    EXPECT_EQ(ProfileInfo::Silver(), 40);
    EXPECT_EQ(Played(), (std::vector<std::string>{"BonusPickUp", "Bonus_Silver"}));
    EXPECT_TRUE(tank->TakeBonus(Type::Boost, 0));
    EXPECT_EQ(Played(), (std::vector<std::string>{"BonusPickUp", "Bonus_Speed"}));

    tank->SetArmor(100);
    EXPECT_TRUE(tank->TakeBonus(Type::Health, 0));
    EXPECT_EQ(tank->Armor(), 100) << "the title's health comes otherwise";
    EXPECT_EQ(Played(), (std::vector<std::string>{"BonusPickUp", "Bonus_Health"}));
    EXPECT_TRUE(tank->TakeBonus(Type::Landmine, 0));
    EXPECT_EQ(Played(), (std::vector<std::string>{"BonusPickUp"})) << "a kind without its own sound";
    EXPECT_EQ(bonusNotices, 0) << "the title's screen shows no pick-up notice";
    const std::vector<std::string> records = analytics_testing::AnalyticsRecords();
    // Four pick-ups with two records each make 8; the first two belong to the silver one.
    ASSERT_EQ(records.size(), 8U) << "each pick-up by bonus type, then by vehicle";
    EXPECT_NE(records[0].find("Bonus Type Silver"), std::string::npos) << records[0];
    EXPECT_NE(records[1].find("Vehicle ID"), std::string::npos) << records[1];
}

TEST_F(AnimalPickUpsUnderBeastQuarrels, TheExplosionIsTheAnimalsOwnEffectWhereItStands) {
    tank->transform()->SetPositionAndRotation(Vector3(5, 0, 7), engine::Quaternion::Euler(0, 30, 0));
    tank->PlayExplosionEffect();
    std::vector<engine::Transform*> shown;
    // Only playing systems are counted, so idle ones in the scene do not add to the single
    // explosion expected.
    for (engine::ParticleSystem* particles : engine::FindObjectsOfType<engine::ParticleSystem>())
        if (particles->isPlaying())
            shown.push_back(particles->transform());
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0]->position(), Vector3(5, 0, 7));
    EXPECT_NEAR(shown[0]->eulerAngles().y, 30, 0.01F) << "turned as the animal, not to the camera";
}

// Player 2's animal, another player's copy, hearing shots as once spawned.
class CopyBQ : public TankControllerBQ {
public:
    using TankControllerBQ::SubscribeShots;
};

// The animal with a consumable in its battle loadout, in the battle tutorial.
class AnimalTutorialConsumableUnderBeastQuarrels : public TankControllerBQUnderBeastQuarrels {
protected:
    static constexpr int BOOST = 42;

    void SetUp() override {
        battle::testing::AddToCatalogue(battle::testing::Consumable(BOOST));
        TankControllerBQUnderBeastQuarrels::SetUp();
        // These settings follow the base SetUp, which begins by putting the profile past the
        // tutorials; reopening the battle tutorial any earlier would be undone there.
        ConsumablesInventoryPanel::inventoryList() = std::vector<int32_t>{BOOST};
        ProfileInfo::accomplishedTutorials[Tutorials::battleTutorial] = false;
    }
    void TearDown() override {
        battle::testing::PastTheTutorial();
        TankControllerBQUnderBeastQuarrels::TearDown();
    }
    void AddParts(VehicleParameters& parameters) override {
        TankControllerBQUnderBeastQuarrels::AddParts(parameters);
        // AddParts runs after the battle has started and before the vehicle wakes, so the loadout
        // is there when the spawn gives the animal its consumables.
        BattleController::BattleInventory() = {{BOOST, 2}};
    }
};

TEST_F(AnimalTutorialConsumableUnderBeastQuarrels, InTheBattleTutorialConsumablesWaitForTheSuperWeaponLesson) {
    // The consumable has to be present, or the refusals below would prove nothing about the
    // lesson.
    ASSERT_NE(tank->GetConsumable(BOOST), nullptr) << log.Text();
    std::optional<int> lesson;
    core::HookSwap tutorialLesson(VehicleLinks::battleTutorialLessonBQ, [&] { return lesson; });
    // Lessons on both sides of 11 are refused, so it is not enough for the tutorial to have gone
    // past that lesson.
    for (const int before : {8, 12}) {
        lesson = before;
        EXPECT_FALSE(tank->UseConsumableByIndex(0)) << "lesson " << before;
    }
    lesson.reset();
    EXPECT_FALSE(tank->UseConsumableByIndex(0)) << "no tutorial object answers no lesson";
    lesson = 11;
    EXPECT_TRUE(tank->UseConsumableByIndex(0)) << log.Text();
}

TEST(TankControllerBQCopyTest, ACopyTakesTheShotHeadingOnlyFromItsOwnerAndOnlyWhenFinite) {
    engine::testing::TestEngine t{STEP};
    engine::testing::LogCapture log;
    // There is no battle here to bring a dispatcher, so one is made by hand before the copy
    // subscribes to it.
    engine::GameObject::Create("Dispatcher")->AddComponent<Dispatcher>();
    CopyBQ* copy = engine::GameObject::Create("Copy")->AddComponent<CopyBQ>();
    copy->data = std::make_shared<TankData>();
    copy->data->playerId = 2;
    copy->SubscribeShots();
    const auto shot = [](int actor, int playerId, engine::rooms::Value yaw) {
        battle::testing::FromActor(
            actor, EventId::StartBurstFireCustom,
            std::make_shared<EventInfo_U>(engine::rooms::Array{engine::rooms::Value(playerId), yaw}));
    };
    // The accepted heading stays set, so the three refused messages come first, while an empty
    // value still proves the refusal. Each differs from the good one in a single respect: the
    // vehicle named, the sending actor, or the yaw.
    shot(2, 3, engine::rooms::Value(40.0F));
    EXPECT_FALSE(copy->anglePrimaryFire) << "another vehicle's shot";
    shot(3, 2, engine::rooms::Value(40.0F));
    EXPECT_FALSE(copy->anglePrimaryFire) << "told by another actor";
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "not its owner 2, is ignored")) << log.Text();
    shot(2, 2, engine::rooms::Value(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(copy->anglePrimaryFire) << "no heading";
    shot(2, 2, engine::rooms::Value(40.0F));
    ASSERT_TRUE(copy->anglePrimaryFire);
    EXPECT_FLOAT_EQ(*copy->anglePrimaryFire, 40);
    // The copy's handler is dropped while the copy still exists, before the engine goes at the end
    // of the scope.
    Dispatcher::ResetForTests();
}

}  // namespace
