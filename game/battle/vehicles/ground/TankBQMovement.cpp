#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/ground/Wheel.h"

namespace {

constexpr float STILL = 0.01F;
constexpr float PRESSED_DOWN = -1;
// The height of its up of a body that lies on its side.
constexpr float LYING = 0.1F;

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

// The body lies along the ground under its legs, so that its head looks and spits along the slope it stands
// on, but no contact ever tilts it: a box sliding over the terrain's triangles catches on their edges and
// would roll over. It leans at most MAX_TILT, and by at most TILT_STEP a physics step, so a crest or a leg
// over a hole does not jerk it.
engine::Quaternion TankControllerBQ::GroundPose(float yaw) const {
    engine::Vector3 ground;
    int touching = 0;
    for (const engine::Ref<Wheel>& ref : wheels) {
        engine::Vector3 point;
        engine::Vector3 normal;
        if (const Wheel* leg = ref.get(); leg != nullptr && leg->TryGetGroundTouchHit(point, normal)) {
            ground = ground + normal;
            ++touching;
        }
    }
    const engine::Transform* self = transform();
    const engine::Quaternion tilt = engine::Quaternion::FromToRotation(engine::Vector3::up(), self->up());
    engine::Quaternion wanted = tilt;
    if (touching > 0 && ground.sqrMagnitude() > 0)
        wanted = engine::Quaternion::RotateTowards(
            engine::Quaternion::identity(), engine::Quaternion::FromToRotation(engine::Vector3::up(), ground),
            MAX_TILT);
    const engine::Vector3 up =
        engine::Quaternion::RotateTowards(tilt, wanted, TILT_STEP) * engine::Vector3::up();
    // Forward in the ground's plane, right above the heading, so that the body's yaw is the heading itself; a
    // body found lying on its side rights itself first.
    const float radians = yaw * engine::Mathf::Deg2Rad;
    const engine::Vector3 heading(std::sin(radians), 0, std::cos(radians));
    if (up.y < LYING)
        return engine::Quaternion::LookRotation(heading, engine::Vector3::up());
    const engine::Vector3 forward(heading.x, -(heading.x * up.x + heading.z * up.z) / up.y, heading.z);
    return engine::Quaternion::LookRotation(forward, up);
}

// The body turns to the stick's direction first and runs only once it faces it; it never climbs off the
// ground, rolls or pitches by the physics.
void TankControllerBQ::MovePlayer() {
    engine::Rigidbody* body = CachedRigidbody();
    if (!IsMine() || !IsAvailable() || body == nullptr)
        return;
    body->SetCenterOfMass(CenterOfMassTuning());
    body->SetFreezeRotation(true);
    const float angle = CalculateAngle(VehicleAxis(), IsMain(), powerMoving, true);
    SetEngineNoise(powerMoving);
    if (powerMoving > 0)
        MarkActivity("MovePlayer");
    engine::Transform* self = transform();
    float yaw = self->eulerAngles().y;
    if (IsOnGround()) {
        if (powerMoving != 0)
            vehicleAngle = angle;
        const float delta = engine::Mathf::DeltaAngle(yaw, vehicleAngle);
        if (!(std::fabs(delta) < MinDeltaAngleToRot()))
            yaw += std::clamp(delta, -RotationSpeed(), RotationSpeed());
        body->MoveRotation(GroundPose(yaw));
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
