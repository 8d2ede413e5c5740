/*
 * Picks at each aiming step between the base search and a search round the end of the consumable's
 * arc. The constructor looks up the two rays for the local player's vehicle alone, so on other
 * vehicles both stay null and the base search is used. While the arc is out, RocketAiming has
 * CollectAimedVehicles fill and sort the candidate list, takes one entry and passes it to
 * ChangeTarget. The remaining methods keep the primary ray's look and visibility in step with the
 * weapon and the arc.
 */
#include "game/battle/vehicles/aiming/AimingControllerBQ.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/InnerTransformEnum.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/weapons/RayController.h"
#include "game/data/VariablesCollectionData.h"
#include "game/data/VariablesCollectionEnums.h"

AimingControllerBQ::AimingControllerBQ(VehicleController& owner, Setup setup)
    : AimingController(owner, std::move(setup)) {
    if (!owner.IsMain())
        return;
    const ::VehicleParameters* parameters = owner.VehicleParameters();
    engine::Transform* addition = parameters ? (*parameters)[InnerTransformEnum::TurretAddition] : nullptr;
    if (addition == nullptr)
        return;
    // Passing true includes inactive children, so a ray that starts switched off is found as well.
    primaryRayController = addition->GetComponentInChildren<PrimaryRayController>(true);
    rocketRayController = addition->GetComponentInChildren<RocketRayController>(true);
    if (PrimaryRayController* primary = primaryRayController.get()) {
        primary->SetOwner(&owner);
        primary->gameObject()->SetActive(false);
    }
    if (RocketRayController* arc = rocketRayController.get()) {
        arc->SetOwner(&owner);
        arc->Init();
    }
    // The flags record what was found here and are not refreshed later; after an early return
    // above they keep their false defaults.
    hasPrimaryRayController = primaryRayController.get() != nullptr;
    hasRocketRayController = rocketRayController.get() != nullptr;
    SetVisiblePrimaryRay(false);
}

void AimingControllerBQ::SetMasks(int hit, int enemies) {
    hitMask = hit;
    enemyLayerMask = enemies;
}

bool AimingControllerBQ::InRocketMode() const {
    const RocketRayController* arc = rocketRayController.get();
    return owner.IsMain() && arc != nullptr && !arc->IsStateOff();
}

void AimingControllerBQ::Aiming() {
    // The mode is read afresh at each step, so putting the arc away brings the base search back on
    // the next call.
    if (InRocketMode())
        RocketAiming();
    else
        StandartAiming();
}

void AimingControllerBQ::StandartAiming() {
    AimingController::Aiming();
    PrimaryRayController* primary = primaryRayController.get();
    if (!owner.IsMain() || primary == nullptr)
        return;
    // The drawn ray reaches as far as the vehicle can aim, and keeps the reload colour until the
    // reloading progress gets to 1.
    primary->SetMaxDistance(owner.MaxAimDistance());
    primary->SetColor(owner.WeaponReloadingProgress() < 1 ? primary->ReloadColor() : primary->DefaultColor());
}

void AimingControllerBQ::CollectAimedVehicles() {
    if (!InRocketMode()) {
        AimingController::CollectAimedVehicles();
        return;
    }
    checkedVehicles.clear();
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return;
    const engine::Vector3 arcEnd = RocketRayController::TargetPosition();
    for (const auto& [id, ref] : *vehicles) {
        VehicleController* vehicle = ref.get();
        if (VehicleController::IsInvalid(vehicle) || vehicle == &owner ||
            VehicleController::AreFriends(&owner, vehicle))
            continue;
        if (const auto* animal = dynamic_cast<const TankControllerBQ*>(vehicle);
            animal != nullptr && animal->InvisibilityEffect())
            continue;
        // A vehicle without aim bounds can still become a candidate, with empty bounds, because
        // BoundsInRay judges by position alone.
        const std::optional<engine::Bounds> bounds = vehicle->GetEntireAimBounds();
        engine::Vector3 center;
        if (BoundsInRay(*vehicle, center))
            checkedVehicles.push_back({vehicle, bounds.value_or(engine::Bounds()),
                                       (vehicle->transform()->position() - arcEnd).sqrMagnitude(), center});
    }
    // Equal distances keep the order of the registry, the same on every client.
    std::stable_sort(checkedVehicles.begin(), checkedVehicles.end(), checkedVehsComparer);
}

bool AimingControllerBQ::BoundsInRay(const VehicleController& vehicle,
                                     engine::Vector3& centerWorldPos) const {
    centerWorldPos = vehicle.transform()->position();
    const VariablesCollectionData* tuning = owner.VariablesCD();
    // Without tuning data the radius is 0, and the strict comparison below then admits nobody, not
    // even a vehicle exactly at the arc's end.
    const float radius =
        tuning != nullptr ? tuning->Item(VariablesCollectionFloatEnum::RocketStickingRadius, 0) : 0.0F;
    return engine::Vector3::Distance(RocketRayController::TargetPosition(), centerWorldPos) < radius;
}

// The farthest candidate from the arc's end is taken. Its centre is the aim point: the arc gives no hit.
void AimingControllerBQ::RocketAiming() {
    CollectAimedVehicles();
    // The list is sorted nearest first, so of candidates 2 m and 5 m from the arc's end the one at
    // 5 m is taken; of two at the same distance, the one later in the registry.
    VehicleController* found = checkedVehicles.empty() ? nullptr : checkedVehicles.back().vehicle.get();
    // With no candidate the previous aim point stays and is passed on together with the null
    // target.
    if (found != nullptr)
        targetPosition = checkedVehicles.back().centerWorldPos;
    ChangeTarget(found, targetPosition, false);
}

void AimingControllerBQ::SetVisiblePrimaryRay(bool visibility) {
    PrimaryRayController* primary = primaryRayController.get();
    if (primary != nullptr && primary->gameObject()->activeSelf() != visibility)
        primary->gameObject()->SetActive(visibility);
}

void AimingControllerBQ::SwitchVisiblePrimaryRay() {
    // With either ray missing, the primary ray keeps whatever state it has.
    const RocketRayController* arc = rocketRayController.get();
    if (primaryRayController.get() != nullptr && arc != nullptr)
        SetVisiblePrimaryRay(!arc->gameObject()->activeSelf());
}
