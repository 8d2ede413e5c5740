#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/core/time/Range.h"

namespace engine {
class AudioSource;
}

// What a sound range sets on its source.
enum class SoundRangeType : int32_t { Pitch = 0, Volume = 1 };

// An audio source on a vehicle with the pitch and volume ranges of the sound event it was made from.
struct VehicleAudioSource {
    engine::Ref<engine::AudioSource> source;
    Halvo::Range::Range pitchRange{1, 1};
    Halvo::Range::Range volumeRange{1, 1};

    void Play() const;
    void Stop() const;
    bool IsPlaying() const;
    // Sets the pitch or the volume to its range at the point value + added of 0..1 (clamped), times the
    // ratio.
    void ApplySoundRange(SoundRangeType type, float value, float added, float ratio) const;
};
