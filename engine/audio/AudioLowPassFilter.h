#pragma once

#include "engine/object/Component.h"

namespace engine {

// Dulls the sound of the audio source on its object above a cutoff frequency.
class AudioLowPassFilter final : public Behaviour {
public:
    static constexpr float kMinCutoff = 10.0F;
    static constexpr float kMaxCutoff = 22000.0F;

    // Hertz, kept within the bounds above.
    float cutoffFrequency() const { return cutoffFrequency_; }
    void SetCutoffFrequency(float hertz);
    // The gain left to high frequencies, measured at 5 kHz as a first-order filter at the cutoff lets them
    // through: 1/sqrt(1 + (5000/cutoff)^2).
    float GainHF() const;

    void Fields(FieldVisitor& f) override;

private:
    float cutoffFrequency_ = 5000.0F;
};

}  // namespace engine
