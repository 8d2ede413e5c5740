/*
 * Carries an effect along with a target by storing its offset once and applying it in each
 * LateUpdate. SetTarget takes the offset and wakes the mover; when the effect's particles are
 * over, LateUpdate disables it until Wake.
 */
#include "game/effects/EffectMover.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(EffectMover, "EffectMover");

void EffectMover::SetTarget(engine::Transform* value, bool keepRotationOfTarget) {
    target = value;
    needKeepRotationOfTarget = keepRotationOfTarget;
    // The offset comes from where the effect stands now, so it must be placed before this call.
    // With an unturned, unscaled target at x 10 and the effect at x 12, it is 2 along x.
    localPositionToTarget =
        value != nullptr ? value->InverseTransformPoint(transform()->position()) : engine::Vector3::zero();
    Wake();
}

void EffectMover::Move() {
    const engine::Transform* followed = target.get();
    if (followed == nullptr)
        return;
    transform()->SetPosition(followed->TransformPoint(localPositionToTarget));
    if (needKeepRotationOfTarget)
        transform()->SetRotation(followed->rotation());
}

void EffectMover::Wake() {
    if (!enabled())
        SetEnabled(true);
}

// An object without particles never tells that it is over, so its mover never rests.
bool EffectMover::Over() {
    // Particle systems added after the first search are not watched.
    if (!particlesFound) {
        for (engine::ParticleSystem* system :
             gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
            particles.emplace_back(system);
        particlesFound = true;
    }
    // A destroyed system counts as over.
    return !particles.empty() && std::none_of(particles.begin(), particles.end(), [](const auto& system) {
        const engine::ParticleSystem* alive = system.get();
        return alive != nullptr && alive->IsAlive();
    });
}

void EffectMover::LateUpdate() {
    Move();
    if (Over())
        SetEnabled(false);
}
