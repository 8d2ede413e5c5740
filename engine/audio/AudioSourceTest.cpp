#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/scene/DataAsset.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    testing::TempContent content;
    testing::TestEngine engine{0.25};
    AudioClip clip{"Theme"};
    AudioSource* source = GameObject::Create("Music")->AddComponent<AudioSource>();

    void SetUp() override {
        clip.SetLength(1.0F);
        source->SetClip(&clip);
    }
};

TEST_F(AudioSourceTest, AClipThatDoesNotLoopStopsAtItsEndAndALoopWrapsItsTime) {
    source->Play();
    engine.Tick(2);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.5F);
    engine.Tick(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0F);

    source->SetLoop(true);
    source->Play();
    engine.Tick(5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25F);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlaybackRunsOnWhileTheGameIsPaused) {
    source->SetLoop(true);
    source->Play();
    Time::SetTimeScale(0.0F);
    engine.Tick(2);
    Time::SetTimeScale(1.0F);
    EXPECT_FLOAT_EQ(source->time(), 0.5F);
}

TEST_F(AudioSourceTest, VolumeStaysWithinItsRangeAndASourceWithoutAClipNeverPlays) {
    source->SetVolume(-0.5F);
    EXPECT_FLOAT_EQ(source->volume(), 0.0F);
    source->SetVolume(3.0F);
    EXPECT_FLOAT_EQ(source->volume(), 1.0F);

    source->Play();
    source->SetClip(nullptr);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ClipsAndGroupsAreAuthoredAsDataAssets) {
    content.Write("resources/Audio/Theme.asset.json", R"({"type": "AudioClip", "fields": {"length": -3}})");
    content.Write("resources/Audio/Music.asset.json", R"({"type": "AudioMixerGroup", "fields": {}})");
    auto* theme = DataAssets::Load<AudioClip>("Audio/Theme");
    ASSERT_NE(theme, nullptr);
    EXPECT_FLOAT_EQ(theme->length(), 0.0F);
    EXPECT_NE(DataAssets::Load<AudioMixerGroup>("Audio/Music"), nullptr);
}

}  // namespace
}  // namespace engine
