#pragma once

#include <cstdint>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRecord.h"
#include "engine/base/Object.h"
#include "engine/object/Component.h"

namespace engine {

// How a 3D source fades between its minimum and maximum distance.
enum class AudioRolloffMode : int32_t { Logarithmic = 0, Linear = 1, Custom = 2 };

// Plays one clip through an output group, headless: the state, the playback time and how loud the listener
// hears it are real, nothing sounds. Playback runs on the engine's unscaled time, so a paused game does not
// stop the music, at the rate of the pitch; a clip that does not loop stops at its end, and a source without
// a clip never plays.
class AudioSource final : public Behaviour {
public:
    AudioClip* clip() const { return clip_.get(); }
    void SetClip(AudioClip* clip);
    AudioMixerGroup* outputAudioMixerGroup() const { return output_.get(); }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { output_ = group; }

    // 0 to 1; values outside are clamped.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // Playback rate, -3 to 3; values outside are clamped. A negative pitch plays at its size.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // The 3D range: 0 is a flat sound, 1 a sound placed in the world.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }
    // Metres; never negative, and the maximum never below the minimum.
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float metres);
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float metres);
    // 0 (no Doppler effect) to 5.
    float dopplerLevel() const { return dopplerLevel_; }
    void SetDopplerLevel(float level);
    // Degrees over which a placed sound spreads between the speakers, 0 to 360.
    float spread() const { return spread_; }
    void SetSpread(float degrees);
    // Whether the scene's reverb zones leave the source dry.
    bool bypassReverbZones() const { return bypassReverbZones_; }
    void SetBypassReverbZones(bool bypass) { bypassReverbZones_ = bypass; }

    // How loud the current listener hears the source: its volume times its groups' gains and, as far as the
    // source is placed in the world, the attenuation over the distance.
    struct Hearing {
        float groupGain = 1.0F;
        std::optional<float> distance;
        float attenuation = 1.0F;
        float heard = 0.0F;
    };
    Hearing Heard() const;
    // The attenuation at a distance: between the minimum and the maximum distance, the linear mode fades to
    // silence and the logarithmic one as minimum / distance; nearer than the minimum is full, farther than
    // the maximum as at the maximum. The custom mode has no curve here and fades as the logarithmic one.
    static float Rolloff(AudioRolloffMode mode, float minDistance, float maxDistance, float distance);

    // Starts the clip from its beginning.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip; 0 while stopped.
    float time() const;
    // How many times Play was called, so that a mixer can tell a new start from the same play going on.
    uint32_t plays() const { return plays_; }

    void Fields(FieldVisitor& f) override;

private:
    float Elapsed() const;
    void Sanitise();

    Ref<AudioClip> clip_;
    Ref<AudioMixerGroup> output_;
    float volume_ = 1.0F;
    float pitch_ = 1.0F;
    bool loop_ = false;
    float spatialBlend_ = 0.0F;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    float minDistance_ = 1.0F;
    float maxDistance_ = 500.0F;
    float dopplerLevel_ = 1.0F;
    float spread_ = 0.0F;
    bool bypassReverbZones_ = false;
    bool playing_ = false;
    uint32_t plays_ = 0;
    // Playback at the current pitch started at this unscaled time, this far into the clip.
    double startedAt_ = 0.0;
    float startedFrom_ = 0.0F;
};

}  // namespace engine
