/*
 * Launches a ship's guided missile, flies it frame by frame and decides what it strikes.
 * OnInstantiate runs the launch steps in order and shows the shot if they succeed. Update then
 * moves the missile, classifies what the sphere ahead of its nose touches, sends damage to a
 * victim and explodes. CheckHitting leaves its result in victim and hit, and Update stores the
 * returned kind in hitObject. The explosion effects and sounds read that state, so it must be set
 * before Explode is called for a contact.
 */
#include "game/battle/vehicles/weapons/ATGWMissileDR.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/weapons/GuidedItems.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/Layer.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(ATGWMissileDR, "ATGWMissileDR");

namespace {

// Zones of the map and of props are triggers: nothing a missile strikes.
constexpr auto SOLIDS = engine::QueryTriggerInteraction::Ignore;
// Where a vehicle hit whose confirming ray met nothing shows, behind the nose.
constexpr float HIT_EFFECT_BACK_OFFSET = 0.5F;

}  // namespace

// The steps are chained with short-circuit tests: a failed one stops the launch, so neither the
// shot effects nor the announcement follow.
void ATGWMissileDR::OnInstantiate(double timestamp) {
    if (!BeginLaunch(timestamp) || !TakeShipOwner() || !ArmLaunch())
        return;
    PlayLaunchEffects();
    AnnounceShot();
}

void ATGWMissileDR::PlayLaunchEffects() {
    ShipController* ship = ownerShip.get();
    engine::Transform* point = ship ? ship->GetShotEffectPoint(*this) : nullptr;
    if (point == nullptr)
        return;
    const PrefabsCollectionData* effects = prefabsCD.get();
    // Only the main ship under a zoomed camera goes without the flash and smoke. The shot sound
    // stands outside this condition and still plays there.
    if (PrefabsCollectionData::Has(effects, PrefabsCollectionEnum::Shot) &&
        (!ship->IsMain() || !VehicleLinks::isCameraZoomed())) {
        EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Shot), point->position(),
                                          point->rotation());
        // The smoke wave hangs on the effect point's grandparent and is chosen by the ship's type;
        // without a grandparent it is left out.
        if (engine::Transform* mount = point->parent() ? point->parent()->parent() : nullptr)
            EffectPoolDispatcher::GetFromPool(
                effects->Item(ship->ObjectType(), PrefabsCollectionEnum::ShotSmokeWave), mount->position(),
                mount->rotation(), true, mount, false);
    }
    GuidedItems::PlaySound(soundsCD.get(), SoundsCollectionEnum::Shot, cachedTransform->position(),
                           point->position());
}

engine::Vector3 ATGWMissileDR::SphereDetonationPosition() const {
    return cachedTransform->position() + cachedTransform->forward() * offsetSphereDetonation;
}

void ATGWMissileDR::SetPosition() {
    if (ShipController* ship = ownerShip.get())
        PlaceAt(ship->GetShotPoint(*this), engine::Vector3::zero(), engine::Quaternion::identity());
}

void ATGWMissileDR::Move() {
    Steer(MIN_DISTANCE_TO_TARGET, false);
    if (flightDistance > FlightRange())
        Explode();
}

ATGWMissileDR::HitObject ATGWMissileDR::CheckHitting() {
    using Halvo::Constants::Layer;
    // Last frame's result must go first: Update damages whatever victim holds, and the explosion
    // places itself by hit, while the early returns below set neither.
    victim = nullptr;
    hit = engine::RaycastHit{};
    hitMask =
        ~MiscTools::GetLayerMask({Layer::IGNORE_SHOOT, Layer::TRAP, Layer::BONUS, Layer::PARALLEL_WORLD});
    const std::vector<engine::Collider*> colliders =
        engine::Physics::OverlapSphere(SphereDetonationPosition(), HITTING_DISTANCE, hitMask, SOLIDS);
    if (colliders.empty())
        return HitObject::None;
    const bool water = std::any_of(colliders.begin(), colliders.end(), [](const engine::Collider* collider) {
        return Layer::IsEqual(*collider->gameObject(), Layer::WATER);
    });
    const bool vehicle = std::any_of(colliders.begin(), colliders.end(), [](engine::Collider* collider) {
        return collider->GetComponentInParent<VehicleController>() != nullptr;
    });
    // Anything solid that is neither water nor part of a vehicle ends here. No ray is cast, so hit
    // stays empty and the blast stands at the missile.
    if (!water && !vehicle)
        return HitObject::Other;
    const engine::Vector3 position = cachedTransform->position();
    const engine::Vector3 forward = cachedTransform->forward();
    // Water wins over rock touched at the same time. The ray sees the water layer alone, so rock
    // in front of the surface can't supply the splash point.
    if (!vehicle) {
        hitMask = MiscTools::GetLayerMask({Layer::WATER});
        engine::Physics::Raycast(position, forward, hit, HIT_CHECK_RAY_LENGTH, hitMask, SOLIDS);
        return HitObject::Water;
    }
    const VehicleController* aimed = target.get();
    victim = GuidedItems::ChooseVictim(GuidedItems::VehiclesOf(colliders, ownerId, true), aimed, position);
    // Water and terrain are left out of this ray so that the hit effect lands on a hull and not on
    // the sea or ground before it.
    hitMask = ~MiscTools::GetLayerMask({Layer::WATER, Layer::TERRAIN});
    engine::Physics::Raycast(position, forward, hit, HIT_CHECK_RAY_LENGTH, hitMask, SOLIDS);
    // A vehicle was touched but none may be struck, as when the missile is still inside its
    // owner's ship. This returns None even over water, which lets it leave the launcher.
    if (!victim)
        return HitObject::None;
    return victim.get() == aimed ? HitObject::Target : HitObject::Ship;
}

void ATGWMissileDR::Update() {
    if (!FliesThisFrame())
        return;
    ForgetExplodedTarget();
    Move();
    hitObject = CheckHitting();
    // Another ship in the way is damaged just as the target is; the two differ in the reported
    // kind.
    if (VehicleController* struck = victim.get())
        SendDamage(*struck);
    // PlayExplosion picks its effect and sound by hitObject, hence the assignment before this
    // call. The fixed distance is a second limit beside the flight range tested in Move.
    if (hitObject != HitObject::None || flightDistance > OUT_OF_MAP_DISTANCE)
        Explode();
    if (isExploded)
        LogOutcome(engine::EnumName(hitObject));
}

void ATGWMissileDR::PlayExplosion() {
    PlayExplosionEffects();
    PlayExplosionSound();
}

void ATGWMissileDR::PlayExplosionEffects() {
    const PrefabsCollectionData* effects = prefabsCD.get();
    if (effects == nullptr)
        return;
    const engine::Vector3 position = cachedTransform->position();
    const engine::Quaternion rotation = cachedTransform->rotation();
    // A null collider means that the ray missed or that none was cast; hit.point and hit.normal
    // hold nothing useful then.
    const bool rayMet = hit.collider != nullptr;
    switch (hitObject) {
        case HitObject::Target:
        case HitObject::Ship:
            EffectPoolDispatcher::GetFromPool(
                effects->Item(PrefabsCollectionEnum::Hit),
                rayMet ? hit.point : position - cachedTransform->forward() * HIT_EFFECT_BACK_OFFSET,
                rayMet ? engine::Quaternion::LookRotation(hit.normal) : engine::Quaternion::identity());
            break;
        case HitObject::Water:
            // The sphere ahead of the nose may touch the sea where the ray along the heading does not.
            EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::WaterExplosion),
                                              rayMet ? hit.point : position, rotation);
            break;
        // Covers Other and also None, so a missile that ends by distance still shows a plain
        // explosion. PlayExplosionSound is silent for None.
        default:
            EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Explosion), position,
                                              rotation);
            break;
    }
}

void ATGWMissileDR::PlayExplosionSound() {
    switch (hitObject) {
        case HitObject::Target:
        case HitObject::Ship:
            PlaySoundHere(SoundsCollectionEnum::HitVehicle);
            break;
        case HitObject::Water:
            PlaySoundHere(SoundsCollectionEnum::HitWater);
            break;
        case HitObject::Other:
            PlaySoundHere(SoundsCollectionEnum::HitTerrain);
            break;
        default:
            break;
    }
}

void ATGWMissileDR::Fields(engine::FieldVisitor& f) {
    ShipGuidedItem::Fields(f);
    f("offsetSphereDetonation", offsetSphereDetonation);
}
