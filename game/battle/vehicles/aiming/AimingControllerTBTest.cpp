/*
 * Checks the ship's aiming with real raycasts against an enemy hull. Each test points the camera
 * line with AimAt, runs the owner's aiming and reads the target, the aim point, the lock's state
 * and the recorded events and gun sight calls. The hull's near face is at z = 50, and the line
 * from the camera to the enemy's origin meets it at a height of 1.25, numbers that return in the
 * expected values. Step advances the clock for the tests that depend on the lock's timing; the
 * others call the aiming directly.
 */
#include "game/battle/vehicles/aiming/AimingControllerTB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "engine/app/SystemInfo.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/battle/vehicles/aiming/AimingTestSupport.h"
#include "game/data/ProfileInfo.h"

namespace {

using aiming::testing::AimedEvents;
using aiming::testing::SightRecord;
using aiming::testing::Vehicle;
using engine::Vector3;
using LockingStates = AimingControllerTB::LockingStates;

constexpr int OWNER_ID = 1;
constexpr int ENEMY_ID = 5;

// The standard sine and cosine take radians, while the tests state their angles in degrees.
float Radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0F;
}

// The local player's ship at the origin, its camera 10 m up and 20 m behind, looking through a point that
// each test aims; an enemy ship 60 m ahead whose hull is a child collider. Frames of 1/8 s.
class AimingControllerTBTest : public ::testing::Test {
protected:
    // The engine has to be initialised before the vehicles below, which are created in it; members
    // are set up in the order of their declaration.
    engine::testing::TestEngine t{0.125};
    engine::testing::LogCapture log;
    VehicleController* owner = Vehicle("Ship", OWNER_ID, Vector3::zero(), Vector3::zero(), 8, true);
    VehicleController* enemy = Vehicle("EnemyShip", ENEMY_ID, Vector3(0, 0, 60), Vector3::zero());
    engine::Transform* shot = nullptr;
    engine::Transform* forCam = nullptr;
    engine::Transform* look = nullptr;
    AimingControllerTB* controller = nullptr;
    AimedEvents events;
    SightRecord sight;
    std::vector<std::pair<int, bool>> lockChanges;

    void SetUp() override {
        ProfileInfo::SetAutoAimingType(AutoAimingType::DefaultAutoAiming);
        engine::SystemInfo::SetDeviceType(engine::DeviceType::Handheld);
        auto* battle = engine::GameObject::Create("BattleController");
        battle->AddComponent<engine::rooms::NetworkView>()->SetViewID(1);
        battle->AddComponent<BattleController>()->SetMainVehicle(owner);
        owner->SetMaxSpeedPure(100);  // the turret turns 3 degrees a second
        owner->turret = aiming::testing::Child(owner->transform(), "Turret", Vector3(0, 3, 0));
        shot = aiming::testing::Child(owner->turret.get(), "ShotPoint", Vector3(0, 0, 1));
        forCam = aiming::testing::Child(owner->transform(), "ForCam", Vector3(0, 10, -20));
        look = aiming::testing::Child(owner->transform(), "LookPoint", Vector3::zero());
        // The hull is the collider that the camera ray can meet, and its layer is what marks the
        // ship as an enemy.
        Hull(enemy, aiming::testing::ENEMY_LAYER);
        AimAt(Vector3(0, 0, 60));
        controller = Replace();
        Dispatcher::Subscribe<EventId::TargetLockChanged>(
            [this](EventInfo_IB& info) { lockChanges.emplace_back(info.int1, info.bool1); });
    }

    // Puts a fresh controller on the owner, which takes ownership of it. Pointers to the
    // controller before it must not be used afterwards.
    AimingControllerTB* Replace() {
        auto made = std::make_unique<AimingControllerTB>(
            *owner, AimingController::Setup{shot, forCam, look, engine::Physics::AllLayers,
                                            1 << aiming::testing::ENEMY_LAYER});
        AimingControllerTB* raw = made.get();
        owner->SetAimingController(std::move(made));
        return raw;
    }
    // Adds a box 10 m wide, 10 m high and 20 m long as a child of the ship, so the aiming has to
    // climb from the collider to the vehicle. Layer and tag are set on the hull itself, where the
    // aiming reads them.
    static engine::GameObject* Hull(VehicleController* ship, int layer, const char* tag = nullptr) {
        auto* hull = aiming::testing::Child(ship->transform(), "Hull", Vector3::zero())->gameObject();
        hull->SetLayer(layer);
        if (tag != nullptr)
            hull->SetTag(tag);
        hull->AddComponent<engine::BoxCollider>()->SetSize(Vector3(10, 10, 20));
        return hull;
    }
    // The camera line passes through this world point.
    void AimAt(Vector3 point) {
        // Only the direction matters to the ray; the 5 m just keep the look point apart from the
        // camera.
        look->SetPosition(forCam->position() + (point - forCam->position()).normalized() * 5.0F);
    }
    // One frame, then one aiming step.
    void Step(int frames = 1) {
        // The tick precedes the aiming so that the lock counts this frame's 0.125 s.
        for (int i = 0; i < frames; ++i) {
            t.Tick();
            owner->Aiming();
        }
    }
};

TEST_F(AimingControllerTBTest, PastEveryEnemyTheGunsAreLaidOnTheSeaAtTheLongestAimDistance) {
    // At the enemy's distance this line passes more than 80 m to the left of the hull, so the ray
    // misses it.
    AimAt(Vector3(-100, 0, 60));
    owner->Aiming();
    EXPECT_EQ(owner->TargetId(), -1);
    // The gun's own direction gives the point, not the camera line, and its height is then set to
    // 0.
    const Vector3 expected = shot->position() + shot->forward() * owner->MaxAimDistance();
    EXPECT_EQ(owner->TargetPosition(), Vector3(expected.x, 0, expected.z));
    EXPECT_EQ(sight.hidden, 1);
    EXPECT_EQ(sight.shown, 0);
}

TEST_F(AimingControllerTBTest, TakesTheShipOnTheCameraLineByItsHullAndTellsItsCritZone) {
    struct Case {
        int layer;
        const char* tag;
        int targetId;
        bool critZone;
    };
    // The third case keeps the crit zone tag but leaves the enemy layer, which shows that the tag
    // alone counts for nothing.
    const Case cases[] = {
        {aiming::testing::ENEMY_LAYER, nullptr, ENEMY_ID, false},
        {aiming::testing::ENEMY_LAYER, "CritZone", ENEMY_ID, true},
        {aiming::testing::FRIEND_LAYER, "CritZone", -1, false},
    };
    engine::GameObject* hull = engine::GameObject::Find("EnemyShip/Hull");
    for (const Case& c : cases) {
        // Starts from the opposite of the expected value, so the check passes only if the aiming
        // really writes the flag.
        controller->SetCritZoneAimed(!c.critZone);
        hull->SetLayer(c.layer);
        hull->SetTag(c.tag != nullptr ? c.tag : "Untagged");
        owner->Aiming();
        EXPECT_EQ(owner->TargetId(), c.targetId) << c.layer;
        EXPECT_EQ(controller->CritZoneAimed(), c.critZone) << c.layer;
        // The ship stands at z = 60 and the hull reaches 10 m to either side of it, so the ray
        // enters at 50.
        EXPECT_NEAR(owner->TargetPosition().z, 50, 1e-3F) << "the hull's near face, whoever it belongs to";
    }
    // Three aiming steps give only two announcements, since the second case keeps the same target.
    EXPECT_EQ(events.entries,
              (std::vector<AimedEvents::Entry>{{OWNER_ID, ENEMY_ID, true}, {OWNER_ID, ENEMY_ID, false}}));
    EXPECT_EQ(sight.marks, (std::vector<std::pair<int, bool>>{{ENEMY_ID, true}, {ENEMY_ID, false}}));
    // Unlike the announcements, the gun sight is refreshed on each step that has a target.
    EXPECT_EQ(sight.shown, 2);
    EXPECT_EQ(sight.hidden, 1);
}

TEST_F(AimingControllerTBTest, TheOwnShipAimsAlongTheBattleCamerasLineOfSightWhileItHasOne) {
    // The look point is aimed away from the enemy, so a hit can come only from the battle camera's
    // ray.
    AimAt(Vector3(-100, 0, 60));
    std::optional<engine::Ray> view =
        engine::Ray(Vector3(0, 10, -20), Vector3(0, 0, 60) - Vector3(0, 10, -20));
    // The lambda refers to the local optional, so resetting that later is enough to take the line
    // of sight away.
    AimingHooks::Current().cameraRay = [&] { return view; };
    owner->Aiming();
    EXPECT_EQ(owner->TargetId(), ENEMY_ID) << "the camera looks at the enemy past the ship's own look point";
    view.reset();
    owner->Aiming();
    EXPECT_EQ(owner->TargetId(), -1) << "without a line of sight, the camera point and look point aim";
}

TEST_F(AimingControllerTBTest, ATargetHeldHalfASecondIsLockedAndTheLockOutlastsTheCameraLine) {
    // The first step finds the enemy and starts the count at zero. Four steps make 0.375 s, still
    // short of the half second, and the fifth completes it.
    Step();
    EXPECT_EQ(controller->LockingState(), LockingStates::Locking);
    Step(3);
    EXPECT_EQ(controller->LockingState(), LockingStates::Locking);
    Step();
    EXPECT_EQ(controller->LockingState(), LockingStates::Locked);
    EXPECT_TRUE(log.Contains("Target 5 locked"));

    AimAt(Vector3(-100, 0, 60));
    // The line stays off the enemy for 1.25 s. The current target is lost at once, while the
    // locked one is held separately.
    Step(10);
    EXPECT_EQ(owner->TargetId(), -1);
    EXPECT_EQ(controller->LockingState(), LockingStates::Locked);
    EXPECT_EQ(controller->LockedTarget(), enemy);
    // A single entry means that the lock was neither dropped nor announced again in the meantime.
    EXPECT_EQ(lockChanges, (std::vector<std::pair<int, bool>>{{ENEMY_ID, true}}));
}

TEST_F(AimingControllerTBTest, ATargetThatLeavesTheLineTooSoonIsNeverLocked) {
    // Three steps count 0.25 s, and the step off the target throws that away. Of the next four the
    // first only starts the count, so they reach 0.375 s; had the earlier time been kept, the lock
    // would have come.
    Step(3);
    AimAt(Vector3(-100, 0, 60));
    Step();
    EXPECT_EQ(controller->LockingState(), LockingStates::Idle);
    AimAt(Vector3(0, 0, 60));
    Step(4);
    EXPECT_EQ(controller->LockingState(), LockingStates::Locking) << "the count starts again";
    EXPECT_TRUE(lockChanges.empty());
}

TEST_F(AimingControllerTBTest, TheLockedPointTurnsTheTurretAtItsSpeedAndPitchesTheShorterWay) {
    Step(5);
    ASSERT_EQ(controller->LockingState(), LockingStates::Locked);
    // The locked point keeps the hit's height and depth on the enemy's centre line.
    enemy->transform()->SetPosition(Vector3(60, 0, 60));
    // The camera looks 5 degrees up (pitch 355) while the locked point lies below its line.
    look->SetPosition(forCam->position() + Vector3(0, std::sin(Radians(5)), std::cos(Radians(5))));
    // The locked point is now at (60, 1.25, 50), about 50 degrees to the right of the turret and
    // about 5.4 degrees below the camera's horizon. Against a view at 355 the plain difference
    // would be near +350 and ask for up; wrapped it is about -10.4, which is clamped to -1.
    Step();
    EXPECT_FLOAT_EQ(controller->TurretRotationAutoaim(), 3 * 0.125F) << "50 degrees off, one step of 3 deg/s";
    EXPECT_FLOAT_EQ(controller->TurretRotationYAutoaim(), -1) << "down to the target, not up the long way";

    enemy->transform()->SetPosition(Vector3(-0.1F, 0, 60));
    // The local point is where the ray first met the hull: height 1.25 on the near face, 10 m
    // before the ship's centre.
    const Vector3 locked = enemy->transform()->TransformPoint(Vector3(0, 1.25F, -10));
    look->SetPosition(forCam->position() + (locked - forCam->position()).normalized());
    Step();
    // The point is 0.1 m to the left at a depth of 50 m, which is 0.1146 degrees and less than the
    // step of 0.375. The request is measured from the turret's original line, because nothing here
    // carries the earlier request out.
    EXPECT_NEAR(controller->TurretRotationAutoaim(), -0.1146F, 1e-3F) << "within a step: the whole angle";
    EXPECT_NEAR(controller->TurretRotationYAutoaim(), 0, 1e-3F) << "the camera line meets the locked point";
}

TEST_F(AimingControllerTBTest, ALockIsDroppedWhenTheOptionGoesOffOrTheLockedShipBecomesUnavailable) {
    Step(5);
    ASSERT_EQ(controller->LockingState(), LockingStates::Locked);
    // The same controller stays in place, so the option has to be read while aiming and not just
    // at construction.
    ProfileInfo::SetAutoAimingType(AutoAimingType::WithoutAutoAiming);
    Step();
    EXPECT_EQ(controller->LockingState(), LockingStates::Idle);
    EXPECT_EQ(controller->TurretRotationAutoaim(), 0);
    EXPECT_TRUE(log.Contains("Target lost"));

    ProfileInfo::SetAutoAimingType(AutoAimingType::DefaultAutoAiming);
    // The dropped lock leaves no credit: it takes the full five steps to lock again.
    Step(5);
    ASSERT_EQ(controller->LockingState(), LockingStates::Locked);
    enemy->SetIsAvailable(false);
    Step();
    EXPECT_EQ(controller->LockingState(), LockingStates::Idle);
    EXPECT_EQ(lockChanges, (std::vector<std::pair<int, bool>>{
                               {ENEMY_ID, true}, {0, false}, {ENEMY_ID, true}, {0, false}}));
}

TEST_F(AimingControllerTBTest, OnlyTheLiveControllerAnswersTheLocalShipsDeath) {
    // The first controller gets a lock of its own before it is replaced, and the new one has to
    // count from the start.
    Step(5);
    AimingControllerTB* replacement = Replace();
    Step(5);
    ASSERT_EQ(replacement->LockingState(), LockingStates::Locked);
    const int hiddenBefore = sight.hidden;
    // The first number is the vehicle that was killed. Here the owner is only the killer, so its
    // lock must hold.
    EventInfo_III otherKilled(ENEMY_ID, OWNER_ID, 0);
    Dispatcher::Send<EventId::TankKilled>(otherKilled);
    EXPECT_EQ(replacement->LockingState(), LockingStates::Locked);
    EventInfo_III killed(OWNER_ID, ENEMY_ID, 0);
    Dispatcher::Send<EventId::TankKilled>(killed);
    EXPECT_EQ(replacement->LockingState(), LockingStates::Idle);
    // Exactly one more call: a replaced controller that still listened would have hidden the sight
    // a second time.
    EXPECT_EQ(sight.hidden, hiddenBefore + 1) << "the replaced controller no longer listens";
}

}  // namespace
