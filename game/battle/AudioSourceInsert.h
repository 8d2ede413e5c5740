#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "game/core/time/Range.h"

namespace engine {
class AudioSource;
}

// The kinds of a vehicle's sound collection.
enum class SoundsCollectionEnum : int32_t {
    Engine = 0,
    Shot = 2,
    Hit = 3,
    Explosion = 4,
    HitVehicle = 10,
    HitTerrain = 11,
    HitWater = 12,
    Collision = 20,
    WaterWaves = 1100,
    None = 9999,
};

// What a sound range sets on its source.
enum class SoundRangeType : int32_t { Pitch = 0, Volume = 1 };

// An audio source on a vehicle with the pitch and volume ranges of the sound event it was made from.
struct AudioSourceInsert {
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
