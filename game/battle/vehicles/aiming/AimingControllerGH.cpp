/*
 * Finds the enemies that the turret points at and, for a player, feeds the lock-on that turns the
 * turret. Aiming runs the base step, which calls back into CollectAimedVehicles for the sorted
 * candidates, and then StepLock for a player. TurnToLocked turns a locked point into this frame's
 * rotation request. The request is cleared at each aiming step before the lock can write it, so an
 * old one does not linger.
 */
#include "game/battle/vehicles/aiming/AimingControllerGH.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/app/SystemInfo.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/math/Vector3Extensions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/TransformValidate.h"
#include "game/data/ProfileInfo.h"

namespace {

// Sorts the aim-assist candidate after an in-sight one at the same distance.
constexpr float ASSIST_DISTANCE_PENALTY = 1;

// The vehicle kind's turret, else the one set on the vehicle.
const engine::Transform* TurretOf(const VehicleController& owner) {
    // Callers must still check for null, since both sources can be empty.
    const engine::Transform* turret = owner.Turret();
    return turret != nullptr ? turret : owner.turret.get();
}

}  // namespace

AimingControllerGH::AimingControllerGH(VehicleController& owner, Setup setup)
    : LockOnAimingController(owner, std::move(setup)) {}

void AimingControllerGH::Aiming() {
    if (isBot) {
        elapsed += engine::Time::deltaTime();
        // The bot keeps its last target on the skipped frames. The time beyond the interval is
        // dropped when the count restarts, so the real period is rounded up to whole frames.
        if (elapsed < aimEverySeconds)
            return;
        elapsed = 0;
    }
    AimingController::Aiming();
    turretRotationAutoaim = 0;
    if (isBot)
        return;
    StepLock();
}

void AimingControllerGH::TurnToLocked(engine::Vector3 locked) {
    const engine::Transform* turret = TurretOf(owner);
    if (turret == nullptr)
        return;
    const float step = owner.TurretRotationSpeed() * engine::Time::deltaTime();
    const float angle = HelpTools::AngleSigned(turret->forward(), locked - turret->position(), turret->up());
    // The request is capped at what the turret can turn in one frame and does not overshoot: at 3
    // degrees a second and a frame of 0.125 s the step is 0.375, so an angle of 9 gives 0.375 and
    // an angle of 0.1 gives 0.1.
    turretRotationAutoaim = engine::Mathf::Clamp(angle, -step, step);
}

void AimingControllerGH::CollectAimedVehicles() {
    checkedVehicles.clear();
    const engine::Transform* turret = TurretOf(owner);
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (turret == nullptr || vehicles == nullptr)
        return;
    const engine::Vector3 ownerPosition = owner.transform()->position();
    const bool assisted = !isBot && engine::SystemInfo::deviceType() == engine::DeviceType::Handheld;
    for (const auto& [id, ref] : *vehicles) {
        VehicleController* vehicle = ref.get();
        if (vehicle == nullptr || vehicle == &owner || VehicleController::AreFriends(&owner, vehicle) ||
            !vehicle->IsAvailable())
            continue;
        const engine::Vector3 position = vehicle->transform()->position();
        // Judged by the vehicle's position, not its bounds; one exactly abeam gives 0 and goes on
        // to the next checks.
        if (engine::Vector3::Dot(turret->forward(), position - turret->position()) < 0)
            continue;
        // A vehicle without aim colliders has no bounds to aim at.
        const std::optional<engine::Bounds> entire = vehicle->GetEntireAimBounds();
        // A NaN must not get into the distances, because the sort needs a consistent order and
        // comparisons with NaN break it.
        if (!entire || TransformValidate::IsNaNinBounds(vehicle->gameObject(), *entire))
            continue;
        engine::Bounds bounds = *entire;
        engine::Vector3 point;
        // The assist candidate below uses the projected point even when this test fails.
        if (BoundsInSightYZ(bounds, point)) {
            engine::Vector3 c = point;
            if (!isBot) {
                bool first = true;
                // The first collider in sight replaces the entire bounds and later ones widen
                // them, so parts out of sight do not count. If none is in sight, the entire bounds
                // stay.
                for (const engine::Ref<engine::Collider>& collider : vehicle->boundColliders) {
                    const engine::Collider* own = collider.get();
                    if (own == nullptr)
                        continue;
                    const engine::Bounds colliderBounds = own->bounds();
                    if (!BoundsInSightYZ(colliderBounds, c))
                        continue;
                    if (first)
                        bounds = colliderBounds;
                    else
                        bounds.Encapsulate(colliderBounds);
                    first = false;
                }
            }
            checkedVehicles.push_back({vehicle, bounds, (c - ownerPosition).sqrMagnitude(), c});
        }
        if (!assisted)
            continue;
        const float d =
            HelpTools::AngleSigned(turret->forward(), position - turret->position(), turret->up());
        // The limits are exclusive. An enemy that is also in sight gets both entries.
        if (-horizAngle < d && d < horizAngle) {
            // The point lies in the vertical plane of the gun, so turning it by d about the turret
            // swings it to the enemy's bearing at an unchanged distance from the turret.
            const engine::Vector3 r = Vector3Extensions::RotatePointAroundPivot(point, turret->position(),
                                                                                engine::Vector3(0, d, 0));
            // The penalty is added to a squared distance, so it only settles near ties: an
            // assisted enemy at 59 m scores 3482 and still comes before one in sight at 60 m with
            // 3600.
            checkedVehicles.push_back(
                {vehicle, bounds, (r - ownerPosition).sqrMagnitude() + ASSIST_DISTANCE_PENALTY, r});
        }
    }
    // Equal distances keep the order of the registry, the same on every client.
    std::stable_sort(checkedVehicles.begin(), checkedVehicles.end(), checkedVehsComparer);
}
