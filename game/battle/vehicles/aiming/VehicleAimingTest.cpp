/*
 * Checks how a vehicle takes and drops a target, builds the bounds others aim at, and turns its
 * turret. The fixture puts one vehicle at the origin and an enemy 40 units ahead, and two
 * recorders collect the aim events and gunsight calls, so tests compare whole lists. Camera zoom
 * and turret input come in through AimingHooks. The tests call the vehicle's aiming and turret
 * methods themselves, and the centring step depends on the engine's fixed frame of 0.125 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/loop/Time.h"
#include "engine/physics/Physics.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/aiming/AimingTestSupport.h"

namespace {

using aiming::testing::AimedEvents;
using aiming::testing::SightRecord;
using aiming::testing::Vehicle;
using engine::Vector3;

// Members are built in declaration order, so the engine exists before the vehicles and outlives
// both recorders.
class VehicleAimingTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t{0.125};
    VehicleController* own = Vehicle("Own", 1, Vector3::zero(), Vector3::zero(), 8, true);
    VehicleController* enemy = Vehicle("Enemy", 7, Vector3(0, 0, 40));
    AimedEvents events;
    SightRecord sight;
};

TEST_F(VehicleAimingTest, WithoutAControllerTheTargetIsTheVehiclesOwnAndResetGunsightDropsIt) {
    EXPECT_EQ(own->TargetId(), -1);
    EXPECT_FALSE(own->TargetAimed());
    own->SetTarget(enemy);
    own->SetTargetPosition(Vector3(0, 1, 38));
    EXPECT_EQ(own->TargetId(), 7);
    EXPECT_EQ(own->AimPointLocalToTarget(), Vector3(0, 1, -2));

    own->ResetGunsight();
    EXPECT_EQ(own->TargetId(), -1);
    // SetTarget has announced nothing: the single entry is the drop, for vehicle 1 and target 7.
    // The second reset below finds no target and adds none.
    EXPECT_EQ(events.entries, (std::vector<AimedEvents::Entry>{{1, 7, false}}));
    EXPECT_EQ(sight.hidden, 1);
    EXPECT_EQ(sight.marks, (std::vector<std::pair<int, bool>>{{7, false}}));
    own->ResetGunsight();
    EXPECT_EQ(events.entries.size(), 1U) << "nothing to drop";
}

TEST_F(VehicleAimingTest, ResetGunsightLeavesTheControllersTargetSoFindingItAgainAnnouncesNothing) {
    auto* shot = aiming::testing::Child(own->transform(), "ShotPoint", Vector3(0, 0, 1));
    own->turret = shot;
    // A cosine of 0.5 is 60 degrees off the axis; the enemy lies straight ahead, at cosine 1.
    own->SetMaxShootAngleCos(0.5F);
    auto* battle = engine::GameObject::Create("BattleController");
    battle->AddComponent<engine::rooms::NetworkView>()->SetViewID(1);
    battle->AddComponent<BattleController>();
    BattleController::AllVehicles()->insert_or_assign(7, engine::Ref<VehicleController>(enemy));
    own->SetAimingController(std::make_unique<AimingController>(
        *own, AimingController::Setup{
                  shot, {}, {}, engine::Physics::AllLayers, 1 << aiming::testing::ENEMY_LAYER}));

    own->Aiming();
    ASSERT_EQ(own->TargetId(), 7);
    own->ResetGunsight();
    EXPECT_EQ(own->TargetId(), 7) << "the controller keeps its target";
    // The controller still holds 7, so this pass sees no change of target: no second {1, 7, true}
    // is sent, and the mark taken off by the reset stays off.
    own->Aiming();
    EXPECT_EQ(events.entries, (std::vector<AimedEvents::Entry>{{1, 7, true}, {1, 7, false}}));
    EXPECT_EQ(sight.marks, (std::vector<std::pair<int, bool>>{{7, true}, {7, false}}));
}

TEST_F(VehicleAimingTest, AimBoundsEncloseEveryLiveColliderAndAVehicleWithoutThemHasNone) {
    EXPECT_FALSE(own->GetEntireAimBounds());
    auto* mast = engine::GameObject::Create("Mast");
    mast->transform()->SetPosition(Vector3(0, 6, 40));
    auto* box = mast->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(1, 4, 1));
    enemy->boundColliders.emplace_back(box);
    const std::optional<engine::Bounds> bounds = enemy->GetEntireAimBounds();
    ASSERT_TRUE(bounds);
    // The mast's box, 4 high around y = 6, spans 4 to 8. Joined with the enemy's own box it lifts
    // only the top, from 2 to 8.
    EXPECT_EQ(bounds->min(), Vector3(-2, -2, 36));
    EXPECT_EQ(bounds->max(), Vector3(2, 8, 44));
    // The enemy's list still holds the destroyed collider, which must be passed over: the top
    // falls back to 2.
    engine::Object::DestroyImmediate(mast);
    EXPECT_EQ(enemy->GetEntireAimBounds()->max(), Vector3(2, 2, 44));
}

TEST_F(VehicleAimingTest, TheTurretTurnsByTheInputOrBackToStraightAheadAndSnapsOnTheLastStep) {
    own->turret = aiming::testing::Child(own->transform(), "Turret", Vector3(0, 3, 0));
    own->SetMaxSpeedPure(100);  // 3 degrees a second with the default qualifier
    float input = 0;
    AimingHooks::Current().turretAxisControl = [&](const VehicleController&) { return input; };
    struct Case {
        float startYaw;
        float input;
        bool centering;
        float endYaw;
        bool centeringAfter;
    };
    // A centring step is 3 x 0.125 = 0.375 degrees: 20 becomes 19.625, 340 becomes 340.375, and
    // 0.3 is less than a step, so it ends at 0. The input of 10 turns the full 10 degrees in one
    // call.
    const Case cases[] = {
        {0, 10, true, 10, false},          // input turns and stops the centring
        {20, 0, false, 20, false},         // no input, no centring: stays
        {20, 0, true, 19.625F, true},      // one step of 3 deg/s for 0.125 s
        {340, 0, true, 340.375F, true},    // the short way round
        {0.3F, 0, true, 0, true},          // the step passes 0: snaps there
        {0.005F, 0, true, 0.005F, false},  // close enough: centred without turning
    };
    // A frame has to pass first, so that the centring step has a delta time of 0.125 s to work
    // with.
    t.Tick();
    for (const Case& c : cases) {
        own->turret->SetLocalRotation(engine::Quaternion::Euler(0, c.startYaw, 0));
        input = c.input;
        own->SetTurretCentering(c.centering);
        own->TurretRotation();
        float yaw = own->turret->localEulerAngles().y;
        // Euler angles are read back from 0 to 360, so a yaw a hair below 0 arrives as almost 360
        // and would miss the expected 0.
        if (yaw > 359.99F)
            yaw -= 360;
        EXPECT_NEAR(yaw, c.endYaw, 1e-3F) << c.startYaw << " " << c.input;
        EXPECT_EQ(own->TurretCentering(), c.centeringAfter) << c.startYaw << " " << c.input;
    }
}

// Each call judges by the movement made before it, so an announcement trails the change by one
// call. The six calls give stop, nothing, start, nothing, nothing, stop; the number sent is the
// vehicle's id.
TEST_F(VehicleAimingTest, TheTurretAnnouncesWhenItStartsAndStopsTurning) {
    own->turret = aiming::testing::Child(own->transform(), "Turret", Vector3(0, 3, 0));
    std::vector<std::pair<EventId, int>> sent;
    Dispatcher::Subscribe<EventId::StartTurretRotation>(
        [&](EventInfo_I& info) { sent.emplace_back(EventId::StartTurretRotation, info.int1); });
    Dispatcher::Subscribe<EventId::StopTurretRotation>(
        [&](EventInfo_I& info) { sent.emplace_back(EventId::StopTurretRotation, info.int1); });
    float input = 0;
    AimingHooks::Current().turretAxisControl = [&](const VehicleController&) { return input; };
    own->TurretRotation();  // idle from the start
    input = 5;
    own->TurretRotation();  // turns, but was still idle when asked
    own->TurretRotation();  // moved since
    own->TurretRotation();
    input = 0;
    own->TurretRotation();  // moved in the last frame
    own->TurretRotation();  // idle now
    EXPECT_EQ(sent, (std::vector<std::pair<EventId, int>>{{EventId::StopTurretRotation, 1},
                                                          {EventId::StartTurretRotation, 1},
                                                          {EventId::StopTurretRotation, 1}}));
}

TEST_F(VehicleAimingTest, ZoomedTheTurretSlowsForFarTargetsDownToAFifth) {
    bool zoomed = false;
    AimingHooks::Current().isCameraZoomed = [&] { return zoomed; };
    AimingHooks::Current().turretIndicationZoomSqrDist = [] { return 400.0F; };
    own->SetMaxSpeedPure(100);
    EXPECT_FLOAT_EQ(own->TurretRotationSpeedQualifier(), 0.03F);
    EXPECT_FLOAT_EQ(own->TurretRotationSpeed(), 3);
    zoomed = true;
    EXPECT_FLOAT_EQ(own->TurretRotationSpeedQualifier(), 0.015F) << "no target: half";
    own->SetTarget(enemy);
    struct Case {
        float distance;
        float qualifier;
    };
    // The factor is 400 over the squared distance, held between 0.2 and 1. At 10 it is 400 / 100,
    // cut to 1; at 40 it is 400 / 1600 = 0.25, giving 0.0075; at 100 it is 0.04, raised to 0.2,
    // giving 0.006.
    for (const Case& c : {Case{10, 0.03F}, Case{40, 0.0075F}, Case{100, 0.006F}}) {
        own->SetTargetPosition(Vector3(0, 0, c.distance));
        EXPECT_NEAR(own->TurretRotationSpeedQualifier(), c.qualifier, 1e-6F) << c.distance;
    }
}

}  // namespace
