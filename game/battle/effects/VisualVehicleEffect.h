#pragma once

#include <map>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "game/core/bus/VehicleEffect.h"

namespace engine {
class ParticleSystem;
class Renderer;
class Transform;
}  // namespace engine

// The particle effect that stands for one active vehicle effect on a vehicle, made from a template.
class VisualVehicleEffect : public engine::Script {
public:
    // Which inner transform of the vehicle carries it; -1 for the effects controller's own.
    int innerTransformType = -1;
    VehicleEffect::ParameterType parameterType = VehicleEffect::ParameterType::None;

    // Takes the effect's id, sits at its parent's origin and comes on; a system that does not loop calls
    // back when it has played out.
    void Init(const VehicleEffect& effect);
    // Only the renderers that were on at Init.
    void SetVisible(bool visible);
    bool CompareType(const VehicleEffect& effect) const { return parameterType == effect.Type(); }
    bool IsLooping() const { return isLooping; }
    int Id() const { return id; }
    void Destroy();
    // Raised with the effect's id when a system that does not loop has played out.
    engine::Event<int>& ParticleSystemStopped() { return particleSystemStopped; }

    void Fields(engine::FieldVisitor& f) override;

private:
    int id = 0;
    bool isLooping = true;
    engine::Ref<engine::ParticleSystem> particleSystem;
    std::vector<engine::Ref<engine::Renderer>> particleSystemRenderers;
    engine::Event<int> particleSystemStopped;
};

// The visuals of a vehicle's effects by effect id, one per parameter type.
class VisualVehicleEffectCollection {
public:
    VisualVehicleEffectCollection() = default;
    VisualVehicleEffectCollection(const VisualVehicleEffectCollection&) = delete;
    VisualVehicleEffectCollection& operator=(const VisualVehicleEffectCollection&) = delete;
    ~VisualVehicleEffectCollection();

    // Replaces the visual of the same parameter type; null when the template makes no visual.
    VisualVehicleEffect* AddEffect(const VehicleEffect& effect, const engine::Template* effectTemplate,
                                   engine::Transform* parent);
    void RemoveEffect(int id);
    void ClearEffects();
    void SetVisible(bool visible);
    const std::map<int, engine::Ref<VisualVehicleEffect>>& Effects() const { return effects; }

private:
    void OnStopped(int id) { RemoveEffect(id); }

    std::map<int, engine::Ref<VisualVehicleEffect>> effects;
};
