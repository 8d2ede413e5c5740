/*
 * Flies a guided missile from its launch to its burst. OnInstantiate shows and announces the shot
 * once the launch steps have passed; from then on Update moves the missile, tests for contact,
 * sends the damage and explodes it, in that order. CheckHitting leaves its result in victim and
 * hit: Update reads the first to send damage, and PlayExplosionEffects reads both to choose the
 * effect and its place. Speed and turn rate grow together with the flight's progress.
 */
#include "game/battle/vehicles/weapons/ATGWMissile.h"

#include "engine/assets/Asset.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/GuidedItems.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(ATGWMissile, "ATGWMissile");

namespace {

// Zones of the map and of props are triggers: nothing a missile strikes.
constexpr auto SOLIDS = engine::QueryTriggerInteraction::Ignore;

}  // namespace

void ATGWMissile::OnInstantiate(double timestamp) {
    if (!BeginLaunch(timestamp))
        return;
    // Without its owner there is no shot point to leave from nor mask to strike with.
    if (!owner) {
        Explode();
        return;
    }
    if (!ArmLaunch())
        return;
    engine::Transform* self = transform();
    // The flag tells the pool whether there is a shot point to go with the effect; without one the
    // effect still plays at the missile's own pose.
    EffectPoolDispatcher::GetFromPool(shotEffect.get(), self->position(), self->rotation(),
                                      shotPoint.get() != nullptr, shotPoint.get());
    AudioDispatcher::PlayRandomClipAtPosition(shotSounds, self->position());
    AnnounceShot();
}

// Without an owner or a shot point the missile stays where it was spawned.
void ATGWMissile::SetPosition() {
    engine::Transform* point = owner ? owner->GetShotPoint(*this) : nullptr;
    if (point != nullptr)
        PlaceAt(point, engine::Vector3::zero(), engine::Quaternion::identity());
}

// Linear in flightProgress: with the default 0 and 200 the missile cannot turn at progress 0 and
// turns at 100 half way.
float ATGWMissile::TurnRate() const {
    return rotationMinSpeed + (rotationMaxSpeed - rotationMinSpeed) * flightProgress;
}

// The same blend as the turn rate: the defaults 20 and 50 give 35 half way.
float ATGWMissile::Speed() const {
    return minSpeed + (maxSpeed - minSpeed) * flightProgress;
}

void ATGWMissile::Move() {
    Steer(MIN_DISTANCE_TO_TARGET, false);
}

// The result tells of contact, not of a victim: true with a null victim means that the sphere
// touched something that gave no vehicle to strike, such as the ground.
bool ATGWMissile::CheckHitting() {
    // Both results are cleared first, so a frame without contact cannot pass on the victim or
    // surface of an earlier one.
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
    if (struck == nullptr)
        return true;
    // The sphere gives no surface point, so a ray along the nose fetches the point and normal for
    // the explosion. It is cast only once a victim is chosen.
    engine::Physics::Raycast(self->position(), self->forward(), hit, HIT_CHECK_RAY_LENGTH, hitMask, SOLIDS);
    const engine::Transform* met = hit.collider ? hit.collider->transform() : nullptr;
    // A vehicle's colliders may sit on its child parts, so a hit on a descendant counts as a hit
    // on the vehicle.
    if (met != nullptr && (met == struck->transform() || met->IsChildOf(struck->transform())))
        return true;
    // A mismatch is only logged: the contact stands and the victim still takes the damage.
    engine::Debug::LogWarning("Victim (" + struck->gameObject()->name() + ") and hit transform (" +
                              (met ? met->gameObject()->name() : std::string()) + ") are not matching!");
    return true;
}

// Measured from the target's position and not from the map's edge; the missile is given up beyond
// 1500.
bool ATGWMissile::CheckOutOfMap() {
    return engine::Vector3::Distance(transform()->position(), TargetPosition()) > OUT_OF_MAP_DISTANCE;
}

void ATGWMissile::Update() {
    if (!FliesThisFrame())
        return;
    Move();
    // Tested after the move, at the place where the missile is now drawn. Damage goes out before
    // Explode, while victim still holds this frame's result.
    const bool contact = CheckHitting();
    if (VehicleController* struck = victim.get())
        SendDamage(*struck);
    if (contact || CheckOutOfMap())
        Explode();
}

void ATGWMissile::PlayExplosionEffects() {
    engine::Transform* self = transform();
    engine::Transform* met = hit.collider ? hit.collider->transform() : nullptr;
    const engine::Quaternion facing =
        met ? engine::Quaternion::LookRotation(hit.normal) : engine::Quaternion::identity();
    // The victim's effect goes to whatever the ray met, even if that is not the victim. After
    // contact without a victim no ray was cast, so hit is empty and the last branch plays the
    // default effect at the missile's own pose.
    if (victim && met != nullptr)
        EffectPoolDispatcher::GetFromPool(targetExplosionEffect.get(), hit.point, facing, true, met);
    else if (met != nullptr)
        EffectPoolDispatcher::GetFromPool(defaultExplosionEffect.get(), hit.point, facing);
    else
        EffectPoolDispatcher::GetFromPool(defaultExplosionEffect.get(), self->position(), self->rotation());
    AudioDispatcher::PlayRandomClipAtPosition(explosionSounds, self->position());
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
    // Declared in the base class, unlike the members above.
    f("accelerationDistance", accelerationDistance);
}
