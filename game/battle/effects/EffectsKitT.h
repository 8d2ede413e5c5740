#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/time/Range.h"

// One particle system of a kit, with the start lifetimes it takes from slow to fast.
class EffectsKitTItem {
public:
    EffectsKitTItem() = default;
    explicit EffectsKitTItem(engine::ParticleSystem* particleSystem) : particleSystem(particleSystem) {}

    engine::ParticleSystem* ParticleSystem() const { return particleSystem.get(); }
    const Halvo::Range::Range& StartLifeTimeRange() const { return startLifeTimeRange; }
    void Custom() {}

    void Fields(engine::FieldVisitor& f);

    engine::Ref<engine::ParticleSystem> particleSystem;
    Halvo::Range::Range startLifeTimeRange;
};

// A named set of particle systems that a vehicle's effects controller plays and stops as one, through the
// main system that holds the others below it.
class EffectsKitT : public engine::Script {
public:
    float divideVelocity = 100;
    engine::Ref<engine::ParticleSystem> mainParticleSystem;
    std::vector<EffectsKitTItem> effectsKitTItems;

    const std::vector<EffectsKitTItem>& EffectsKitTItems() const { return effectsKitTItems; }
    engine::ParticleSystem* MainParticleSystem() const { return mainParticleSystem.get(); }

    // One item per particle system on the active objects of the kit, without a lifetime range.
    void AutoFill();
    bool isPlaying() const;
    void Play();
    void Stop();
    void Custom();

    void Fields(engine::FieldVisitor& f) override;
};
