#pragma once

#include "engine/anim/Animation.h"
#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/render/fwd.h"

namespace engine {
class ParticleSystemRenderer;
}

// A broken lamp's glow: the tint of its particle renderer fades along `alphaCurve` from the moment the
// effect comes on.
class CrashingLamp : public engine::Script {
public:
    static constexpr const char* COLOR_PROPERTY_KEY = "_TintColor";

    // Seconds since the lamp came on.
    float TimeElapsed() const;

    void OnEnable() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::AnimationCurve alphaCurve;
    engine::Ref<engine::ParticleSystem> particleSystem;
    engine::Ref<engine::ParticleSystemRenderer> renderer;
    engine::Color sourceColor;
    float startTime = 0;
};
