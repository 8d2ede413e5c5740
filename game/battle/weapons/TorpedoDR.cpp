/*
 * Runs one torpedo on each client, from launch through steering and contact to explosion and
 * removal. Awake registers the remote calls, OnInstantiate places the torpedo and starts it, and
 * Update then moves it, looks for contact and decides whether it explodes. The contact found by
 * CheckHitting is kept in hitObject, which later selects the explosion sound, the log line and
 * whether a damage acknowledgement is accepted. Exploding only hides the torpedo and plays its
 * effects. The object leaves the room later, when the damage is acknowledged or a delay runs out
 * on the owner's client.
 */
#include "game/battle/weapons/TorpedoDR.h"

#include <algorithm>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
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

ENGINE_REGISTER_COMPONENT(TorpedoDR, "TorpedoDR");

namespace {

constexpr const char* DESTROY_CALL = "DelayedNetworkDestroying";
// Zones of the map and of props are triggers: nothing a torpedo strikes.
constexpr auto SOLIDS = engine::QueryTriggerInteraction::Ignore;

// Text for the log, such as "Bob (2)". A vehicle without data keeps its id behind an empty name.
std::string Named(const VehicleController* vehicle) {
    if (vehicle == nullptr)
        return "no target";
    return core::Format("{0} ({1})", vehicle->data ? vehicle->data->playerName : std::string(),
                        vehicle->PlayerId());
}

}  // namespace

// Both remote calls are registered here, before the launch, so a copy can already answer them when
// it starts to run. The handler keeps a Ref because a call may come after the torpedo is
// destroyed.
void TorpedoDR::Awake() {
    cachedTransform = transform();
    BattleItemRemoval::Listen(*this);
    if (auto* view = gameObject()->GetComponent<engine::rooms::NetworkView>()) {
        engine::Ref<TorpedoDR> self(this);
        view->RegisterRpc(EXPLODE_METHOD,
                          [self](const engine::rooms::Array&, const engine::rooms::MessageInfo& info) {
                              if (TorpedoDR* torpedo = self.get())
                                  torpedo->OnExplodePhoton(info.Sender);
                          });
    }
}

void TorpedoDR::OnInstantiate(double timestamp) {
    ConsumableWeapon::OnInstantiate(timestamp);
    if (!IsSetUp())
        return;
    // Update does nothing until this is set, so a torpedo whose setup failed never moves.
    launched = true;
    cachedTransform = transform();
    ownerShip = dynamic_cast<ShipController*>(owner.get());
    // Only a ship can launch a torpedo. Any other owner ends it here, before the subscription, and
    // OnDestroy then has nothing to undo.
    if (!ownerShip) {
        Explode();
        return;
    }
    // A bot's torpedo heads for the origin of its target instead of a chosen point on the hull.
    if (owner->IsBot())
        aimPointLocalToTarget = engine::Vector3::zero();
    Dispatcher::Subscribe<EventId::TankDamageApplied, &TorpedoDR::OnTankDamageApplied>(
        this, DAMAGE_APPLIED_PRIORITY);
    subscribed = true;
    SetPosition();
    // Without a target this explodes the torpedo but does not end the launch, which is why
    // isExploded is tested again before the alarm is raised.
    SetTargetPosition();
    if (IsInvalidOwner(true))
        return;
    ownerId = owner->PlayerId();
    hitMask = owner->HitMask() & ~(1 << (owner->OwnLayer() % 32));
    GuidedItems::PlaySound(soundsCD.get(), SoundsCollectionEnum::Shot, cachedTransform->position(),
                           ownerShip->GetShotEffectPoint(*this)->position());
    if (owner->IsMain()) {
        EventInfo_I shots(static_cast<std::int32_t>(SHELL_TYPE));
        Dispatcher::Send<EventId::MyTankShots>(shots);
    }
    // The alarm is for the player being hunted, so it is raised only on the client whose main
    // vehicle is the target. inAlarm remembers that there is something to take back.
    if (VehicleController* aimed = target.get(); aimed != nullptr && aimed->IsMain() && !isExploded) {
        alarmAdd(*cachedTransform, *aimed->transform());
        inAlarm = true;
    }
}

// Refreshes the remembered point while the target exists and returns the last one after it is
// gone. The height is replaced by the running depth, so with the default depth an aim point 2 m up
// becomes y -1 and the torpedo is not drawn upward.
engine::Vector3 TorpedoDR::TargetPosition() {
    if (const VehicleController* aimed = target.get()) {
        lastTargetPosition = aimed->transform()->TransformPoint(aimPointLocalToTarget);
        lastTargetPosition.y = offsetYPos;
    }
    return lastTargetPosition;
}

engine::Vector3 TorpedoDR::SphereDetonationPosition() const {
    return cachedTransform->position() + offsetSphereDetonation;
}

bool TorpedoDR::IsInvalidOwner(bool destroy) {
    if (owner)
        return false;
    if (destroy)
        DelayedNetworkDestroying();
    return true;
}

void TorpedoDR::SetPosition() {
    ShipController* ship = ownerShip.get();
    if (ship == nullptr)
        return;
    engine::Transform* point = ship->GetShotPoint(*this);
    shotPoint = point;
    const engine::Transform* turret = ship->Turret();
    // Repeat brings the yaw into 0 to 360, so a turret at -90 reads as 270. That gives a launch
    // heading of 330, 30 degrees to the left; a turret at 90 gives 30 degrees to the right.
    const float turretYaw = turret ? engine::Mathf::Repeat(turret->localEulerAngles().y, 360) : 0;
    // The torpedo is a child of the shot point only while its local pose is set. Detaching it
    // afterwards keeps the world pose, so the torpedo does not follow the ship as it moves on.
    cachedTransform->SetParent(point);
    cachedTransform->SetLocalPosition(engine::Vector3(SIDE_OFFSET, offsetYPos, 0));
    cachedTransform->SetLocalRotation(
        engine::Quaternion::Euler(0, turretYaw < 180 ? LAUNCH_YAW : 360 - LAUNCH_YAW, 0));
    cachedTransform->SetLocalScale(engine::Vector3::one());
    cachedTransform->SetParent(nullptr);
    initialPosition = cachedTransform->position();
}

void TorpedoDR::SetTargetPosition() {
    if (!target) {
        engine::Debug::LogError("Cannot guide missile. Target is null!");
        Explode();
        return;
    }
    initialTargetPosition = TargetPosition();
}

// The catalogue's speed is constant; the template's range is used only when there is no record or
// server data is switched off.
float TorpedoDR::FlightSpeed() const {
    if (isUseServerData && consumableInfo != nullptr)
        return consumableInfo->flightSpeed;
    return speedRange.Lerp(flightProgress);
}

float TorpedoDR::FlightRange() const {
    if (isUseServerData && consumableInfo != nullptr)
        return consumableInfo->flightDistance;
    return DEFAULT_RANGE;
}

void TorpedoDR::Move() {
    const engine::Vector3 position = cachedTransform->position();
    const engine::Vector3 toTarget = TargetPosition() - position;
    const float distance = toTarget.magnitude();
    engine::Vector3 direction = distance > 0 ? toTarget / distance : cachedTransform->forward();
    // Progress is the distance run over the distance still to go, capped at 1: 30 m run with 120 m
    // left gives 0.25, and from the halfway point on it stays at 1. A distance of zero is handled
    // apart to avoid dividing by it.
    flightProgress = distance > 0 ? std::clamp(flightDistance / distance, 0.0F, 1.0F) : 1.0F;
    const float turnRate = speedRotationRange.Lerp(flightProgress);
    const float speed = FlightSpeed();
    // Judged from the two launch positions, so it does not change during the run. A launch from 30
    // m or less turns straight at the target, with no turn limit.
    const bool farLaunch =
        engine::Vector3::Distance(initialPosition, initialTargetPosition) > MIN_DISTANCE_TO_TARGET;
    const VehicleController* aimed = target.get();
    const bool targetAlive = aimed != nullptr && aimed->IsAvailable();
    // A far launch first runs straight ahead for accelerationDistance, so it clears the ship's
    // side before it begins to turn.
    if (farLaunch && flightDistance < accelerationDistance)
        direction = cachedTransform->forward();
    const engine::Quaternion look = engine::Quaternion::LookRotation(direction);
    // With the target dead or gone the allowed turn is 0, so the torpedo holds its course.
    const float allowedTurn = targetAlive ? turnRate : 0;
    const engine::Quaternion turned =
        farLaunch || !targetAlive ? engine::Quaternion::RotateTowards(cachedTransform->rotation(), look,
                                                                      allowedTurn * engine::Time::deltaTime())
                                  : look;
    // Only the yaw is kept, so the torpedo stays level and its depth does not change.
    cachedTransform->SetRotation(engine::Quaternion::Euler(0, turned.eulerAngles().y, 0));
    const engine::Vector3 step = engine::Vector3::forward() * (speed * engine::Time::deltaTime());
    cachedTransform->Translate(step);
    flightDistance += step.magnitude();
    if (flightDistance > FlightRange())
        Explode();
}

// Sorts the contact of this frame. A vehicle among the colliders outranks terrain touched at the
// same time, and Other is returned only when no collider belongs to a vehicle. None can also mean
// that vehicles were touched but none was chosen as the victim.
TorpedoDR::HitObject TorpedoDR::CheckHitting() {
    using Halvo::Constants::Layer;
    victim = nullptr;
    hitMask = ~MiscTools::GetLayerMask(
        {Layer::WATER, Layer::IGNORE_SHOOT, Layer::BONUS, Layer::TRAP, Layer::PARALLEL_WORLD});
    const std::vector<engine::Collider*> colliders =
        engine::Physics::OverlapSphere(SphereDetonationPosition(), HITTING_DISTANCE, hitMask, SOLIDS);
    if (colliders.empty())
        return HitObject::None;
    if (std::none_of(colliders.begin(), colliders.end(), [](engine::Collider* collider) {
            return collider->GetComponentInParent<VehicleController>() != nullptr;
        }))
        return HitObject::Other;
    const VehicleController* aimed = target.get();
    victim = GuidedItems::ChooseVictim(GuidedItems::VehiclesOf(colliders, ownerId, true), aimed,
                                       cachedTransform->position());
    if (!victim)
        return HitObject::None;
    // When the target is already gone, aimed is null while victim is not, so the result is Ship.
    return victim.get() == aimed ? HitObject::Target : HitObject::Ship;
}

// Each client finds contacts for itself, so this check keeps the damage from being sent once per
// client. What was sent is remembered for LogOutcome.
void TorpedoDR::SendDamage(VehicleController& struck) {
    if (!GuidedItems::RunsOwner(owner.get()))
        return;
    const std::int32_t damage = CalcPower(&struck);
    SendItemDamage(struck, damage, ownerId, SHELL_TYPE);
    damaged = &struck;
    damageSent = damage;
}

void TorpedoDR::Update() {
    if (!launched)
        return;
    if (!owner) {
        // Nobody is left to send the removal: every client ends its own copy.
        Explode();
        // Stops further updates of this copy, whenever the engine carries out the destruction.
        launched = false;
        engine::Object::Destroy(gameObject());
        return;
    }
    if (isExploded)
        return;
    // A destroyed target is dropped. The alarm ends with it, and the torpedo runs on along its
    // course and can still strike something else.
    if (const VehicleController* aimed = target.get(); aimed != nullptr && aimed->IsExploded()) {
        if (aimed->IsMain())
            LeaveAlarm();
        target = nullptr;
    }
    Move();
    // The contact has to be stored before Explode runs, because the explosion sound is chosen from
    // it. Damage is sent before exploding, so the log line can name the ship.
    hitObject = CheckHitting();
    if (hitObject == HitObject::Ship && victim)
        SendDamage(*victim);
    else if (hitObject == HitObject::Target && target)
        SendDamage(*target);
    if (hitObject == HitObject::Other) {
        // The owner's client explodes every copy; another client's contact ends only its own.
        auto* view = gameObject()->GetComponent<engine::rooms::NetworkView>();
        const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
        // RpcTarget::All includes this client, so when the call is accepted the local explosion
        // comes through OnExplodePhoton. If any condition fails, the copy is exploded directly.
        const bool told = GuidedItems::RunsOwner(owner.get()) && view != nullptr && view->ViewID() > 0 &&
                          client != nullptr && client->InRoom() &&
                          view->RPC(EXPLODE_METHOD, engine::rooms::RpcTarget::All, {});
        if (!told)
            Explode();
    } else if (hitObject != HitObject::None || flightDistance > OUT_OF_MAP_DISTANCE) {
        Explode();
    }
    // A torpedo that had exploded earlier returned above, so this is reached only in the frame of
    // the explosion and the outcome is logged once.
    if (isExploded)
        LogOutcome();
}

// Receives the explosion call on every client and drops it unless the sender runs the torpedo's
// owner.
void TorpedoDR::OnExplodePhoton(int sender) {
    if (!BattleItemRemoval::SenderRunsOwner(*this, sender)) {
        engine::Debug::LogWarning(
            core::Format("[TorpedoDR] Dropped \"{0}\" from actor {1}, who does not run the torpedo's owner.",
                         EXPLODE_METHOD, sender));
        return;
    }
    Explode();
}

void TorpedoDR::LogOutcome() const {
    if (!GuidedItems::RunsOwner(owner.get()))
        return;
    if (damaged) {
        engine::Debug::Log(
            core::Format("[TorpedoDR] Hit {0} for {1} damage", Named(damaged.get()), damageSent));
        return;
    }
    engine::Debug::Log(core::Format("[TorpedoDR] Missed {0}: {1} after {2:F0} m", Named(target.get()),
                                    engine::EnumName(hitObject), flightDistance));
}

// Called when the target dies, on exploding and on destruction. The flag makes the later calls do
// nothing, so the source is removed once.
void TorpedoDR::LeaveAlarm() {
    if (!inAlarm)
        return;
    inAlarm = false;
    alarmRemove(*cachedTransform);
}

// Only the first call has an effect. The children are switched off but the object itself stays,
// because the delayed removal and the damage acknowledgement still need it. The owner's client
// alone schedules that removal, 10 s ahead.
void TorpedoDR::Explode() {
    if (isExploded)
        return;
    isExploded = true;
    LeaveAlarm();
    engine::Transform* self = transform();
    for (int i = 0; i < self->childCount(); ++i)
        self->GetChild(i)->gameObject()->SetActive(false);
    PlayExplosionEffects();
    PlayExplosionSound();
    if (GuidedItems::RunsOwner(owner.get()))
        Invoke(
            DESTROY_CALL, [this] { DelayedNetworkDestroying(); }, DESTROY_DURATION);
}

void TorpedoDR::PlayExplosionEffects() {
    const PrefabsCollectionData* effects = prefabsCD.get();
    if (effects == nullptr)
        return;
    engine::Vector3 surface = cachedTransform->position();
    // The effect belongs at the sea surface, not at running depth: a torpedo at y -1 with no
    // detonation offset shows its burst at y 0.
    surface.y = 0;
    EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Hit),
                                      surface - offsetSphereDetonation, cachedTransform->rotation());
}

void TorpedoDR::PlayExplosionSound() {
    SoundsCollectionEnum kind = SoundsCollectionEnum::None;
    switch (hitObject) {
        case HitObject::Target:
        case HitObject::Ship:
            kind = SoundsCollectionEnum::HitVehicle;
            break;
        case HitObject::Other:
            kind = SoundsCollectionEnum::HitTerrain;
            break;
        // A torpedo that ran out of range or had no target touched nothing, so it ends without a
        // sound.
        default:
            return;
    }
    const engine::Vector3 position = cachedTransform->position();
    GuidedItems::PlaySound(soundsCD.get(), kind, position, position);
}

// Removes the torpedo early once its damage is acknowledged. The event must carry at least four
// objects, checked before any is read; the third is compared with the owner's id and the fourth
// with the shell type.
void TorpedoDR::OnTankDamageApplied(EventInfo_U& info) {
    if ((hitObject != HitObject::Target && hitObject != HitObject::Ship) ||
        !GuidedItems::RunsOwner(owner.get()) || info.objects.size() < 4 || !info.objects[2].IsInt() ||
        !info.objects[3].IsInt())
        return;
    if (info.objects[3].AsInt() != static_cast<std::int32_t>(SHELL_TYPE) ||
        info.objects[2].AsInt() != owner->OwnerId())
        return;
    // The pending delayed removal is cancelled first, so it cannot run again after this one.
    CancelInvoke();
    DelayedNetworkDestroying();
}

void TorpedoDR::DelayedNetworkDestroying() {
    GuidedItems::RemoveFromRoom(*this, owner.get());
}

// Also covers a copy that is removed before it exploded. The dispatcher was given a pointer to
// this object, so the subscription must not outlive it.
void TorpedoDR::OnDestroy() {
    LeaveAlarm();
    if (subscribed)
        Dispatcher::Unsubscribe<EventId::TankDamageApplied, &TorpedoDR::OnTankDamageApplied>(this);
    subscribed = false;
}

// Visits only the template's settings. The state of the run is left out, so every torpedo starts
// from the defaults in the header.
void TorpedoDR::Fields(engine::FieldVisitor& f) {
    f("prefabsCD", prefabsCD);
    f("soundsCD", soundsCD);
    f("offsetSphereDetonation", offsetSphereDetonation);
    f("offsetYPos", offsetYPos);
    f("speedRange", speedRange);
    f("speedRotationRange", speedRotationRange);
    f("accelerationDistance", accelerationDistance);
    f("isUseServerData", isUseServerData);
}
