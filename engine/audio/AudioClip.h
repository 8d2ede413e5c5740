#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/DataAsset.h"

namespace engine {

// A sound. Authored as a data asset naming a sound file under resources, whose header gives the length:
//     {"type": "AudioClip", "fields": {"file": "Sounds/Clips/ship_shot_1.wav"}}
// or, for a clip with no sound of its own, with a length alone: {"fields": {"length": 12.5}}.
class AudioClip final : public DataAsset {
public:
    using DataAsset::DataAsset;

    // Bundles may come over the network, so a sound file is held to what a clip of this game needs.
    static constexpr std::uintmax_t kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr double kMaxSeconds = 600.0;
    static constexpr int kMaxChannels = 2;

    // Seconds; never negative.
    float length() const { return length_; }
    void SetLength(float seconds);
    // The sound file under resources; empty for a clip given a length alone.
    const std::string& file() const { return file_; }
    // Of the sound file; 0 without one.
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    int64_t samples() const { return samples_; }

    // Takes the length and format of a sound file from its bytes. A file out of the bounds above, or one
    // that is no sound file, is refused with the reason, and the clip is left as it was.
    bool ReadSoundFile(std::string_view bytes, std::string& error);
    // The sound file's samples, interleaved by channel; none for a clip without a file or whose file no
    // longer reads.
    std::vector<int16_t> ReadSamples() const;

    void Fields(FieldVisitor& f) override;

private:
    bool LoadFile(std::string& error);
    bool ReadFileBytes(std::string& bytes, std::string& error) const;

    float length_ = 0.0F;
    std::string file_;
    int channels_ = 0;
    int frequency_ = 0;
    int64_t samples_ = 0;
};

}  // namespace engine
