#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/render/fwd.h"
#include "engine/routine/Routine.h"
#include "game/core/tools/Hook.h"

// Where the effects below the battle find the battle's later layers.
struct EffectsLinks {
    // The battle camera's transform; none outside a battle.
    static inline core::Hook<engine::Transform*()> battleCamera{"EffectsLinks::battleCamera"};
    // The player's own vehicle in battle; none before it appears.
    static inline core::Hook<engine::Transform*()> myVehicle{"EffectsLinks::myVehicle"};
};

// Recolours or fades every particle system of an effect at once.
class ParticleSystemWrapper : public engine::Script {
public:
    struct ParticleSystemChild {
        engine::Ref<engine::ParticleSystem> ParticleSystem;
        engine::Color InitialColor;
    };

    // Each child's start colour keeps its colour channels; its alpha becomes the one it woke with × factor.
    void SetChildrenAlpha(float factor);
    void SetChildrenColor(engine::Color color);

    void Awake() override;

    std::vector<ParticleSystemChild> children;
};

// Tells whoever listens, on its first frame, that its particle system has started (the map's thunder light
// flashes with the lightning effects).
class ParticleSystemEvents : public engine::Script {
public:
    // This client's listeners; they stay until they remove themselves.
    static engine::Event<engine::ParticleSystem*>& Started();

    void Awake() override;
    void Start() override;

    engine::Ref<engine::ParticleSystem> particleSystem;
};

// Plays its particle system for a while and stops it for a while, by turns, each time scaled by a random
// factor between `randomizeRatio` and 1.
class ParticleBreaker : public engine::Script {
public:
    void Awake() override;
    void Fields(engine::FieldVisitor& f) override;

    float workTime = 0;
    float silenceTime = 0;
    float randomizeRatio = 1;

private:
    engine::Routine Breaking();
    float Scaled(float seconds) const;

    engine::Ref<engine::ParticleSystem> particleSystem;
};

// Emits only while the battle camera is within `maxDistance`.
class Particles_LOD : public engine::Script {
public:
    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    float maxDistance = 30;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<engine::ParticleSystem> psys;
    float distance = 0;
};

// Shorter-lived particles the faster the object moves: a wake that stays behind a standing ship and
// stretches less behind a fast one.
class ParticleLifeTmeFromSpeed : public engine::Script {
public:
    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    float divideVelocity = 100;
    float defaultLifeTimeParticles = 3;
    float accelerationLifeTimeParticles = 0.8F;
    float currentVelocity = 0;

private:
    engine::Ref<engine::ParticleSystem> _ps;
    engine::Vector3 _velocity;
    engine::Vector3 _pos;
    float _objVelocity = 0;
    float _normalizeVelocity = 0;
};

// Plays its particle system when a vehicle enters its trigger, at most once per `duration`.
class PlayFxByTrigger : public engine::Script {
public:
    static constexpr int TRIGGER_LAYER = 11;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::GameObject> obj;
    engine::Ref<engine::ParticleSystem> particleObject;
    float duration = 0;
    float nextPlayTime = 0;
};
