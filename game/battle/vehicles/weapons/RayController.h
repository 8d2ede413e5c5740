#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

namespace engine {
class MeshFilter;
class Transform;
}  // namespace engine
class BattleConsumable;
class MeshController;
class VehicleController;
enum class VariablesCollectionFloatEnum : int32_t;

// An aiming line drawn for the local player's vehicle in the top-down animal title.
class RayController : public engine::Script {
public:
    VehicleController* Owner() const { return owner.get(); }
    void SetOwner(VehicleController* value) { owner = value; }
    float MaxDistance() const { return maxDistance; }
    void SetMaxDistance(float value) { maxDistance = value; }
    engine::Color DefaultColor() const { return defaultColor; }
    void SetDefaultColor(engine::Color value) { defaultColor = value; }
    engine::Color ReloadColor() const { return reloadColor; }
    void SetReloadColor(engine::Color value) { reloadColor = value; }

    // On the material of the ray's own renderer.
    virtual void SetColor(engine::Color color);

    void Fields(engine::FieldVisitor& f) override;

protected:
    float maxDistance = 0;
    engine::Ref<VehicleController> owner;
    engine::Color defaultColor = engine::Color::white();
    engine::Color reloadColor = engine::Color::red();
};

// The primary weapon's straight ray: a strip `maxDistance` long that stops at the first scenery it meets.
class PrimaryRayController : public RayController {
public:
    engine::Ref<MeshController> meshController;

    virtual void CheckCollision();
    int HitMask() const { return hitMask; }

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    int hitMask = 0;
};

// The arc of an aimed consumable, steered with a second stick; its end sticks to an enemy near it.
class RocketRayController : public RayController {
public:
    enum class States : std::int32_t { Off = 0, Available = 1, Unavailable = 16, On = 17 };

    static constexpr std::array<std::string_view, 2> actions{"Fire Primary", "Consumable Attack"};

    // Template-set.
    engine::Ref<engine::Transform> circleDefault;
    engine::Ref<engine::Transform> circleReload;
    float circleRadius = 1;

    bool IsAccepted = false;

    void Init();
    void On();
    void Off();
    void SwitchOffOn();
    void SetConsumable(BattleConsumable* slot, int index);
    BattleConsumable* Consumable() const { return consumable; }
    int ConsumableIndex() const { return consumableIndex; }
    static engine::Vector2 ConsumableAxis();
    States State() const { return state; }
    void SetState(States value);
    bool IsStateAvailable() const { return state == States::Available; }
    bool IsStateOff() const { return state == States::Off; }
    static engine::Vector3 TargetPosition();
    static void SetTargetPosition(engine::Vector3 value);
    float OffsetRay() const { return offsetRay; }
    engine::Transform* Circle() const { return circle.get(); }
    engine::Vector3 GetWorldPoint() const;

    void LateUpdate() override;
    void Fields(engine::FieldVisitor& f) override;

private:
public:
    // This client's shared end point.
    struct Shared;

private:
    void PlaceCircle();
    void ShapeArc();
    // The owner's visible enemies whose colliders lie within `radius` of `centre`, the nearest one.
    VehicleController* NearestEnemy(engine::Vector3 centre, float radius) const;
    float OwnerTuning(VariablesCollectionFloatEnum key) const;

    engine::Ref<engine::Transform> circle;
    engine::Ref<engine::MeshFilter> rayMeshFilter;
    engine::Ref<engine::Transform> cachedTransform;
    engine::Vector3 mouseWorldPosition;
    float offsetRay = 0;
    States state = States::On;
    BattleConsumable* consumable = nullptr;
    int consumableIndex = 0;
};
