/*
 * Tests the rig mostly through the event bus: the cases send battle events, then read the rig's
 * state, the camera's view and the zoom announcements. They share a fixture in which the own ship
 * has id 1 and the enemy id 2, and zoomAnnounced collects the announced zoom states in order.
 * Appear has to come before the other battle events, because the rig subscribes to them when the
 * own ship appears.
 */
#include "game/cameras/BattleCamera.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/loop/Keyboard.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/LogCapture.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/cameras/CameraTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

using cameras::testing::CameraRigTest;
using BattleCameraTest = CameraRigTest;

TEST_F(BattleCameraTest, TheFirstAppearanceFollowsTheOwnShipWithTheDefaultViewAndKeepsTheStartPose) {
    EXPECT_EQ(BattleCamera::Instance(), rig);
    EXPECT_EQ(BattleCamera::Cam(), camera);
    // The view starts away from the default, so that the 60 expected below proves a reset.
    camera->SetFieldOfView(35);
    engine::testing::LogCapture log;
    Appear();
    EXPECT_EQ(rig->VehicleInView(), mine);
    EXPECT_FALSE(rig->IsZoomed());
    EXPECT_FALSE(rig->IsIdle());
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60);
    EXPECT_TRUE(log.Contains("[BattleCamera] The camera follows Vehicle_1."));
    engine.Tick();
    EventInfo_I ended(0);
    Dispatcher::Send<EventId::BattleEnd>(ended);
    EXPECT_TRUE(rig->IsIdle());
    EXPECT_EQ(rig->transform()->position(), startPosition) << "the pose stored at the first appearance";
}

TEST_F(BattleCameraTest, ZoomTogglesOnlyWhileTheOwnShipExistsAndEachAnnouncementCarriesTheNewState) {
    Appear();
    Zoom();
    EXPECT_TRUE(rig->IsZoomed());
    Zoom();
    EXPECT_FALSE(rig->IsZoomed());
    EXPECT_EQ(zoomAnnounced, (std::vector<bool>{true, false}));
    EXPECT_TRUE(mine->IsVisible()) << "zooming out shows the ship again";

    engine::Object::Destroy(mine->gameObject());
    engine.Tick();
    // With the ship gone ChangeZoomState drops the request, so the count stays at the 2 toggles
    // made above.
    Zoom();
    EXPECT_FALSE(rig->IsZoomed());
    EXPECT_EQ(zoomAnnounced.size(), 2U) << "no own ship, no zoom";
}

TEST_F(BattleCameraTest, AppearancesAfterReconnectionsSubscribeTheBattleEventsOnce) {
    Appear();
    Appear();
    Appear();
    Zoom();
    EXPECT_TRUE(rig->IsZoomed()) << "a second subscription would toggle back";
    // The single announcement is the stricter check: three subscriptions would toggle three times,
    // announce true, false, true and still end zoomed.
    EXPECT_EQ(zoomAnnounced, std::vector<bool>{true});

    engine::Object::Destroy(rig->gameObject());
    engine.Tick();
    EXPECT_EQ(BattleCamera::Instance(), nullptr);
    Zoom();
    // Appear is sent as well as Zoom, because the appearance handler is subscribed apart from the
    // battle events and has to be gone too.
    Appear();
    EXPECT_EQ(zoomAnnounced, std::vector<bool>{true}) << "a destroyed rig hears nothing";
}

TEST_F(BattleCameraTest, TheZoomKeyAsksForZoomUnlessTheScoreTableIsShown) {
    Appear();
    hooks.statTableShown = true;
    engine::Keyboard::Press(engine::KeyCode::Z);
    engine.Tick(2);
    // The refused press is released first: the key counts on the frame it goes down, so holding it
    // on would not zoom once the table is hidden.
    engine::Keyboard::Release(engine::KeyCode::Z);
    engine.Tick(2);
    EXPECT_FALSE(rig->IsZoomed());
    hooks.statTableShown = false;
    engine::Keyboard::Press(engine::KeyCode::Z);
    engine.Tick(3);
    EXPECT_TRUE(rig->IsZoomed()) << "one press, one toggle, however long it is held";
    EXPECT_EQ(zoomAnnounced, std::vector<bool>{true});
}

TEST_F(BattleCameraTest, AZoomedDeathShowsTheUnmarkedKillerUnzoomedAndRespawnFollowsTheOwnShipAgain) {
    std::vector<int> unmarked;
    AimingHooks::Current().setMarked = [&](VehicleController& vehicle, bool marked) {
        if (!marked)
            unmarked.push_back(vehicle.PlayerId());
    };
    Appear();
    Zoom();
    // Half a second is enough for the view to narrow to 10, so the 60 expected in the killer view
    // shows a real reset.
    engine.TickSeconds(0.5);
    ASSERT_FLOAT_EQ(camera->fieldOfView(), 10);
    // The first number is the victim: here the enemy dies by the own ship, which must not record a
    // killer.
    EventInfo_III otherKilled(2, 1, 0);
    Dispatcher::Send<EventId::TankKilled>(otherKilled);
    EXPECT_EQ(rig->Killer(), nullptr);
    // The own ship's wreck ends its death presentation at the kill.
    EventInfo_III killed(1, 2, 0);
    Dispatcher::Send<EventId::TankKilled>(killed);
    Dispatcher::Send<EventId::DeathAnimationDone>();
    EXPECT_EQ(rig->Killer(), enemy);
    EXPECT_TRUE(rig->IsFollowingKiller());
    EXPECT_FALSE(rig->IsZoomed());
    EXPECT_EQ(rig->VehicleInView(), enemy);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60);
    EXPECT_EQ(unmarked, std::vector<int>{2});
    // The true comes from zooming in, the false from the announcement SwitchToKiller sends itself.
    EXPECT_EQ(zoomAnnounced, (std::vector<bool>{true, false})) << "the killer view is announced unzoomed";
    engine.Tick();
    EXPECT_FALSE(rig->ViewRay().has_value()) << "the own ship's aim does not look through the killer view";

    Dispatcher::Send<EventId::MyTankRespawned>();
    EXPECT_FALSE(rig->IsFollowingKiller());
    EXPECT_EQ(rig->VehicleInView(), mine);
    EXPECT_EQ(rig->Killer(), nullptr);
    EXPECT_TRUE(rig->ViewRay().has_value());
}

TEST_F(BattleCameraTest, WithoutAKillerViewTheRigKeepsTheWreckOrGoesIdleAtItsStartPose) {
    struct Case {
        const char* name;
        // 0 sends no kill event at all, so DeathAnimationDone finds no killer and leaves the view
        // alone.
        int killerId;
        bool killerLeaves;
        bool idle;
    } cases[] = {
        {"no recorded killer: the wreck stays in view", 0, false, false},
        {"a killer id nobody has is not recorded", 7, false, false},
        {"self-destruction", 1, false, true},
        {"the killer leaves the room", 2, true, true},
    };
    Appear();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Respawn clears the killer and leaves the idle state, so a case does not start from what
        // the one before it left.
        Dispatcher::Send<EventId::MyTankRespawned>();
        if (c.killerId != 0) {
            EventInfo_III killed(1, c.killerId, 0);
            Dispatcher::Send<EventId::TankKilled>(killed);
        }
        Dispatcher::Send<EventId::DeathAnimationDone>();
        if (c.killerLeaves) {
            // Id 5 is not the recorded killer, so its departure must leave the killer view
            // running.
            EventInfo_I otherLeft(5);
            Dispatcher::Send<EventId::TankLeftTheGame>(otherLeft);
            EXPECT_TRUE(rig->IsFollowingKiller());
            EventInfo_I left(2);
            Dispatcher::Send<EventId::TankLeftTheGame>(left);
        }
        EXPECT_EQ(rig->IsIdle(), c.idle);
        if (c.idle)
            EXPECT_EQ(rig->transform()->position(), startPosition);
        else
            EXPECT_EQ(rig->VehicleInView(), mine);
    }
}

TEST_F(BattleCameraTest, BattleEndWhileZoomedGoesIdleWithTheDefaultViewAndAnnouncesNothing) {
    Appear();
    Zoom();
    // Three frames leave the narrowing under way, and the half second after the battle's end gives
    // a surviving routine time to show itself.
    engine.Tick(3);
    EventInfo_I ended(0);
    Dispatcher::Send<EventId::BattleEnd>(ended);
    engine.TickSeconds(0.5);
    EXPECT_TRUE(rig->IsIdle());
    EXPECT_FALSE(rig->IsZoomed());
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 60) << "the narrowing routine stopped with the battle";
    EXPECT_EQ(rig->transform()->position(), startPosition);
    EXPECT_EQ(zoomAnnounced, std::vector<bool>{true});
}

TEST_F(BattleCameraTest, TheAimingAsksTheRigForZoomTurretDistanceAndItsLineOfSight) {
    AimingHooks& aiming = AimingHooks::Current();
    ASSERT_TRUE(aiming.isCameraZoomed && aiming.turretIndicationZoomSqrDist && aiming.cameraRay);
    EXPECT_FALSE(aiming.cameraRay().has_value()) << "nothing followed yet";
    Appear();
    engine.Tick();
    Zoom();
    EXPECT_TRUE(aiming.isCameraZoomed());
    EXPECT_FLOAT_EQ(aiming.turretIndicationZoomSqrDist(), 2000);
    const std::optional<engine::Ray> ray = aiming.cameraRay();
    ASSERT_TRUE(ray.has_value());
    // The ray starts on the near clip plane. Through the middle of the screen that point lies
    // straight ahead, so its distance from the rig equals the near distance itself.
    EXPECT_NEAR(engine::Vector3::Distance(ray->origin(), rig->transform()->position()),
                camera->nearClipPlane(), 1e-3F);
    EXPECT_NEAR(engine::Vector3::Dot(ray->direction(), rig->transform()->forward()), 1, 1e-4F);

    engine::Object::Destroy(rig->gameObject());
    engine.Tick();
    // The hooks outlive the rig and are still called here; they must give their answers for an
    // empty instance slot.
    EXPECT_FALSE(aiming.isCameraZoomed());
    EXPECT_FLOAT_EQ(aiming.turretIndicationZoomSqrDist(), 0);
    EXPECT_FALSE(aiming.cameraRay().has_value());
}

TEST_F(BattleCameraTest, TheMapsCameraParticlesRideOnTheRigInTheirTemplatesPose) {
    engine::GameObject* rain = engine::GameObject::Create("Rain");
    rain->transform()->SetLocalPosition({0, 5, 2});
    rain->transform()->SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
    // Set before Appear, because Init asks for the particles when the ship appears.
    BattleCamera::cameraParticles = [rain] {
        return std::optional<std::vector<engine::GameObject*>>({rain});
    };
    Appear();
    ASSERT_EQ(rig->transform()->childCount(), 1);
    const engine::Transform* copy = rig->transform()->GetChild(0);
    // The rig must carry a copy, not the template itself.
    EXPECT_NE(copy->gameObject(), rain);
    EXPECT_EQ(copy->localPosition(), engine::Vector3(0, 5, 2));
    EXPECT_EQ(copy->localRotation(), rain->transform()->localRotation());
}

TEST_F(BattleCameraTest, ASecondRigInTheSceneReportsItselfAndGoes) {
    engine::testing::LogCapture log;
    auto* second = engine::GameObject::Create("Second")->AddComponent<GroundCamera>();
    engine::Ref<GroundCamera> kept(second);
    engine.Tick();
    EXPECT_FALSE(kept);
    // The second rig's destruction must leave the first one in the instance slot.
    EXPECT_EQ(BattleCamera::Instance(), rig);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "A second battle camera"));
}

}  // namespace
