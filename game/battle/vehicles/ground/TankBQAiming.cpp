/*
 * Turns the turret after the stick, the consumable's stick or an auto-aim target, and releases the
 * shot once an auto-aim target is faced. AutoAim takes the nearest vehicle from OverlapSphere as
 * the target and makes the first turning step; later calls of TurretRotation go on from there.
 * When the turret faces the target, TurretRotation drops it and either spends the consumable bound
 * to the arc or fires the gun, as autoConsumableAttack says. The state between calls is
 * turretAngle, a yaw in world space, and the target itself.
 */
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/battle/vehicles/aiming/AimingControllerBQ.h"
#include "game/battle/vehicles/ground/TankBQParts.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/weapons/RayController.h"

namespace {

// Added to the search radius before a target is given up, so one found at the edge is not lost at
// its first step away: with a radius of 20 it is kept up to 23.
constexpr float AUTO_AIM_MARGIN = 3;
// The stick's dead zone while the arc is shown; a push of 0.1 turns the turret with the arc off
// but not with it on.
constexpr float ARC_POWER_THRESHOLD = 0.15F;
constexpr float POWER_THRESHOLD = 0.01F;
constexpr float ACTIVITY_TURN = 1;

// Changes the yaw alone and keeps the part's other two angles; a vehicle without the part passes
// null.
void SetLocalYaw(engine::Transform* part, float yaw) {
    if (part == nullptr)
        return;
    engine::Vector3 angles = part->localEulerAngles();
    angles.y = yaw;
    part->SetLocalEulerAngles(angles);
}

}  // namespace

float TankControllerBQ::TurretAxisControl() {
    if (isWindowOnScreen && isWindowOnScreen())
        return 0;
    const VehicleControls* input = controls();
    return input != nullptr ? input->GetAxis("Turret Rotation") : 0.0F;
}

float TankControllerBQ::TurretAxisYControl() {
    if (isWindowOnScreen && isWindowOnScreen())
        return 0;
    const VehicleControls* input = controls();
    return input != nullptr ? input->GetAxis("Turret Rotation Y") : 0.0F;
}

// The order is the priority: target, arc, stick. The offset to a target is as long as its
// distance, so it is cut to length 1, which passes either dead zone.
engine::Vector2 TankControllerBQ::TurretAxis() {
    if (hasTargetAutoAim && targetAutoAim)
        return GetAxisByTarget(targetAutoAim->transform()->position()).normalized();
    if (RocketRayController* arc = GetRocketRayController(); arc != nullptr && arc->IsStateAvailable())
        return RocketRayController::ConsumableAxis();
    return {TurretAxisControl(), TurretAxisYControl()};
}

void TankControllerBQ::TurretRotation() {
    engine::Transform* turretTransform = Turret();
    if (turretTransform == nullptr || !IsAvailable())
        return;
    // A bot with neither a target nor a stick push has nothing to turn to; with a target the axis
    // is not zero and the turn goes on.
    if (IsBot() && TurretAxis() == engine::Vector2())
        return;
    // An invalid target goes first, since the distance check below reads its transform.
    if (hasTargetAutoAim && IsInvalid(targetAutoAim.get()))
        SetTargetAutoAim(nullptr);
    if (TankControllerBQ* target = targetAutoAim.get();
        target != nullptr &&
        engine::Vector3::Distance(target->transform()->position(), transform()->position()) >
            DistanceAutoShot() + AUTO_AIM_MARGIN)
        SetTargetAutoAim(nullptr);
    float power = 0;
    const engine::Vector2 axis = TurretAxis();
    // The main player's stick is relative to the screen, so the camera's yaw is added; a target's
    // offset is already in world axes. With the camera at 90, stick up gives 0 + 90 = 90, and a
    // target straight along x gives 90 without the camera.
    const float angle = CalculateAngle(axis, IsMain() && !hasTargetAutoAim, power, false);
    RocketRayController* arc = GetRocketRayController();
    if (IsMain() && arc != nullptr)
        GetAimingControllerBQ()->SetVisiblePrimaryRay(arc->IsStateOff() && power > 0 && !hasTargetAutoAim);
    const float threshold = arc != nullptr && !arc->IsStateOff() ? ARC_POWER_THRESHOLD : POWER_THRESHOLD;
    if (power < threshold)
        return;
    SetAngelTurret(angle, TurretRotationSpeed());
    // Without a target the turret just follows the stick; the shot then comes from PrimaryFire.
    if (!hasTargetAutoAim || !CheckAngelTurret(angle))
        return;
    if (autoConsumableAttack && arc != nullptr) {
        // The aiming controller's target is the one the consumable reads.
        SetTarget(targetAutoAim.get());
        if (AimingController* aiming = GetAimingController())
            aiming->SetTarget(targetAutoAim.get());
        // The index is read and the target dropped before the use, so the next call does not spend
        // the consumable again.
        const int index = arc->ConsumableIndex();
        SetTargetAutoAim(nullptr);
        weaponsBQ->UseConsumableByIndexUnchecked(index);
        return;
    }
    // Dropped before firing: one auto-aim gives one shot, even if the turret still faces the
    // target at the next call.
    SetTargetAutoAim(nullptr);
    if (FinalPrimaryFire() && IsMain())
        StartBurst();
}

void TankControllerBQ::Aiming() {
    if (AimingControllerBQ* aiming = GetAimingControllerBQ())
        aiming->Aiming();
}

// Compares world yaws the short way round: a turret at 359 is 3 degrees from an angle of 2.
bool TankControllerBQ::CheckAngelTurret(float angle) const {
    const engine::Transform* turretTransform = Turret();
    if (turretTransform == nullptr)
        return false;
    return std::fabs(engine::Mathf::DeltaAngle(turretTransform->eulerAngles().y, angle)) <=
           MinDeltaAngleFromAutoShoot();
}

// With a target, speed is the degrees turned per call; otherwise it is the share of the remaining
// angle. From 0 towards 90, a speed of 0.5 gives 0.5 in the first case and 45 in the second.
void TankControllerBQ::SetAngelTurret(float angle, float speed) {
    if (engine::Mathf::DeltaAngle(turretAngle, angle) > ACTIVITY_TURN)
        MarkActivity("SetAngelTurret");
    turretAngle = hasTargetAutoAim ? engine::Mathf::MoveTowardsAngle(turretAngle, angle, speed)
                                   : engine::Mathf::LerpAngle(turretAngle, angle, speed);
    // The body's yaw is taken off because the parts are set in local angles, so the aim holds
    // while the body turns: 90 in the world on a body at 30 is 60.
    const float local = turretAngle - transform()->eulerAngles().y;
    SetLocalYaw(Turret(), local);
    SetLocalYaw(TurretAddition(), local);
}

// True means a target was found and the turret has begun to turn, not that a shot was fired.
bool TankControllerBQ::AutoAim(bool isAuto) {
    if (!isAuto)
        return false;
    std::vector<TankControllerBQ*> found;
    if (!OverlapSphere(transform()->position(), DistanceAutoShot(), true, false, 0, found))
        return false;
    SetTargetAutoAim(found.front());
    // The turn starts from where the turret really points, as turretAngle is what SetAngelTurret
    // steps from.
    if (engine::Transform* turretTransform = Turret())
        turretAngle = turretTransform->eulerAngles().y;
    TurretRotation();
    return true;
}

// Fills the list nearest first and returns false when it is empty, which is why AutoAim may take
// the front after a true. A mask of 0 stands for the enemy layers.
bool TankControllerBQ::OverlapSphere(engine::Vector3 center, float radius, bool excludeInvisible,
                                     bool filterInZoneInvisible, int mask,
                                     std::vector<TankControllerBQ*>& vehicles) const {
    vehicles.clear();
    const int layers = mask != 0 ? mask : EnemyLayerMask();
    const std::vector<engine::Collider*> colliders = engine::Physics::OverlapSphere(center, radius, layers);
    if (colliders.empty())
        return false;
    const engine::Vector3 from = transform()->position();
    std::vector<std::pair<float, TankControllerBQ*>> near;
    for (engine::Collider* collider : colliders) {
        auto* vehicle = collider->gameObject()->GetComponentInParent<TankControllerBQ>();
        // A vehicle with several colliders in the sphere is entered once.
        if (vehicle == nullptr ||
            std::any_of(near.begin(), near.end(), [&](const auto& seen) { return seen.second == vehicle; }))
            continue;
        near.emplace_back(engine::Vector3::Distance(from, vehicle->transform()->position()), vehicle);
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, vehicle] : near) {
        if (excludeInvisible && vehicle->InvisibilityEffect())
            continue;
        if (filterInZoneInvisible && !vehicle->InZoneInvisible())
            continue;
        vehicles.push_back(vehicle);
    }
    return !vehicles.empty();
}
