/*
 * Runs the car rig in a small battle scene, from waiting for the own car to following, zooming,
 * death and return. Each case builds a car with Car() and hands it to the battle with Appear(),
 * which makes it the main vehicle and sends the event the rig waits for. Most then run some
 * seconds of 0.02 s frames, long enough for the eased motion to settle, and compare the rig's
 * place with one worked out from the car's offsets. Hiding the car and refusing another kind of
 * vehicle are checked without such a wait.
 */
#include "game/cameras/CarCamera.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/ProjectLayers.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/ground/CarController.h"
#include "game/cameras/CameraTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

using cameras::testing::Child;
using engine::Vector3;

// The car rig where the scene put it and the own car at the origin heading north: its camera point 8 m behind
// and 3 m up, its look point 1.5 m over it.
class CarCameraTest : public ::testing::Test {
protected:
    CarCameraTest() : engine(0.02) {
        EXPECT_TRUE(engine::ProjectLayers::Load());
        engine::GameObject* rigObject = engine::GameObject::Create("BattleCamera");
        rigObject->SetTag("MainCamera");
        // Set before the rig is added, because its Awake stores this place as the one to return
        // to.
        rigObject->transform()->SetPosition(start);
        rigObject->AddComponent<engine::Camera>();
        rig = rigObject->AddComponent<CarCamera>();
        controller = engine::GameObject::Create("BattleController")->AddComponent<BattleController>();
    }
    // The Dispatcher is shared by the whole process, so it is reset here to keep one case's
    // subscriptions out of the next.
    ~CarCameraTest() override { Dispatcher::ResetForTests(); }

    // The camera and look points hang from the car and not from its turret, so turning the turret
    // leaves them in place and the rig's swing must come from the turret's heading. The shot point
    // stays unset unless a case adds one.
    CarController* Car() {
        auto* car = engine::GameObject::Create("Car")->AddComponent<CarController>();
        car->data = std::make_shared<TankData>();
        car->data->playerId = 1;
        engine::Transform* turret = Child(car->transform(), "Turret", {0, 1, 0});
        car->SetTurret(turret);
        car->SetForCam(Child(car->transform(), "ForCam", {0, 3, -8}));
        car->SetLookPoint(Child(car->transform(), "LookPoint", {0, 1.5F, 0}));
        car->bodyCollider = car->gameObject()->AddComponent<engine::BoxCollider>();
        return car;
    }
    // The vehicle must be registered before the event goes out, as the rig's handler asks
    // BattleController for it at once.
    void Appear(VehicleController* vehicle) {
        controller->SetMainVehicle(vehicle);
        BattleController::AllVehicles()->try_emplace(1, vehicle);
        Dispatcher::Send<EventId::MainTankAppeared>();
        engine.Tick();
    }

    // Declared first, so it is built before the other members and outlives them.
    engine::testing::TestEngine engine;
    engine::testing::LogCapture log;
    cameras::testing::CameraHooksAnswerNone hooks;
    const Vector3 start{0, 50, -200};
    CarCamera* rig = nullptr;
    BattleController* controller = nullptr;
};

TEST_F(CarCameraTest, WaitsForTheOwnCarThenFollowsBehindItsTurretsFlatHeading) {
    ASSERT_EQ(CarCamera::Instance(), rig);
    // Fifty frames without a car must not move the rig by the smallest amount, hence the exact
    // comparison below.
    engine.TickSeconds(1);
    EXPECT_FALSE(rig->enabled());
    EXPECT_EQ(rig->transform()->position(), start) << "nothing to follow";
    CarController* car = Car();
    Appear(car);
    EXPECT_TRUE(rig->enabled());
    // The turret pitched up and turned right: the rig stays level behind it.
    car->Turret()->SetLocalRotation(engine::Quaternion::Euler(-20, 90, 0));
    // With 6 % of the gap closed per frame, 250 frames reduce the 200 m or so from the start pose
    // to well under a millimetre.
    engine.TickSeconds(5);
    const Vector3 at = rig->transform()->position();
    // The turret's flat heading is now east, so 8 m behind it is x = -8, and its upward pitch
    // changes neither the distance nor the 3 m height.
    EXPECT_NEAR(at.x, -8, 0.05F);
    EXPECT_NEAR(at.y, 3, 0.05F);
    EXPECT_NEAR(at.z, 0, 0.05F);
    EXPECT_NEAR(Vector3::Angle(rig->transform()->forward(), Vector3(0, 1.5F, 0) - at), 0, 0.1F);

    rig->ReturnToStart();
    EXPECT_EQ(rig->transform()->position(), start);
    EXPECT_FALSE(rig->enabled());
}

TEST_F(CarCameraTest, TheZoomButtonZoomsInToTheGunAndOutAgain) {
    CarController* car = Car();
    car->shotPoint = Child(car->Turret(), "ShotPoint", {0, 0.2F, 1});
    Appear(car);
    engine.TickSeconds(2);
    bool announced = false;
    struct Listener : engine::Script {
        bool* announced = nullptr;
        void OnZoom(EventInfo_B& info) { *announced = info.bool1; }
    };
    auto* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
    // Set before subscribing, since the handler writes through the pointer without a check.
    listener->announced = &announced;
    Dispatcher::Subscribe<EventId::ZoomStateChanged, &Listener::OnZoom>(listener);

    Dispatcher::Send<EventId::ChangeZoomState>();
    EXPECT_TRUE(rig->IsZoomed());
    EXPECT_TRUE(announced);
    // This is the target, already switched by the press; the camera's own field of view moves
    // there over the next frames.
    EXPECT_EQ(rig->CamFOV(), rig->ZoomedCamFOV());
    EXPECT_FALSE(rig->IsFollowingKiller() || rig->IsIdle()) << "the state stays the regular one";
    engine.TickSeconds(1);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), car->ShotPoint()->position()), 0.01F)
        << "zoomed, it looks from the gun";
    // Called by hand because the rig's state never becomes a zoomed one, so no frame would reach
    // this motion.
    rig->ZoomMotion();
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), car->ShotPoint()->position()), 0.01F)
        << "a zoomed state's motion is the regular one";

    Dispatcher::Send<EventId::ChangeZoomState>();
    EXPECT_FALSE(rig->IsZoomed()) << "the second press zooms out";
    EXPECT_FALSE(announced);
    EXPECT_EQ(rig->CamFOV(), rig->DefaultCamFOV());
    // From the gun the rig eases back instead of jumping, so it gets time before its place is
    // read.
    engine.TickSeconds(5);
    EXPECT_NEAR(rig->transform()->position().z, -8, 0.05F) << "behind the car again";
}

// The rig has no view of the killer: it holds where the car died, and the car's return brings it back behind
// the car, also from its start pose, where the killer's leaving sends it.
TEST_F(CarCameraTest, AfterTheCarsDeathTheRigHoldsThenFollowsTheCarBackEvenFromItsStartPose) {
    CarController* car = Car();
    Appear(car);
    auto* killer = engine::GameObject::Create("Killer")->AddComponent<CarController>();
    killer->data = std::make_shared<TankData>();
    killer->data->playerId = 2;
    BattleController::AllVehicles()->try_emplace(2, killer);
    engine.TickSeconds(5);

    // The first pass keeps the killer in the battle, so the rig stays enabled and holds. In the
    // second the killer leaves, which sends the rig to its start pose and disables it, and the
    // respawn has to enable it again.
    for (const bool killerLeaves : {false, true}) {
        const Vector3 behind = rig->transform()->position();
        EventInfo_III killed(1, 2, 0);
        rig->OnVehicleKilled(killed);
        EventInfo_SimpleEvent done;
        rig->OnDeathAnimationDone(done);
        ASSERT_TRUE(rig->IsFollowingKiller());
        // Moved while the rig should hold, so a rig still following the car would show up as a
        // changed position.
        car->transform()->SetPosition({0, 0, 30});
        engine.TickSeconds(1);
        EXPECT_EQ(rig->transform()->position(), behind) << "the rig holds";
        if (killerLeaves) {
            EventInfo_I left(2);
            rig->OnVehicleLeft(left);
            EXPECT_EQ(rig->transform()->position(), start);
            EXPECT_FALSE(rig->enabled());
        }
        Dispatcher::Send<EventId::MyTankRespawned>();
        engine.TickSeconds(5);
        EXPECT_TRUE(rig->enabled()) << "killer leaves: " << killerLeaves;
        // The car came back at z = 30 and the rig belongs 8 m behind it, at 22.
        EXPECT_NEAR(rig->transform()->position().z, 22, 0.05F) << "behind the car where it came back";
        // Puts car and rig back where the pass began, so the second one starts from the same
        // settled place.
        car->transform()->SetPosition(Vector3::zero());
        engine.TickSeconds(5);
    }
    EXPECT_FALSE(log.Contains(engine::LogType::Exception, "")) << log.Text();
}

TEST_F(CarCameraTest, TheRigHidesTheCarWhileInsideItsBodyAndLeavesOtherCollidersAlone) {
    CarController* car = Car();
    Appear(car);
    auto* rock = engine::GameObject::Create("Rock")->AddComponent<engine::BoxCollider>();
    // The handlers are called directly, so where the colliders stand plays no part. The rock is
    // neither the car's body nor its turret collider.
    rig->OnTriggerEnter(rock);
    EXPECT_TRUE(car->IsVisible());
    rig->OnTriggerEnter(car->bodyCollider.get());
    EXPECT_FALSE(car->IsVisible());
    rig->OnTriggerExit(car->bodyCollider.get());
    EXPECT_TRUE(car->IsVisible());
}

TEST_F(CarCameraTest, AnOwnVehicleThatIsNoCarRemovesTheRig) {
    // This ship is a VehicleController but no CarController, so the rig's cast gives null.
    auto* ship = cameras::testing::Ship("Ship", 1, Vector3::zero());
    Appear(ship);
    // Appear() has run one frame already; this further one leaves time for the rig's destruction
    // to finish before Instance() is asked.
    engine.Tick();
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "CarController works only with CarController and will be disabled."))
        << log.Text();
    EXPECT_EQ(CarCamera::Instance(), nullptr);
}

}  // namespace
