#pragma once

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"

// Muffles the object's placed sound while something solid stands between it and the main camera.
class AudioObstacleCutoff : public engine::Script {
public:
    static constexpr float INITIAL_FREQUENCY = 21990.0F;
    // Shorter clips switch at once: a glide would outlast them.
    static constexpr float INSTANT_CUTOFF_CLIP_LENGTH = 4.0F;

    float speed = 1.5F;
    float minFrequency = 4186.0F;

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool Hidden() const;

    engine::Ref<engine::AudioSource> source;
    engine::Ref<engine::AudioLowPassFilter> filter;
    int layerMask = 0;
};
