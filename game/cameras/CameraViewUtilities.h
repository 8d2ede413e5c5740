#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine

class VehicleController;

// Hides the mesh renderers of objects that come within `radius` of its object, and shows them again once
// they are out of it; with names listed, only objects whose name holds one of them.
class CameraObstacleController : public engine::Script {
public:
    float radius = 0;
    std::vector<std::string> hideOnlyNameContains;

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void HideObjects();
    void SetRenderersEnabled(const std::vector<engine::Collider*>& colliders, bool enabled) const;
    // Whether the collider is left alone by the name filter.
    bool CheckExcluded(const engine::Collider* collider) const;

    // Met since the sphere was last empty.
    std::vector<engine::Ref<engine::Collider>> storedColliders;
};

// Hides the own vehicle while its object's trigger volume holds a collider right under the vehicle or
// under its turret.
class VehicleCameraCollision : public engine::Script {
public:
    static constexpr int MAIN_TANK_APPEARED_PRIORITY = 3;

    void Awake() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    bool IsVehiclePart(const engine::Collider* other) const;

    engine::Ref<VehicleController> myVehicle;
};

// Copies another camera's pose and lens onto the camera on its object.
class EasyCamera : public engine::Script {
public:
    void Set(const engine::Camera* source);
};
