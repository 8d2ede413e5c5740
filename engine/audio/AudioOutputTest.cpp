/*
 * Runs a test engine through known stretches of game time while AudioOutput writes a WAV file,
 * then reads the file back and compares its loudness with what should have been heard. Two helpers
 * measure the root mean square, one second by second and the other over a chosen stretch. The
 * tests cover the effect of distance and stopping, the exact moment a play becomes audible, and a
 * path that cannot be opened. StopWriting comes before the reading, so that the file is closed by
 * then.
 */
#include "engine/audio/AudioOutput.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/DataAsset.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// The loudness of each second of a stereo file after its first tenth, in which the mixer still moves from the
// last second's levels: the root mean square of its samples, 1 at full scale.
std::vector<double> LoudnessBySecond(const std::string& path, SF_INFO& info) {
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<short> second(static_cast<size_t>(info.samplerate * info.channels));
    std::vector<double> loudness;
    // At 22050 Hz this is 2205 sample frames, so the sum below starts at sample 4410 of a stereo
    // block.
    const sf_count_t settled = info.samplerate / 10;
    sf_count_t read = 0;
    // Reads a second at a time. A tail no longer than the settling stretch is dropped, which also
    // keeps the divisor below above zero.
    while ((read = sf_readf_short(file, second.data(), info.samplerate)) > settled) {
        double sum = 0;
        for (sf_count_t i = settled * info.channels; i < read * info.channels; ++i)
            sum += std::pow(second[static_cast<size_t>(i)] / 32768.0, 2);
        loudness.push_back(std::sqrt(sum / static_cast<double>((read - settled) * info.channels)));
    }
    sf_close(file);
    return loudness;
}

// Four seconds with one change before each: nothing played, a play two metres away, a move to two
// hundred metres, and a stop. Each second of the file is then held against its own expectation.
TEST(AudioOutputTest, TheFileHoldsWhatTheListenerHearsSecondBySecondOfTheGame) {
    testing::TestEngine engine(0.05);
    testing::TempFolder folder("deepreign-wav");
    const std::string path = (folder.path() / "heard.wav").string();
    GameObject::Create("Camera")->AddComponent<AudioListener>();
    AudioClip* tone = DataAssets::Load<AudioClip>("DeepReign/Audio/Clips/ui_settings");
    // Without the clip the horn would be silent, and the checks for silence would prove nothing.
    ASSERT_NE(tone, nullptr);
    auto* horn = GameObject::Create("Horn")->AddComponent<AudioSource>();
    horn->SetClip(tone);
    // Looping keeps the tone sounding through the later seconds, whatever the clip's length.
    horn->SetLoop(true);
    horn->SetSpatialBlend(1);
    horn->transform()->SetPosition(Vector3(0, 0, 2));
    std::string error;
    ASSERT_TRUE(AudioOutput::WriteTo(path, error)) << error;
    engine.TickSeconds(1);
    horn->Play();
    engine.TickSeconds(1);
    horn->transform()->SetPosition(Vector3(0, 0, 200));
    engine.TickSeconds(1);
    horn->Stop();
    engine.TickSeconds(1);
    AudioOutput::StopWriting();
    EXPECT_FALSE(AudioOutput::Writing());

    SF_INFO info{};
    const std::vector<double> loudness = LoudnessBySecond(path, info);
    EXPECT_EQ(info.samplerate, AudioOutput::kRate);
    EXPECT_EQ(info.channels, AudioOutput::kChannels);
    EXPECT_NEAR(static_cast<double>(info.frames) / info.samplerate, 4.0, 0.1) << "the game's four seconds";
    // Asserted rather than expected, since the lines below index four entries.
    ASSERT_GE(loudness.size(), 4U);
    EXPECT_LT(loudness[0], 1e-4) << "nothing plays yet";
    EXPECT_GT(loudness[1], 0.02) << "two metres away";
    EXPECT_LT(loudness[2], loudness[1] / 20) << "two hundred metres away";
    EXPECT_LT(loudness[3], 1e-4) << "stopped";
}

// The root mean square of a stereo file's samples from `from` to `to` seconds, 1 at full scale.
double Loudness(const std::string& path, double from, double to) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file)
        return -1;
    // Seeks in sample frames, not samples: 0.5 s at 22050 Hz is frame 11025, whatever the number
    // of channels.
    sf_seek(file, static_cast<sf_count_t>(from * info.samplerate), SEEK_SET);
    std::vector<short> samples(static_cast<size_t>((to - from) * info.samplerate) * info.channels);
    const sf_count_t read =
        sf_readf_short(file, samples.data(), static_cast<sf_count_t>(samples.size()) / info.channels);
    sf_close(file);
    double sum = 0;
    for (sf_count_t i = 0; i < read * info.channels; ++i)
        sum += std::pow(samples[static_cast<size_t>(i)] / 32768.0, 2);
    // A root mean square is never negative, so -1 can only mean that nothing was read.
    return read > 0 ? std::sqrt(sum / static_cast<double>(read * info.channels)) : -1;
}

// A play is heard from the time of the frame that made it, however long the frame that follows: one made
// between two frames belongs to the first, one handed to the next frame's start (a fixed step's, a posted
// answer's) to that frame.
TEST(AudioOutputTest, APlayIsHeardFromItsFramesTimeBeforeALongFrame) {
    struct Case {
        const char* when;
        bool posted;
        double heardFrom;
    };
    // The long frame runs from 1.0 s to 1.5 s. A play made before it belongs to 1.0 s, while a
    // posted one runs once the clock already stands at 1.5 s.
    for (const Case& c :
         {Case{"between two frames", false, 1.0}, Case{"at the next frame's start", true, 1.5}}) {
        // Each case gets its own engine and folder, so neither clock nor file carries over.
        testing::TestEngine engine(0.05);
        testing::TempFolder folder("deepreign-wav");
        const std::string path = (folder.path() / "heard.wav").string();
        GameObject::Create("Camera")->AddComponent<AudioListener>();
        auto* horn = GameObject::Create("Horn")->AddComponent<AudioSource>();
        horn->SetClip(DataAssets::Load<AudioClip>("DeepReign/Audio/Clips/ui_settings"));
        horn->SetLoop(true);
        std::string error;
        ASSERT_TRUE(AudioOutput::WriteTo(path, error)) << error;
        engine.TickSeconds(1);
        if (c.posted)
            engine.engine().Post([horn] { horn->Play(); });
        else
            horn->Play();
        // Only one frame is long. A play started on the wrong side of its mix would be off by half
        // a second, far more than the margins below.
        engine.SetFrameSeconds(0.5);
        engine.Tick();
        engine.SetFrameSeconds(0.05);
        engine.TickSeconds(1);
        AudioOutput::StopWriting();

        // For 1.0 s the quiet window is 0.6 to 0.98 s and the loud one 1.02 to 1.4 s; for 1.5 s
        // they are 1.1 to 1.48 s and 1.52 to 1.9 s. The gap of 0.02 s on either side leaves room
        // for the mixer to change level.
        EXPECT_LT(Loudness(path, c.heardFrom - 0.4, c.heardFrom - 0.02), 1e-4) << c.when;
        EXPECT_GT(Loudness(path, c.heardFrom + 0.02, c.heardFrom + 0.4), 0.02) << c.when;
    }
}

// The failure comes at the last step of opening, after the device and context exist, so it also
// covers backing out of a half-open output.
TEST(AudioOutputTest, AFileThatCannotBeWrittenIsRefusedWithItsReason) {
    testing::TestEngine engine;
    std::string error;
    EXPECT_FALSE(AudioOutput::WriteTo("/no-such-folder/heard.wav", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(AudioOutput::Writing());
}

}  // namespace
}  // namespace engine
