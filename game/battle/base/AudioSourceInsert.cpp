/*
 * Plays, stops and tunes one sound source, and turns each call into a no-op, or false for the
 * playing query, when the source reference is empty.
 */
#include "game/battle/base/AudioSourceInsert.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

void AudioSourceInsert::Play() const {
    if (engine::AudioSource* audio = source.get())
        audio->Play();
}

void AudioSourceInsert::Stop() const {
    if (engine::AudioSource* audio = source.get())
        audio->Stop();
}

bool AudioSourceInsert::IsPlaying() const {
    const engine::AudioSource* audio = source.get();
    return audio && audio->isPlaying();
}

// Ratio scales the sampled result, not the position: 0.5 halves whatever the range gave at value +
// added.
void AudioSourceInsert::ApplySoundRange(SoundRangeType type, float value, float added, float ratio) const {
    engine::AudioSource* audio = source.get();
    if (!audio)
        return;
    if (type == SoundRangeType::Pitch)
        audio->SetPitch(pitchRange.Lerp(value + added) * ratio);
    else
        audio->SetVolume(volumeRange.Lerp(value + added) * ratio);
}
