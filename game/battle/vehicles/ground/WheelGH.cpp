/*
 * Keeps one visible wheel in step with its vehicle. Each frame Update places the wheel, from the
 * physics collider's pose on the owning client or from a ray of its own on the others, then
 * applies steering and spin. Start finds the vehicle and switches the collider to match the
 * ownership. TryGetGroundTouchHit answers from the same two sources.
 */
#include "game/battle/vehicles/ground/WheelGH.h"

#include <cmath>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/ground/TankControllerGH.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(WheelGH, "WheelGH");

namespace {

// One revolution a minute is 360 degrees in 60 seconds, so 100 rpm spins the wheel 600 degrees in
// a second.
constexpr float SPIN_DEGREES_PER_RPM_SECOND = 6;

}  // namespace

bool WheelGH::Owned() const {
    const TankControllerGH* tank = tc.get();
    return tank != nullptr && tank->IsMine();
}

void WheelGH::Start() {
    // The vehicle must be found before OnNowImMaster asks it; without one Owned is false and the
    // collider goes off.
    tc = GetComponentInParent<TankControllerGH>();
    OnNowImMaster();
}

void WheelGH::OnNowImMaster() {
    if (engine::WheelCollider* collider = col.get())
        collider->gameObject()->SetActive(Owned());
}

void WheelGH::Update() {
    engine::WheelCollider* collider = col.get();
    engine::Transform* visual = wheel.get();
    const TankControllerGH* tank = tc.get();
    if (collider == nullptr || visual == nullptr || tank == nullptr)
        return;
    const bool owned = tank->IsMine();
    if (owned)
        PlaceOnOwner(*collider);
    else
        PlaceOnClone(*collider);
    if (isSteering) {
        steer = owned ? collider->steerAngle() : tank->cloneSteer;
        // The limit keeps the side: with a limit of 50, a steer of -60 shows as -50.
        if (limitVisualAngle && std::fabs(steer) > maxVisualAngle)
            steer = std::copysign(maxVisualAngle, steer);
    }
    visual->SetLocalRotation(engine::Quaternion::Euler(rotationValue, steer, 0));
    rotationValue +=
        engine::Time::deltaTime() * SpeedToRpm(tank->speed, collider->radius()) * SPIN_DEGREES_PER_RPM_SECOND;
    // A spin that is not a number would stay so through every later addition, so it restarts at 0
    // before the next frame shows it.
    if (std::isnan(rotationValue)) {
        engine::Debug::LogWarning(core::Format(
            "<color=yellow>[WheelGH][Update] Variable error: rotationValue={0}; </color>", rotationValue));
        rotationValue = 0;
    }
}

void WheelGH::PlaceOnOwner(engine::WheelCollider& collider) {
    engine::Vector3 position;
    engine::Quaternion rotation;
    collider.GetWorldPose(position, rotation);
    wheel->SetPosition(position);
}

void WheelGH::PlaceOnClone(engine::WheelCollider& collider) {
    const engine::Transform* at = collider.transform();
    const engine::Vector3 centre = at->TransformPoint(collider.center());
    const engine::Vector3 up = at->up();
    const float length = collider.suspensionDistance() + collider.radius();
    // The ray reaches the wheel's lowest point at full droop. With a suspension of 0.2 and a
    // radius of 0.4 it is 0.6 long, and ground 0.5 below puts the wheel's centre 0.1 below;
    // without a hit it hangs the full 0.2.
    isCloneHitGround = engine::Physics::Raycast(centre, -up, cloneHit, length);
    wheel->SetPosition(isCloneHitGround ? cloneHit.point + up * collider.radius()
                                        : centre - up * collider.suspensionDistance());
}

bool WheelGH::TryGetGroundTouchHit(engine::Vector3& point, engine::Vector3& normal) const {
    // Both outputs are cleared first, so a failed query leaves zeros in them.
    point = engine::Vector3::zero();
    normal = engine::Vector3::zero();
    bool found = false;
    const engine::WheelCollider* collider = col.get();
    if (Owned()) {
        engine::WheelHit hit;
        if (collider != nullptr && collider->GetGroundHit(hit)) {
            point = hit.point;
            normal = hit.normal;
            found = true;
        }
    } else if (isCloneHitGround) {
        point = cloneHit.point;
        normal = cloneHit.normal;
        found = true;
    }
    isHitGround = found;
    return found;
}

void WheelGH::Fields(engine::FieldVisitor& f) {
    f("col", col);
    f("wheel", wheel);
    f("maxVisualAngle", maxVisualAngle);
    f("limitVisualAngle", limitVisualAngle);
    f("isSteering", isSteering);
}
