#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/render/fwd.h"
#include "game/core/bus/fwd.h"

class AircraftController;

// The warplane's effects: speed streaks and wing-tip trails by its speed and the graphics detail, fire and
// smoke on the own aircraft as its health falls, and a sound-barrier burst when it speeds through three
// quarters of its range. It listens to its own aircraft's events only.
class VehicleEffectsControllerCDL : public engine::Script {
public:
    static constexpr float SPEED_EFFECT_ALPHA = 27.0F / 255.0F;
    static constexpr float FIRE_START_HEALTH_RATIO_THRESHOLD = 0.5F;
    static constexpr float SMOKE_START_HEALTH_RATIO_THRESHOLD = 0.4F;
    static constexpr float SOUND_BARRIER_ACCELERATION_PROGRESS_THRESHOLD = 0.75F;
    static constexpr float SOUND_BARRIER_INTERVAL = 10;
    static constexpr engine::Color FIRE_START_COLOR{0, 0, 0, 1};
    static constexpr engine::Color FIRE_FINAL_COLOR{1, 0.47F, 0, 1};
    static constexpr engine::Color SMOKE_START_COLOR{0.35F, 0.35F, 0.35F, 1};
    static constexpr engine::Color SMOKE_FINAL_COLOR{0, 0, 0, 1};
    static constexpr int EVENT_PRIORITY = 3;

    engine::Ref<engine::GameObject> speedEffect;
    std::vector<engine::Ref<engine::ParticleSystem>> trailEffects;
    engine::Ref<engine::GameObject> fireEffect;
    engine::Ref<engine::GameObject> smokeEffect;
    engine::Ref<engine::GameObject> soundBarrierEffectPrefab;
    engine::Ref<engine::Transform> soundBarrierEffectPoint;

    // Once a frame from the own warplane, with its acceleration direction.
    void UpdateEffects(float accelerationValue);
    void CollectEffects();
    void SetDamageEffects();
    void SetDeathEffects();
    void UpdateSpeedEffect(float accelerationValue);
    void UpdateSoundBarrierEffect();

    float LastSoundBarrierTime() const { return lastSoundBarrierTime; }

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool IsThisAircraft(int playerId) const;
    bool IsMainAircraft() const;
    void OnAircraftJoinedBattle(EventInfo_I& info);
    void OnAircraftHealthChanged(EventInfo_II& info);
    void OnAircraftKilled(EventInfo_III& info);
    void OnAircraftRespawned(EventInfo_I& info);

    engine::Ref<AircraftController> aircraftController;
    std::vector<engine::Ref<engine::ParticleSystem>> speedEffects;
    float previousAccelerationProgress = 0;
    float lastSoundBarrierTime = 0;
};
