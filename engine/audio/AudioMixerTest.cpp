/*
 * Tests the decibel conversions on their own, then groups and a mixer loaded from temporary
 * assets. The fixture builds a chain of three groups, Master above SFX above Battle, with SFX
 * exposed as a parameter. Gains are checked at the bottom of the chain, so a change to any group
 * above shows there. Recorded events and captured errors confirm what was noted or refused.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioRecord.h"
#include "engine/scene/DataAsset.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

TEST(DecibelsTest, VolumesMapToTwentyLogTenWithTheFloorAsSilence) {
    // Past the plain values, the rows cover the edge where the floor begins, 0 and a negative
    // volume, and 100, whose 40 dB is cut to 20.
    const struct {
        float volume;
        float decibels;
    } volumes[] = {{1.0F, 0.0F},   {0.5F, -6.0206F}, {0.25F, -12.0412F}, {0.0001F, -80.0F},
                   {0.0F, -80.0F}, {-1.0F, -80.0F},  {100.0F, 20.0F}};
    for (const auto& v : volumes)
        EXPECT_NEAR(Decibels::FromVolume(v.volume), v.decibels, 1e-3F) << v.volume;
    // NaN compares unequal to everything, so this fails unless the conversion handles it
    // expressly.
    EXPECT_FLOAT_EQ(Decibels::FromVolume(std::numeric_limits<float>::quiet_NaN()), -80.0F);

    const struct {
        float decibels;
        float gain;
    } levels[] = {{0.0F, 1.0F},   {-6.0206F, 0.5F}, {20.0F, 10.0F},
                  {40.0F, 10.0F}, {-80.0F, 0.0F},   {-120.0F, 0.0F}};
    for (const auto& l : levels)
        EXPECT_NEAR(Decibels::ToGain(l.decibels), l.gain, 1e-4F) << l.decibels;
}

class AudioMixerTest : public ::testing::Test {
protected:
    testing::TempContent content;
    testing::TestEngine engine;
    testing::LogCapture log;

    void SetUp() override {
        // About -6.02 dB is a gain of one half, which keeps the expected products simple.
        content.Write("resources/Audio/Master.asset.json",
                      R"({"type": "AudioMixerGroup", "fields": {"volume": -6.0206}})");
        // No volume is authored, so SFX stays at 0 dB and passes its parent's gain on unchanged.
        content.Write("resources/Audio/SFX.asset.json",
                      R"({"type": "AudioMixerGroup", "fields": {"parent": "Audio/Master"}})");
        // Far below the floor on purpose, to show that loading clamps the level to -80.
        content.Write("resources/Audio/Battle.asset.json",
                      R"({"type": "AudioMixerGroup", "fields": {"parent": "Audio/SFX", "volume": -300}})");
        content.Write("resources/Audio/Mixer.asset.json", R"({"type": "AudioMixer", "fields": {
            "groups": ["Audio/Master", "Audio/SFX", "Audio/Battle"],
            "exposedParameters": [{"name": "sfxVolume", "group": "Audio/SFX"}]}})");
    }
};

TEST_F(AudioMixerTest, AGroupIsAsLoudAsItsLevelAndThoseOfTheGroupsAboveIt) {
    auto* mixer = DataAssets::Load<AudioMixer>("Audio/Mixer");
    ASSERT_NE(mixer, nullptr);
    ASSERT_EQ(mixer->groups().size(), 3U);
    AudioMixerGroup* battle = mixer->groups()[2].get();
    EXPECT_EQ(battle->Path(), "Master/SFX/Battle");
    EXPECT_FLOAT_EQ(battle->volume(), -80.0F);
    EXPECT_FLOAT_EQ(battle->Gain(), 0.0F);
    battle->SetVolume(0.0F);
    // Battle and SFX are at 0 dB, so only Master's half remains: 1 * 1 * 0.5.
    EXPECT_NEAR(battle->Gain(), 0.5F, 1e-5F);

    // Clears events left from before, so that the count further down covers this test's calls
    // alone.
    AudioRecord::Clear();
    EXPECT_TRUE(mixer->SetFloat("sfxVolume", -6.0206F));
    // SFX now halves the sound as well: 1 * 0.5 * 0.5.
    EXPECT_NEAR(battle->Gain(), 0.25F, 1e-5F);
    float level = 0.0F;
    EXPECT_TRUE(mixer->GetFloat("sfxVolume", level));
    EXPECT_FLOAT_EQ(level, -6.0206F);
    EXPECT_FALSE(mixer->SetFloat("musicVolume", 0.0F));
    EXPECT_FALSE(mixer->GetFloat("musicVolume", level));
    EXPECT_FALSE(mixer->SetFloat("sfxVolume", std::numeric_limits<float>::infinity()));
    // The refused infinity must leave the level set before it.
    EXPECT_FLOAT_EQ(mixer->groups()[1]->volume(), -6.0206F);

    // Three calls to SetFloat were made and one succeeded, so a single event shows that refused
    // calls record nothing.
    ASSERT_EQ(AudioRecord::Events().size(), 1U);
    const AudioEvent& change = AudioRecord::Events()[0];
    EXPECT_EQ(change.kind, AudioEvent::Kind::Mixer);
    EXPECT_EQ(change.parameter, "sfxVolume");
    EXPECT_EQ(change.group, "Master/SFX");
    EXPECT_FLOAT_EQ(change.decibels, -6.0206F);
}

TEST_F(AudioMixerTest, AGroupNeverBecomesItsOwnParent) {
    // The shortest cycle: an asset that names itself as its parent. It still loads, but without a
    // parent and with an error.
    content.Write("resources/Audio/Loop.asset.json",
                  R"({"type": "AudioMixerGroup", "fields": {"parent": "Audio/Loop"}})");
    auto* loop = DataAssets::Load<AudioMixerGroup>("Audio/Loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "'Loop' is among its own parents"));

    auto* master = DataAssets::Load<AudioMixerGroup>("Audio/Master");
    auto* battle = DataAssets::Load<AudioMixerGroup>("Audio/Battle");
    // Going up from Battle passes SFX and reaches Master itself, so the link is refused and the
    // chain below stays whole.
    EXPECT_FALSE(master->SetParent(battle));
    EXPECT_EQ(master->parent(), nullptr);
    EXPECT_EQ(battle->Path(), "Master/SFX/Battle");
}

}  // namespace
}  // namespace engine
