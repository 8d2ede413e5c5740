#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/scene/Fields.h"

ENGINE_REGISTER_DATA_ASSET(engine::AudioClip, "AudioClip");
ENGINE_REGISTER_DATA_ASSET(engine::AudioMixerGroup, "AudioMixerGroup");

namespace engine {

void AudioClip::SetLength(float seconds) {
    length_ = std::max(seconds, 0.0F);
}

void AudioClip::Fields(FieldVisitor& f) {
    f("length", length_);
    if (f.Loading())
        SetLength(length_);
}

}  // namespace engine
