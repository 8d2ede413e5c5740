#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"

// The base of the vehicles' own sound components: looping sources on the vehicle's object, each wrapped so
// that it fades in and out at the sound setting's volume.
class SoundControllerBase : public engine::Script {
public:
    static constexpr float DYNAMIC_ENGINE_PITCH_MIN = 1.0F;
    static constexpr float DYNAMIC_ENGINE_PITCH_MAX = 1.15F;
    static constexpr float DYNAMIC_ENGINE_PITCH_MIN_VM = 1.0F;
    static constexpr float DYNAMIC_ENGINE_PITCH_MAX_VM = 1.1F;
    static constexpr float DYNAMIC_ENGINE_VOLUME_MIN = 0.5F;
    static constexpr float DYNAMIC_ENGINE_VOLUME_MAX = 1.0F;
    static constexpr float TURRET_ROTATION_VOLUME = 0.55F;
    static constexpr float SHOT_VOLUME = 1.1F;
    static constexpr float EXPLOSION_VOLUME = 1.2F;
    static constexpr float COLLISION_VOLUME = 1.0F;
    static constexpr float TANK_HIT_VOLUME = 1.2F;
    static constexpr float TURRET_VOLUME = 1.0F;
    static constexpr float ENGINE_VOLUME = 1.0F;
    static constexpr float IDLE_VOLUME = 1.2F;
    static constexpr float ACCELERATION_VOLUME = 0.8F;
    static constexpr float CATERPILLAR_VOLUME = 1.2F;
    static constexpr float ROTATION_VOLUME = 1.0F;
    static constexpr float REVERSE_VOLUME = 1.0F;
    static constexpr float RELOADING_VOLUME = 0.5F;
    static constexpr float RELOADING_SUPERWEAPON_VOLUME = 1.5F;
    static constexpr float FADING_SPEED = 0.6F;

    // One source and its own level; the source plays at the sound setting times that level. The fades run on
    // the shared routine host and hold the wrapper, so a fade outlives a disabled or destroyed controller and
    // ends at its next step once the source is gone.
    class AudioWrapper : public std::enable_shared_from_this<AudioWrapper> {
    public:
        AudioWrapper(engine::AudioSource* source, float selfVolume);

        float Volume() const { return selfVolume; }
        void SetVolume(float value);
        // Applies a changed sound setting.
        void UpdateVolume() { SetVolume(selfVolume); }
        float Pitch() const;
        void SetPitch(float value);
        bool IsPlaying() const;
        bool IsStarting() const { return isStarting; }
        bool IsStopping() const { return isStopping; }
        engine::AudioSource* Source() const { return source.get(); }

        void Play();
        void Stop();
        void Play(float fadingSpeed);
        void Stop(float fadingSpeed);
        // A fade-in of a source that goes on playing from where it is.
        void Resume(float fadingSpeed);

    private:
        static engine::Routine Starting(std::shared_ptr<AudioWrapper> self, float fadingSpeed);
        static engine::Routine Stopping(std::shared_ptr<AudioWrapper> self, float fadingSpeed);

        float initialSelfVolume;
        engine::Ref<engine::AudioSource> source;
        bool isStarting = false;
        bool isStopping = false;
        bool isResuming = false;
        float selfVolume = 0.0F;
    };
    using Wrapper = std::shared_ptr<AudioWrapper>;

    // Adds another placed source with the clip to the controller's object; it stays until the object goes.
    Wrapper SetAudioSource(engine::AudioClip* sound, bool loop, float selfVolume);

protected:
    static constexpr int EVENT_PRIORITY = 3;
    static constexpr float RESUME_SPEED = 2.5F;
    static constexpr float FADE_OUT_SPEED = 1.0F;
    static constexpr float FADE_IN_SPEED = 5.0F;

    // Playing and not fading out.
    static bool IsSounding(const Wrapper& wrapper);
    // A fading-out wrapper comes back from silence without restarting its sound.
    static void ResumeWhenStopping(const Wrapper& wrapper);
    static void FadeOutWhenSounding(const Wrapper& wrapper);
    static void FadeInWhenSilent(const Wrapper& wrapper);

    void UpdateVolumes();
    void StopAllPlaying();
    void FadeOutAllPlaying();

    std::vector<Wrapper> audioWrappers;
};
