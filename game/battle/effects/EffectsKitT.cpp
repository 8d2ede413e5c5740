/*
 * Plays and stops a set of particle systems through its main one, and answers for the whole set by
 * asking its items. The items come from the stored fields or from AutoFill.
 */
#include "game/battle/effects/EffectsKitT.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(EffectsKitT, "EffectsKitT");

void EffectsKitTItem::Fields(engine::FieldVisitor& f) {
    f("particleSystem", particleSystem);
    f("startLifeTimeRange", startLifeTimeRange);
}

void EffectsKitT::AutoFill() {
    // Filling again replaces the items instead of doubling them, and lifetime ranges set before
    // are lost.
    effectsKitTItems.clear();
    for (engine::ParticleSystem* system : GetComponentsInChildren<engine::ParticleSystem>())
        effectsKitTItems.emplace_back(system);
}

bool EffectsKitT::isPlaying() const {
    // Looks at the items and not at the main system: a kit with no items reports false even while
    // its main system plays.
    for (const EffectsKitTItem& item : effectsKitTItems)
        if (const engine::ParticleSystem* system = item.ParticleSystem(); system && system->isPlaying())
            return true;
    return false;
}

void EffectsKitT::Play() {
    if (engine::ParticleSystem* system = mainParticleSystem.get())
        system->Play();
}

void EffectsKitT::Stop() {
    if (engine::ParticleSystem* system = mainParticleSystem.get())
        system->Stop();
}

void EffectsKitT::Custom() {
    for (EffectsKitTItem& item : effectsKitTItems)
        item.Custom();
}

void EffectsKitT::Fields(engine::FieldVisitor& f) {
    f("divideVelocity", divideVelocity);
    f("mainParticleSystem", mainParticleSystem);
    f("effectsKitTItems", effectsKitTItems);
}
