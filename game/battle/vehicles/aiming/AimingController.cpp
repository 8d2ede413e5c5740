/*
 * Chooses the vehicle the owner aims at and announces each change of target. Aiming has
 * CollectAimedVehicles build a sorted list of enemies in front of the turret, then lets
 * CheckVehZoneHit cast rays from the shot point at their zones; the first vehicle hit wins.
 * ChangeTarget compares it with the held target, switches the marks and sends TargetAimed events.
 * The gun sight and the marks go through AimingHooks, whose callbacks may be unset and are tested
 * before each call.
 */
#include "game/battle/vehicles/aiming/AimingController.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/base/ClientState.h"
#include "engine/math/Ray.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/TransformValidate.h"
#include "game/data/GameData.h"

namespace {

constexpr const char* CRIT_ZONE_TAG = "CritZone";
// How far a zone's aim point lies inside the top or the bottom of the bounds.
constexpr float ZONE_INSET = 0.1F;
// The engine's casts find triggers; the aim ray passes at most this many of them before it gives up.
constexpr int MAX_TRIGGERS_PASSED = 8;
// A cast that starts inside a collider does not find it, so the ray goes on just past a trigger's face.
constexpr float TRIGGER_STEP = 1e-3F;

// The nearest collider on the ray that is not a trigger.
bool RaycastSolid(engine::Vector3 origin, engine::Vector3 direction, engine::RaycastHit& hit,
                  float maxDistance, int layerMask) {
    // With a reach of 100 and a trigger at 30, the next cast starts at 30.001 and may go 69.999
    // further; a solid hit 20 on is reported at 50.001.
    float travelled = 0;
    // Nine casts at most: a solid collider behind eight triggers is still found, a ninth trigger
    // ends the search.
    for (int passed = 0; passed <= MAX_TRIGGERS_PASSED; ++passed) {
        if (!engine::Physics::Raycast(origin, direction, hit, maxDistance - travelled, layerMask))
            return false;
        if (!hit.collider->isTrigger()) {
            hit.distance += travelled;
            return true;
        }
        travelled += hit.distance + TRIGGER_STEP;
        origin = hit.point + direction * TRIGGER_STEP;
    }
    return false;
}

}  // namespace

AimingHooks& AimingHooks::Current() {
    return engine::Live<AimingHooks>();
}

// The angle limit is copied from the owner here, while the aim distance is asked for at each cast.
AimingController::AimingController(VehicleController& owner, Setup setup)
    : owner(owner),
      shotPoint(std::move(setup.shotPoint)),
      maxShootAngleCos(owner.MaxShootAngleCos()),
      hitMask(setup.hitMask),
      enemyLayerMask(setup.enemyLayerMask) {
    checkedVehicles.reserve(CHECKED_VEHICLES_CAPACITY);
}

void AimingController::Aiming() {
    CollectAimedVehicles();
    VehicleController* found = nullptr;
    engine::RaycastHit hit;
    for (const CheckedVehicle& candidate : checkedVehicles) {
        const VehicleController* vehicle = candidate.vehicle.get();
        if (vehicle == nullptr)
            continue;
        // The crit zone goes first for each vehicle, yet an ordinary zone of an earlier candidate
        // still beats a crit zone of a later one.
        if (CheckVehZoneHit(*vehicle, candidate.bounds, candidate.centerWorldPos, hit, true,
                            BoundsVertZone::None)) {
            found = candidate.vehicle.get();
            critZoneAimed = true;
            break;
        }
        // any_of stops at the first hit, which leaves that zone's point and distance in hit for
        // the code after the loop.
        const bool zoneHit = std::ranges::any_of(
            std::array{BoundsVertZone::Center, BoundsVertZone::Bottom, BoundsVertZone::Top},
            [&](BoundsVertZone zone) {
                return CheckVehZoneHit(*vehicle, candidate.bounds, candidate.centerWorldPos, hit, false,
                                       zone);
            });
        if (zoneHit) {
            found = candidate.vehicle.get();
            critZoneAimed = false;
            break;
        }
    }
    AimingHooks& hooks = AimingHooks::Current();
    if (found != nullptr) {
        // Set on every pass with a target, since ChangeTarget returns early while the target stays
        // the same and would leave an old point.
        targetPosition = hit.point;
        if (!GameData::IsGame(Game::BeastQuarrels) && owner.IsMain() && hooks.showGunSightForWorld)
            hooks.showGunSightForWorld(hit.point, hit.distance);
    } else if (GameData::IsGame(Game::CinderVale | Game::DeepReign | Game::JollyGrove |
                                Game::BeastQuarrels) &&
               owner.IsMain() && hooks.hideGunSight) {
        hooks.hideGunSight();
    }
    ChangeTarget(found, hit.point, true);
    if (found == nullptr && GameData::CurInterface() == Interface::NovaRidge && owner.IsMain() &&
        hooks.hideGunSight)
        hooks.hideGunSight();
}

void AimingController::CollectAimedVehicles() {
    checkedVehicles.clear();
    // Without a turret or a registry the list stays empty, so Aiming finds nothing and drops the
    // held target.
    const engine::Transform* turret = owner.turret.get();
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (turret == nullptr || vehicles == nullptr)
        return;
    const engine::Vector3 ownerPosition = owner.transform()->position();
    for (const auto& [id, ref] : *vehicles) {
        VehicleController* vehicle = ref.get();
        if (vehicle == nullptr || vehicle == &owner || VehicleController::AreFriends(&owner, vehicle))
            continue;
        const engine::Vector3 position = vehicle->transform()->position();
        // Negative means more than 90 degrees off the turret's forward; a vehicle exactly abeam
        // passes.
        if (engine::Vector3::Dot(turret->forward(), position - turret->position()) < 0)
            continue;
        // A vehicle without aim colliders has no bounds to aim at.
        const std::optional<engine::Bounds> bounds = vehicle->GetEntireAimBounds();
        engine::Vector3 center;
        if (bounds && BoundsInSightYZ(*bounds, center))
            checkedVehicles.push_back({vehicle, *bounds, (position - ownerPosition).sqrMagnitude(), center});
    }
    std::sort(checkedVehicles.begin(), checkedVehicles.end(), checkedVehsComparer);
}

bool AimingController::CheckVehZoneHit(const VehicleController& vehicle, const engine::Bounds& bounds,
                                       engine::Vector3 centerPos, engine::RaycastHit& hit, bool weCheckCrit,
                                       BoundsVertZone zone) const {
    BoundsVertZone place = vehicle.critZonePlace;
    if (!weCheckCrit) {
        // That zone was already tried as the crit zone.
        if (zone == place) {
            hit = {};
            return false;
        }
        place = zone;
    }
    const engine::Transform* shot = shotPoint.get();
    if (shot == nullptr) {
        hit = {};
        return false;
    }
    engine::Vector3 aimPoint = centerPos;
    // Bounds from y 2 to 5 give 4.9 for the top, 3.5 for the centre and 2.1 for the bottom; None
    // keeps the height in centerPos.
    switch (place) {
        case BoundsVertZone::Top:
            aimPoint.y = bounds.max().y - ZONE_INSET;
            break;
        case BoundsVertZone::Center:
            aimPoint.y = bounds.center().y;
            break;
        case BoundsVertZone::Bottom:
            aimPoint.y = bounds.min().y + ZONE_INSET;
            break;
        case BoundsVertZone::None:
            break;
    }
    const engine::Vector3 direction = (aimPoint - shot->position()).normalized();
    // Cosines fall as angles grow: with a limit of 0.5, a point more than 60 degrees off the
    // shot's forward is refused.
    if (engine::Vector3::Dot(direction, shot->forward()) < maxShootAngleCos) {
        hit = {};
        return false;
    }
    if (!RaycastSolid(shot->position(), direction, hit, owner.MaxAimDistance(), hitMask) ||
        hit.rigidbody == nullptr)
        return false;
    // The first solid thing on the ray must belong to this vehicle's own body; cover or another
    // vehicle in front makes the zone count as missed.
    if (hit.rigidbody != vehicle.gameObject()->GetComponent<engine::Rigidbody>())
        return false;
    return !weCheckCrit || hit.collider->gameObject()->CompareTag(CRIT_ZONE_TAG);
}

bool AimingController::BoundsInSightYZ(const engine::Bounds& bounds, engine::Vector3& centerWorldPos) const {
    const engine::Transform* shot = shotPoint.get();
    if (shot == nullptr)
        return false;
    const engine::Vector3 local = shot->InverseTransformPoint(bounds.center());
    // Dropping the sideways part keeps the ray in the shot point's own vertical plane: a centre at
    // local (3, 1, 50) is aimed at as (0, 1, 50), and the bounds must reach about 3 sideways to be
    // met.
    centerWorldPos = shot->TransformPoint(engine::Vector3(0, local.y, local.z));
    const engine::Ray ray(shot->position(), centerWorldPos - shot->position());
    if (TransformValidate::IsNaNinRay(owner.gameObject(), ray))
        return false;
    return bounds.IntersectRay(ray);
}

void AimingController::ChangeTarget(VehicleController* found, engine::Vector3 hitPoint, bool marks) {
    // A target destroyed since it was taken still counts as held, so that its drop is announced.
    const bool held = !target.IsUnset();
    VehicleController* current = target.get();
    // Nothing to do when the held target is found again, or when none is held and none found.
    if (held ? (found != nullptr && found == current) : found == nullptr)
        return;
    AimingHooks& hooks = AimingHooks::Current();
    const int ownId = owner.PlayerId();
    if (held) {
        if (marks && owner.IsMain() && current != nullptr && hooks.setMarked)
            hooks.setMarked(*current, false);
        target.Reset();
        // targetPlayerId was stored at the take, as the vehicle itself may be gone by now. Going
        // from A to B sends this drop of A first, then the take of B.
        EventInfo_IIB dropped(ownId, targetPlayerId, false);
        Dispatcher::Send<EventId::TargetAimed>(dropped);
    }
    if (found == nullptr)
        return;
    target = found;
    targetPlayerId = found->PlayerId();
    targetPosition = hitPoint;
    EventInfo_IIB taken(ownId, targetPlayerId, true);
    Dispatcher::Send<EventId::TargetAimed>(taken);
    if (marks && owner.IsMain() && hooks.setMarked)
        hooks.setMarked(*found, true);
}
