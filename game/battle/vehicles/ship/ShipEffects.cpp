/*
 * Plays a ship's explosion and shot effects by taking them from the effect pool, with the
 * templates looked up in the ship's prefab collection. Each method checks its conditions first and
 * takes nothing from the pool when one fails. The explosion is given only a position and rotation,
 * while the shot effects are also handed the transform they belong to.
 */
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/effects/EffectPoolDispatcher.h"

// A ship without parameters counts as seen, so their absence does not suppress its effects.
bool ShipController::IsSeenByCamera() const {
    const ::VehicleParameters* parameters = VehicleParameters();
    return parameters == nullptr || parameters->IsSeenByCamera();
}

void ShipController::PlayExplosionEffect() {
    const PrefabsCollectionData* effects = PrefabsCD();
    if (effects == nullptr) {
        // A template without a collection still has its explosion template.
        VehicleController::PlayExplosionEffect();
        return;
    }
    if (!IsSeenByCamera() || !PrefabsCollectionData::Has(effects, PrefabsCollectionEnum::Explosion))
        return;
    EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Explosion),
                                      transform()->position(), transform()->rotation());
}

void ShipController::PlayShotEffect(engine::Transform& point) {
    const PrefabsCollectionData* effects = PrefabsCD();
    // The zoom matters only for the player's own ship; other ships' shots still show while the
    // camera is zoomed.
    if (!IsSeenByCamera() ||
        !PrefabsCollectionData::Has(effects, ObjectType(), PrefabsCollectionEnum::Shot) ||
        (IsMain() && VehicleLinks::isCameraZoomed()))
        return;
    EffectPoolDispatcher::GetFromPool(effects->Item(ObjectType(), PrefabsCollectionEnum::Shot),
                                      point.position(), point.rotation(), true, &point, false);
}

void ShipController::PlayShotSmokeWave() {
    const PrefabsCollectionData* effects = PrefabsCD();
    if ((IsMain() && VehicleLinks::isCameraZoomed()) ||
        !PrefabsCollectionData::Has(effects, PrefabsCollectionEnum::ShotSmokeWave))
        return;
    engine::Transform* point = GetShotEffectPoint();
    // The mount is two levels above the shot point: for a chain mount, barrel, point it is the
    // first. A missing point or a chain too short gives null, and no smoke is played.
    engine::Transform* mount = point && point->parent() ? point->parent()->parent() : nullptr;
    if (mount == nullptr)
        return;
    EffectPoolDispatcher::GetFromPool(effects->Item(ObjectType(), PrefabsCollectionEnum::ShotSmokeWave),
                                      mount->position(), mount->rotation(), true, mount, false);
}
