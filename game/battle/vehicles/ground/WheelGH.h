#pragma once

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/physics/Physics.h"
#include "game/battle/vehicles/ground/ISkidmarksHittable.h"

namespace engine {
class WheelCollider;
}
class TankControllerGH;

// A wheel of the wheeled armoured vehicle: the physics wheel collider that carries and drives it on the
// owner's client, and the visible wheel that follows it there; on the other clients the collider is off and
// the visible wheel finds the ground by a ray of its own.
class WheelGH : public engine::Script, public ISkidmarksHittable {
public:
    // Editor-set: the wheel collider and the visible wheel.
    engine::Ref<engine::WheelCollider> col;
    engine::Ref<engine::Transform> wheel;
    // Copied from the axle at spawn.
    float maxVisualAngle = 50;
    bool limitVisualAngle = false;
    bool isSteering = false;

    engine::Ref<TankControllerGH> tc;
    // Set by each ground query.
    mutable bool isHitGround = false;
    bool isCloneHitGround = false;
    // Degrees of the visible wheel's spin and steering.
    float rotationValue = 0;
    float steer = 0;
    engine::RaycastHit cloneHit;

    // Revolutions a minute of a wheel of `radius` rolling at `speed`.
    static float SpeedToRpm(float speed, float radius) { return speed / (radius * 0.10472F); }
    // The collider works only on the client that owns the vehicle; told again when the ownership changes.
    void OnNowImMaster();

    bool HasSkidmarksPoint() const override { return hasSkidmarksPoint; }
    void SetHasSkidmarksPoint(bool value) override { hasSkidmarksPoint = value; }
    bool IsHitGround() const override { return isHitGround; }
    bool TryGetGroundTouchHit(engine::Vector3& point, engine::Vector3& normal) const override;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool Owned() const;
    void PlaceOnOwner(engine::WheelCollider& collider);
    void PlaceOnClone(engine::WheelCollider& collider);

    bool hasSkidmarksPoint = false;
};
