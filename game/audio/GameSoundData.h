/*
 * Defines the kinds of interface sound, the two tables that give each kind a clip, and the asset
 * that gathers those tables with the mixer and its groups. A caller goes from the asset to the
 * hangar or battle table, asks for a clip by kind and plays it through that table's group. Each
 * enumeration has a name table beside it that pairs values with their spelling.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/scene/DataAsset.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/ui/MixerVolumes.h"

// The interface sounds of the hangar, by what the player did.
enum class UIHangarSoundEnum : int32_t {
    // The kind whose group stands in when another kind has no group and the caller asked for a
    // default. It is also what a newly made group carries.
    Default = 0,
    Back = 1,
    Inset = 2,
    ToBattle = 3,
    StartBattle = 4,
    Settings = 5,
    DailyBonus = 6,
    ConsumableSet = 7,
    ConsumableUnset = 8,
    // The values are set by hand and have gaps, so they cannot serve as indexes: SelectVehicle is
    // 50 but stands tenth in the list. Groups are found by comparing kinds, not by position.
    SelectVehicle = 50,
    SelectModule = 51,
    SelectPattern = 52,
    SelectDecal = 53,
    SelectMap = 54,
    SelectCrew = 55,
    PageConsumableKit = 100,
    CurrencySpend = 150,
    CurrencyReceive = 151,
    Award = 152,
    SoftCurrencySpend = 153,
    HardCurrencySpend = 154,
    InstallVehicle = 200,
    InstallModule = 201,
    InstallPattern = 202,
    InstallDecal = 203,
    InstallCrew = 204,
    NewMessage = 250,
    SendMessage = 251,
    DeliverForVehicle = 300,
    DeliverForCrew = 301,
};
// The argument only selects the overload by its type; its value is unused. The array's size
// follows from the entries, so leaving one out still compiles. A new kind needs an entry here, or
// UIHangarSoundData::FillGroups makes no group for it.
constexpr auto EnumNameTable(UIHangarSoundEnum) {
    using enum UIHangarSoundEnum;
    return std::to_array<engine::EnumEntry<UIHangarSoundEnum>>({{Default, "Default"},
                                                                {Back, "Back"},
                                                                {Inset, "Inset"},
                                                                {ToBattle, "ToBattle"},
                                                                {StartBattle, "StartBattle"},
                                                                {Settings, "Settings"},
                                                                {DailyBonus, "DailyBonus"},
                                                                {ConsumableSet, "ConsumableSet"},
                                                                {ConsumableUnset, "ConsumableUnset"},
                                                                {SelectVehicle, "SelectVehicle"},
                                                                {SelectModule, "SelectModule"},
                                                                {SelectPattern, "SelectPattern"},
                                                                {SelectDecal, "SelectDecal"},
                                                                {SelectMap, "SelectMap"},
                                                                {SelectCrew, "SelectCrew"},
                                                                {PageConsumableKit, "PageConsumableKit"},
                                                                {CurrencySpend, "CurrencySpend"},
                                                                {CurrencyReceive, "CurrencyReceive"},
                                                                {Award, "Award"},
                                                                {SoftCurrencySpend, "SoftCurrencySpend"},
                                                                {HardCurrencySpend, "HardCurrencySpend"},
                                                                {InstallVehicle, "InstallVehicle"},
                                                                {InstallModule, "InstallModule"},
                                                                {InstallPattern, "InstallPattern"},
                                                                {InstallDecal, "InstallDecal"},
                                                                {InstallCrew, "InstallCrew"},
                                                                {NewMessage, "NewMessage"},
                                                                {SendMessage, "SendMessage"},
                                                                {DeliverForVehicle, "DeliverForVehicle"},
                                                                {DeliverForCrew, "DeliverForCrew"}});
}

// The interface sounds of the battle screen.
enum class UIBattleSoundEnum : int32_t {
    Default = 0,
    // Several groups may share this kind, told apart by their variant key. The starting table
    // holds ten of them.
    Consumable = 1,
    Alarm = 2,
    BonusPickUp = 3,
    OpenInformWindow = 4,
    Bonus_Attack = 20,
    Bonus_Experience = 21,
    Bonus_Fuel = 22,
    Bonus_Gold = 23,
    Bonus_Health = 24,
    Bonus_Reload = 25,
    Bonus_Silver = 26,
    Bonus_Speed = 27,
    TurnBack = 110,
    RocketGuidance = 111,
};
// Works like the hangar's overload, but the battle table's FillGroups does not use it, so a kind
// added here gets no starting group by itself.
constexpr auto EnumNameTable(UIBattleSoundEnum) {
    using enum UIBattleSoundEnum;
    return std::to_array<engine::EnumEntry<UIBattleSoundEnum>>({{Default, "Default"},
                                                                {Consumable, "Consumable"},
                                                                {Alarm, "Alarm"},
                                                                {BonusPickUp, "BonusPickUp"},
                                                                {OpenInformWindow, "OpenInformWindow"},
                                                                {Bonus_Attack, "Bonus_Attack"},
                                                                {Bonus_Experience, "Bonus_Experience"},
                                                                {Bonus_Fuel, "Bonus_Fuel"},
                                                                {Bonus_Gold, "Bonus_Gold"},
                                                                {Bonus_Health, "Bonus_Health"},
                                                                {Bonus_Reload, "Bonus_Reload"},
                                                                {Bonus_Silver, "Bonus_Silver"},
                                                                {Bonus_Speed, "Bonus_Speed"},
                                                                {TurnBack, "TurnBack"},
                                                                {RocketGuidance, "RocketGuidance"}});
}

// One row of the hangar's table. FillGroups builds it from a braced list, kind first and clip
// second, so the order of the fields matters.
struct UIHangarSoundGroup {
    UIHangarSoundEnum soundType = UIHangarSoundEnum::Default;
    // May be empty. A lookup that finds this row then returns null and does not go on to the
    // Default row.
    engine::Ref<engine::AudioClip> audioClip;

    void Fields(engine::FieldVisitor& f);
};

// The hangar's table: a clip per kind, all played through one group.
class UIHangarSoundData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    engine::Ref<engine::AudioMixerGroup> audioMixerGroup;
    // Searched from the front. If a kind appears twice, only the first row is ever found, so the
    // order decides between duplicates.
    std::vector<UIHangarSoundGroup> uiHangarSoundGroups;

    // The first group of the kind; null when there is none.
    const UIHangarSoundGroup* operator[](UIHangarSoundEnum kind) const;
    // The kind's clip; the Default group's only when asked and the kind has no group at all (a group with
    // no clip gives none).
    engine::AudioClip* GetClip(UIHangarSoundEnum kind, bool isGetDefaultInsteadOfEmpty) const;
    // Null when no group is set, so a caller should be ready for that.
    engine::AudioMixerGroup* AMG() const { return audioMixerGroup.get(); }
    // One empty group per kind, in the enumeration's order: a start for a new table.
    void FillGroups();

    // Visits the mixer group and the rows; each row lists its own fields in the same way.
    void Fields(engine::FieldVisitor& f) override;
};

// One row of the battle table. As with the hangar's row, FillGroups fills it by position: kind,
// clip, loop flag, key. A field put in between would shift those values.
struct UIBattleSoundGroup {
    UIBattleSoundEnum soundType = UIBattleSoundEnum::Default;
    engine::Ref<engine::AudioClip> audioClip;
    // Has no effect on a Default row, which the lookups report as not looping.
    bool isLoop = false;
    // Picks a variant of the kind, such as a consumable's id; empty for the plain entry.
    std::string data;

    void Fields(engine::FieldVisitor& f);
};

// The battle screen's table: a clip, a loop flag and a variant key per entry, played through one group.
class UIBattleSoundData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    engine::Ref<engine::AudioMixerGroup> audioMixerGroup;
    // Rows of one kind can differ by key. With two Consumable rows keyed "a" and "b",
    // GetClipWithData with "b" finds the second, while GetClip looks at the kind alone and takes
    // the first.
    std::vector<UIBattleSoundGroup> uiBattleSoundGroups;

    // Gives the first row of the kind whatever its variant key, or null when there is none. The
    // pointer leads into the vector and does not outlive a change to it.
    const UIBattleSoundGroup* operator[](UIBattleSoundEnum kind) const;
    // As the hangar's lookup; a substituted Default entry never loops.
    engine::AudioClip* GetClip(UIBattleSoundEnum kind, bool isGetDefaultInsteadOfEmpty, bool& isLoop) const;
    // The entry of the kind whose variant key is exactly the data.
    engine::AudioClip* GetClipWithData(UIBattleSoundEnum kind, const std::string& data,
                                       bool isGetDefaultInsteadOfEmpty, bool& isLoop) const;
    // One group serves the whole table, so a single row cannot choose another.
    engine::AudioMixerGroup* AMG() const { return audioMixerGroup.get(); }
    // A Default group and ten Consumable ones, all empty: a start for a new table.
    void FillGroups();

    void Fields(engine::FieldVisitor& f) override;
};

// What the sound dispatcher of a scene plays the interface, voices and music through.
class GameSoundData : public engine::DataAsset {
public:
    using engine::DataAsset::DataAsset;

    // Both names are taken from MixerVolumes and not spelled again here, so the two places cannot
    // drift apart.
    static constexpr const char* VARIABLE_MUSIC = MixerVolumes::MUSIC;
    static constexpr const char* VARIABLE_SFX = MixerVolumes::SFX;

    engine::Ref<engine::AudioMixer> audioMixer;
    // The tables are assets of their own, held by reference. Either may be unset, and its getter
    // then returns null, so test it before asking for a clip.
    engine::Ref<UIHangarSoundData> hangarData;
    engine::Ref<UIBattleSoundData> battleData;
    // Voices, music and battle sounds have groups of their own here, while the interface sounds
    // use the group stored in their table.
    engine::Ref<engine::AudioMixerGroup> voiceAMG;
    engine::Ref<engine::AudioMixerGroup> musicAMG;
    engine::Ref<engine::AudioMixerGroup> battleAMG;
    // The logging switches are plain data that start switched off; this class stores them and
    // leaves acting on them to its readers.
    bool logUI = false;
    bool logVoice = false;
    bool log3d = false;
    // Starts at None and goes with log3d, which is a separate switch: setting one does not change
    // the other.
    SoundsCollectionEnum log3dType = SoundsCollectionEnum::None;
    bool logVolume = false;

    // The getters are const yet return pointers to non-const objects, so holding a const
    // GameSoundData does not stop a caller from changing the mixer or the tables.
    engine::AudioMixer* Mixer() const { return audioMixer.get(); }
    UIHangarSoundData* HangarData() const { return hangarData.get(); }
    UIBattleSoundData* BattleData() const { return battleData.get(); }
    engine::AudioMixerGroup* VoiceAMG() const { return voiceAMG.get(); }
    engine::AudioMixerGroup* MusicAMG() const { return musicAMG.get(); }
    engine::AudioMixerGroup* BattleAMG() const { return battleAMG.get(); }
    bool LogUI() const { return logUI; }
    bool LogVoice() const { return logVoice; }
    bool Log3d() const { return log3d; }
    SoundsCollectionEnum Log3dType() const { return log3dType; }
    bool LogVolume() const { return logVolume; }

    // A field added to this class has to be added to the definition as well, or the visitor will
    // not see it.
    void Fields(engine::FieldVisitor& f) override;
};
