#pragma once

#include <optional>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/fwd.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

// Cracked glass in front of the battle camera while the own vehicle's health is low: a hit that leaves it
// under 40 % starts the particles, healing above 40 % fades them out over a second, and death or respawn
// removes them at once.
class CameraCrack : public engine::Script {
public:
    static constexpr float HEALTH_RATIO_THRESHOLD = 0.4F;
    static constexpr float DISAPPEAING_SPEED = 1.0F;
    static constexpr const char* DISTORTION_SHADER_NAME = "Additive Culled";
    static constexpr const char* COLOR_PROPERTY_KEY = "_TintColor";
    static constexpr int EVENTS_PRIORITY = 3;

    bool IsPlaying() const { return isPlaying; }
    bool IsDisappearingSmoothly() const { return isDisappearingSmoothly; }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnTankDamageApplied(EventInfo_U& info);
    void OnTankRespawned(EventInfo_I& info);
    void OnTankHealthChanged(EventInfo_II& info);
    // The own vehicle's armour over its maximum; none without an own vehicle or with no maximum.
    static std::optional<float> ArmorRatio();
    void Play();
    void Disappear();
    void DisappearSmoothly();
    void StopDisappearing();
    void StopParticles();
    engine::Routine Disappearing();
    void SetOpacity(float opacity);

    engine::Ref<engine::ParticleSystem> particleSystem;
    std::vector<engine::Ref<engine::MeshRenderer>> particleRenderers;
    engine::Color initialColor;
    bool isPlaying = false;
    bool isDisappearingSmoothly = false;
    engine::Coroutine disappearingRoutine;
};
