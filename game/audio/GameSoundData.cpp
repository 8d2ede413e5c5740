/*
 * Finds clips in the interface sound tables and lists the fields of the sound assets for a
 * visitor. Lookups scan the groups in order, the first match wins, and a caller may ask for the
 * Default group when nothing matches. The battle lookups also report whether the clip loops and
 * can match a variant key.
 */
#include "game/audio/GameSoundData.h"

#include <algorithm>

#include "engine/scene/Fields.h"

ENGINE_REGISTER_DATA_ASSET(UIHangarSoundData, "UIHangarSoundData");
ENGINE_REGISTER_DATA_ASSET(UIBattleSoundData, "UIBattleSoundData");
ENGINE_REGISTER_DATA_ASSET(GameSoundData, "GameSoundData");

namespace {

template <class Group, class Kind>
const Group* FirstOf(const std::vector<Group>& groups, Kind kind) {
    const auto found = std::ranges::find(groups, kind, &Group::soundType);
    // The pointer leads into the vector itself, so it is good only until the groups are changed.
    return found == groups.end() ? nullptr : &*found;
}

}  // namespace

void UIHangarSoundGroup::Fields(engine::FieldVisitor& f) {
    f("soundType", soundType);
    f("audioClip", audioClip);
}

const UIHangarSoundGroup* UIHangarSoundData::operator[](UIHangarSoundEnum kind) const {
    return FirstOf(uiHangarSoundGroups, kind);
}

engine::AudioClip* UIHangarSoundData::GetClip(UIHangarSoundEnum kind, bool isGetDefaultInsteadOfEmpty) const {
    const UIHangarSoundGroup* group = (*this)[kind];
    // Only a missing group falls back. If the kind has a group with an empty clip, the result is
    // null even when the default was asked for.
    if (group == nullptr && isGetDefaultInsteadOfEmpty)
        group = (*this)[UIHangarSoundEnum::Default];
    return group ? group->audioClip.get() : nullptr;
}

void UIHangarSoundData::FillGroups() {
    uiHangarSoundGroups.clear();
    // Goes through the name table, so a kind left out of that table gets no group.
    for (const auto& entry : EnumNameTable(UIHangarSoundEnum{}))
        uiHangarSoundGroups.push_back({entry.value, {}});
}

void UIHangarSoundData::Fields(engine::FieldVisitor& f) {
    f("audioMixerGroup", audioMixerGroup);
    f("uiHangarSoundGroups", uiHangarSoundGroups);
}

void UIBattleSoundGroup::Fields(engine::FieldVisitor& f) {
    f("soundType", soundType);
    f("audioClip", audioClip);
    f("isLoop", isLoop);
    f("data", data);
}

const UIBattleSoundGroup* UIBattleSoundData::operator[](UIBattleSoundEnum kind) const {
    return FirstOf(uiBattleSoundGroups, kind);
}

namespace {

engine::AudioClip* ClipOf(const UIBattleSoundGroup* group, bool& isLoop) {
    // Written on each call, so the caller's old value never survives: it is false when no group
    // was found, and false for a Default group even if its own flag is set.
    isLoop = group != nullptr && group->soundType != UIBattleSoundEnum::Default && group->isLoop;
    return group ? group->audioClip.get() : nullptr;
}

}  // namespace

engine::AudioClip* UIBattleSoundData::GetClip(UIBattleSoundEnum kind, bool isGetDefaultInsteadOfEmpty,
                                              bool& isLoop) const {
    const UIBattleSoundGroup* group = (*this)[kind];
    if (group == nullptr && isGetDefaultInsteadOfEmpty)
        group = (*this)[UIBattleSoundEnum::Default];
    return ClipOf(group, isLoop);
}

engine::AudioClip* UIBattleSoundData::GetClipWithData(UIBattleSoundEnum kind, const std::string& data,
                                                      bool isGetDefaultInsteadOfEmpty, bool& isLoop) const {
    // Kind and key must both match. A key that matches nothing goes straight to the Default group,
    // if asked for, and not to another entry of the same kind.
    const auto found = std::ranges::find_if(uiBattleSoundGroups, [&](const UIBattleSoundGroup& group) {
        return group.soundType == kind && group.data == data;
    });
    const UIBattleSoundGroup* group = found == uiBattleSoundGroups.end() ? nullptr : &*found;
    if (group == nullptr && isGetDefaultInsteadOfEmpty)
        group = (*this)[UIBattleSoundEnum::Default];
    return ClipOf(group, isLoop);
}

void UIBattleSoundData::FillGroups() {
    constexpr int kConsumables = 10;
    // Drops whatever the table held and leaves one group, whose soundType is Default by its
    // initialiser. The loop then brings the total to 11.
    uiBattleSoundGroups.assign(1, UIBattleSoundGroup{});
    for (int i = 0; i < kConsumables; ++i)
        uiBattleSoundGroups.push_back({UIBattleSoundEnum::Consumable, {}, false, {}});
}

void UIBattleSoundData::Fields(engine::FieldVisitor& f) {
    f("audioMixerGroup", audioMixerGroup);
    f("uiBattleSoundGroups", uiBattleSoundGroups);
}

void GameSoundData::Fields(engine::FieldVisitor& f) {
    f("audioMixer", audioMixer);
    f("hangarData", hangarData);
    f("battleData", battleData);
    f("voiceAMG", voiceAMG);
    f("musicAMG", musicAMG);
    f("battleAMG", battleAMG);
    f("logUI", logUI);
    f("logVoice", logVoice);
    f("log3d", log3d);
    f("log3dType", log3dType);
    f("logVolume", logVolume);
}
