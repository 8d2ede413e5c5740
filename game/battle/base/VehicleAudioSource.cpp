/*
 * Passes playback and sound range calls on to the engine's audio source; without a source the
 * calls do nothing and IsPlaying answers false.
 */
#include "game/battle/base/VehicleAudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

void VehicleAudioSource::Play() const {
    if (engine::AudioSource* audio = source.get())
        audio->Play();
}

void VehicleAudioSource::Stop() const {
    if (engine::AudioSource* audio = source.get())
        audio->Stop();
}

bool VehicleAudioSource::IsPlaying() const {
    const engine::AudioSource* audio = source.get();
    return audio && audio->isPlaying();
}

void VehicleAudioSource::ApplySoundRange(SoundRangeType type, float value, float added, float ratio) const {
    engine::AudioSource* audio = source.get();
    if (!audio)
        return;
    // The ratio applies after the range and can carry the result outside it: a range ending at 1,
    // with ratio 1.2, gives 1.2 at its top.
    if (type == SoundRangeType::Pitch)
        audio->SetPitch(pitchRange.Lerp(value + added) * ratio);
    else
        audio->SetVolume(volumeRange.Lerp(value + added) * ratio);
}
