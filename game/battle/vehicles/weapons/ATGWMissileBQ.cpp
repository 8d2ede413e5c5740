/*
 * Flies a rocket along an arc from its launch point to its aim and bursts it on the first contact
 * that counts. OnInstantiate takes one of two launch paths, depending on whether the spawn record
 * can name a target, then sets the arc's height and the strike mask. Each frame Update drops an
 * invalid target, moves the rocket, classifies the contact into hitObject, sends damage and
 * explodes. hitObject then decides whether a damage acknowledgement is taken and which sound and
 * effect play. Once removed is set, Update does nothing more.
 */
#include "game/battle/vehicles/weapons/ATGWMissileBQ.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/TankControllerBQ.h"
#include "game/battle/vehicles/weapons/GuidedItems.h"
#include "game/battle/vehicles/weapons/InstantiationDataConsumable.h"
#include "game/battle/vehicles/weapons/RayController.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/data/VariablesCollectionData.h"
#include "game/data/VariablesCollectionEnums.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(ATGWMissileBQ, "ATGWMissileBQ");

namespace {

// Zones of the map and of the vehicles are triggers: nothing a rocket strikes.
constexpr auto SOLIDS = engine::QueryTriggerInteraction::Ignore;

// Shared by damage, acknowledgement, sound and effect, so that all four agree on what counts as a
// vehicle hit.
bool HitsVehicle(ATGWMissileBQ::HitObject hit) {
    return hit == ATGWMissileBQ::HitObject::Target || hit == ATGWMissileBQ::HitObject::Tank;
}

}  // namespace

void ATGWMissileBQ::OnInstantiate(double timestamp) {
    if (!(Aimed() ? BeginLaunch(timestamp) : BeginUnaimedLaunch(timestamp)))
        return;
    const VariablesCollectionData* tuning = owner ? owner->VariablesCD() : nullptr;
    // Without an owner or its tuning the height is 0 and the rocket flies a flat line.
    const float arcHeight =
        tuning != nullptr ? tuning->Item(VariablesCollectionFloatEnum::RocketArcHeight, 0) : 0.0F;
    // The height is stored pointing down; Move subtracts it to raise the path and adds it back in
    // proportion to the progress.
    supportingPosition = engine::Vector3(0, -arcHeight, 0);
    if (!ArmLaunch())
        return;
    // Set after ArmLaunch, so this is the mask the flight uses: enemies and terrain.
    hitMask = owner->EnemyLayerMask() | BattleRegistry::TerrainLayerMask();
    PlayLaunchEffects();
    AnnounceShot();
}

// A consumable without a target type spawns its item with the plain record, which names no target.
bool ATGWMissileBQ::Aimed() const {
    const engine::rooms::NetworkView* view = View();
    return view != nullptr && InstantiationDataBase::Parse<InstantiationDataConsumableWeapon>(
                                  view->InstantiationData()) != nullptr;
}

// Goes straight to BattleItem and sets launched and the cached transform itself. The transform has
// to be there before the rocket is placed or moved, as those methods use it unchecked.
bool ATGWMissileBQ::BeginUnaimedLaunch(double timestamp) {
    BattleItem::OnInstantiate(timestamp);
    if (!IsSetUp())
        return false;
    launched = true;
    cachedTransform = transform();
    return true;
}

void ATGWMissileBQ::PlayLaunchEffects() {
    const PrefabsCollectionData* effects = prefabsCD.get();
    // The player's own shot effect is left out while the camera is zoomed; other players' shots
    // show it regardless, and the sound plays in each case.
    if (PrefabsCollectionData::Has(effects, PrefabsCollectionEnum::Shot) &&
        (!owner->IsMain() || !VehicleLinks::isCameraZoomed()))
        EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Shot), initialPosition,
                                          cachedTransform->rotation());
    GuidedItems::PlaySound(soundsCD.get(), SoundsCollectionEnum::Shot, initialPosition, initialPosition);
}

void ATGWMissileBQ::SetPosition() {
    engine::Transform* point = owner ? owner->GetShotPoint(*this) : nullptr;
    if (point == nullptr)
        return;
    // Kept for the whole flight: Move measures the arc from this point, not from the rocket's
    // current place.
    initialPosition = point->position();
    cachedTransform->SetPositionAndRotation(initialPosition, point->rotation());
}

// Takes the first source that exists: the target vehicle, the point of the owner's rocket ray, or
// a point straight ahead at the consumable's flight distance.
void ATGWMissileBQ::SetTargetPosition() {
    if (const VehicleController* aimed = target.get()) {
        targetPosition = aimed->transform()->position();
        return;
    }
    // A null owner casts to null, so a rocket without one falls through to the straight-ahead aim.
    const auto* animal = dynamic_cast<const TankControllerBQ*>(owner.get());
    if (animal != nullptr && animal->GetRocketRayController() != nullptr) {
        targetPosition = RocketRayController::TargetPosition();
        return;
    }
    const engine::Transform* turret = owner ? owner->Turret() : nullptr;
    if (turret == nullptr)
        turret = owner ? owner->transform() : cachedTransform;
    // Without consumable info the range is 0 and the aim is the turret's own position.
    const float range = consumableInfo != nullptr ? consumableInfo->flightDistance : 0.0F;
    targetPosition = turret->position() + turret->forward() * range;
}

float ATGWMissileBQ::Speed() const {
    return consumableInfo != nullptr ? consumableInfo->flightSpeed : 0.0F;
}

// The contact sphere sits one unit ahead of the rocket's centre, along its nose.
engine::Vector3 ATGWMissileBQ::SphereDetonationPosition() const {
    return cachedTransform->position() + cachedTransform->forward();
}

// The point at t is P0 + H t + up h t (1 - t): the launch point at 0, the aim's ground point at launch height
// at 1, a quarter of the arc height above the line half way.
void ATGWMissileBQ::Move() {
    // The aim is read anew each frame, so the whole arc shifts with a moving target. When the
    // target is gone the last position stays in use.
    if (const VehicleController* aimed = target.get())
        targetPosition = aimed->transform()->position();
    engine::Vector3 horizontal = targetPosition - initialPosition;
    horizontal.y = 0;
    deltaPosition = horizontal - supportingPosition;
    // With an arc height of 20 and an offset of 0.5, deltaPosition rises by 20 and this sum by 10;
    // multiplied by the offset below, the rocket is 5 above the line.
    offsetPosition = deltaPosition + supportingPosition * offset;
    movePosition = initialPosition + offsetPosition * offset;
    // Speed is a share of the path per second, not a distance: 0.5 takes 2 s near or far. The
    // offset grows after the position is computed, so the first frame places the rocket at the
    // launch point.
    offset += Speed() * engine::Time::deltaTime();
    // The end of the path is no hit: the rocket is taken away without a burst, and the position
    // just computed is not applied.
    if (offset > MAX_OFFSET) {
        removed = true;
        DelayedNetworkDestroying();
        return;
    }
    flightDistance += engine::Vector3::Distance(cachedTransform->position(), movePosition);
    cachedTransform->SetPosition(movePosition);
    // Equals the horizontal line to the aim minus the arc height times the offset: level at
    // launch, and tipping further down as the rocket advances.
    const engine::Vector3 heading = offsetPosition + supportingPosition;
    // An aim on the launch point with no arc gives no direction to look along, so the rotation is
    // kept.
    if (heading.sqrMagnitude() > 0)
        cachedTransform->SetRotation(engine::Quaternion::LookRotation(heading));
}

ATGWMissileBQ::HitObject ATGWMissileBQ::CheckHitting() {
    victim = nullptr;
    const std::vector<engine::Collider*> colliders =
        engine::Physics::OverlapSphere(SphereDetonationPosition(), HITTING_DISTANCE, hitMask, SOLIDS);
    if (colliders.empty())
        return HitObject::None;
    // Colliders may sit on parts of a vehicle, hence the search through the parents. Contact
    // without a vehicle is Other and bursts the rocket with no victim.
    const bool vehicle = std::any_of(colliders.begin(), colliders.end(), [](engine::Collider* collider) {
        return collider->GetComponentInParent<VehicleController>() != nullptr;
    });
    if (!vehicle)
        return HitObject::Other;
    const VehicleController* aimed = target.get();
    victim = GuidedItems::ChooseVictim(GuidedItems::VehiclesOf(colliders, ownerId, true), aimed,
                                       cachedTransform->position());
    // If none of the vehicles touched can be a victim, this counts as no contact and the rocket
    // flies on.
    if (!victim)
        return HitObject::None;
    // Without a target aimed is null, so a victim then counts as Tank.
    return victim.get() == aimed ? HitObject::Target : HitObject::Tank;
}

void ATGWMissileBQ::Update() {
    if (removed || !FliesThisFrame())
        return;
    // Dropped before Move, so the rocket goes on to the last known position and does not follow an
    // invalid vehicle.
    if (target && VehicleController::IsInvalid(target.get()))
        target = nullptr;
    Move();
    // Move may have ended the flight; a rocket being taken away must not strike or explode any
    // more.
    if (removed)
        return;
    hitObject = CheckHitting();
    if (VehicleController* struck = victim.get(); struck != nullptr && HitsVehicle(hitObject))
        SendDamageUnlessImmortal(*struck);
    // The range test uses the distance travelled along the arc. A burst by range has hitObject
    // None and so gets the plain explosion sound and effect.
    if (hitObject != HitObject::None || flightDistance > OUT_OF_MAP_DISTANCE)
        Explode();
}

// An immortal animal is struck, the rocket bursts on it, but no damage is told.
void ATGWMissileBQ::SendDamageUnlessImmortal(VehicleController& struck) {
    if (const auto* animal = dynamic_cast<const TankControllerBQ*>(&struck);
        animal != nullptr && animal->IsImmortal())
        return;
    SendDamage(struck);
}

// Holds only after the burst and only if it was on a vehicle; a burst on terrain or by range takes
// no acknowledgement.
bool ATGWMissileBQ::TakesDamageAcknowledgement() const {
    return isExploded && HitsVehicle(hitObject);
}

void ATGWMissileBQ::PlayExplosion() {
    PlayExplosionSound();
    PlayExplosionEffects();
}

void ATGWMissileBQ::PlayExplosionSound() {
    const engine::Vector3 position = cachedTransform->position();
    GuidedItems::PlaySound(
        soundsCD.get(),
        HitsVehicle(hitObject) ? SoundsCollectionEnum::HitVehicle : SoundsCollectionEnum::Explosion, position,
        position);
}

void ATGWMissileBQ::PlayExplosionEffects() {
    const PrefabsCollectionData* effects = prefabsCD.get();
    if (effects == nullptr)
        return;
    const engine::Vector3 position = cachedTransform->position();
    // On a vehicle the effect is drawn back along the nose from the rocket's position and keeps
    // the world's orientation; elsewhere it takes the rocket's own pose.
    if (HitsVehicle(hitObject))
        EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Hit),
                                          position - cachedTransform->forward() * HIT_EFFECT_BACK_OFFSET,
                                          engine::Quaternion::identity());
    else
        EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Explosion), position,
                                          cachedTransform->rotation());
}

// Only the two collections are visited here; speed, range and arc height are read at run time from
// the consumable info and the owner's tuning.
void ATGWMissileBQ::Fields(engine::FieldVisitor& f) {
    f("prefabsCD", prefabsCD);
    f("soundsCD", soundsCD);
}
