/*
 * Runs the flying camera in a small battle of two ships and checks what a player would see. The
 * fixture builds the rig, registers both ships and announces the own one, after which the tests
 * change speed or send events and let time pass in 0.02 s ticks. One test covers following, view
 * width and aiming, the other the jolt and the noise.
 */
#include "game/cameras/FlightCameraController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/air/SpaceshipController.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/cameras/CameraTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Gives a ship a speed range of 20 to 100 and starts it at the minimum, so its progress is 0 and
// the view begins at the default width.
SpaceshipController* Ship(const char* name, int playerId, Vector3 position) {
    auto* ship = GameObject::Create(name)->AddComponent<SpaceshipController>();
    ship->data = std::make_shared<TankData>();
    ship->data->playerId = playerId;
    ship->transform()->SetPosition(position);
    ship->SetMaxSpeedPure(100);
    ship->minSpeed = 20;
    ship->currentSpeed = 20;
    ship->SetIsAvailable(true);
    return ship;
}

// The flying titles' rig with its camera as a child, the own ship (player 1) and an enemy (2) 300 m ahead.
class FlightCameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        GameObject* rigObject = GameObject::Create("BattleCamera");
        // Kept inactive while it is built, so that Awake runs with the tagged camera, the noise
        // object and the curve in place.
        rigObject->SetActive(false);
        GameObject* eye = GameObject::Create("Camera", rigObject->transform());
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<engine::Camera>();
        rig = rigObject->AddComponent<FlightCameraController>();
        rig->noiseEffect = GameObject::Create("Noise", rigObject->transform());
        // Rises to full strength halfway and returns to 0, so the camera is displaced during a
        // jolt and back at rest after it.
        rig->damageShakingCurve.keys = {{0, 0}, {0.5F, 1}, {1, 0}};
        rigObject->SetActive(true);
        mine = Ship("Mine", 1, {0, 100, 0});
        enemy = Ship("Enemy", 2, {0, 100, 300});
        auto* controller = GameObject::Create("BattleController")->AddComponent<BattleController>();
        controller->SetMainVehicle(mine);
        // OnShellHit looks the attacker up here; without these entries no hit would shake the
        // camera.
        BattleController::AllVehicles()->try_emplace(1, mine);
        BattleController::AllVehicles()->try_emplace(2, enemy);
        // Sent last, because the rig takes its vehicle from the battle, which must already know
        // the main one.
        Dispatcher::Send<EventId::MainTankAppeared>();
    }
    // Sends the same payload under either event id, as the jolt and the noise decode the same hit.
    static void Hit(EventId id, int victim, int attacker) {
        ShellHitDispatcher::ShellHit hit;
        hit.victimId = victim;
        hit.attackerId = attacker;
        hit.damage = 10;
        hit.hits = 1;
        EventInfo_U payload = ShellHitDispatcher::ToPayload(hit);
        Dispatcher::Send(id, &payload);
    }
    Vector3 CameraLocal() const { return camera->transform()->localPosition(); }

    engine::testing::TestEngine t{0.02};
    cameras::testing::CameraHooksAnswerNone hooks;
    engine::Camera* camera = nullptr;
    FlightCameraController* rig = nullptr;
    SpaceshipController* mine = nullptr;
    SpaceshipController* enemy = nullptr;
};

TEST_F(FlightCameraControllerTest, FollowsTheOwnShipFromItsCameraPointAndWidensTheViewWhenFast) {
    EXPECT_EQ(FlightCameraController::FlightCamInstance(), rig);
    EXPECT_EQ(rig->FlightInView(), mine);
    // Holds before the first tick, since the camera is moved to this point while the rig is being
    // set up.
    EXPECT_EQ(CameraLocal(), mine->cameraPosition);
    t.Tick();
    EXPECT_EQ(rig->transform()->position(), mine->transform()->position());
    EXPECT_FLOAT_EQ(camera->fieldOfView(), rig->DefaultCamFOV()) << "slow: the default view";

    // (90 - 20) / (100 - 20) = 0.875, well above the threshold of 0.35. One tick then widens the
    // view by 250 * 0.02 = 5 degrees.
    mine->currentSpeed = 90;
    t.Tick();
    EXPECT_NEAR(camera->fieldOfView(), rig->DefaultCamFOV() + 250 * 0.02F, 1e-3F) << "250 degrees a second";
    // Far longer than the rest of the widening needs, so the view must have stopped exactly at its
    // limit.
    t.TickSeconds(1);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), rig->acceleratedCamFOV);
    EXPECT_GT(rig->AccumulatedAcceleration(), 0) << "speeding up shakes the camera";

    // Player 1 aims at player 2; the first number has to be the own id for the rig to react.
    EventInfo_IIB aimed(1, 2, true);
    Dispatcher::Send<EventId::TargetAimed>(aimed);
    EXPECT_FLOAT_EQ(rig->DefaultCamFOVSL(), rig->OnTargetAimedFOV);
    EventInfo_IIB lost(1, 2, false);
    Dispatcher::Send<EventId::TargetAimed>(lost);
    EXPECT_FLOAT_EQ(rig->DefaultCamFOVSL(), 60);
}

TEST_F(FlightCameraControllerTest, AHitOnTheOwnShipShakesTheCameraOnceAndDamageNoisesTheScreenAWhile) {
    t.Tick();
    const Vector3 rest = CameraLocal();
    // Player 99 is not in the registry, so there is no direction to shake in.
    Hit(EventId::ShellHit, 1, 99);
    EXPECT_FALSE(rig->IsDamageShaking()) << "an attacker the battle does not know";
    Hit(EventId::ShellHit, 2, 1);
    EXPECT_FALSE(rig->IsDamageShaking()) << "a hit on another";
    Hit(EventId::ShellHit, 1, 2);
    // At 2 to 4 curve passes a second, 0.1 s is about 0.2 to 0.4 of the way, so the jolt is still
    // running whatever speed was drawn.
    t.TickSeconds(0.1);
    EXPECT_TRUE(rig->IsDamageShaking());
    EXPECT_GT(Vector3::Distance(CameraLocal(), rest), 0.01F);
    // Brings the total to 0.7 s, past the longest possible jolt of 0.5 s.
    t.TickSeconds(0.6);
    EXPECT_FALSE(rig->IsDamageShaking()) << "half a second at the slowest";

    Hit(EventId::TankTakesDamage, 1, 2);
    EXPECT_TRUE(rig->NoiseIsOnScreen());
    EXPECT_TRUE(rig->noiseEffect->activeSelf());
    // The small extra covers the tick on which the wait runs out.
    t.TickSeconds(rig->noiseDuration + 0.05);
    EXPECT_FALSE(rig->noiseEffect->activeSelf());

    // Starts a new noise and kills the ship with no time between, so the noise can only have gone
    // through the kill handler, not through its timer.
    Hit(EventId::TankTakesDamage, 1, 2);
    EventInfo_III killed(1, 2, 0);
    Dispatcher::Send<EventId::TankKilled>(killed);
    EXPECT_FALSE(rig->noiseEffect->activeSelf()) << "the noise goes with the death";
}

}  // namespace
