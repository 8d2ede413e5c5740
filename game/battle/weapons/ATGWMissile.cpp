/*
 * Flies a guided missile frame by frame and turns its first contact into damage, a blast and a
 * removal. OnInstantiate places it at the shot point, records both ends of the launch line and
 * sets `launched`, which opens Update. Update steers through Move, tests through CheckHitting and
 * ends the flight through Explode. CheckHitting leaves its findings in `victim` and `hit`, which
 * the damage and blast steps read, so the order within a frame matters. After the blast the object
 * lingers until an acknowledgement or a timer calls DelayedNetworkDestroying.
 */
#include "game/battle/weapons/ATGWMissile.h"

#include <algorithm>

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/VehicleController.h"
#include "game/battle/weapons/BattleItemRemoval.h"
#include "game/battle/weapons/GuidedItems.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(ATGWMissile, "ATGWMissile");

namespace {

constexpr const char* DESTROY_CALL = "DelayedNetworkDestroying";
// Zones of the map and of props are triggers: nothing a missile strikes.
constexpr auto SOLIDS = engine::QueryTriggerInteraction::Ignore;

// An empty clip list means silence; the check also keeps GetRandomItem from having to pick out of
// nothing.
void PlayRandom(const std::vector<engine::Ref<engine::AudioClip>>& clips, engine::Vector3 position) {
    if (!clips.empty())
        AudioDispatcher::PlayClipAtPosition(CollectionExtensions::GetRandomItem(clips).get(), position);
}

}  // namespace

void ATGWMissile::Awake() {
    BattleItemRemoval::Listen(*this);
}

void ATGWMissile::OnInstantiate(double timestamp) {
    SuperWeapon::OnInstantiate(timestamp);
    if (!IsSetUp())
        return;
    // Set before the owner check, so that Update still runs for an ownerless missile and destroys
    // it on its next pass.
    launched = true;
    // Without its owner there is no shot point to leave from nor mask to strike with.
    if (!owner) {
        Explode();
        return;
    }
    Dispatcher::Subscribe<EventId::TankDamageApplied, &ATGWMissile::OnTankDamageApplied>(
        this, DAMAGE_APPLIED_PRIORITY);
    subscribed = true;
    // The missile has to stand at the shot point before SetTargetPosition runs, because a null
    // target explodes it there and then, and the blast shows at its current position.
    SetPosition();
    SetTargetPosition();
    // Takes the owner's own layer out of the mask: an owner on layer 9 loses bit 1 << 9, that is
    // 512. The remainder keeps the shift below the width of the int.
    hitMask = owner->HitMask() & ~(1 << (owner->OwnLayer() % 32));
    engine::Transform* self = transform();
    EffectPoolDispatcher::GetFromPool(shotEffect.get(), self->position(), self->rotation(),
                                      shotPoint.get() != nullptr, shotPoint.get());
    PlayRandom(shotSounds, self->position());
    if (owner->IsMain()) {
        EventInfo_I shots(static_cast<std::int32_t>(SHELL_TYPE));
        Dispatcher::Send<EventId::MyTankShots>(shots);
    }
}

// The aim point is held in the target's local space, so it moves and turns with the vehicle. Each
// call refreshes the stored world point, which is what a missile without a target goes on
// measuring against.
engine::Vector3 ATGWMissile::TargetPosition() {
    if (const VehicleController* aimed = target.get())
        lastTargetPosition = aimed->transform()->TransformPoint(aimPointLocalToTarget);
    return lastTargetPosition;
}

void ATGWMissile::SetPosition() {
    engine::Transform* point = owner ? owner->GetShotPoint(*this) : nullptr;
    if (point == nullptr)
        return;
    shotPoint = point;
    engine::Transform* self = transform();
    // Parenting, resetting the local pose and unparenting makes the missile take over the shot
    // point's pose while leaving it free of the vehicle's later movement.
    self->SetParent(point);
    self->SetLocalPosition(engine::Vector3::zero());
    self->SetLocalRotation(engine::Quaternion::identity());
    self->SetLocalScale(engine::Vector3::one());
    self->SetParent(nullptr);
    initialPosition = self->position();
}

void ATGWMissile::SetTargetPosition() {
    if (!target) {
        engine::Debug::LogError("Cannot guide missile. Target is null!");
        Explode();
        return;
    }
    // Stays fixed after launch, so Move's choice between a far and a near launch does not change
    // when the target drives closer.
    initialTargetPosition = TargetPosition();
}

void ATGWMissile::Move() {
    engine::Transform* self = transform();
    const engine::Vector3 toTarget = TargetPosition() - self->position();
    const float distance = toTarget.magnitude();
    engine::Vector3 direction = distance > 0 ? toTarget / distance : self->forward();
    // Progress compares the distance flown with the distance still left, not with the whole path.
    // With 30 flown and 60 left it is 0.5; at the default settings that gives a speed of 20 + 30 *
    // 0.5 = 35 and a turn rate of 100. It reaches 1 as soon as the flown part equals the rest, and
    // is set to 1 at zero distance to avoid the division.
    flightProgress = distance > 0 ? std::clamp(flightDistance / distance, 0.0F, 1.0F) : 1.0F;
    const float turnRate = rotationMinSpeed + (rotationMaxSpeed - rotationMinSpeed) * flightProgress;
    const float speed = minSpeed + (maxSpeed - minSpeed) * flightProgress;
    const bool farLaunch =
        engine::Vector3::Distance(initialPosition, initialTargetPosition) > MIN_DISTANCE_TO_TARGET;
    const VehicleController* aimed = target.get();
    const bool targetAlive = aimed != nullptr && aimed->IsAvailable();
    // A far launch first leaves the tube straight: until accelerationDistance is flown, the wanted
    // direction is the current heading.
    if (farLaunch && flightDistance < accelerationDistance)
        direction = self->forward();
    const engine::Vector3 step = engine::Vector3::forward() * (speed * engine::Time::deltaTime());
    const engine::Quaternion look = engine::Quaternion::LookRotation(direction);
    // A lost or unavailable target gives a turn of zero, so RotateTowards keeps the heading and
    // the missile flies straight on. A near launch at a living target skips the turn limit and
    // faces the aim point at once.
    const float allowedTurn = targetAlive ? turnRate : 0;
    if (farLaunch || !targetAlive)
        self->SetRotation(engine::Quaternion::RotateTowards(self->rotation(), look,
                                                            allowedTurn * engine::Time::deltaTime()));
    else
        self->SetRotation(look);
    // The step runs along the fixed forward axis and not along `direction`, so the new rotation
    // must be set first to steer it.
    self->Translate(step);
    flightDistance += step.magnitude();
}

bool ATGWMissile::CheckHitting() {
    // Cleared on each call, since Update sends damage to whatever `victim` holds and the blast is
    // placed by `hit`.
    victim = nullptr;
    hit = engine::RaycastHit{};
    const engine::Transform* self = transform();
    const std::vector<engine::Collider*> colliders =
        engine::Physics::OverlapSphere(self->position(), HITTING_DISTANCE, hitMask, SOLIDS);
    if (colliders.empty())
        return false;
    const VehicleController* aimed = target.get();
    victim = GuidedItems::ChooseVictim(
        GuidedItems::VehiclesOf(colliders, owner ? owner->PlayerId() : -1, false), aimed, self->position());
    const VehicleController* struck = victim.get();
    // Contact without a chosen vehicle still ends the flight. `hit` stays empty then, so the blast
    // falls back to the missile's own position.
    if (struck == nullptr)
        return true;
    engine::Physics::Raycast(self->position(), self->forward(), hit, HIT_CHECK_RAY_LENGTH, hitMask, SOLIDS);
    const engine::Transform* met = hit.collider ? hit.collider->transform() : nullptr;
    if (met != nullptr && (met == struck->transform() || met->IsChildOf(struck->transform())))
        return true;
    // The ray only places the blast. A mismatch is logged, but the victim chosen from the sphere
    // stands and still takes the damage.
    engine::Debug::LogWarning("Victim (" + struck->gameObject()->name() + ") and hit transform (" +
                              (met ? met->gameObject()->name() : std::string()) + ") are not matching!");
    return true;
}

void ATGWMissile::SendDamage(VehicleController& struck) {
    if (!GuidedItems::RunsOwner(owner.get()))
        return;
    SendItemDamage(struck, CalcPower(&struck), owner->PlayerId(), SHELL_TYPE);
}

// Measured from the aim point, not from the launch point; once the target is gone, the last stored
// point serves.
bool ATGWMissile::CheckOutOfMap() {
    return engine::Vector3::Distance(transform()->position(), TargetPosition()) > OUT_OF_MAP_DISTANCE;
}

void ATGWMissile::Update() {
    if (!launched)
        return;
    // Tested before `isExploded`, so a missile already waiting for its removal is also cleared
    // away when its owner disappears.
    if (!owner) {
        // Nobody is left to send the removal: every client ends its own copy.
        Explode();
        launched = false;
        engine::Object::Destroy(gameObject());
        return;
    }
    if (isExploded)
        return;
    Move();
    const bool contact = CheckHitting();
    if (VehicleController* struck = victim.get())
        SendDamage(*struck);
    if (contact || CheckOutOfMap())
        Explode();
}

void ATGWMissile::Explode() {
    // Several paths lead here, and the flag lets just the first one through, so the blast and the
    // timer are not doubled.
    if (isExploded)
        return;
    isExploded = true;
    engine::Transform* self = transform();
    // Just the children are switched off: the missile's own object must live on to receive the
    // acknowledgement or the timer.
    for (int i = 0; i < self->childCount(); ++i)
        self->GetChild(i)->gameObject()->SetActive(false);
    PlayExplosionEffects();
    if (GuidedItems::RunsOwner(owner.get()))
        Invoke(
            DESTROY_CALL, [this] { DelayedNetworkDestroying(); }, DESTROY_DURATION);
}

void ATGWMissile::PlayExplosionEffects() {
    engine::Transform* self = transform();
    engine::Transform* met = hit.collider ? hit.collider->transform() : nullptr;
    const engine::Quaternion facing =
        met ? engine::Quaternion::LookRotation(hit.normal) : engine::Quaternion::identity();
    // Three cases: a vehicle victim with a ray hit gets the target effect on the struck transform,
    // a ray hit alone the default effect at that point, and no ray hit the default effect at the
    // missile.
    if (victim && met != nullptr)
        EffectPoolDispatcher::GetFromPool(targetExplosionEffect.get(), hit.point, facing, true, met);
    else if (met != nullptr)
        EffectPoolDispatcher::GetFromPool(defaultExplosionEffect.get(), hit.point, facing);
    else
        EffectPoolDispatcher::GetFromPool(defaultExplosionEffect.get(), self->position(), self->rotation());
    PlayRandom(explosionSounds, self->position());
}

// The payload is checked for length and integer type before it is read: entry 2 must equal the
// owner's OwnerId() and entry 3 this shell type. Anything else leaves the timer running.
void ATGWMissile::OnTankDamageApplied(EventInfo_U& info) {
    // A missile still in flight has not struck anyone yet: the acknowledgement is another's.
    if (!isExploded || !GuidedItems::RunsOwner(owner.get()) || info.objects.size() < 4 ||
        !info.objects[2].IsInt() || !info.objects[3].IsInt())
        return;
    if (info.objects[3].AsInt() != static_cast<std::int32_t>(SHELL_TYPE) ||
        info.objects[2].AsInt() != owner->OwnerId())
        return;
    // Stops the pending timer first, so the removal is not requested a second time.
    CancelInvoke();
    DelayedNetworkDestroying();
}

void ATGWMissile::DelayedNetworkDestroying() {
    GuidedItems::RemoveFromRoom(*this, owner.get());
}

void ATGWMissile::OnDestroy() {
    // A missile that left OnInstantiate early never subscribed, hence the flag. For the others the
    // dispatcher holds `this`, which must not outlive the object.
    if (subscribed)
        Dispatcher::Unsubscribe<EventId::TankDamageApplied, &ATGWMissile::OnTankDamageApplied>(this);
    subscribed = false;
}

void ATGWMissile::Fields(engine::FieldVisitor& f) {
    f("defaultExplosionEffect", defaultExplosionEffect);
    f("targetExplosionEffect", targetExplosionEffect);
    f("shotEffect", shotEffect);
    f("shotSounds", shotSounds);
    f("explosionSounds", explosionSounds);
    f("minSpeed", minSpeed);
    f("maxSpeed", maxSpeed);
    f("rotationMinSpeed", rotationMinSpeed);
    f("rotationMaxSpeed", rotationMaxSpeed);
    f("accelerationDistance", accelerationDistance);
}
