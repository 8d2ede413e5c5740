/*
 * Tests how clips load from data assets, using WAV files built in memory and written to temporary
 * content. The cases cover accepted files, refused ones, and files rewritten between loads. Every
 * asset authors a length of 2 seconds, so a test can tell whether the length came from the sound
 * file or was left as authored. Log capture shows whether a load complained, and with what reason.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/loop/Engine.h"
#include "engine/scene/DataAsset.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// Appends the low bytes of the value, lowest first, as WAV headers need: 22050 (0x5622) in 2 bytes
// becomes 0x22, 0x56.
void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A PCM WAV of silence, one byte per sample so that long files stay small.
std::string Wav(int channels, int rate, uint32_t frames) {
    // With one byte per sample, the data size is frames times channels: 600000 stereo frames take
    // 1200000 bytes.
    const uint32_t data = frames * static_cast<uint32_t>(channels);
    std::string wav = "RIFF";
    // The RIFF size counts what follows its own 8 bytes: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data chunk's header make 36, plus the data.
    Put(wav, 36 + data, 4);
    wav += "WAVEfmt ";
    Put(wav, 16, 4);
    Put(wav, 1, 2);
    Put(wav, static_cast<uint32_t>(channels), 2);
    Put(wav, static_cast<uint32_t>(rate), 4);
    // Bytes per second, then bytes per frame; both need no further factor because a sample is one
    // byte.
    Put(wav, static_cast<uint32_t>(rate * channels), 4);
    Put(wav, static_cast<uint32_t>(channels), 2);
    Put(wav, 8, 2);
    wav += "data";
    Put(wav, data, 4);
    // 8-bit PCM is unsigned, so silence is the midpoint 0x80 and not 0.
    wav.append(data, static_cast<char>(0x80));
    return wav;
}

class AudioClipTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the engine goes before the content it loads from.
    testing::TempContent content;
    testing::TestEngine engine;
    testing::LogCapture log;

    // The file name is pasted into the JSON as it stands, so a caller must escape backslashes
    // itself.
    AudioClip* LoadClip(const std::string& name, const std::string& file) {
        content.Write("resources/Sounds/" + name + ".asset.json",
                      R"({"type": "AudioClip", "fields": {"length": 2, "file": ")" + file + R"("}})");
        return DataAssets::Load<AudioClip>("Sounds/" + name);
    }
};

TEST_F(AudioClipTest, ASoundFileGivesTheClipItsLengthAndFormat) {
    content.Write("resources/Sounds/Clips/shot.wav", Wav(1, 22050, 11025));
    // 600000 frames at 1000 Hz are exactly 600 seconds, the longest length still accepted.
    content.Write("resources/Sounds/Clips/sea.wav", Wav(2, 1000, 600000));
    AudioClip* shot = LoadClip("Shot", "Sounds/Clips/shot.wav");
    AudioClip* sea = LoadClip("Sea", "Sounds/Clips/sea.wav");
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(sea, nullptr);
    EXPECT_FLOAT_EQ(shot->length(), 0.5F);
    EXPECT_EQ(shot->channels(), 1);
    EXPECT_EQ(shot->frequency(), 22050);
    EXPECT_EQ(shot->samples(), 11025);
    EXPECT_FLOAT_EQ(sea->length(), 600.0F);
    EXPECT_EQ(sea->channels(), 2);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AudioClipTest, AFileOutOfBoundsOrNoSoundOrOutsideTheResourcesIsRefusedWithAnError) {
    // One second over the bound, at a rate low enough that the file's size stays well within its
    // own.
    content.Write("resources/Sounds/Clips/long.wav", Wav(1, 1000, 601000));
    content.Write("resources/Sounds/Clips/surround.wav", Wav(3, 22050, 100));
    // The samples alone fill the 4194304 bytes allowed, so the 44 bytes of header take the file
    // over. It lasts about 95 seconds, so its length is not what refuses it.
    content.Write("resources/Sounds/Clips/big.wav", Wav(1, 44100, 4 * 1024 * 1024));
    content.Write("resources/Sounds/Clips/text.wav", "RIFF, but no sound in it");
    // A good sound file, so that the case "Up" can fail on its path alone.
    content.Write("outside.wav", Wav(1, 22050, 100));
    const struct {
        const char* name;
        const char* file;
        const char* reason;
    } cases[] = {
        {"Long", "Sounds/Clips/long.wav", "longer than 600 seconds"},
        {"Surround", "Sounds/Clips/surround.wav", "3 channels"},
        {"Big", "Sounds/Clips/big.wav", "larger than 4194304 bytes"},
        {"Text", "Sounds/Clips/text.wav", "not a sound file"},
        {"Missing", "Sounds/Clips/missing.wav", "no such file"},
        {"Up", "../outside.wav", "leaves the resources"},
        {"Absolute", "/etc/passwd", "leaves the resources"},
        // Written into the asset's JSON text, so the file it names is ..\outside.wav.
        {"Backslash", R"(..\\outside.wav)", "leaves the resources"},
        {"Drive", "C:outside.wav", "leaves the resources"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        log.Clear();
        AudioClip* clip = LoadClip(refused.name, refused.file);
        // A refused sound file does not fail the asset: the clip still loads, with its authored 2
        // seconds and no format.
        ASSERT_NE(clip, nullptr);
        EXPECT_FLOAT_EQ(clip->length(), 2.0F);
        EXPECT_EQ(clip->channels(), 0);
        EXPECT_TRUE(log.Contains(LogType::Error, refused.reason)) << log.Text();
    }
}

// The headers read are kept for the process; the next client, or the next load of the clip, reads the file
// again when it was written anew.
TEST_F(AudioClipTest, ASoundFileWrittenAnewIsReadAnewByTheNextLoad) {
    const std::filesystem::path file =
        std::filesystem::path(content.root()) / "resources/Sounds/Clips/shot.wav";
    const struct {
        const char* name;
        std::string wav;
        bool later;
        float length;
    } cases[] = {
        {"a longer file", Wav(1, 22050, 22050), false, 1.0F},
        // Same size, so only its time of change tells it apart.
        {"a file of the same size", Wav(1, 11025, 22050), true, 2.0F},
    };
    // The first load leaves an entry for 11025 frames, which the rewritten files below must not be
    // answered from.
    content.Write("resources/Sounds/Clips/shot.wav", Wav(1, 22050, 11025));
    ASSERT_NE(LoadClip("Shot", "Sounds/Clips/shot.wav"), nullptr);
    for (const auto& rewritten : cases) {
        SCOPED_TRACE(rewritten.name);
        const auto before = std::filesystem::last_write_time(file);
        content.Write("resources/Sounds/Clips/shot.wav", rewritten.wav);
        // Moved on by hand, because two writes in quick succession may get the same time of change
        // on a coarse file system clock.
        if (rewritten.later)
            std::filesystem::last_write_time(file, before + std::chrono::seconds(2));
        // The predicate accepts every object, so the clip loaded before does not stand in for a
        // new load.
        engine.engine().UnloadAssets([](const Object&) { return true; });
        AudioClip* clip = LoadClip("Shot", "Sounds/Clips/shot.wav");
        ASSERT_NE(clip, nullptr);
        EXPECT_FLOAT_EQ(clip->length(), rewritten.length);
        EXPECT_EQ(clip->samples(), 22050);
    }
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
}  // namespace engine
