/*
 * Carries a grenade from setup to blast or expiry. Init stores the aim point, launcher and hit
 * mask on a hidden object; Throw then places it, shows it, launches it and starts the arming and
 * lifetime clocks, so Init has to come first. Trigger contacts run through TryExplode, which lets
 * the launcher deal the damage before Explode plays effects and destroys the object. The
 * isExploded flag is shared by the blast and expiry paths, so whichever comes first shuts out the
 * other.
 */
#include "game/battle/vehicles/weapons/Grenade.h"

#include <cmath>

#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/GrenadeLauncher.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableInfo.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(Grenade, "Grenade");

namespace {

constexpr const char* EXPIRE_CALL = "Expire";

float Now() {
    return engine::Time::time();
}

}  // namespace

void Grenade::Fields(engine::FieldVisitor& f) {
    f("explosionEffect", explosionEffect);
    f("explosionSounds", explosionSounds);
    f("speed", speed);
}

engine::SphereCollider* Grenade::Trigger() const {
    return sphereCollider.get();
}

engine::Rigidbody* Grenade::Body() const {
    return rigidbody.get();
}

void Grenade::Awake() {
    Bind();
}

// Looks up only the references that are still empty, so Awake, Init and Throw can each call it
// without depending on which of them ran first.
void Grenade::Bind() {
    if (!rigidbody) {
        rigidbody = GetComponent<engine::Rigidbody>();
        if (rigidbody)
            rigidbody->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
    }
    if (!sphereCollider)
        sphereCollider = GetComponentInChildren<engine::SphereCollider>(true);
}

void Grenade::Init(GrenadeLauncher& thrower, const ConsumableInfo& consumable, engine::Vector3 aim) {
    Bind();
    gameObject()->SetActive(false);
    aimPosition = aim;
    launcher = &thrower;
    // This radius decides how near a collider must come to set the grenade off. The reach of the
    // damage is a separate value, which the launcher reads from the consumable's radius.
    if (sphereCollider)
        sphereCollider->SetRadius(consumable.activationRadius);
    const VehicleController* owner = thrower.Owner();
    // The owner's own layer is taken out so the grenade cannot go off on the vehicle that threw
    // it. With no owner the mask is 0, no contact passes CheckExplosion, and the grenade ends
    // through Expire.
    hitMask = owner ? MiscTools::ExcludeLayerFromMask(owner->HitMask(), owner->OwnLayer()) : 0;
}

void Grenade::Throw(engine::Vector3 fromPosition, engine::Quaternion rotation, float activationDuration) {
    transform()->SetPositionAndRotation(fromPosition, rotation);
    gameObject()->SetActive(true);
    Bind();
    // Straight-line distance over speed: at 185, a target 370 away gives 2 s. A speed of zero or
    // less skips the division.
    flightTime = speed > 0 ? engine::Vector3::Distance(fromPosition, aimPosition) / speed : 0;
    // Written as a negated comparison so that a NaN time also falls back to the minimum.
    if (!(flightTime >= MIN_FLIGHT_TIME))
        flightTime = MIN_FLIGHT_TIME;
    // VelocityChange applies the value as a velocity regardless of the body's mass, which the
    // ballistic formula relies on.
    if (rigidbody)
        rigidbody->AddForce(CalculateThrowForce(fromPosition, aimPosition, flightTime),
                            engine::ForceMode::VelocityChange);
    activationTime = Now() + activationDuration;
    Invoke(
        EXPIRE_CALL, [this] { Expire(); }, MAX_LIFETIME);
}

// Solves the ballistic equation for the start velocity: the horizontal offset is covered evenly
// over the time, and half of gravity times the time is added upwards to cancel the fall. For a
// level target 185 away and 1 s, that gives 185 along the ground and 4.905 up.
engine::Vector3 Grenade::CalculateThrowForce(engine::Vector3 origin, engine::Vector3 target,
                                             float timeToTarget) {
    const float t = timeToTarget >= MIN_FLIGHT_TIME ? timeToTarget : MIN_FLIGHT_TIME;
    engine::Vector3 flat = target - origin;
    flat.y = 0;
    const float distance = flat.magnitude();
    // A target straight above or below has no horizontal direction, and the check avoids dividing
    // by its zero length.
    engine::Vector3 velocity =
        distance > 0 ? flat * (1.0F / distance) * (distance / t) : engine::Vector3::zero();
    velocity.y = (target.y - origin.y) / t + 0.5F * GRAVITY * t;
    return velocity;
}

bool Grenade::IsActivated() const {
    return Now() > activationTime;
}

bool Grenade::CheckExplosion(const engine::Collider& collider) const {
    // The layer number picks one bit of the mask: layer 3 tests the bit of value 8.
    return IsActivated() && !isExploded && (hitMask & (1 << collider.gameObject()->layer())) != 0;
}

void Grenade::OnTriggerEnter(engine::Collider* other) {
    if (other != nullptr)
        TryExplode(*other);
}

// A collider that entered before the grenade was armed gets no second enter event, so the stay
// event retries it until arming time has passed.
void Grenade::OnTriggerStay(engine::Collider* other) {
    if (other != nullptr)
        TryExplode(*other);
}

void Grenade::TryExplode(engine::Collider& collider) {
    if (!CheckExplosion(collider))
        return;
    // Comes before Explode because the launcher reads the grenade's position and drops it from its
    // list. If the launcher is already gone, the blast still plays, without damage.
    if (GrenadeLauncher* thrower = launcher.get())
        thrower->SendDamage(&collider, *this);
    Explode();
}

void Grenade::Explode() {
    isExploded = true;
    CancelInvoke(EXPIRE_CALL);
    PlayEffects();
    engine::Object::Destroy(gameObject());
}

void Grenade::PlayEffects() {
    const engine::Vector3 position = transform()->position();
    if (explosionEffect)
        EffectPoolDispatcher::GetFromPool(explosionEffect.get(), position, engine::Quaternion::identity());
    AudioDispatcher::PlayClipAtPosition(CollectionExtensions::GetRandomItemOrDefault(explosionSounds).get(),
                                        position);
}

// Ends the grenade without effects or damage, but still reports to the launcher, which would
// otherwise keep counting it as in flight.
void Grenade::Expire() {
    if (isExploded)
        return;
    isExploded = true;
    engine::Debug::Log(core::Format(
        "[GrenadeLauncher] A grenade touched nothing in {0} s and ends without a blast.", MAX_LIFETIME));
    if (GrenadeLauncher* thrower = launcher.get())
        thrower->DestroyIfDamageSent(*this);
    engine::Object::Destroy(gameObject());
}
