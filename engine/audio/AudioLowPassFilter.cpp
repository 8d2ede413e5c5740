/*
 * Holds a cutoff frequency within fixed bounds and works out from it how much of the high
 * frequencies is left. Loading goes through the same setter as code does, so authored values meet
 * the same bounds.
 */
#include "engine/audio/AudioLowPassFilter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::AudioLowPassFilter, "AudioLowPassFilter");

namespace engine {

void AudioLowPassFilter::SetCutoffFrequency(float hertz) {
    if (!std::isnan(hertz))
        cutoffFrequency_ = std::clamp(hertz, kMinCutoff, kMaxCutoff);
}

float AudioLowPassFilter::GainHF() const {
    constexpr float reference = 5000.0F;
    // The setter's lower bound keeps the divisor above 0. A cutoff of 5000 gives a ratio of 1 and
    // a gain of about 0.707; 22000 gives about 0.975.
    const float ratio = reference / cutoffFrequency_;
    return 1.0F / std::sqrt(1.0F + ratio * ratio);
}

void AudioLowPassFilter::Fields(FieldVisitor& f) {
    // Visited through a copy, so a loaded value reaches the member only by way of the setter,
    // which ignores NaN.
    float cutoff = cutoffFrequency_;
    f("cutoffFrequency", cutoff);
    if (f.Loading())
        SetCutoffFrequency(cutoff);
}

}  // namespace engine
