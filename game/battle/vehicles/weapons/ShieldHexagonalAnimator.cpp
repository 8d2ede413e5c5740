/*
 * Moves one clock, counter, forwards while the shield is active and backwards while it is not, and
 * turns its position into a hexagon size and a line opacity on the shield's material. SetActivity
 * only flips the direction, so a change half way carries on from the current position. Start has
 * to run first, as it supplies the material and the property ids.
 */
#include "game/battle/vehicles/weapons/ShieldHexagonalAnimator.h"

#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(ShieldHexagonalAnimator, "ShieldHexagonalAnimator");

void ShieldHexagonalAnimator::Start() {
    engine::GameObject* shield = ShieldObj.get();
    engine::MeshRenderer* renderer = shield ? shield->GetComponent<engine::MeshRenderer>() : nullptr;
    // Without an object or renderer the material stays null; the clock still runs, but Apply draws
    // nothing.
    mat = renderer ? renderer->OwnMaterial() : nullptr;
    HexSizeId = engine::Shader::PropertyToID(HexSize);
    LineHexOpacityId = engine::Shader::PropertyToID(LineHexOpacity);
}

void ShieldHexagonalAnimator::Update() {
    const float dt = engine::Time::deltaTime();
    // The clock may pass the end by one frame, and that frame isn't drawn. With a duration of 1 s
    // and frames of 0.3 s, 0.9 is drawn, 1.2 is not, and the look of 0.9 stays.
    if (ShieldActivate && counter <= DurationAnimation) {
        counter += dt;
        if (counter <= DurationAnimation)
            Apply(StartSizeCurve, StartOpacityCurve);
    }
    // An idle shield also enters here once: from 0 the clock drops just below zero, draws nothing
    // and stops.
    if (!ShieldActivate && counter >= 0) {
        counter -= dt;
        if (counter >= 0)
            Apply(EndSizeCurve, EndOpacityCurve);
    }
}

void ShieldHexagonalAnimator::Apply(const engine::AnimationCurve& size,
                                    const engine::AnimationCurve& opacity) {
    engine::Material* material = mat.get();
    if (material == nullptr)
        return;
    // Update's checks keep this between 0 and 1. While fading it falls from 1 to 0, so the end
    // curves are read from right to left and their value at 0 is the final look.
    const float at = counter / DurationAnimation;
    material->SetFloat(HexSizeId, size.Evaluate(at) * MultiplyHexSize);
    material->SetFloat(LineHexOpacityId, opacity.Evaluate(at) * MultiplyLineHexOpacity);
}

void ShieldHexagonalAnimator::Fields(engine::FieldVisitor& f) {
    f("ShieldObj", ShieldObj);
    f("DurationAnimation", DurationAnimation);
    f("HexSize", HexSize);
    f("MultiplyHexSize", MultiplyHexSize);
    f("StartSizeCurve", StartSizeCurve);
    f("EndSizeCurve", EndSizeCurve);
    f("LineHexOpacity", LineHexOpacity);
    f("MultiplyLineHexOpacity", MultiplyLineHexOpacity);
    f("StartOpacityCurve", StartOpacityCurve);
    f("EndOpacityCurve", EndOpacityCurve);
}
