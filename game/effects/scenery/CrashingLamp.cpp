/*
 * Fades a particle renderer's tint: OnEnable takes the renderer, its starting colour and the start
 * time, and Update then writes that colour back with its alpha scaled by the curve at the time
 * elapsed.
 */
#include "game/effects/scenery/CrashingLamp.h"

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(CrashingLamp, "CrashingLamp");

float CrashingLamp::TimeElapsed() const {
    return engine::Time::time() - startTime;
}

void CrashingLamp::OnEnable() {
    particleSystem = GetComponent<engine::ParticleSystem>();
    renderer = particleSystem ? particleSystem->GetComponent<engine::ParticleSystemRenderer>() : nullptr;
    // The lamp's own copy: the other lamps sharing the material keep their glow.
    if (engine::Material* material = renderer ? renderer->material() : nullptr)
        sourceColor = material->GetColor(COLOR_PROPERTY_KEY);
    startTime = engine::Time::time();
}

void CrashingLamp::Update() {
    engine::Material* material = renderer ? renderer->material() : nullptr;
    if (material == nullptr)
        return;
    // Starts from the stored colour, not the material's present one, or the factor would compound
    // frame after frame. A stored alpha of 0.8 at a curve value of 0.5 gives 0.4.
    engine::Color color = sourceColor;
    color.a *= alphaCurve.Evaluate(TimeElapsed());
    material->SetColor(COLOR_PROPERTY_KEY, color);
}

void CrashingLamp::Fields(engine::FieldVisitor& f) {
    f("alphaCurve", alphaCurve);
}
