/*
 * Checks how the hangar and battle sound tables look up a clip, then checks the game's authored
 * sound assets. The first tests fill tables by hand with local clips, so that a result can be
 * compared with a known pointer. The content tests start a test engine, read JSON files under the
 * content root and load the matching assets through DataAssets, so they fail when the data and the
 * enums drift apart. Their lookups refuse substitution, because a default clip would hide a
 * missing entry.
 */
#include "game/audio/GameSoundData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/DataAsset.h"
#include "engine/testing/TestEngine.h"

namespace {

using Hangar = UIHangarSoundEnum;
using Battle = UIBattleSoundEnum;

// Back has an entry without a clip, Inset has no entry at all. Both can end in null, but only the
// second may fall back to Default.
TEST(GameSoundDataTest, TheHangarTableSubstitutesDefaultOnlyForAMissingKindWhenAsked) {
    engine::AudioClip clipD("clipD");
    UIHangarSoundData table("Hangar");
    table.uiHangarSoundGroups = {{Hangar::Default, &clipD}, {Hangar::Back, {}}};

    EXPECT_EQ(table.GetClip(Hangar::Back, true), nullptr) << "an empty clip is not substituted";
    EXPECT_EQ(table.GetClip(Hangar::Inset, true), &clipD);
    EXPECT_EQ(table.GetClip(Hangar::Inset, false), nullptr);
}

// GetClip reports looping through its last argument. Both entries are marked as looping, so the
// false after a substitution cannot come from the default's own flag.
TEST(GameSoundDataTest, TheBattleTableLoopsItsOwnEntriesButNeverASubstitutedDefault) {
    engine::AudioClip alarm("alarm");
    engine::AudioClip fallback("fallback");
    UIBattleSoundData table("Battle");
    table.uiBattleSoundGroups = {{Battle::Default, &fallback, true, ""}, {Battle::Alarm, &alarm, true, ""}};
    bool loop = false;
    EXPECT_EQ(table.GetClip(Battle::Alarm, true, loop), &alarm);
    EXPECT_TRUE(loop);

    table.uiBattleSoundGroups.erase(table.uiBattleSoundGroups.begin() + 1);
    EXPECT_EQ(table.GetClip(Battle::Alarm, true, loop), &fallback);
    EXPECT_FALSE(loop);
    // Set to true first, to prove that a lookup that finds nothing still overwrites the flag.
    loop = true;
    EXPECT_EQ(table.GetClip(Battle::Alarm, false, loop), nullptr);
    EXPECT_FALSE(loop);
}

// The data is compared as text: "07" does not find the entry "7". For "5" no variant fits, so the
// result is the Default clip or null, never the plain Consumable entry with its empty data.
TEST(GameSoundDataTest, TheDataPicksTheVariantExactlyAndAPlainEntryNeverMatchesData) {
    engine::AudioClip plain("plain");
    engine::AudioClip twelve("twelve");
    engine::AudioClip seven("seven");
    engine::AudioClip fallback("fallback");
    UIBattleSoundData table("Battle");
    table.uiBattleSoundGroups = {{Battle::Consumable, &plain, false, ""},
                                 {Battle::Consumable, &twelve, false, "12"},
                                 {Battle::Consumable, &seven, false, "7"},
                                 {Battle::Default, &fallback, false, ""}};
    struct Case {
        std::string data;
        bool substitute;
        engine::AudioClip* clip;
    };
    for (const Case& c : {Case{"7", false, &seven}, Case{"12", false, &twelve}, Case{"5", true, &fallback},
                          Case{"5", false, nullptr}, Case{"07", false, nullptr}}) {
        bool loop = false;
        EXPECT_EQ(table.GetClipWithData(Battle::Consumable, c.data, c.substitute, loop), c.clip) << c.data;
    }
}

TEST(GameSoundDataTest, FillingMakesOneEmptyGroupPerKindOrADefaultAndTenConsumables) {
    UIHangarSoundData hangar("Hangar");
    hangar.FillGroups();
    // The size comes from the enum's own name table, so a kind added in the middle needs no change
    // here; one added at the end changes the last kind below.
    ASSERT_EQ(hangar.uiHangarSoundGroups.size(), EnumNameTable(Hangar{}).size());
    EXPECT_EQ(hangar.uiHangarSoundGroups.front().soundType, Hangar::Default);
    EXPECT_EQ(hangar.uiHangarSoundGroups.back().soundType, Hangar::DeliverForCrew);
    EXPECT_EQ(hangar.GetClip(Hangar::Back, true), nullptr);

    UIBattleSoundData battle("Battle");
    battle.FillGroups();
    ASSERT_EQ(battle.uiBattleSoundGroups.size(), 11U);
    EXPECT_EQ(battle.uiBattleSoundGroups[0].soundType, Battle::Default);
    EXPECT_EQ(
        std::ranges::count(battle.uiBattleSoundGroups, Battle::Consumable, &UIBattleSoundGroup::soundType),
        10);
}

// With exceptions off, a missing or malformed file gives a discarded value instead of throwing,
// and is_object() is false for it.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream file(path);
    return nlohmann::json::parse(file, nullptr, false);
}

TEST(GameSoundDataContentTest, EveryClipAssetNamesASoundFileThatReads) {
    engine::testing::TestEngine t;
    const std::filesystem::path resources = std::filesystem::path(engine::Content::Root()) / "resources";
    int clips = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(resources)) {
        const std::string file = entry.path().filename().string();
        if (!file.ends_with(".asset.json"))
            continue;
        const nlohmann::json asset = ReadJson(entry.path());
        // is_object() has to come first, since value() throws on anything but an object. Other
        // assets are skipped, not failed.
        if (!asset.is_object() || asset.value("type", "") != "AudioClip")
            continue;
        // The load name is the path under resources with forward slashes and no suffix:
        // A/B.asset.json becomes A/B.
        std::string name = std::filesystem::relative(entry.path(), resources).generic_string();
        name.resize(name.size() - std::string(".asset.json").size());
        SCOPED_TRACE(name);
        const auto* clip = engine::DataAssets::Load<engine::AudioClip>(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->file().empty());
        // Sounds and music at 22,050 Hz; spoken lines at 8 kHz, which is all a voice needs.
        EXPECT_TRUE(clip->frequency() == 22050 ||
                    (name.find("/Voices/") != std::string::npos && clip->frequency() == 8000))
            << clip->frequency() << " Hz";
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GT(clip->length(), 0.0F);
        ++clips;
    }
    // Without a lower bound an empty walk would pass, as the checks above run only for clips that
    // were found.
    EXPECT_GT(clips, 50);
}

TEST(GameSoundDataContentTest, TheTablesHoldEveryKindAndAnEntryPerConsumable) {
    engine::testing::TestEngine t;
    const auto* data = engine::DataAssets::Load<GameSoundData>("DeepReign/Audio/GameSoundData");
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->Mixer(), nullptr);
    float db = 1;
    EXPECT_TRUE(data->Mixer()->GetFloat(GameSoundData::VARIABLE_MUSIC, db));
    EXPECT_TRUE(data->Mixer()->GetFloat(GameSoundData::VARIABLE_SFX, db));
    ASSERT_NE(data->VoiceAMG(), nullptr);
    EXPECT_EQ(data->VoiceAMG()->Path(), "Master/SFX/Voice");
    ASSERT_NE(data->MusicAMG(), nullptr);
    EXPECT_EQ(data->MusicAMG()->Path(), "Master/Music");

    const UIHangarSoundData* hangar = data->HangarData();
    ASSERT_NE(hangar, nullptr);
    ASSERT_NE(hangar->AMG(), nullptr);
    EXPECT_EQ(hangar->AMG()->Path(), "Master/SFX/UI_Hangar");
    for (const auto& kind : EnumNameTable(Hangar{}))
        EXPECT_NE(hangar->GetClip(kind.value, false), nullptr) << kind.name;

    const UIBattleSoundData* battle = data->BattleData();
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->AMG(), nullptr);
    EXPECT_EQ(battle->AMG()->Path(), "Master/SFX/UI_Battle");
    bool loop = false;
    for (const auto& kind : EnumNameTable(Battle{})) {
        // Consumables are told apart by their data, so they are checked below against the ids in
        // the server's options.
        if (kind.value != Battle::Consumable) {
            EXPECT_NE(battle->GetClip(kind.value, false, loop), nullptr) << kind.name;
        }
    }
    // Asked again, because loop holds the answer for the last kind of the walk.
    EXPECT_NE(battle->GetClip(Battle::Alarm, false, loop), nullptr);
    EXPECT_TRUE(loop);
    const nlohmann::json options =
        ReadJson(std::filesystem::path(engine::Content::Root()) / "server" / "options.json");
    std::set<int> ids;
    for (const auto& consumable : options["TanksData"]["consumables"])
        ids.insert(consumable["id"].get<int>());
    // With no ids the loop below would check nothing and pass.
    ASSERT_FALSE(ids.empty());
    for (int id : ids)
        EXPECT_NE(battle->GetClipWithData(Battle::Consumable, std::to_string(id), false, loop), nullptr)
            << id;
}

}  // namespace
