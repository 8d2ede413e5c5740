#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"

namespace {

constexpr float STILL = 0.01F;
constexpr float PRESSED_DOWN = -1;

}  // namespace

float TankControllerBQ::CalculateAngle(engine::Vector2 axis, bool isAddCamAngle, float& power,
                                       bool isNormalizedPower) const {
    const engine::Vector2 normalized = axis.normalized();
    power = isNormalizedPower ? normalized.magnitude() : axis.magnitude();
    float angle = engine::Vector2::Angle(engine::Vector2(0, 1), normalized);
    if (normalized.x < 0)
        angle = -angle;
    if (isAddCamAngle) {
        if (engine::Transform* camera = VehicleLinks::battleCamera())
            angle += camera->eulerAngles().y;
    }
    return angle;
}

engine::Vector2 TankControllerBQ::GetAxisByTarget(engine::Vector3 position) const {
    const engine::Vector3 offset = position - transform()->position();
    return {offset.x, offset.z};
}

// The body turns to the stick's direction first and runs only once it faces it; it never climbs off the
// ground, rolls or pitches by the physics.
void TankControllerBQ::MovePlayer() {
    engine::Rigidbody* body = CachedRigidbody();
    if (!IsMine() || !IsAvailable() || body == nullptr)
        return;
    body->SetCenterOfMass(CenterOfMassTuning());
    const float angle = CalculateAngle(VehicleAxis(), IsMain(), powerMoving, true);
    SetEngineNoise(powerMoving);
    if (powerMoving > 0)
        MarkActivity("MovePlayer");
    engine::Transform* self = transform();
    if (IsOnGround()) {
        if (powerMoving != 0)
            vehicleAngle = angle;
        const float delta = engine::Mathf::DeltaAngle(self->eulerAngles().y, vehicleAngle);
        if (!(std::fabs(delta) < MinDeltaAngleToRot())) {
            const float turn = std::clamp(delta, -RotationSpeed(), RotationSpeed());
            body->MoveRotation(engine::Quaternion::AngleAxis(turn, engine::Vector3::up()) * self->rotation());
        }
        if (std::fabs(delta) < AngleToMove()) {
            engine::Vector3 local = LocalVelocity();
            local.x = 0;
            local.z = powerMoving * MaxSpeed();
            body->SetVelocity(self->TransformDirection(local));
        }
    }
    engine::Vector3 local = LocalVelocity();
    if (local.y > STILL) {
        local.y = PRESSED_DOWN;
        body->SetVelocity(self->TransformDirection(local));
    }
    engine::Vector3 spin = LocalAngularVelocity();
    const bool rolls = std::fabs(spin.z) > STILL;
    const bool pitches = std::fabs(spin.x) > STILL;
    if (rolls)
        spin.z = 0;
    if (pitches)
        spin.x = 0;
    if (rolls || pitches)
        body->SetAngularVelocity(self->TransformDirection(spin));
}
