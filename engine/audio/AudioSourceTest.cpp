/*
 * Checks audio playback, loudness and recording against a simulated engine whose clock moves when
 * a test ticks it, so the expected times and levels are exact figures. Most tests share a fixture
 * that holds one source with a one-second clip; they change the source, tick, then read its state
 * back. Others take the levels from JSON written to temporary content, or read the events back
 * from the in-memory record and from the file it writes. The distance fade and the low-pass filter
 * are checked against tables of worked values.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/ClientState.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Document.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// Members are built in the order declared, so the content and the engine exist before the source's
// initialiser creates its game object.
class AudioSourceTest : public ::testing::Test {
protected:
    testing::TempContent content;
    // Each tick advances the clock by 0.25 s, so four ticks play the one-second clip to its end at
    // pitch 1.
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
    // Four ticks in all bring playback to exactly 1.0 s, the clip's length. The end itself already
    // counts as stopped, and a stopped source reads time 0, not 1.
    engine.Tick(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0F);

    source->SetLoop(true);
    source->Play();
    // Five ticks are 1.25 s, which wraps by the length of 1 s to 0.25.
    engine.Tick(5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.25F);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlaybackRunsOnWhileTheGameIsPaused) {
    source->SetLoop(true);
    source->Play();
    // With the scale at zero the scaled game time stands still, yet two ticks still add 0.5 s to
    // the clip, because playback follows the unscaled time.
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
    // Taking the clip away ends a playback already under way, and a Play without a clip does not
    // start one.
    source->SetClip(nullptr);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ClipsAndGroupsAreAuthoredAsDataAssets) {
    // The length of -3 comes from the data and not through a setter, so this shows that loading
    // bounds it to 0 as well.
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
    // A new pitch must not rescale what has already played: 0.5 s at rate 1 stays, and the next
    // 0.5 s at rate 0.5 adds 0.25, giving 0.75.
    source->SetPitch(0.5F);
    engine.Tick(2);
    EXPECT_FLOAT_EQ(source->time(), 0.75F);
    // -7 is clamped to -3 and plays forward at rate 3: one tick adds 0.25 * 3 = 0.75 to the 0.75
    // reached so far, and 1.5 wraps to 0.5.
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
    // Changing the clip of a stopped source adds no event, while the Stop after it is recorded
    // although nothing was playing, with an empty clip name. That makes three events: play, stop,
    // stop.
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

    // The source has no clip here, so these plays start nothing but are recorded all the same.
    // Together with the three events already held they would exceed the capacity, and the size
    // stays at the bound.
    for (size_t i = 0; i < AudioRecord::kCapacity; ++i)
        source->Play();
    EXPECT_EQ(AudioRecord::Events().size(), AudioRecord::kCapacity);
    EXPECT_EQ(AudioRecord::Events().front().kind, AudioEvent::Kind::Play);

    // Declared outside the inner block so that it outlives the scope, which makes the previous
    // client current again before this one ends. The record belongs to the client: empty for the
    // new one, unchanged for the first.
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
    // Each value breaks a bound: the blend of 4 drops to 1, the unknown mode 12 falls back to
    // logarithmic, the maximum of 10 is raised to the minimum of 30, and the Doppler level of -1
    // becomes 0.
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

// Rolloff is static and works from its arguments alone, so no engine is needed. Linear from 10 to
// 110 at 60 gives (110 - 60) / 100 = 0.5; logarithmic gives 10 / 40 = 0.25, and at 1000 the
// distance is held at 500, so 10 / 500 = 0.02. Equal minimum and maximum leave no range to divide
// by and give full loudness, as does distance 0 with a minimum of 0.
TEST(AudioRolloffTest, DistanceFadesAsTheClampedLinearAndInverseModels) {
    const struct {
        AudioRolloffMode mode;
        float minDistance;
        float maxDistance;
        float distance;
        float attenuation;
    } cases[] = {
        {AudioRolloffMode::Linear, 10, 110, 5, 1.0F},
        {AudioRolloffMode::Linear, 10, 110, 60, 0.5F},
        {AudioRolloffMode::Linear, 10, 110, 110, 0.0F},
        {AudioRolloffMode::Linear, 10, 110, 900, 0.0F},
        {AudioRolloffMode::Linear, 10, 10, 50, 1.0F},
        {AudioRolloffMode::Logarithmic, 10, 500, 5, 1.0F},
        {AudioRolloffMode::Logarithmic, 10, 500, 40, 0.25F},
        {AudioRolloffMode::Logarithmic, 10, 500, 1000, 0.02F},
        {AudioRolloffMode::Logarithmic, 0, 500, 40, 0.0F},
        {AudioRolloffMode::Logarithmic, 0, 500, 0, 1.0F},
        {AudioRolloffMode::Custom, 10, 500, 20, 0.5F},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(AudioSource::Rolloff(c.mode, c.minDistance, c.maxDistance, c.distance), c.attenuation)
            << static_cast<int>(c.mode) << " " << c.minDistance << "-" << c.maxDistance << " at "
            << c.distance;
}

TEST_F(AudioSourceTest, TheListenerHearsTheVolumeTimesTheGroupsAndTheFadeOverTheDistance) {
    AudioMixerGroup master("Master");
    AudioMixerGroup battle("Battle");
    battle.SetParent(&master);
    // -6.0206 dB is a gain of 10^(-6.0206 / 20), about 0.5. It is set on the parent, so the child
    // group has to pass it on to the source.
    master.SetVolume(-6.0206F);
    source->SetOutputAudioMixerGroup(&battle);
    source->SetVolume(0.8F);
    source->SetSpatialBlend(1.0F);
    source->SetMinDistance(10.0F);
    source->transform()->SetPosition({0, 0, 20});
    // Without a listener nothing is heard, whatever the volume.
    EXPECT_FLOAT_EQ(source->Heard().heard, 0.0F);

    auto* camera = GameObject::Create("Camera");
    // Made before the camera's listener, so the check below shows that a disabled listener is
    // passed over even when it came first.
    auto* disabled = GameObject::Create("Old Camera")->AddComponent<AudioListener>();
    disabled->SetEnabled(false);
    auto* listener = camera->AddComponent<AudioListener>();
    EXPECT_EQ(AudioListener::Current(), listener);
    // The listener is at the origin, 20 m away: the attenuation is 10 / 20 = 0.5, and 0.8 * 0.5 *
    // 0.5 = 0.2 is heard. With the blend at 0 the distance drops out and 0.8 * 0.5 = 0.4 remains.
    AudioSource::Hearing hearing = source->Heard();
    EXPECT_NEAR(hearing.groupGain, 0.5F, 1e-5F);
    ASSERT_TRUE(hearing.distance.has_value());
    EXPECT_FLOAT_EQ(*hearing.distance, 20.0F);
    EXPECT_FLOAT_EQ(hearing.attenuation, 0.5F);
    EXPECT_NEAR(hearing.heard, 0.2F, 1e-5F);

    source->SetSpatialBlend(0.0F);
    hearing = source->Heard();
    EXPECT_FALSE(hearing.distance.has_value());
    EXPECT_NEAR(hearing.heard, 0.4F, 1e-5F);
    camera->SetActive(false);
    EXPECT_EQ(AudioListener::Current(), nullptr);
    camera->SetActive(true);
    EXPECT_EQ(AudioListener::Current(), listener);
    disabled->SetEnabled(true);
    Object::DestroyImmediate(camera);
    EXPECT_EQ(AudioListener::Current(), disabled) << "the next enabled one hears once the first is gone";
}

// The expected gains follow 1 / sqrt(1 + (5000 / cutoff)^2) within the tolerance: a cutoff of 5000
// gives 1 / sqrt(2) = 0.70711. Cutoffs are kept between 10 and 22000, so 1 is treated as 10 and
// 90000 as 22000.
TEST(AudioLowPassFilterTest, TheCutoffSetsTheHighFrequenciesLeftAtFiveKilohertz) {
    testing::TestEngine engine;
    auto* filter = GameObject::Create("Filter")->AddComponent<AudioLowPassFilter>();
    const struct {
        float cutoff;
        float kept;
        float gainHF;
    } cases[] = {{5000, 5000, 0.70711F},
                 {22000, 22000, 0.97510F},
                 {4186, 4186, 0.64192F},
                 {1, 10, 0.002F},
                 {90000, 22000, 0.97510F}};
    for (const auto& c : cases) {
        filter->SetCutoffFrequency(c.cutoff);
        EXPECT_FLOAT_EQ(filter->cutoffFrequency(), c.kept);
        EXPECT_NEAR(filter->GainHF(), c.gainHF, 1e-4F) << c.cutoff;
    }
}

TEST_F(AudioSourceTest, TheRecordIsWrittenAsOneLineOfJsonPerPlayStopAndMixerChange) {
    testing::TempFolder folder;
    const std::string path = (folder.path() / "sounds.jsonl").string();
    std::string error;
    // The folder does not exist, so opening fails with a message; the next call shows that a
    // failed attempt does not prevent a later one.
    EXPECT_FALSE(AudioRecord::WriteTo((folder.path() / "missing" / "sounds.jsonl").string(), error));
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(AudioRecord::WriteTo(path, error)) << error;

    content.Write("resources/Audio/SFX.asset.json", R"({"type": "AudioMixerGroup", "fields": {}})");
    content.Write("resources/Audio/Mixer.asset.json", R"({"type": "AudioMixer", "fields": {
        "groups": ["Audio/SFX"], "exposedParameters": [{"name": "sfxVolume", "group": "Audio/SFX"}]}})");
    auto* mixer = DataAssets::Load<AudioMixer>("Audio/Mixer");
    ASSERT_NE(mixer, nullptr);
    GameObject::Create("Camera")->AddComponent<AudioListener>();
    source->SetOutputAudioMixerGroup(mixer->groups()[0].get());
    source->SetVolume(0.1F);
    source->SetSpatialBlend(1.0F);
    source->SetRolloffMode(AudioRolloffMode::Linear);
    source->SetMinDistance(0.0F);
    source->SetMaxDistance(100.0F);
    // 30 and 40 along two axes put the source 50 m from the listener at the origin. The linear
    // fade from 0 to 100 halves it, so 0.1 * 1 * 0.5 = 0.05 is heard.
    source->transform()->SetPosition({30, 0, 40});
    source->gameObject()->AddComponent<AudioLowPassFilter>()->SetCutoffFrequency(4186.0F);
    engine.Tick(1);
    source->Play();
    mixer->SetFloat("sfxVolume", Decibels::FromVolume(0.5F));
    // A flat source has no place in the world and a disabled filter no cutoff, so the stop line
    // carries null for position, distance and cutoff.
    source->SetSpatialBlend(0.0F);
    source->gameObject()->GetComponent<AudioLowPassFilter>()->SetEnabled(false);
    source->Stop();
    // The play after this stays out of the file, which keeps its three lines, but still reaches
    // the record in memory: play, mixer change, stop, play make four events.
    AudioRecord::StopWriting();
    source->Play();

    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string text; std::getline(in, text);)
        lines.push_back(nlohmann::json::parse(text));
    ASSERT_EQ(lines.size(), 3U);
    // Whole objects are compared, so an extra or missing key fails too. The numbers must be
    // written as short decimals: the float 0.1 widened to a double would not equal 0.1.
    EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"t": 0.25, "frame": 1, "event": "play", "source": "Music",
        "group": "SFX", "clip": "Theme", "position": [30, 0, 40], "spatial": 1, "volume": 0.1, "groupGain": 1,
        "distance": 50, "attenuation": 0.5, "heard": 0.05, "pitch": 1, "loop": false, "cutoff": 4186})"));
    EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"t": 0.25, "frame": 1, "event": "mixer",
        "parameter": "sfxVolume", "group": "SFX", "db": -6.0206})"));
    EXPECT_EQ(lines[2]["event"], "stop");
    EXPECT_EQ(lines[2]["position"], nullptr);
    EXPECT_EQ(lines[2]["distance"], nullptr);
    EXPECT_EQ(lines[2]["cutoff"], nullptr);
    EXPECT_NEAR(lines[2]["groupGain"].get<double>(), 0.5, 1e-5);
    EXPECT_EQ(AudioRecord::Events().size(), 4U);
    EXPECT_EQ(AudioRecord::Events().back().heard, 0.0F) << "no file, no hearing worked out";
    EXPECT_FALSE(AudioRecord::Events().back().distance.has_value());
}

}  // namespace
}  // namespace engine
