/*
 * Launches, steers, detonates and removes an item that flies at a vehicle. A launch goes through
 * BeginLaunch, then ArmLaunch, and the flight then asks FliesThisFrame before Steer, which turns
 * and moves the item and updates flightDistance and flightProgress for the speed and turn rate of
 * the next step. Explode ends the flight once, and isExploded then keeps the item still until
 * DelayedNetworkDestroying removes it. ShipGuidedItem adds the values read from the consumable's
 * record, the ship owner and the log line about the result.
 */
#include "game/battle/vehicles/weapons/GuidedItem.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Fields.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/weapons/BattleItemRemoval.h"
#include "game/battle/vehicles/weapons/GuidedItems.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"

namespace {

constexpr const char* DESTROY_CALL = "DelayedNetworkDestroying";

// A vehicle without data still yields its id after an empty name, so a log line can be written at
// any stage. Bob with player id 2 becomes "Bob (2)".
std::string Named(const VehicleController* vehicle) {
    if (vehicle == nullptr)
        return "no target";
    return core::Format("{0} ({1})", vehicle->data ? vehicle->data->playerName : std::string(),
                        vehicle->PlayerId());
}

}  // namespace

template <class ItemBase>
void GuidedItem<ItemBase>::Awake() {
    cachedTransform = this->transform();
    BattleItemRemoval::Listen(*this);
}

// When the base does not report the item as set up, launched stays false and FliesThisFrame keeps
// the item still.
template <class ItemBase>
bool GuidedItem<ItemBase>::BeginLaunch(double timestamp) {
    ItemBase::OnInstantiate(timestamp);
    if (!this->IsSetUp())
        return false;
    launched = true;
    cachedTransform = this->transform();
    return true;
}

template <class ItemBase>
bool GuidedItem<ItemBase>::ArmLaunch() {
    Dispatcher::Subscribe<EventId::TankDamageApplied, &GuidedItem::OnTankDamageApplied>(
        this, DAMAGE_APPLIED_PRIORITY);
    // Set at once, because the steps below can explode or remove the item, and OnDestroy
    // unsubscribes only when this flag is set.
    subscribed = true;
    SetPosition();
    SetTargetPosition();
    // A missing target does not stop the launch here: SetTargetPosition has then already exploded
    // the item, and only a missing owner returns false.
    if (IsInvalidOwner(true))
        return false;
    const VehicleController* launcher = this->owner.get();
    ownerId = launcher->PlayerId();
    // Clears the launcher's own layer from the mask. With OwnLayer 9, bit 9 (value 512) goes and
    // the other bits stay; the remainder keeps the shift between 0 and 31 for layers that are not
    // negative.
    hitMask = launcher->HitMask() & ~(1 << (launcher->OwnLayer() % 32));
    return true;
}

// Reads the owner without a null check, so it belongs after an ArmLaunch that returned true.
template <class ItemBase>
void GuidedItem<ItemBase>::AnnounceShot() {
    if (!this->owner->IsMain())
        return;
    EventInfo_I shots(static_cast<std::int32_t>(ShellType()));
    Dispatcher::Send<EventId::MyTankShots>(shots);
}

template <class ItemBase>
engine::Vector3 GuidedItem<ItemBase>::TargetPosition() {
    if (const VehicleController* aimed = this->target.get())
        lastTargetPosition = aimed->transform()->TransformPoint(this->aimPointLocalToTarget);
    return lastTargetPosition;
}

template <class ItemBase>
void GuidedItem<ItemBase>::SetTargetPosition() {
    if (!this->target) {
        engine::Debug::LogError("Cannot guide missile. Target is null!");
        Explode();
        return;
    }
    initialTargetPosition = TargetPosition();
}

template <class ItemBase>
bool GuidedItem<ItemBase>::IsInvalidOwner(bool destroy) {
    if (this->owner)
        return false;
    if (destroy)
        DelayedNetworkDestroying();
    return true;
}

template <class ItemBase>
void GuidedItem<ItemBase>::PlaceAt(engine::Transform* point, engine::Vector3 localPosition,
                                   engine::Quaternion localRotation) {
    shotPoint = point;
    // The pose is set while parented so that it counts relative to the launch point. Detaching
    // first would turn the same numbers into a world pose near the scene's origin.
    cachedTransform->SetParent(point);
    cachedTransform->SetLocalPosition(localPosition);
    cachedTransform->SetLocalRotation(localRotation);
    cachedTransform->SetLocalScale(engine::Vector3::one());
    cachedTransform->SetParent(nullptr);
    initialPosition = cachedTransform->position();
}

// Without an owner, Explode schedules no removal, so the object is destroyed locally here.
// Clearing launched makes later calls return at the first test.
template <class ItemBase>
bool GuidedItem<ItemBase>::FliesThisFrame() {
    if (!launched)
        return false;
    if (!this->owner) {
        Explode();
        launched = false;
        engine::Object::Destroy(this->gameObject());
        return false;
    }
    return !isExploded;
}

template <class ItemBase>
void GuidedItem<ItemBase>::Steer(float minDistanceToTarget, bool headingOnly) {
    const engine::Vector3 toTarget = TargetPosition() - cachedTransform->position();
    const float distance = toTarget.magnitude();
    // At zero distance there is no direction to divide out, so the current heading is kept and
    // progress counts as complete.
    engine::Vector3 direction = distance > 0 ? toTarget / distance : cachedTransform->forward();
    // Compares the path flown with the distance still left, not with the whole trip: 30 m flown
    // and 120 m left give 0.25, and 75 m of each already gives 1. It must be set before TurnRate
    // and Speed are called, since both may interpolate by it.
    flightProgress = distance > 0 ? std::clamp(flightDistance / distance, 0.0F, 1.0F) : 1.0F;
    const float turnRate = TurnRate();
    const float speed = Speed();
    const bool farLaunch =
        engine::Vector3::Distance(initialPosition, initialTargetPosition) > minDistanceToTarget;
    const VehicleController* aimed = this->target.get();
    const bool targetAlive = aimed != nullptr && aimed->IsAvailable();
    // During the launch run of a far shot the wanted direction is the current one, so the turn
    // below comes out as none.
    if (farLaunch && flightDistance < accelerationDistance)
        direction = cachedTransform->forward();
    const engine::Quaternion look = engine::Quaternion::LookRotation(direction);
    // Once the target is dead or gone the allowed turn is zero, and the item flies straight on
    // along its last heading.
    const float allowedTurn = targetAlive ? turnRate : 0;
    // The limit is per frame: 90 degrees/s over a 0.02 s frame allows 1.8 degrees. A near launch
    // at a living target skips the limit and faces the aim point at once.
    const engine::Quaternion turned =
        farLaunch || !targetAlive ? engine::Quaternion::RotateTowards(cachedTransform->rotation(), look,
                                                                      allowedTurn * engine::Time::deltaTime())
                                  : look;
    cachedTransform->SetRotation(headingOnly ? engine::Quaternion::Euler(0, turned.eulerAngles().y, 0)
                                             : turned);
    const engine::Vector3 step = engine::Vector3::forward() * (speed * engine::Time::deltaTime());
    cachedTransform->Translate(step);
    // Adds up the length of the path, curves included, rather than the distance from
    // initialPosition. At 70 m/s a 0.02 s frame adds 1.4 m.
    flightDistance += step.magnitude();
}

template <class ItemBase>
void GuidedItem<ItemBase>::SendDamage(VehicleController& struck) {
    if (!GuidedItems::RunsOwner(this->owner.get()))
        return;
    const std::int32_t damage = this->CalcPower(&struck);
    ItemBase::SendItemDamage(struck, damage, ownerId, ShellType());
    // LogOutcome decides between its hit and miss lines by this reference, so it is set only where
    // the damage was sent.
    damaged = &struck;
    damageSent = damage;
}

template <class ItemBase>
void GuidedItem<ItemBase>::Explode() {
    if (isExploded)
        return;
    // Set before the effects, so a repeated call returns early and the default
    // TakesDamageAcknowledgement starts to accept the victim's answer.
    isExploded = true;
    engine::Transform* self = this->transform();
    for (int i = 0; i < self->childCount(); ++i)
        self->GetChild(i)->gameObject()->SetActive(false);
    PlayExplosion();
    if (GuidedItems::RunsOwner(this->owner.get()))
        this->Invoke(
            DESTROY_CALL, [this] { DelayedNetworkDestroying(); }, DESTROY_DURATION);
}

template <class ItemBase>
void GuidedItem<ItemBase>::OnTankDamageApplied(EventInfo_U& info) {
    // The size and type tests come before the values are read, and RunsOwner also rules out a null
    // owner before OwnerId is asked below.
    if (!TakesDamageAcknowledgement() || !GuidedItems::RunsOwner(this->owner.get()) ||
        info.objects.size() < 4 || !info.objects[2].IsInt() || !info.objects[3].IsInt())
        return;
    if (info.objects[3].AsInt() != static_cast<std::int32_t>(ShellType()) ||
        info.objects[2].AsInt() != this->owner->OwnerId())
        return;
    // Drops the delayed removal that Explode scheduled, which would otherwise be a second removal
    // of the same item.
    this->CancelInvoke();
    DelayedNetworkDestroying();
}

template <class ItemBase>
void GuidedItem<ItemBase>::DelayedNetworkDestroying() {
    GuidedItems::RemoveFromRoom(*this, this->owner.get());
}

template <class ItemBase>
void GuidedItem<ItemBase>::OnDestroy() {
    if (subscribed)
        Dispatcher::Unsubscribe<EventId::TankDamageApplied, &GuidedItem::OnTankDamageApplied>(this);
    subscribed = false;
}

template <class ItemBase>
void ShipGuidedItem<ItemBase>::Fields(engine::FieldVisitor& f) {
    f("prefabsCD", prefabsCD);
    f("soundsCD", soundsCD);
    f("speedRange", speedRange);
    f("speedRotationRange", speedRotationRange);
    // Members of the base need "this->" throughout this class, because the base depends on the
    // template parameter and plain names are not looked up in it.
    f("accelerationDistance", this->accelerationDistance);
    f("isUseServerData", isUseServerData);
}

template <class ItemBase>
float ShipGuidedItem<ItemBase>::TurnRate() const {
    return speedRotationRange.Lerp(this->flightProgress);
}

template <class ItemBase>
float ShipGuidedItem<ItemBase>::Speed() const {
    // With the record in use the speed is constant and flightProgress has no influence on it; the
    // turn rate still comes from the template's range.
    if (isUseServerData && this->consumableInfo != nullptr)
        return this->consumableInfo->flightSpeed;
    return speedRange.Lerp(this->flightProgress);
}

template <class ItemBase>
float ShipGuidedItem<ItemBase>::FlightRange() const {
    if (isUseServerData && this->consumableInfo != nullptr)
        return this->consumableInfo->flightDistance;
    return DEFAULT_RANGE;
}

template <class ItemBase>
bool ShipGuidedItem<ItemBase>::TakeShipOwner() {
    // The cast gives null both for a missing owner and for one that is not a ship, so the owner is
    // known to exist when IsBot is asked.
    ownerShip = dynamic_cast<ShipController*>(this->owner.get());
    if (!ownerShip) {
        this->Explode();
        return false;
    }
    if (this->owner->IsBot())
        this->aimPointLocalToTarget = engine::Vector3::zero();
    return true;
}

template <class ItemBase>
void ShipGuidedItem<ItemBase>::PlaySoundHere(SoundsCollectionEnum kind) const {
    const engine::Vector3 position = this->cachedTransform->position();
    GuidedItems::PlaySound(soundsCD.get(), kind, position, position);
}

template <class ItemBase>
bool ShipGuidedItem<ItemBase>::ForgetExplodedTarget() {
    const VehicleController* aimed = this->target.get();
    if (aimed == nullptr || !aimed->IsExploded())
        return false;
    // From here TargetPosition returns the last stored point, and Steer treats the target as dead
    // and stops turning.
    this->target = nullptr;
    return true;
}

template <class ItemBase>
void ShipGuidedItem<ItemBase>::LogOutcome(std::string_view outcome) const {
    if (!GuidedItems::RunsOwner(this->owner.get()))
        return;
    if (this->damaged) {
        engine::Debug::Log(core::Format("[{0}] Hit {1} for {2} damage", this->ClassName(),
                                        Named(this->damaged.get()), this->damageSent));
        return;
    }
    engine::Debug::Log(core::Format("[{0}] Missed {1}: {2} after {3:F0} m", this->ClassName(),
                                    Named(this->target.get()), std::string(outcome), this->flightDistance));
}

// The bodies live in this .cpp, so another ItemBase needs its own lines here and matching extern
// declarations in the header, or its users fail to link.
template class GuidedItem<SuperWeapon>;
template class GuidedItem<ConsumableWeapon>;
template class ShipGuidedItem<SuperWeapon>;
template class ShipGuidedItem<ConsumableWeapon>;
