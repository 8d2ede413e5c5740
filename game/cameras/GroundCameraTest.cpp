/*
 * Exercises the base ground rig on the own ship in a small physics scene: its place behind the
 * turret, its slide in front of obstacles, zooming, following a killer, hiding the ship and the
 * handling of a zero top speed. Most tests compare the rig with one formula for its undisturbed
 * place, so a return to that place shows that an obstacle has stopped counting. Speeds are checked
 * through frames of 0.02 s.
 */
#include "game/cameras/GroundCamera.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/testing/LogCapture.h"
#include "game/battle/BattleController.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/base/TankData.h"
#include "game/cameras/CameraTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/MiscTools.h"

namespace {

using cameras::testing::CameraRigTest;
using cameras::testing::Child;
using engine::Vector3;

// A millimetre, which leaves room for rounding in positions composed from several transforms.
constexpr float EPS = 1e-3F;

// Compares each axis by itself, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float eps = EPS) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// The layer decides whether the rig's cast can meet the wall at all, so the tests use it to switch
// between obstacle and non-obstacle.
engine::BoxCollider* Wall(Vector3 position, Vector3 size, const char* layer) {
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    wall->SetLayer(engine::LayerMask::NameToLayer(layer));
    wall->transform()->SetPosition(position);
    auto* box = wall->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    return box;
}

class GroundCameraTest : public CameraRigTest {
protected:
    // One frame after the ship appears puts the rig in its place before a test body reads it.
    GroundCameraTest() {
        Appear();
        engine.Tick();
    }
    // Where the rig stands with the turret at the origin's height 2 turned to `heading`, 10 m behind it and
    // 3 m above it.
    static Vector3 Behind(Vector3 heading) { return Vector3(0, 2, 0) + heading * -10 + Vector3(0, 3, 0); }
};

TEST_F(GroundCameraTest, TheRigStandsBehindTheTurretAsItTurnsAndLooksAtTheLookPoint) {
    ExpectNear(rig->transform()->position(), Behind(Vector3::forward()));
    EXPECT_NEAR(Vector3::Angle(rig->transform()->forward(),
                               mine->LookPoint()->position() - rig->transform()->position()),
                0, 0.05F);
    // Only the turret turns and the hull stays, so the rig must move from (0, 5, -10) to (-10, 5,
    // 0) on account of the turret alone.
    mine->Turret()->SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    engine.Tick();
    ExpectNear(rig->transform()->position(), Behind(Vector3::right()));
    EXPECT_EQ(rig->CameraCollisionMask(), engine::LayerMask::GetMask({"Enemy", "Friend"}) |
                                              BotDispatcher::BotsCommonMask() |
                                              MiscTools::GetLayerMask({"Terrain", "Default"}));
}

TEST_F(GroundCameraTest, AnObstacleBringsTheRigInFrontOfItAtItsSlideSpeedAndItsEndBackInOneFrame) {
    // The rock spans z -6.5 to -5.5 and y 1 to 7, so it lies across the way from the turret to the
    // rig's place at (0, 5, -10).
    engine::BoxCollider* rock = Wall({0, 4, -6}, {6, 6, 1}, "Terrain");
    engine.Tick();
    const float moved = Vector3::Distance(rig->transform()->position(), Behind(Vector3::forward()));
    // 18 m/s over a 0.02 s frame makes 0.36 m, so the rig slides rather than jumps.
    EXPECT_NEAR(moved, 18 * 0.02F, 0.01F) << "one frame's slide";
    engine.TickSeconds(1);
    EXPECT_GT(rig->transform()->position().z, -5.5F) << "in front of the rock's near face";
    EXPECT_NEAR(rig->transform()->position().x, 0, EPS);

    // The rock stays where it is and only its tag changes, so the return shows that the tag alone
    // exempts it.
    rock->gameObject()->SetTag(GroundCamera::IGNORE_CAMERA_COLLISION_TAG);
    engine.Tick();
    ExpectNear(rig->transform()->position(), Behind(Vector3::forward()));
    rock->gameObject()->SetTag("Untagged");
    // Brings the rig in front of the rock again, so that the second return is caused by the rock's
    // removal.
    engine.TickSeconds(1);
    engine::Object::Destroy(rock->gameObject());
    engine.Tick(2);
    ExpectNear(rig->transform()->position(), Behind(Vector3::forward()));

    // The same place and size as the rock, but on a layer outside the collision mask, so the rig
    // must not move.
    Wall({0, 4, -6}, {6, 6, 1}, "Water");
    engine.Tick();
    ExpectNear(rig->transform()->position(), Behind(Vector3::forward()));
}

TEST_F(GroundCameraTest, NavalZoomKeepsThePlaceHidesTheShipAndNarrowsTheViewAt250DegreesASecond) {
    const Vector3 place = rig->transform()->position();
    Zoom();
    EXPECT_FALSE(mine->IsVisible());
    EXPECT_FLOAT_EQ(rig->CamFOV(), 10);
    engine.TickSeconds(0.1);
    // Half of the way: 60 degrees less 0.1 s at 250 degrees a second is 35. The tolerance is one
    // frame's step of 5 degrees.
    EXPECT_NEAR(camera->fieldOfView(), 35, 5.01F);
    // From 60 to 10 degrees takes 0.2 s, so by 0.22 s the view must have arrived exactly and not
    // gone past.
    engine.TickSeconds(0.12);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 10);
    ExpectNear(rig->transform()->position(), place);

    Zoom();
    EXPECT_TRUE(mine->IsVisible());
    // The way back is also 50 degrees and ends well within this time.
    engine.TickSeconds(0.25);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60);
}

TEST_F(GroundCameraTest, AKillerWithoutATurretIsWatchedFromBehindItsHullWithItsMask) {
    auto* raider = engine::GameObject::Create("Raider")->AddComponent<VehicleController>();
    raider->transform()->SetPositionAndRotation({50, 0, 50}, engine::Quaternion::Euler(0, 90, 0));
    raider->data = std::make_shared<TankData>();
    raider->data->playerId = 3;
    raider->data->speed = 15;
    raider->SetForCam(Child(raider->transform(), "ForCamera", {0, 4, -12}));
    raider->SetLookPoint(Child(raider->transform(), "LookPoint", {0, 2, 20}));
    raider->SetCameraEndPoint(Child(raider->transform(), "CameraEndPoint", {0, 8, -30}));
    // Registered under 3, the killer's id in the event below.
    BattleController::AllVehicles()->try_emplace(3, raider);
    EventInfo_III killed(1, 3, 0);
    Dispatcher::Send<EventId::TankKilled>(killed);
    Dispatcher::Send<EventId::DeathAnimationDone>();
    ASSERT_EQ(rig->VehicleInView(), raider);
    // Checked before the next frame, so the mask must change with the switch itself and not with
    // the first motion.
    EXPECT_EQ(rig->CameraCollisionMask(),
              raider->OthersLayerMask() | MiscTools::GetLayerMask({"Terrain", "Default"}));
    engine.Tick();
    // The raider faces east, so its camera point 12 m behind the hull lies 12 m to the west.
    ExpectNear(rig->transform()->position(), Vector3(50 - 12, 4, 50));
}

TEST_F(GroundCameraTest, TheFollowedShipHidesWhileTheRigsVolumeHoldsItsBodyButNotForCritZones) {
    // Three colliders tell the cases apart: one on the ship's turret, one on the ship but tagged
    // as a critical zone, and one on another vehicle. The trigger handlers are called directly, so
    // no overlap has to be arranged.
    auto* hull = mine->Turret()->gameObject()->AddComponent<engine::BoxCollider>();
    engine::GameObject* crit = Child(mine->transform(), "Crit", {})->gameObject();
    crit->SetTag(GroundCamera::CRIT_ZONE_TAG);
    auto* critZone = crit->AddComponent<engine::BoxCollider>();
    auto* elsewhere = enemy->gameObject()->AddComponent<engine::BoxCollider>();

    rig->OnTriggerStay(critZone);
    rig->OnTriggerStay(elsewhere);
    EXPECT_TRUE(mine->IsVisible());
    rig->OnTriggerStay(hull);
    EXPECT_FALSE(mine->IsVisible());
    // The critical zone did not hide the ship, so leaving it must not show the ship while the hull
    // is still inside.
    rig->OnTriggerExit(critZone);
    EXPECT_FALSE(mine->IsVisible());
    Zoom();
    rig->OnTriggerExit(hull);
    EXPECT_FALSE(mine->IsVisible()) << "leaving the body while zoomed keeps the ship hidden";
    // Zooming out comes first, so that the last exit is tested without the zoom holding the ship
    // hidden.
    Zoom();
    rig->OnTriggerStay(hull);
    rig->OnTriggerExit(hull);
    EXPECT_TRUE(mine->IsVisible());
}

TEST_F(GroundCameraTest, AShipWithoutAMaximumSpeedIsReportedAndTheSpeedFactorStartsOver) {
    // With the current and the top speed both 0 the speed factor becomes NaN. It must fall back to
    // its minimum of 0.3, or the NaN would carry over into later frames.
    mine->data->speed = 0;
    // Must exist before the frame runs, since the warning is logged during it.
    engine::testing::LogCapture log;
    engine.Tick();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning,
                     "[GroundCamera][CamRegularMotion] Variable error: speedK=NaN; vehicleInView.MaxSpeed=0; "
                     "vehicleInView.CurrentSpeed =0; </color>"));
    EXPECT_FLOAT_EQ(rig->SpeedK(), 0.3F);
    ExpectNear(rig->transform()->position(), Behind(Vector3::forward()));
}

}  // namespace
