#pragma once

#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/DataAsset.h"

namespace engine {

// Volumes as the mixer takes them: 0 dB leaves a sound as recorded, and -80 dB, the floor, is silence.
namespace Decibels {
inline constexpr float kFloor = -80.0F;
inline constexpr float kCeiling = 20.0F;
// 20 log10 of a linear volume, within the floor and the ceiling; 0 (and anything below 0.0001) is the floor.
float FromVolume(float volume);
// The linear gain of a level; the floor and anything below it is 0.
float ToGain(float decibels);
}  // namespace Decibels

// An output group of the mixer that sources play through; its level, in decibels, and those of the groups
// above it set how loud its sources are. Authored as a data asset, named by its path's last part:
//     {"type": "AudioMixerGroup", "fields": {"parent": "Audio/Master", "volume": -6}}
class AudioMixerGroup final : public DataAsset {
public:
    using DataAsset::DataAsset;

    AudioMixerGroup* parent() const { return parent_.get(); }
    // Refused, and the parent kept, when the group would end up among its own parents.
    bool SetParent(AudioMixerGroup* parent);
    float volume() const { return volume_; }
    // Kept within Decibels' floor and ceiling; a value that is no number changes nothing.
    void SetVolume(float decibels);

    // The linear gain of this group and every group above it.
    float Gain() const;
    // The names from the top group down, "Master/SFX/Battle".
    std::string Path() const;

    void Fields(FieldVisitor& f) override;

private:
    Ref<AudioMixerGroup> parent_;
    float volume_ = 0.0F;
};

// The mixer: its groups, and the parameters it exposes, each steering the level of one group.
//     {"type": "AudioMixer", "fields": {"groups": ["Audio/Master", "Audio/Music"],
//      "exposedParameters": [{"name": "musicVolume", "group": "Audio/Music"}]}}
class AudioMixer final : public DataAsset {
public:
    using DataAsset::DataAsset;

    struct ExposedParameter {
        std::string name;
        Ref<AudioMixerGroup> group;
        void Fields(FieldVisitor& f);
    };

    const std::vector<Ref<AudioMixerGroup>>& groups() const { return groups_; }
    const std::vector<ExposedParameter>& exposedParameters() const { return exposed_; }

    // Sets the level of an exposed parameter's group, in decibels, and records the change; false for a
    // name the mixer does not expose or a value that is no number.
    bool SetFloat(const std::string& name, float decibels);
    // False for a name the mixer does not expose.
    bool GetFloat(const std::string& name, float& decibels) const;

    void Fields(FieldVisitor& f) override;

private:
    AudioMixerGroup* Exposed(const std::string& name) const;

    std::vector<Ref<AudioMixerGroup>> groups_;
    std::vector<ExposedParameter> exposed_;
};

}  // namespace engine
