#pragma once

#include <string>

#include "engine/scene/DataAsset.h"

namespace engine {

// A sound as data: its length is what playback needs, nothing sounds. Authored as a data asset:
//     {"type": "AudioClip", "fields": {"length": 12.5}}
class AudioClip final : public DataAsset {
public:
    using DataAsset::DataAsset;

    // Seconds; never negative.
    float length() const { return length_; }
    void SetLength(float seconds);

    void Fields(FieldVisitor& f) override;

private:
    float length_ = 0.0F;
};

// An output group of the mixer that sources play through, named by its asset:
//     {"type": "AudioMixerGroup", "fields": {}}
class AudioMixerGroup final : public DataAsset {
public:
    using DataAsset::DataAsset;
};

}  // namespace engine
