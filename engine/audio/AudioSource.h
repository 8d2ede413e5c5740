#pragma once

#include "engine/base/Object.h"
#include "engine/object/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

// Plays one clip through an output group, headless: the state and the playback time are real, nothing
// sounds. Playback runs on the engine's unscaled time, so a paused game does not stop the music; a clip
// that does not loop stops at its end, and a source without a clip never plays.
class AudioSource final : public Behaviour {
public:
    AudioClip* clip() const { return clip_.get(); }
    void SetClip(AudioClip* clip);
    AudioMixerGroup* outputAudioMixerGroup() const { return output_.get(); }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { output_ = group; }

    // 0 to 1; values outside are clamped.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Starts the clip from its beginning.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip; 0 while stopped.
    float time() const;

    void Fields(FieldVisitor& f) override;

private:
    float Elapsed() const;

    Ref<AudioClip> clip_;
    Ref<AudioMixerGroup> output_;
    float volume_ = 1.0F;
    bool loop_ = false;
    bool playing_ = false;
    double startedAt_ = 0.0;
};

}  // namespace engine
