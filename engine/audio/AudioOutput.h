#pragma once

#include <string>

namespace engine {

// What this client's listener hears, mixed by OpenAL on a loopback device and written to a WAV file: every
// playing source with its volume and groups' gains, placed sources by the distance model of their rolloff
// and Doppler-shifted by their and the listener's movement, dulled by their low-pass filters. The mix is
// rendered at each frame for the unscaled time since the last, so the file keeps the game's time however
// fast the headless client runs.
class AudioOutput {
public:
    static constexpr int kRate = 22050;
    static constexpr int kChannels = 2;

    // Starts this client's WAV file at `path`, replacing one there, and its mixing at each frame of the
    // current engine; false with the reason when OpenAL or the file cannot be opened.
    static bool WriteTo(const std::string& path, std::string& error);
    // Ends the file, whose header then counts every sample written.
    static void StopWriting();
    static bool Writing();
};

}  // namespace engine
