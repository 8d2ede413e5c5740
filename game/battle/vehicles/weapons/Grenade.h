#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

namespace engine {
class AudioClip;
class Collider;
class GameObject;
class Rigidbody;
class SphereCollider;
}  // namespace engine
class ConsumableInfo;
class GrenadeLauncher;

// One thrown grenade, a local object on every client: it flies a ballistic path to its aim point and blows
// up on the first contact in its hit mask once armed. One that touches nothing ends after a bounded
// lifetime, so that its launcher is not held for ever.
class Grenade : public engine::Script {
public:
    // Seconds after the throw.
    static constexpr float MAX_LIFETIME = 10;
    // A throw at its own aim point (or with no speed) still takes one physics step.
    static constexpr float MIN_FLIGHT_TIME = 0.02F;
    // The physics world's pull, metres per second squared.
    static constexpr float GRAVITY = 9.81F;

    // Template-set.
    engine::Ref<engine::GameObject> explosionEffect;
    std::vector<engine::Ref<engine::AudioClip>> explosionSounds;
    float speed = 185;

    void Init(GrenadeLauncher& launcher, const ConsumableInfo& consumable, engine::Vector3 aimPosition);
    void Throw(engine::Vector3 fromPosition, engine::Quaternion rotation, float activationDuration);
    // The launch velocity that reaches `target` after `timeToTarget` seconds under gravity.
    static engine::Vector3 CalculateThrowForce(engine::Vector3 origin, engine::Vector3 target,
                                               float timeToTarget);
    bool CheckExplosion(const engine::Collider& collider) const;
    void TryExplode(engine::Collider& collider);
    void Explode();
    void PlayEffects();
    bool IsActivated() const;

    bool IsExploded() const { return isExploded; }
    int HitMask() const { return hitMask; }
    float ActivationTime() const { return activationTime; }
    engine::Vector3 AimPosition() const { return aimPosition; }
    float FlightTime() const { return flightTime; }
    engine::SphereCollider* Trigger() const;
    engine::Rigidbody* Body() const;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void Bind();
    void Expire();

    bool isExploded = false;
    int hitMask = 0;
    float activationTime = 0;
    float flightTime = 0;
    engine::Vector3 aimPosition;
    engine::Ref<engine::SphereCollider> sphereCollider;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<GrenadeLauncher> launcher;
};
