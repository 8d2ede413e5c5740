#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::AudioSource, "AudioSource");

namespace engine {

void AudioSource::SetClip(AudioClip* clip) {
    clip_ = clip;
    playing_ = false;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0F, 1.0F);
}

void AudioSource::Play() {
    playing_ = clip_ != nullptr;
    startedAt_ = Time::unscaledTime();
}

void AudioSource::Stop() {
    playing_ = false;
}

float AudioSource::Elapsed() const {
    return static_cast<float>(Time::unscaledTime() - startedAt_);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip_)
        return false;
    return loop_ || Elapsed() < clip_->length();
}

float AudioSource::time() const {
    if (!isPlaying())
        return 0.0F;
    const float length = clip_->length();
    return loop_ && length > 0.0F ? std::fmod(Elapsed(), length) : Elapsed();
}

void AudioSource::Fields(FieldVisitor& f) {
    f("clip", clip_);
    f("outputAudioMixerGroup", output_);
    f("volume", volume_);
    f("loop", loop_);
    if (f.Loading())
        SetVolume(volume_);
}

}  // namespace engine
