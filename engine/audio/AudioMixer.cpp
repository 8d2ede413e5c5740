/*
 * Converts between linear volumes and decibels, and builds on that a tree of groups whose gains
 * multiply from a group up to its top parent. The mixer finds a group by the name of an exposed
 * parameter, sets its level and records the change. Walks up the tree end because SetParent
 * refuses cycles, so parent links must be set through it.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioRecord.h"
#include "engine/base/Debug.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_DATA_ASSET(engine::AudioMixerGroup, "AudioMixerGroup");
ENGINE_REGISTER_DATA_ASSET(engine::AudioMixer, "AudioMixer");

namespace engine {

float Decibels::FromVolume(float volume) {
    constexpr float quietest = 0.0001F;
    // Written as a negated comparison so that NaN also lands on the floor. It also keeps 0 and
    // negative volumes away from the logarithm.
    if (!(volume > quietest))
        return kFloor;
    return std::clamp(20.0F * std::log10(volume), kFloor, kCeiling);
}

float Decibels::ToGain(float decibels) {
    // NaN fails this comparison too and gives silence. Above the ceiling the level is cut: 40 dB
    // counts as 20 and gives a gain of 10.
    if (!(decibels > kFloor))
        return 0.0F;
    return std::pow(10.0F, std::min(decibels, kCeiling) / 20.0F);
}

bool AudioMixerGroup::SetParent(AudioMixerGroup* parent) {
    // The walk starts at the new parent itself, so a group named as its own parent is caught at
    // the first step. A null parent skips the loop and detaches the group.
    for (const AudioMixerGroup* above = parent; above; above = above->parent())
        if (above == this)
            return false;
    parent_ = parent;
    return true;
}

void AudioMixerGroup::SetVolume(float decibels) {
    if (!std::isnan(decibels))
        volume_ = std::clamp(decibels, Decibels::kFloor, Decibels::kCeiling);
}

float AudioMixerGroup::Gain() const {
    float gain = 1.0F;
    // Gains multiply as levels add: two groups at about -6.02 dB give 0.5 * 0.5 = 0.25. One group
    // at the floor silences all those below it.
    for (const AudioMixerGroup* group = this; group; group = group->parent())
        gain *= Decibels::ToGain(group->volume());
    return gain;
}

std::string AudioMixerGroup::Path() const {
    std::string path = name();
    for (const AudioMixerGroup* group = parent(); group; group = group->parent())
        path = group->name() + "/" + path;
    return path;
}

void AudioMixerGroup::Fields(FieldVisitor& f) {
    // Read into a local, so that a cycle in the assets never reaches the member before SetParent
    // has checked it.
    Ref<AudioMixerGroup> parent = parent_;
    f("parent", parent);
    f("volume", volume_);
    if (!f.Loading())
        return;
    parent_ = nullptr;
    if (!SetParent(parent.get()))
        Debug::LogError("Audio mixer group '" + name() + "' is among its own parents: it has no parent.");
    const float authored = volume_;
    // SetVolume leaves the level as it is on NaN, so it is put at 0 dB first; an authored -300
    // becomes -80.
    volume_ = 0.0F;
    SetVolume(authored);
}

void AudioMixer::ExposedParameter::Fields(FieldVisitor& f) {
    f("name", name);
    f("group", group);
}

AudioMixerGroup* AudioMixer::Exposed(const std::string& name) const {
    // With duplicate names the first entry wins. An entry whose group is empty gives null, which
    // callers treat like an unknown name.
    const auto found = std::find_if(exposed_.begin(), exposed_.end(), [&](const ExposedParameter& parameter) {
        return parameter.name == name;
    });
    return found == exposed_.end() ? nullptr : found->group.get();
}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    AudioMixerGroup* group = Exposed(name);
    // Infinity is refused here, although SetVolume would clamp it.
    if (!group || !std::isfinite(decibels))
        return false;
    group->SetVolume(decibels);
    // Recorded after the level is set, so the group passed on already has its clamped level.
    AudioRecord::AddMixerChange(name, *group);
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const {
    const AudioMixerGroup* group = Exposed(name);
    if (!group)
        return false;
    decibels = group->volume();
    return true;
}

void AudioMixer::Fields(FieldVisitor& f) {
    f("groups", groups_);
    f("exposedParameters", exposed_);
}

}  // namespace engine
