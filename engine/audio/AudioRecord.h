#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "engine/math/Vector.h"

namespace engine {

class AudioMixerGroup;
class AudioSource;

// One play or stop of a source, with what the listener heard of it then, or one change of a mixer level.
struct AudioEvent {
    enum class Kind : uint8_t { Play, Stop, Mixer };
    Kind kind = Kind::Play;
    // Unscaled time of the frame.
    float time = 0.0F;
    int frame = 0;
    // The source's object; empty for a mixer change.
    std::string source;
    // The output group's path, "Master/SFX/Battle"; empty for a source that plays through none.
    std::string group;
    // Empty for a source without a clip.
    std::string clip;
    // Where a source placed in the world plays; none for a flat one.
    std::optional<Vector3> position;
    float spatialBlend = 0.0F;
    float volume = 0.0F;
    float groupGain = 1.0F;
    // From the listener, for a source placed in the world while one listens.
    std::optional<float> distance;
    float attenuation = 1.0F;
    // What reaches the listener: the volume times the groups' gains and the attenuation; 0 with no listener.
    // The hearing fields are filled only while the record writes a file.
    float heard = 0.0F;
    float pitch = 1.0F;
    bool loop = false;
    // The low-pass filter's cutoff, Hz, when the source's object has an enabled one.
    std::optional<float> cutoff;
    // A mixer change: the exposed parameter and its new level.
    std::string parameter;
    float decibels = 0.0F;
};

// The latest plays, stops and mixer changes of this client, oldest first, so that tests and the run can hear
// what would have sounded; with a file to write to, each is also a line of JSON there.
class AudioRecord {
public:
    static constexpr size_t kCapacity = 512;
    static const std::deque<AudioEvent>& Events();
    static void Add(AudioEvent::Kind kind, const AudioSource& source);
    static void AddMixerChange(const std::string& parameter, const AudioMixerGroup& group);
    static void Clear();

    // Starts this client's JSON-lines file at `path`, replacing one there; false with the reason when it
    // cannot be written.
    static bool WriteTo(const std::string& path, std::string& error);
    static void StopWriting();
};

}  // namespace engine
