#include "game/battle/vehicles/ground/TankController.h"

#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/ground/Wheel.h"
#include "game/data/GameData.h"
#include "game/effects/decals/Decal.h"

ENGINE_REGISTER_COMPONENT(TankController, "TankController");

engine::Transform* TankController::Child(engine::Ref<engine::Transform>& cache, std::string_view path) const {
    if (!cache)
        cache = transform()->Find(std::string(path));
    return cache.get();
}

engine::Transform* TankController::Turret() const {
    return turret ? turret.get() : Child(turretFound, "Body/Turret");
}

engine::Transform* TankController::ShotPoint() const {
    if (engine::Transform* set = ShotPointField())
        return set;
    return Child(shotPointFound, "Body/Turret/ShotPoint");
}

engine::Transform* TankController::CannonEnd() const {
    return Child(cannonEnd, "Body/Turret/CannonEnd");
}

engine::Transform* TankController::IndicatorPoint() const {
    return Child(indicatorPoint, "IndicatorPoint");
}

engine::Transform* TankController::CritZones() const {
    return Child(critZones, "CritZones");
}

engine::GameObject* TankController::Bumper() const {
    engine::Transform* found = Child(bumper, "Body/Bumper");
    return found ? found->gameObject() : nullptr;
}

engine::GameObject* TankController::Shadow() const {
    engine::Transform* found = Child(shadow, "Shadow");
    return found ? found->gameObject() : nullptr;
}

float TankController::SpeedRatioLegacy() const {
    return SpeedRatioLegacy(GameData::CurInterface());
}

float TankController::SpeedRatioLegacy(Interface title) {
    switch (title) {
        case Interface::CinderVale:
            return CV_SPEED_RATIO;
        case Interface::NovaRidge:
            return NR_SPEED_RATIO;
        case Interface::JollyGrove:
            return JG_SPEED_RATIO;
        case Interface::Velmora:
            return VM_SPEED_RATIO;
        case Interface::GrimHammer:
            return GH_SPEED_RATIO;
        case Interface::BeastQuarrels:
            return 12;
        default:
            throw std::out_of_range(engine::EnumName(title) +
                                    " case is not defined in TankController.SpeedRatioLegacy!");
    }
}

bool TankController::IsOnGround() {
    if (cachedIsOnGround.IsUpdated())
        return cachedIsOnGround;
    return cachedIsOnGround.GetUpdatedValue(CheckIsOnGround());
}

bool TankController::CheckIsOnGround() {
    return !IsMine() || WheelExtensions::CheckHits(wheels, true);
}

void TankController::CollectBodyBoundPoints() {
    engine::Transform* mesh = BodyMeshTransform();
    const auto* renderer = mesh ? mesh->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
    const engine::Bounds bounds = renderer ? renderer->meshBounds() : engine::Bounds();
    const engine::Vector3 min = bounds.min();
    const engine::Vector3 max = bounds.max();
    const engine::Vector3 centre = bounds.center();
    const float y = centre.y;
    bodyBoundPoints = {{min.x, y, min.z},    {min.x, y, max.z},    {max.x, y, max.z},
                       {max.x, y, min.z},    {min.x, y, centre.z}, {max.x, y, centre.z},
                       {centre.x, y, min.z}, {centre.x, y, max.z}};
}

void TankController::BoundPointsToList(std::vector<engine::Vector3>& points) {
    points.clear();
    engine::Transform* body = Body();
    for (const engine::Vector3& point : bodyBoundPoints)
        points.push_back(body ? body->TransformPoint(point) : point);
}

void TankController::Fields(engine::FieldVisitor& f) {
    VehicleController::Fields(f);
    f("tankHitPrefab", tankHitPrefab);
    f("terrainHitPrefab", terrainHitPrefab);
    f("collisionSounds", collisionSounds);
    f("destroyDecal", destroyDecal);
    f("centerOfMass", centerOfMass);
    f("rotationSpeedQualifier", rotationSpeedQualifier);
    f("shotSound", shotSound);
    f("blowSound", blowSound);
    f("shotPrefab", shotPrefab);
}
