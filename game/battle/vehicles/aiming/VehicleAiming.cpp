/*
 * Holds the vehicle's side of aiming: who is targeted, how the target is marked and how the turret
 * turns. Target queries go to the aiming controller when there is one and otherwise to the
 * vehicle's own fields. The interface, camera and input are reached through `AimingHooks`, each of
 * which may be absent. `TurretRotation` is the per-frame step; it reports starts and stops on the
 * bus and then applies the player's turn or the centring.
 */
#include <cmath>
#include <utility>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/battle/vehicles/aiming/VehicleMarker.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/HelpTools.h"

namespace {

// Below this a turret angle or turn counts as none.
constexpr float TURRET_EPSILON = 1e-6F;
// A centring turret this close to straight ahead counts as centred.
constexpr float CENTERED_ANGLE = 0.01F;
// Applies while the camera is zoomed and nothing is targeted.
constexpr float UNZOOMED_TARGETLESS_RATIO = 0.5F;
// Lower bound for a zoomed turret with a target, so a distant one never slows it below a fifth.
constexpr float MIN_ZOOM_RATIO = 0.2F;

void Mark(VehicleController& vehicle, bool marked) {
    if (const auto& setMarked = AimingHooks::Current().setMarked)
        setMarked(vehicle, marked);
}

}  // namespace

// A vehicle without a marker component counts as unmarked, and setting a mark on it does nothing.
bool VehicleController::IsMarked() const {
    const VehicleMarker* marker = gameObject()->GetComponent<VehicleMarker>();
    return marker && marker->IsMarked();
}

void VehicleController::SetMarked(bool value) {
    if (VehicleMarker* marker = gameObject()->GetComponent<VehicleMarker>())
        marker->SetMarked(value);
}

void VehicleController::Aiming() {
    if (aimingController)
        aimingController->Aiming();
}

// Takes ownership and destroys the previous controller, so pointers to that one end here. Null
// leaves the vehicle on its own target fields.
void VehicleController::SetAimingController(std::unique_ptr<AimingController> controller) {
    aimingController = std::move(controller);
}

VehicleController* VehicleController::Target() const {
    return aimingController ? aimingController->Target() : target.get();
}

// -1 stands for no target.
int VehicleController::TargetId() const {
    const VehicleController* aimed = Target();
    return aimed != nullptr ? aimed->PlayerId() : -1;
}

engine::Vector3 VehicleController::TargetPosition() const {
    return aimingController ? aimingController->TargetPosition() : targetPosition;
}

// Needs a target: the result of `Target()` is used without a check.
engine::Vector3 VehicleController::AimPointLocalToTarget() const {
    return Target()->transform()->InverseTransformPoint(TargetPosition());
}

// The old mark is cleared before the new one is set, so a new aim point on the same vehicle leaves
// it marked. Bots set no marks.
void VehicleController::SetNewAimPointInfo(const AimPointInfo& info) {
    if (VehicleController* old = aimPointInfo.target.get(); old != nullptr && !isBot)
        Mark(*old, false);
    aimPointInfo = info;
    if (VehicleController* aimed = aimPointInfo.target.get(); aimed != nullptr && !isBot)
        Mark(*aimed, true);
}

// Starts from the first live collider rather than from an empty box, which would pull the origin
// in. Boxes spanning z 26 to 34 and 30 to 40 give 26 to 40; with no live collider there is no
// value.
std::optional<engine::Bounds> VehicleController::GetEntireAimBounds() const {
    std::optional<engine::Bounds> bounds;
    for (const engine::Ref<engine::Collider>& ref : boundColliders) {
        const engine::Collider* collider = ref.get();
        if (collider == nullptr)
            continue;
        if (bounds)
            bounds->Encapsulate(collider->bounds());
        else
            bounds = collider->bounds();
    }
    return bounds;
}

engine::Vector3 VehicleController::TargetPoint() const {
    return transform()->position();
}

// In degrees per second; `TurretRotation` multiplies it by the frame time.
float VehicleController::TurretRotationSpeed() const {
    return MaxSpeed() * TurretRotationSpeedQualifier() * SpeedRatioLegacy();
}

float VehicleController::TurretRotationSpeedQualifier() const {
    const auto& zoomed = AimingHooks::Current().isCameraZoomed;
    if (zoomed && zoomed())
        return TurretRotationZoomSpeedQualifier();
    return turretRotationSpeedQualifier;
}

float VehicleController::TurretRotationZoomSpeedQualifier() const {
    const float q = turretRotationSpeedQualifier;
    if (!TargetAimed())
        return q * UNZOOMED_TARGETLESS_RATIO;
    const auto& zoomDistance = AimingHooks::Current().turretIndicationZoomSqrDist;
    const float indication = zoomDistance ? zoomDistance() : 0;
    const float sqrDistance = (TargetPosition() - transform()->position()).sqrMagnitude();
    // A target at the vehicle's own point is as near as can be.
    const float ratio = sqrDistance > 0 ? indication / sqrDistance : 1;
    // With an indication of 400, a target 20 m away gives ratio 1, one at 40 m gives 400 / 1600 =
    // 0.25, and one at 60 m gives about 0.11, raised to 0.2.
    return q * engine::Mathf::Clamp(ratio, MIN_ZOOM_RATIO, 1.0F);
}

float VehicleController::TurretAxisControl() {
    const auto& axis = AimingHooks::Current().turretAxisControl;
    return axis ? axis(*this) : 0;
}

void VehicleController::TurretRotation() {
    // A kind that finds its turret by name (the tanks) tells it through Turret(), not the field.
    engine::Transform* turretTransform = Turret() != nullptr ? Turret() : turret.get();
    if (turretTransform == nullptr)
        return;
    const float yaw = turretTransform->localEulerAngles().y;
    // Compares with the yaw seen on the previous call, so a turn made below is noticed one call
    // later, and a turn made by other code counts as well.
    const bool idle = HelpTools::Approximately(yaw, lastTurretLocalRotationY, TURRET_EPSILON);
    EventInfo_I rotation(PlayerId());
    // Sent on the change alone, not on each idle or turning frame.
    if (idle && !isTurretIdleFrameBefore)
        Dispatcher::Send<EventId::StopTurretRotation>(rotation);
    else if (!idle && isTurretIdleFrameBefore)
        Dispatcher::Send<EventId::StartTurretRotation>(rotation);
    // Saved before the early returns below, so the next comparison is right whichever way this
    // call ends.
    isTurretIdleFrameBefore = idle;
    lastTurretLocalRotationY = yaw;

    const float input = TurretAxisControl();
    // The local yaw reads 0..360; the way back to straight ahead is the shorter one.
    const float toCenter = engine::Mathf::DeltaAngle(yaw, 0);
    float y = 0;
    if (HelpTools::Approximately(input, 0, TURRET_EPSILON)) {
        if (turretCentering) {
            // The small remainder is left as it is; turning stops here.
            if (std::abs(toCenter) < CENTERED_ANGLE) {
                turretCentering = false;
                return;
            }
            // At yaw 350 the way back is +10. With 40 degrees per second and a frame of 0.1 s the
            // step is 4, so the turret turns by +4; at yaw 10 it turns by -4.
            const float step = TurretRotationSpeed() * engine::Time::deltaTime();
            y = engine::Mathf::Clamp(toCenter, -step, step);
        }
    } else {
        // Input is already this frame's turn in degrees, so neither speed nor frame time is
        // applied. It also cancels a centring under way.
        y = input;
        turretCentering = false;
    }
    if (HelpTools::Approximately(y, 0, TURRET_EPSILON))
        return;
    if (turretCentering && std::abs(y) > std::abs(toCenter))
        turretTransform->SetLocalRotation(engine::Quaternion::identity());
    else
        turretTransform->Rotate(engine::Vector3(0, y, 0));
}

// Does nothing without a target. For a bot the gunsight and mark are left alone, but the drop is
// still announced.
void VehicleController::ResetGunsight() {
    VehicleController* aimed = Target();
    if (aimed == nullptr)
        return;
    if (!isBot) {
        if (const auto& hide = AimingHooks::Current().hideGunSight)
            hide();
        Mark(*aimed, false);
    }
    // Read before the reset, because the event must name the vehicle that was dropped.
    const int oldId = aimed->PlayerId();
    target.Reset();
    EventInfo_IIB dropped(PlayerId(), oldId, false);
    Dispatcher::Send<EventId::TargetAimed>(dropped);
}
