/*
 * Chooses between two particle systems by isEnter and plays the chosen one, doing nothing when it
 * is not set.
 */
#include "game/battle/props/CollisionWithParticleSystem.h"

#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(CollisionWithParticleSystem, "CollisionWithParticleSystem");

void CollisionWithParticleSystem::CollisionAction(bool isEnter) {
    engine::ParticleSystem* played = isEnter ? particleSystemEnter.get() : particleSystemExit.get();
    if (played != nullptr)
        played->Play();
}

void CollisionWithParticleSystem::Fields(engine::FieldVisitor& f) {
    // Keeps selfReaction among the visited fields; the base's collision callbacks do nothing
    // without it.
    CollisionBase::Fields(f);
    f("particleSystemEnter", particleSystemEnter);
    f("particleSystemExit", particleSystemExit);
}
