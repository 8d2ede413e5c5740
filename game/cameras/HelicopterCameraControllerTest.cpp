/*
 * Runs the helicopter rig through a small simulated battle and measures where the camera and its
 * point end up. The fixture builds the rig, places two helicopters, enters them in the battle's
 * tables and then announces the player's vehicle, which is when the rig gets its target. The tests
 * tick the engine in fixed steps and read positions afterwards. Hits go out through the dispatcher
 * rather than by a call on the rig, so the route from event to spring is covered too.
 */
#include "game/cameras/HelicopterCameraController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/battle/vehicles/weapons/ShellHitDispatcher.h"
#include "game/cameras/CameraTestSupport.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Local to the helicopter, so with the vehicle at (0, 100, 0) the point stands at (0, 104, -20) in
// the world. It doubles as the rest position that the tests expect back.
const Vector3 CAMERA_POINT(0, 4, -20);

// The camera point is a child of the helicopter, so it moves and turns with it, and its local
// position changes only when something moves the point itself.
HelicopterController* Helicopter(const char* name, int playerId, Vector3 position) {
    auto* helicopter = GameObject::Create(name)->AddComponent<HelicopterController>();
    helicopter->data = std::make_shared<TankData>();
    helicopter->data->playerId = playerId;
    helicopter->transform()->SetPosition(position);
    helicopter->SetMaxSpeedPure(100);
    helicopter->SetMaxArmor(900);
    helicopter->SetArmor(900);
    helicopter->SetIsAvailable(true);
    engine::Transform* point = GameObject::Create("ForCamera", helicopter->transform())->transform();
    point->SetLocalPosition(CAMERA_POINT);
    helicopter->SetForCam(point);
    return helicopter;
}

// The helicopter titles' rig with its camera as a child, the own helicopter (player 1) hovering at 100 m
// with its camera point 20 m behind and 4 m up, and an enemy (2) 300 m ahead; the rig keeps clear of the
// terrain.
class HelicopterCameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        GameObject* rigObject = GameObject::Create("BattleCamera");
        // The rig stays inactive until its camera and hit mask are in place, so its start-up code
        // never sees a half-built rig. The layers are loaded before that because the mask is
        // looked up by layer name.
        rigObject->SetActive(false);
        GameObject* eye = GameObject::Create("Camera", rigObject->transform());
        eye->SetTag("MainCamera");
        camera = eye->AddComponent<engine::Camera>();
        rig = rigObject->AddComponent<HelicopterCameraController>();
        rig->hitMask = engine::LayerMask::GetMask({"Terrain"});
        rigObject->SetActive(true);
        mine = Helicopter("Mine", 1, {0, 100, 0});
        enemy = Helicopter("Enemy", 2, {0, 100, 300});
        auto* controller = GameObject::Create("BattleController")->AddComponent<BattleController>();
        controller->SetMainVehicle(mine);
        // The keys repeat the player ids given to the helicopters, and Hit names victim and
        // attacker by the same ids.
        BattleController::AllVehicles()->try_emplace(1, mine);
        BattleController::AllVehicles()->try_emplace(2, enemy);
        // Sent last: whoever listens can already find the main vehicle and both table entries.
        Dispatcher::Send<EventId::MainTankAppeared>();
    }
    // The dispatcher is reached through static calls, so what one test left in it would still be
    // there for the next.
    void TearDown() override { Dispatcher::ResetForTests(); }
    static void Hit(int victim, int attacker) {
        ShellHitDispatcher::ShellHit hit;
        hit.victimId = victim;
        hit.attackerId = attacker;
        // Two such hits take 20 at most from an armour of 900, so the helicopter outlives the
        // test.
        hit.damage = 10;
        hit.hits = 1;
        EventInfo_U payload = ShellHitDispatcher::ToPayload(hit);
        Dispatcher::Send(EventId::ShellHit, &payload);
    }
    Vector3 CameraAt() const { return camera->transform()->position(); }
    Vector3 PointAt() const { return mine->ForCam()->position(); }

    // One tick is 0.02 s, so TickSeconds(0.1) covers five frames.
    engine::testing::TestEngine t{0.02};
    cameras::testing::CameraHooksAnswerNone hooks;
    engine::Camera* camera = nullptr;
    HelicopterCameraController* rig = nullptr;
    HelicopterController* mine = nullptr;
    HelicopterController* enemy = nullptr;
};

TEST_F(HelicopterCameraControllerTest, TheCameraChasesItsPointAndSlidesInFrontOfWhatHidesIt) {
    EXPECT_EQ(rig->MyHelicopter(), mine);
    EXPECT_EQ(rig->DefaultForCamPos(), CAMERA_POINT);
    EXPECT_GT(camera->fieldOfView(), 170) << "the respawn's wide view";
    t.TickSeconds(1);
    EXPECT_LT(Vector3::Distance(CameraAt(), PointAt()), 0.01F);
    EXPECT_LT(camera->fieldOfView(), rig->respawnedCamFOV) << "back towards the default view";

    // A wall between the helicopter and its camera point: the camera stops a metre on the near side of it.
    auto* wall = GameObject::Create("Wall");
    wall->SetLayer(engine::LayerMask::NameToLayer("Terrain"));
    // The wall's centre lies halfway along the line from the helicopter to its camera point. Being
    // 1 m thick, it has its near face at z = -9.5, and a camera 1 m before that stands near -8.5,
    // inside the range checked below.
    wall->transform()->SetPosition(Vector3(0, 102, -10));
    wall->AddComponent<engine::BoxCollider>()->SetSize(Vector3(50, 50, 1));
    t.TickSeconds(2);
    EXPECT_GT(CameraAt().z, -10) << "in front of the wall";
    EXPECT_LT(CameraAt().z, -8);
    EXPECT_GT(camera->transform()->forward().z, 0.9F) << "looking ahead";

    engine::Object::DestroyImmediate(wall);
    t.TickSeconds(1);
    EXPECT_LT(Vector3::Distance(CameraAt(), PointAt()), 0.01F) << "back behind the helicopter";
}

TEST_F(HelicopterCameraControllerTest, AHitSpringsTheCameraPointUntilItSettlesAtRest) {
    t.Tick();
    Hit(1, 2);
    t.TickSeconds(0.1);
    ASSERT_TRUE(rig->IsDamageShaking());
    // Measured in local space, so that the helicopter's own motion does not count as swing.
    const float swing = Vector3::Distance(mine->ForCam()->localPosition(), CAMERA_POINT);
    EXPECT_GT(swing, 0.5F);
    Hit(1, 2);
    t.Tick();
    // The spring is still moving outwards here; a restart would put the point back near rest and
    // make this distance smaller than the swing.
    EXPECT_GT(Vector3::Distance(mine->ForCam()->localPosition(), CAMERA_POINT), swing)
        << "a second hit does not restart the spring";
    float farthest = 0;
    // 50 frames a second for 60 seconds, 3000 frames at most: a spring that never settles fails
    // the check below instead of hanging the test.
    for (int frame = 0; frame < 50 * 60 && rig->IsDamageShaking(); ++frame) {
        t.Tick();
        farthest = std::max(farthest, Vector3::Distance(mine->ForCam()->localPosition(), CAMERA_POINT));
    }
    EXPECT_FALSE(rig->IsDamageShaking()) << "the spring settles";
    EXPECT_LT(farthest, 20) << "and stays bounded";
    EXPECT_EQ(mine->ForCam()->localPosition(), CAMERA_POINT);
}

}  // namespace
