#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/core/bus/fwd.h"

namespace engine {
class ParticleSystem;
class ParticleSystemRenderer;
}  // namespace engine
class ParticleSystemWrapper;
class VehicleController;

// Shows a modern-title tank's state on every client: fire below a quarter and smoke below half of its
// health, darkening as health falls; on the player's own tank, an exhaust puff and ground dust while it
// accelerates. It listens to its own tank's events only and changes nothing in the vehicle.
class VehicleEffectsControllerVM : public engine::Script {
public:
    static constexpr engine::Color FIRE_START_COLOR{0, 0, 0, 1};
    static constexpr engine::Color FIRE_FINAL_COLOR{1, 0.47F, 0, 1};
    static constexpr engine::Color SMOKE_START_COLOR{0.35F, 0.35F, 0.35F, 1};
    static constexpr engine::Color SMOKE_FINAL_COLOR{0, 0, 0, 1};
    static constexpr float FIRE_START_HEALTH_RATIO_THRESHOLD = 0.25F;
    static constexpr float SMOKE_START_HEALTH_RATIO_THRESHOLD = 0.5F;

    engine::Ref<ParticleSystemWrapper> fireEffect;
    engine::Ref<ParticleSystemWrapper> smokeEffect;
    engine::Ref<engine::ParticleSystem> startEffect;
    std::vector<engine::Ref<engine::Transform>> dustEffectPoints;

    const std::vector<engine::Ref<engine::ParticleSystem>>& DustEffects() const { return dustEffects; }
    void SetDamageEffects();

    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    VehicleController* Vehicle() const { return vehicleController.get(); }

private:
    bool IsThisPlayer(int playerId) const;
    void OnVehicleHealthChanged(EventInfo_II& info);
    void OnEngineStateChanged(EventInfo_II& info);
    void SetStartEffect(int state);
    void SetDustEffect(int state);
    // False when the map has no dust to copy.
    bool CreateDustEffects();

    engine::Ref<VehicleController> vehicleController;
    std::vector<engine::Ref<engine::ParticleSystem>> dustEffects;
    bool subscribed = false;
};

// The wheeled title's effects: the modern tank's, with tail lamps that light when the driver brakes or
// reverses and, on a dark map, headlamp cones cut short and brightened by a wall close ahead.
class VehicleEffectsControllerGH : public VehicleEffectsControllerVM {
public:
    static constexpr float MIN_TAIL_ALPHA_MILTIPLIER = 0.2F;
    static constexpr float MAX_TAIL_ALPHA_MILTIPLIER = 1.0F;
    static constexpr float MIN_HEAD_ALPHA_MILTIPLIER = 1.0F;
    static constexpr float MAX_HEAD_ALPHA_MILTIPLIER = 2.5F;
    static constexpr float TAIL_ALPHA_SMOOTHING = 2.0F;
    static constexpr const char* COLOR_PROPERTY_KEY = "_TintColor";
    // How far ahead a headlamp cone reaches.
    static constexpr float HEADLAMP_REACH = 4.5F;

    engine::Ref<engine::ParticleSystem> headlampVolumeLeft;
    engine::Ref<engine::ParticleSystem> headlampVolumeRight;
    engine::Ref<engine::ParticleSystem> headlampVolumeTurret;
    engine::Ref<engine::ParticleSystem> tailLampsLeft;
    engine::Ref<engine::ParticleSystem> tailLampsRight;

    bool HeadLampEnabled() const { return headLampEnabled; }
    float CurrentAlphaMultiplier() const { return currentAlphaMultiplier; }

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void UpdateTailLamps();
    void UpdateHeadLamp(engine::ParticleSystem& cone, float& lastAlphaKeyTime);

    engine::Ref<engine::ParticleSystemRenderer> tailLampsRendererLeft;
    engine::Ref<engine::ParticleSystemRenderer> tailLampsRendererRight;
    bool headLampEnabled = false;
    float currentAlphaMultiplier = 0;
    float lastAlphaKeyTimeLeft = 0;
    float lastAlphaKeyTimeRight = 0;
    float lastAlphaKeyTimeTurret = 0;
    engine::Color tailLampSourceColor;
    engine::Color headLampStartSourceColor;
};
