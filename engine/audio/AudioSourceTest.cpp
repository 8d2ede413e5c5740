#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/ClientState.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Document.h"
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

TEST_F(AudioSourceTest, ThePitchSetsThePlaybackRateFromTheMomentItChanges) {
    source->SetLoop(true);
    source->Play();
    engine.Tick(2);
    source->SetPitch(0.5F);
    engine.Tick(2);
    EXPECT_FLOAT_EQ(source->time(), 0.75F);
    source->SetPitch(-7.0F);
    EXPECT_FLOAT_EQ(source->pitch(), -3.0F);
    engine.Tick(1);
    EXPECT_FLOAT_EQ(source->time(), 0.5F);
}

TEST_F(AudioSourceTest, EachClientRecordsPlaysAndStopsWithTheirTimeClipAndLevelsWithinABound) {
    AudioRecord::Clear();
    source->SetVolume(0.5F);
    source->SetPitch(1.15F);
    engine.Tick(1);
    source->Play();
    source->Stop();
    source->SetClip(nullptr);
    source->Stop();

    const auto& events = AudioRecord::Events();
    ASSERT_EQ(events.size(), 3U);
    EXPECT_EQ(events[0].kind, AudioEvent::Kind::Play);
    EXPECT_EQ(events[0].source, "Music");
    EXPECT_EQ(events[0].clip, "Theme");
    EXPECT_FLOAT_EQ(events[0].time, 0.25F);
    EXPECT_FLOAT_EQ(events[0].volume, 0.5F);
    EXPECT_FLOAT_EQ(events[0].pitch, 1.15F);
    EXPECT_EQ(events[1].kind, AudioEvent::Kind::Stop);
    EXPECT_EQ(events[2].clip, "");

    for (size_t i = 0; i < AudioRecord::kCapacity; ++i)
        source->Play();
    EXPECT_EQ(AudioRecord::Events().size(), AudioRecord::kCapacity);
    EXPECT_EQ(AudioRecord::Events().front().kind, AudioEvent::Kind::Play);

    ClientStates otherClient;
    {
        ClientStatesScope scope(otherClient);
        EXPECT_TRUE(AudioRecord::Events().empty());
    }
    EXPECT_EQ(AudioRecord::Events().size(), AudioRecord::kCapacity);
}

TEST_F(AudioSourceTest, ATemplateGivesASourceItsLevelsAndItsRangeInTheWorldWithinTheirBounds) {
    content.Write("resources/Audio/Engine.asset.json", R"({"type": "AudioClip", "fields": {"length": 4}})");
    content.Write("resources/EngineSound.json",
                  R"({"name": "EngineSound", "components": [{"type": "AudioSource",
        "fields": {"clip": "Audio/Engine", "volume": 0.5, "pitch": 9, "loop": true, "spatialBlend": 1,
          "rolloffMode": 1, "minDistance": 2, "maxDistance": 65, "dopplerLevel": 0}}]})");
    content.Write("resources/BadSound.json", R"({"name": "BadSound", "components": [{"type": "AudioSource",
        "fields": {"spatialBlend": 4, "rolloffMode": 12, "minDistance": 30, "maxDistance": 10,
          "dopplerLevel": -1}}]})");
    auto* engineSound = Resources::Load<Template>("EngineSound");
    auto* badSound = Resources::Load<Template>("BadSound");
    ASSERT_NE(engineSound, nullptr);
    ASSERT_NE(badSound, nullptr);

    auto* loaded = Instantiate(engineSound)->GetComponent<AudioSource>();
    ASSERT_NE(loaded->clip(), nullptr);
    EXPECT_FLOAT_EQ(loaded->clip()->length(), 4.0F);
    EXPECT_FLOAT_EQ(loaded->volume(), 0.5F);
    EXPECT_FLOAT_EQ(loaded->pitch(), 3.0F);
    EXPECT_TRUE(loaded->loop());
    EXPECT_FLOAT_EQ(loaded->spatialBlend(), 1.0F);
    EXPECT_EQ(loaded->rolloffMode(), AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(loaded->minDistance(), 2.0F);
    EXPECT_FLOAT_EQ(loaded->maxDistance(), 65.0F);
    EXPECT_FLOAT_EQ(loaded->dopplerLevel(), 0.0F);

    auto* bounded = Instantiate(badSound)->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(bounded->spatialBlend(), 1.0F);
    EXPECT_EQ(bounded->rolloffMode(), AudioRolloffMode::Logarithmic);
    EXPECT_FLOAT_EQ(bounded->minDistance(), 30.0F);
    EXPECT_FLOAT_EQ(bounded->maxDistance(), 30.0F);
    EXPECT_FLOAT_EQ(bounded->dopplerLevel(), 0.0F);
}

}  // namespace
}  // namespace engine
