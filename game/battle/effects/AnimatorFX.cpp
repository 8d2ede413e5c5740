/*
 * Drives a float and a colour property of a renderer's material from the clock of a particle
 * system. Start takes the material and resolves the property names to ids, and Update writes
 * sampled values through those ids each frame. With the system stopped the values follow whatever
 * time it reports.
 */
#include "game/battle/effects/AnimatorFX.h"

#include <cstddef>

#include "engine/assets/Texture2D.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(AnimatorFX, "AnimatorFX");

void AnimatorFX::ConsumableEffect::Fields(engine::FieldVisitor& f) {
    f("consumables", consumables);
    f("icon", icon);
    f("color", color);
}

void AnimatorFX::StartEffect() {
    if (engine::ParticleSystem* particles = Ps.get())
        particles->Play();
}

// Clearing first keeps a repeated start from adding a second entry. At most one material is taken,
// so 0 is the only MatNumber that animates.
void AnimatorFX::Start() {
    mat.clear();
    if (auto* renderer = GetComponent<engine::MeshRenderer>())
        if (engine::Material* own = renderer->OwnMaterial())
            mat.emplace_back(own);
    // Resolved once, so a name changed after the start has no effect.
    ShaderVariablesId = engine::Shader::PropertyToID(ShaderVariables);
    ColorId = engine::Shader::PropertyToID(ColorVariables);
}

void AnimatorFX::Update() {
    const engine::ParticleSystem* particles = Ps.get();
    // A material number past the renderer's materials animates nothing rather than failing every frame.
    if (particles == nullptr || MatNumber < 0 || static_cast<std::size_t>(MatNumber) >= mat.size())
        return;
    engine::Material* material = mat[static_cast<std::size_t>(MatNumber)].get();
    if (material == nullptr)
        return;
    const float time = particles->time();
    // A curve value of 0.5 with Multiply at 3 writes 1.5; the default Multiply of 0 writes 0.
    material->SetFloat(ShaderVariablesId, AnimCurve.Evaluate(time) * Multiply);
    material->SetColor(ColorId, gradient.Evaluate(time));
}

// The materials and the property ids are left out, as Start fills them.
void AnimatorFX::Fields(engine::FieldVisitor& f) {
    f("effectsData", effectsData);
    f("Ps", Ps);
    f("AnimCurve", AnimCurve);
    f("MatNumber", MatNumber);
    f("ShaderVariables", ShaderVariables);
    f("Multiply", Multiply);
    f("ColorVariables", ColorVariables);
    f("gradient", gradient);
    f("anim", anim);
    f("timeAnimationCurve", timeAnimationCurve);
}
