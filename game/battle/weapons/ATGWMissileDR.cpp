/*
 * Flies a ship's guided missile and sorts what it touches into a HitObject, which then decides
 * damage, effect, sound and log line. OnInstantiate demands a ship as owner, places the missile
 * and sets `launched`; from then on Update runs Move, CheckHitting, SendDamage and Explode in that
 * order. `hitObject`, `victim` and `hit` carry the result of the check to the later steps. Speed
 * and range come from the consumable's record when it is in use, otherwise from the template range
 * and a constant. The exploded object stays until the acknowledgement or the timer removes it.
 */
#include "game/battle/weapons/ATGWMissileDR.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/TankData.h"
#include "game/battle/VehicleController.h"
#include "game/battle/ship/ShipController.h"
#include "game/battle/weapons/BattleItemRemoval.h"
#include "game/battle/weapons/GuidedItems.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/Layer.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(ATGWMissileDR, "ATGWMissileDR");

namespace {

constexpr const char* DESTROY_CALL = "DelayedNetworkDestroying";
// Zones of the map and of props are triggers: nothing a missile strikes.
constexpr auto SOLIDS = engine::QueryTriggerInteraction::Ignore;
// Where a vehicle hit whose confirming ray met nothing shows, behind the nose.
constexpr float HIT_EFFECT_BACK_OFFSET = 0.5F;

// Copes with a missing vehicle and with a vehicle lacking its data, so a log line can be built at
// any moment; in the second case the name is empty and just the id shows.
std::string Named(const VehicleController* vehicle) {
    if (vehicle == nullptr)
        return "no target";
    return core::Format("{0} ({1})", vehicle->data ? vehicle->data->playerName : std::string(),
                        vehicle->PlayerId());
}

}  // namespace

void ATGWMissileDR::Awake() {
    cachedTransform = transform();
    BattleItemRemoval::Listen(*this);
}

void ATGWMissileDR::OnInstantiate(double timestamp) {
    SuperWeapon::OnInstantiate(timestamp);
    if (!IsSetUp())
        return;
    // Must precede the ship check: if the owner is gone altogether, Update needs this flag to
    // reach the branch that destroys the object.
    launched = true;
    cachedTransform = transform();
    // The cast yields null both for no owner and for an owner that is not a ship; either way the
    // missile explodes instead of flying.
    ownerShip = dynamic_cast<ShipController*>(owner.get());
    if (!ownerShip) {
        Explode();
        return;
    }
    // A bot's missile steers at the origin of the target's transform, whatever aim point the spawn
    // record brought.
    if (owner->IsBot())
        aimPointLocalToTarget = engine::Vector3::zero();
    Dispatcher::Subscribe<EventId::TankDamageApplied, &ATGWMissileDR::OnTankDamageApplied>(
        this, DAMAGE_APPLIED_PRIORITY);
    subscribed = true;
    // Position comes before target: a null target explodes the missile at once, and the blast is
    // drawn where it stands.
    SetPosition();
    SetTargetPosition();
    if (IsInvalidOwner(true))
        return;
    // Kept as a copy for the victim search and the damage message; it stays -1 until this line.
    ownerId = owner->PlayerId();
    hitMask = owner->HitMask() & ~(1 << (owner->OwnLayer() % 32));
    PlayLaunchEffects();
    if (owner->IsMain()) {
        EventInfo_I shots(static_cast<std::int32_t>(SHELL_TYPE));
        Dispatcher::Send<EventId::MyTankShots>(shots);
    }
}

void ATGWMissileDR::PlayLaunchEffects() {
    ShipController* ship = ownerShip.get();
    engine::Transform* point = ship ? ship->GetShotEffectPoint(*this) : nullptr;
    if (point == nullptr)
        return;
    const PrefabsCollectionData* effects = prefabsCD.get();
    // The flash and smoke are left out for the main ship while its camera is zoomed. The sound
    // below lies outside this condition, so it plays in that case too.
    if (PrefabsCollectionData::Has(effects, PrefabsCollectionEnum::Shot) &&
        (!ship->IsMain() || !ShipController::isCameraZoomed())) {
        EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Shot), point->position(),
                                          point->rotation());
        // The smoke wave hangs two levels above the effect point. If either parent is missing, it
        // is skipped and the flash alone shows.
        if (engine::Transform* mount = point->parent() ? point->parent()->parent() : nullptr)
            EffectPoolDispatcher::GetFromPool(
                effects->Item(ship->ObjectType(), PrefabsCollectionEnum::ShotSmokeWave), mount->position(),
                mount->rotation(), true, mount, false);
    }
    GuidedItems::PlaySound(soundsCD.get(), SoundsCollectionEnum::Shot, cachedTransform->position(),
                           point->position());
}

// Transforms the local aim point anew on each call and remembers the result, so that Move still
// has a point to measure against after the target reference is dropped.
engine::Vector3 ATGWMissileDR::TargetPosition() {
    if (const VehicleController* aimed = target.get())
        lastTargetPosition = aimed->transform()->TransformPoint(aimPointLocalToTarget);
    return lastTargetPosition;
}

// Puts the touch sphere ahead of the missile along its heading; with an offset of 0 it is centred
// on the missile itself. The rays in CheckHitting start from the missile's position, not from
// here.
engine::Vector3 ATGWMissileDR::SphereDetonationPosition() const {
    return cachedTransform->position() + cachedTransform->forward() * offsetSphereDetonation;
}

bool ATGWMissileDR::IsInvalidOwner(bool destroy) {
    if (owner)
        return false;
    if (destroy)
        DelayedNetworkDestroying();
    return true;
}

void ATGWMissileDR::SetPosition() {
    ShipController* ship = ownerShip.get();
    if (ship == nullptr)
        return;
    engine::Transform* point = ship->GetShotPoint(*this);
    shotPoint = point;
    // The brief parenting copies the shot point's pose; after the release the missile no longer
    // follows the ship. The start position is read last, when the pose is final.
    cachedTransform->SetParent(point);
    cachedTransform->SetLocalPosition(engine::Vector3::zero());
    cachedTransform->SetLocalRotation(engine::Quaternion::identity());
    cachedTransform->SetLocalScale(engine::Vector3::one());
    cachedTransform->SetParent(nullptr);
    initialPosition = cachedTransform->position();
}

void ATGWMissileDR::SetTargetPosition() {
    if (!target) {
        engine::Debug::LogError("Cannot guide missile. Target is null!");
        Explode();
        return;
    }
    initialTargetPosition = TargetPosition();
}

float ATGWMissileDR::FlightSpeed() const {
    // With the consumable's record in use the speed is constant over the whole flight. Without it,
    // the speed follows flightProgress, so Move has to update that value before calling this.
    if (isUseServerData && consumableInfo != nullptr)
        return consumableInfo->flightSpeed;
    return speedRange.Lerp(flightProgress);
}

float ATGWMissileDR::FlightRange() const {
    if (isUseServerData && consumableInfo != nullptr)
        return consumableInfo->flightDistance;
    return DEFAULT_RANGE;
}

void ATGWMissileDR::Move() {
    const engine::Vector3 position = cachedTransform->position();
    const engine::Vector3 toTarget = TargetPosition() - position;
    const float distance = toTarget.magnitude();
    engine::Vector3 direction = distance > 0 ? toTarget / distance : cachedTransform->forward();
    // Distance flown over distance left, held between 0 and 1: 400 flown with 1600 left gives
    // 0.25, a quarter of the way through the turn range. At equal distances it is already 1, and a
    // distance of zero counts as 1 without dividing.
    flightProgress = distance > 0 ? std::clamp(flightDistance / distance, 0.0F, 1.0F) : 1.0F;
    const float turnRate = speedRotationRange.Lerp(flightProgress);
    const float speed = FlightSpeed();
    // Both points date from the launch, so a shot keeps its near or far handling throughout. At
    // 300 or less the missile turns straight to a living target; beyond that its turn is limited.
    const bool farLaunch =
        engine::Vector3::Distance(initialPosition, initialTargetPosition) > MIN_DISTANCE_TO_TARGET;
    const VehicleController* aimed = target.get();
    const bool targetAlive = aimed != nullptr && aimed->IsAvailable();
    // Keeps a far shot on its launch heading until it has cleared accelerationDistance.
    if (farLaunch && flightDistance < accelerationDistance)
        direction = cachedTransform->forward();
    const engine::Vector3 step = engine::Vector3::forward() * (speed * engine::Time::deltaTime());
    const engine::Quaternion look = engine::Quaternion::LookRotation(direction);
    // Zero once the target is lost or unavailable, which freezes the heading, for near launches as
    // well.
    const float allowedTurn = targetAlive ? turnRate : 0;
    if (farLaunch || !targetAlive)
        cachedTransform->SetRotation(engine::Quaternion::RotateTowards(
            cachedTransform->rotation(), look, allowedTurn * engine::Time::deltaTime()));
    else
        cachedTransform->SetRotation(look);
    cachedTransform->Translate(step);
    flightDistance += step.magnitude();
    // Ends a flight that touched nothing. `hitObject` is still None at this point, so the blast is
    // the plain explosion and no hit sound is played.
    if (flightDistance > FlightRange())
        Explode();
}

ATGWMissileDR::HitObject ATGWMissileDR::CheckHitting() {
    using Halvo::Constants::Layer;
    victim = nullptr;
    hit = engine::RaycastHit{};
    // Rebuilt on each call, because the ray tests below reuse the same member for narrower masks.
    // The sphere test starts from every layer except the four named here.
    hitMask =
        ~MiscTools::GetLayerMask({Layer::IGNORE_SHOOT, Layer::TRAP, Layer::BONUS, Layer::PARALLEL_WORLD});
    const std::vector<engine::Collider*> colliders =
        engine::Physics::OverlapSphere(SphereDetonationPosition(), HITTING_DISTANCE, hitMask, SOLIDS);
    if (colliders.empty())
        return HitObject::None;
    const bool water = std::any_of(colliders.begin(), colliders.end(), [](const engine::Collider* collider) {
        return Layer::IsEqual(*collider->gameObject(), Layer::WATER);
    });
    // Looks up through the parents, so a collider on a part of a vehicle counts as that vehicle.
    const bool vehicle = std::any_of(colliders.begin(), colliders.end(), [](engine::Collider* collider) {
        return collider->GetComponentInParent<VehicleController>() != nullptr;
    });
    if (!water && !vehicle)
        return HitObject::Other;
    const engine::Vector3 position = cachedTransform->position();
    const engine::Vector3 forward = cachedTransform->forward();
    // A vehicle outranks water: a ship's hull and the sea touched together count as a vehicle.
    // With water alone, the ray is limited to the water layer to find the surface point for the
    // effect.
    if (!vehicle) {
        hitMask = MiscTools::GetLayerMask({Layer::WATER});
        engine::Physics::Raycast(position, forward, hit, HIT_CHECK_RAY_LENGTH, hitMask, SOLIDS);
        return HitObject::Water;
    }
    const VehicleController* aimed = target.get();
    victim = GuidedItems::ChooseVictim(GuidedItems::VehiclesOf(colliders, ownerId, true), aimed, position);
    // Water and terrain are masked out so that neither can stop the ray before it reaches the
    // hull.
    hitMask = ~MiscTools::GetLayerMask({Layer::WATER, Layer::TERRAIN});
    engine::Physics::Raycast(position, forward, hit, HIT_CHECK_RAY_LENGTH, hitMask, SOLIDS);
    // Vehicles were touched but none was chosen as a victim, so this counts as no contact and does
    // not end the flight.
    if (!victim)
        return HitObject::None;
    return victim.get() == aimed ? HitObject::Target : HitObject::Ship;
}

void ATGWMissileDR::SendDamage(VehicleController& struck) {
    if (!GuidedItems::RunsOwner(owner.get()))
        return;
    // The power is worked out once and stored, so the logged figure is the one that was sent.
    const std::int32_t damage = CalcPower(&struck);
    SendItemDamage(struck, damage, ownerId, SHELL_TYPE);
    damaged = &struck;
    damageSent = damage;
}

void ATGWMissileDR::Update() {
    if (!launched)
        return;
    if (!owner) {
        // Nobody is left to send the removal: every client ends its own copy.
        Explode();
        launched = false;
        engine::Object::Destroy(gameObject());
        return;
    }
    if (isExploded)
        return;
    // An exploded target is let go before Move, so the aim point stays at its last stored place
    // and no longer follows the wreck. The missile then flies straight on and can still strike
    // something else.
    if (const VehicleController* aimed = target.get(); aimed != nullptr && aimed->IsExploded())
        target = nullptr;
    Move();
    // Must be stored before Explode runs, since both the effect and the sound are chosen by it.
    hitObject = CheckHitting();
    if (hitObject == HitObject::Ship && victim)
        SendDamage(*victim);
    else if (hitObject == HitObject::Target && target)
        SendDamage(*target);
    // The second limit counts the distance flown, on top of the range test in Move; the smaller
    // one ends the flight. With the default range of 1500, the 6000 here is not reached.
    if (hitObject != HitObject::None || flightDistance > OUT_OF_MAP_DISTANCE)
        Explode();
    // Reached in the frame in which the missile explodes, whether by contact or at the end of its
    // range. Later frames return earlier, so the outcome is logged once.
    if (isExploded)
        LogOutcome();
}

void ATGWMissileDR::LogOutcome() const {
    if (!GuidedItems::RunsOwner(owner.get()))
        return;
    // `damaged` is set by SendDamage alone, so a strike on water or terrain is logged as a miss,
    // with the kind of contact and the distance flown.
    if (damaged) {
        engine::Debug::Log(
            core::Format("[ATGWMissileDR] Hit {0} for {1} damage", Named(damaged.get()), damageSent));
        return;
    }
    engine::Debug::Log(core::Format("[ATGWMissileDR] Missed {0}: {1} after {2:F0} m", Named(target.get()),
                                    engine::EnumName(hitObject), flightDistance));
}

void ATGWMissileDR::Explode() {
    if (isExploded)
        return;
    // Raised before the effects and the timer, so a second call changes nothing.
    isExploded = true;
    engine::Transform* self = transform();
    for (int i = 0; i < self->childCount(); ++i)
        self->GetChild(i)->gameObject()->SetActive(false);
    PlayExplosionEffects();
    PlayExplosionSound();
    if (GuidedItems::RunsOwner(owner.get()))
        Invoke(
            DESTROY_CALL, [this] { DelayedNetworkDestroying(); }, DESTROY_DURATION);
}

void ATGWMissileDR::PlayExplosionEffects() {
    const PrefabsCollectionData* effects = prefabsCD.get();
    if (effects == nullptr)
        return;
    const engine::Vector3 position = cachedTransform->position();
    const engine::Quaternion rotation = cachedTransform->rotation();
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
        // Covers both Other and None, so a missile that ran out of range or exploded at launch
        // still shows a blast.
        default:
            EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Explosion), position,
                                              rotation);
            break;
    }
}

void ATGWMissileDR::PlayExplosionSound() {
    SoundsCollectionEnum kind = SoundsCollectionEnum::None;
    switch (hitObject) {
        case HitObject::Target:
        case HitObject::Ship:
            kind = SoundsCollectionEnum::HitVehicle;
            break;
        case HitObject::Water:
            kind = SoundsCollectionEnum::HitWater;
            break;
        case HitObject::Other:
            kind = SoundsCollectionEnum::HitTerrain;
            break;
        // None has no sound: nothing was struck.
        default:
            return;
    }
    const engine::Vector3 position = cachedTransform->position();
    GuidedItems::PlaySound(soundsCD.get(), kind, position, position);
}

// Entry 2 must match the owner's OwnerId() and entry 3 the shell type; a payload that is too short
// or holds other types is ignored before its values are read.
void ATGWMissileDR::OnTankDamageApplied(EventInfo_U& info) {
    // A missile still in flight has not struck anyone yet: the acknowledgement is another's.
    if (!isExploded || !GuidedItems::RunsOwner(owner.get()) || info.objects.size() < 4 ||
        !info.objects[2].IsInt() || !info.objects[3].IsInt())
        return;
    if (info.objects[3].AsInt() != static_cast<std::int32_t>(SHELL_TYPE) ||
        info.objects[2].AsInt() != owner->OwnerId())
        return;
    // The timer from Explode is dropped first, since the removal it would ask for happens now.
    CancelInvoke();
    DelayedNetworkDestroying();
}

void ATGWMissileDR::DelayedNetworkDestroying() {
    GuidedItems::RemoveFromRoom(*this, owner.get());
}

void ATGWMissileDR::OnDestroy() {
    // Undoes the subscription just for a missile that got as far as making it; an early return in
    // OnInstantiate leaves the flag false.
    if (subscribed)
        Dispatcher::Unsubscribe<EventId::TankDamageApplied, &ATGWMissileDR::OnTankDamageApplied>(this);
    subscribed = false;
}

void ATGWMissileDR::Fields(engine::FieldVisitor& f) {
    // Lists the template's settings alone; flight state such as `flightDistance` or `hitObject` is
    // not exposed here.
    f("prefabsCD", prefabsCD);
    f("soundsCD", soundsCD);
    f("offsetSphereDetonation", offsetSphereDetonation);
    f("speedRange", speedRange);
    f("speedRotationRange", speedRotationRange);
    f("accelerationDistance", accelerationDistance);
    f("isUseServerData", isUseServerData);
}
