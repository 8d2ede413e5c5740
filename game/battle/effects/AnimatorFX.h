#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/render/Gradient.h"

namespace engine {
class Material;
class ParticleSystem;
class Texture2D;
}  // namespace engine

// Animates one material of its object's renderer from a particle system's clock: a float property along a
// curve and a colour property along a gradient, sampled at the system's time each frame.
class AnimatorFX : public engine::Script {
public:
    enum class Consumables : int32_t { Health = 0, Fuel = 1 };

    struct ConsumableEffect {
        Consumables consumables = Consumables::Health;
        engine::Ref<engine::Texture2D> icon;
        engine::Color color;
        void Fields(engine::FieldVisitor& f);
    };

    std::vector<ConsumableEffect> effectsData;
    engine::Ref<engine::ParticleSystem> Ps;
    engine::AnimationCurve AnimCurve;
    int32_t MatNumber = 0;
    std::string ShaderVariables = "variables name";
    float Multiply = 0;
    std::string ColorVariables = "variables name";
    engine::Gradient gradient;
    float anim = 0;
    // The renderer's own materials, taken when the component starts.
    std::vector<engine::Ref<engine::Material>> mat;
    float timeAnimationCurve = 0;
    int ShaderVariablesId = 0;
    int ColorId = 0;

    // For the template's animation events.
    void StartEffect();

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};
