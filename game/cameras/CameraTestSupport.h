#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/cameras/BattleCamera.h"
#include "game/cameras/GroundCamera.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace cameras::testing {

// A vehicle with the points a ship template gives the camera: a turret with its shot point and muzzle, and
// under the turret the camera point 10 m behind and 3 m up and the look point 20 m ahead.
class PointsVehicle : public VehicleController {
public:
    engine::Transform* Turret() const override { return turret.get(); }
    engine::Transform* ShotPoint() const override { return shot.get(); }
    engine::Transform* CannonEnd() const override { return shot.get(); }

    engine::Ref<engine::Transform> shot;
};

inline engine::Transform* Child(engine::Transform* parent, const std::string& name, engine::Vector3 local) {
    engine::Transform* child = engine::GameObject::Create(name, parent)->transform();
    child->SetLocalPosition(local);
    return child;
}

inline PointsVehicle* Ship(const std::string& name, int playerId, engine::Vector3 position) {
    auto* ship = engine::GameObject::Create(name)->AddComponent<PointsVehicle>();
    ship->transform()->SetPosition(position);
    ship->data = std::make_shared<TankData>();
    ship->data->playerId = playerId;
    ship->data->speed = 20;
    ship->data->maxArmor = 100;
    ship->data->armor = 100;
    engine::Transform* turret = Child(ship->transform(), "Turret", {0, 2, 0});
    ship->SetTurret(turret);
    ship->shot = Child(turret, "ShotPoint", {0, 0.5F, 2});
    ship->SetForCam(Child(turret, "ForCamera", {0, 3, -10}));
    ship->SetLookPoint(Child(turret, "LookPoint", {0, 2, 20}));
    ship->SetCameraEndPoint(Child(turret, "CameraEndPoint", {0, 6, -20}));
    return ship;
}

// The process-wide hooks the rigs ask, answering as a battle without a score table, camera particles or an
// in-battle settings window would; the hooks found come back at the end.
class CameraHooksAnswerNone {
public:
    CameraHooksAnswerNone()
        : statTable(BattleCamera::statTableOnScreen.Get()),
          particles(BattleCamera::cameraParticles.Get()),
          scroll(GroundCamera::camToTankScrollValue.Get()) {
        BattleCamera::statTableOnScreen = [this] { return statTableShown; };
        BattleCamera::cameraParticles = [] { return std::optional<std::vector<engine::GameObject*>>(); };
        GroundCamera::camToTankScrollValue = [] { return 1.0F; };
    }
    ~CameraHooksAnswerNone() {
        BattleCamera::statTableOnScreen = statTable;
        BattleCamera::cameraParticles = particles;
        GroundCamera::camToTankScrollValue = scroll;
    }
    CameraHooksAnswerNone(const CameraHooksAnswerNone&) = delete;
    CameraHooksAnswerNone& operator=(const CameraHooksAnswerNone&) = delete;

    bool statTableShown = false;

private:
    std::remove_cvref_t<decltype(BattleCamera::statTableOnScreen.Get())> statTable;
    std::remove_cvref_t<decltype(BattleCamera::cameraParticles.Get())> particles;
    std::remove_cvref_t<decltype(GroundCamera::camToTankScrollValue.Get())> scroll;
};

// A battle scene with its camera rig where the scene put it, the own ship (player 1) at the origin heading
// north and an enemy (player 2) 100 m ahead, both registered with the battle controller.
template <class Rig>
class CameraRigTestOf : public ::testing::Test {
protected:
    CameraRigTestOf() : engine(0.02) {
        EXPECT_TRUE(engine::ProjectLayers::Load());
        Dispatcher::Subscribe<EventId::ZoomStateChanged>(Dispatcher::Handler<EventId::ZoomStateChanged>(
            [this](EventInfo_B& info) { zoomAnnounced.push_back(info.bool1); }));
        engine::GameObject* rigObject = engine::GameObject::Create("BattleCamera");
        rigObject->SetTag("MainCamera");
        rigObject->transform()->SetPosition(startPosition);
        camera = rigObject->AddComponent<engine::Camera>();
        rig = rigObject->template AddComponent<Rig>();
        mine = Ship("Mine", 1, {0, 0, 0});
        enemy = Ship("Enemy", 2, {0, 0, 100});
        auto* controller = engine::GameObject::Create("BattleController")->AddComponent<BattleController>();
        controller->SetMainVehicle(mine);
        BattleController::AllVehicles()->try_emplace(1, mine);
        BattleController::AllVehicles()->try_emplace(2, enemy);
    }

    void Appear() { Dispatcher::Send<EventId::MainTankAppeared>(); }
    void Zoom() { Dispatcher::Send<EventId::ChangeZoomState>(); }

    engine::testing::TestEngine engine;
    CameraHooksAnswerNone hooks;
    const engine::Vector3 startPosition{0, 50, -200};
    std::vector<bool> zoomAnnounced;
    engine::Camera* camera = nullptr;
    Rig* rig = nullptr;
    PointsVehicle* mine = nullptr;
    PointsVehicle* enemy = nullptr;
};

using CameraRigTest = CameraRigTestOf<GroundCamera>;

}  // namespace cameras::testing
