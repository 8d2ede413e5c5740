/*
 * Holds the settings and playing state of a sound source without producing any sound itself. Where
 * a play has got to is worked out from the unscaled clock, the time it started and the pitch, so
 * isPlaying and time need no update at each frame. Play and Stop report to AudioRecord, and the
 * count of plays lets AudioOutput notice a restart. Heard works out the level at the listener for
 * the record's log.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::AudioSource, "AudioSource");

namespace engine {

namespace {

constexpr float kMaxPitch = 3.0F;
constexpr float kMaxDopplerLevel = 5.0F;
constexpr float kMaxSpread = 360.0F;

}  // namespace

// Ends the current play, even when given the same clip, and records no stop for it.
void AudioSource::SetClip(AudioClip* clip) {
    clip_ = clip;
    playing_ = false;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0F, 1.0F);
}

// Banks the time played at the old pitch before changing it. After 2 s at pitch 1, a change to 2
// gives 2 + 1 * 2 = 4 s one second later; without the banking it would read 6.
void AudioSource::SetPitch(float pitch) {
    if (playing_) {
        startedFrom_ = Elapsed();
        startedAt_ = Time::unscaledTime();
    }
    pitch_ = std::clamp(pitch, -kMaxPitch, kMaxPitch);
}

void AudioSource::SetSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(blend, 0.0F, 1.0F);
}

// Raises the maximum when needed: with a range of 1 to 10, a minimum of 20 makes it 20 to 20.
// SetMaxDistance lifts its own argument instead.
void AudioSource::SetMinDistance(float metres) {
    minDistance_ = std::max(metres, 0.0F);
    maxDistance_ = std::max(maxDistance_, minDistance_);
}

void AudioSource::SetMaxDistance(float metres) {
    maxDistance_ = std::max(metres, minDistance_);
}

void AudioSource::SetDopplerLevel(float level) {
    dopplerLevel_ = std::clamp(level, 0.0F, kMaxDopplerLevel);
}

void AudioSource::SetSpread(float degrees) {
    spread_ = std::clamp(degrees, 0.0F, kMaxSpread);
}

// Without a clip the play is still recorded and counted, but nothing plays. On a source already
// playing it starts again from 0.
void AudioSource::Play() {
    AudioRecord::Add(AudioEvent::Kind::Play, *this);
    playing_ = clip_ != nullptr;
    ++plays_;
    startedAt_ = Time::unscaledTime();
    startedFrom_ = 0.0F;
}

void AudioSource::Stop() {
    AudioRecord::Add(AudioEvent::Kind::Stop, *this);
    playing_ = false;
}

float AudioSource::Elapsed() const {
    return startedFrom_ + static_cast<float>(Time::unscaledTime() - startedAt_) * std::abs(pitch_);
}

// A play that does not loop ends by the clock alone: `playing_` stays set and no stop is recorded.
bool AudioSource::isPlaying() const {
    if (!playing_ || !clip_)
        return false;
    return loop_ || Elapsed() < clip_->length();
}

float AudioSource::time() const {
    if (!isPlaying())
        return 0.0F;
    const float length = clip_->length();
    // A looping clip of 2 s reads 1 after 5 s. The length is tested because fmod by 0 gives no
    // number.
    return loop_ && length > 0.0F ? std::fmod(Elapsed(), length) : Elapsed();
}

// From 1 to 11 m, linear gives 0.5 at 6 m; the other modes give minimum over distance, so 0.25 at
// 8 m for a minimum of 2. Past the maximum the level stays at its value there. A distance and
// minimum of 0 give 1 instead of dividing by 0.
float AudioSource::Rolloff(AudioRolloffMode mode, float minDistance, float maxDistance, float distance) {
    const float clamped = std::clamp(distance, minDistance, std::max(maxDistance, minDistance));
    if (mode == AudioRolloffMode::Linear)
        return maxDistance > minDistance ? 1.0F - (clamped - minDistance) / (maxDistance - minDistance)
                                         : 1.0F;
    return clamped > 0.0F ? minDistance / clamped : 1.0F;
}

AudioSource::Hearing AudioSource::Heard() const {
    Hearing hearing;
    if (output_)
        hearing.groupGain = output_->Gain();
    const AudioListener* listener = AudioListener::Current();
    if (!listener) {
        hearing.attenuation = 0.0F;
        return hearing;
    }
    if (spatialBlend_ > 0.0F) {
        const float distance = Vector3::Distance(transform()->position(), listener->transform()->position());
        hearing.distance = distance;
        const float rolloff = Rolloff(rolloffMode_, minDistance_, maxDistance_, distance);
        // Blends between no fading and the full rolloff: a rolloff of 0.25 at a blend of 0.5 gives
        // 0.625.
        hearing.attenuation = 1.0F + (rolloff - 1.0F) * spatialBlend_;
    }
    hearing.heard = volume_ * hearing.groupGain * hearing.attenuation;
    return hearing;
}

// Loading writes the fields directly, past the setters, so their limits are applied here. The
// pitch is clamped in place because SetPitch would also rebase a running play.
void AudioSource::Sanitise() {
    SetVolume(volume_);
    pitch_ = std::clamp(pitch_, -kMaxPitch, kMaxPitch);
    SetSpatialBlend(spatialBlend_);
    if (rolloffMode_ < AudioRolloffMode::Logarithmic || rolloffMode_ > AudioRolloffMode::Custom)
        rolloffMode_ = AudioRolloffMode::Logarithmic;
    // Also lifts the maximum to the minimum, so no separate call for it is needed.
    SetMinDistance(minDistance_);
    SetDopplerLevel(dopplerLevel_);
    SetSpread(spread_);
}

void AudioSource::Fields(FieldVisitor& f) {
    f("clip", clip_);
    f("outputAudioMixerGroup", output_);
    f("volume", volume_);
    f("pitch", pitch_);
    f("loop", loop_);
    f("spatialBlend", spatialBlend_);
    f("rolloffMode", rolloffMode_);
    f("minDistance", minDistance_);
    f("maxDistance", maxDistance_);
    f("dopplerLevel", dopplerLevel_);
    f("spread", spread_);
    f("bypassReverbZones", bypassReverbZones_);
    if (f.Loading())
        Sanitise();
}

}  // namespace engine
