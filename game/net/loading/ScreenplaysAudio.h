#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "game/net/loading/Screenplay.h"

enum class StateScreenplaysAudio : int32_t { None = 0, Switching = 1, Ending = 2 };

// The slideshow's music: one looped source per picture, the previous one faded out when the next starts,
// all of it faded out at the end, after which the music's object goes.
class ScreenplaysAudio : public engine::Script {
public:
    // Fades step the volume once per frame, as if frames came this many times a second.
    static constexpr float UNIT_DELTA_IN_SECOND = 50.0F;

    // A player who is not VIP hears none of the VIP pictures' music, so the sources line up with the
    // pictures the switcher shows.
    void Init(const std::vector<Screenplay>& screenplays, float timeSwitch, float timeEnd,
              engine::AudioMixerGroup* audioMixerGroup);
    void Play(int32_t index);
    void End();

    const std::vector<engine::Ref<engine::AudioSource>>& AudioSources() const { return audioSources; }
    engine::AudioSource* CurrentAS() const { return currentAS.get(); }
    engine::AudioSource* LastAS() const { return lastAS.get(); }
    StateScreenplaysAudio State() const { return state; }

    void Update() override;

private:
    std::vector<engine::Ref<engine::AudioSource>> audioSources;
    engine::Ref<engine::AudioSource> currentAS;
    engine::Ref<engine::AudioSource> lastAS;
    StateScreenplaysAudio state = StateScreenplaysAudio::None;
    float timeSwitch = 0.0F;
    float timeEnd = 0.0F;
    float deltaTime = 0.0F;
};
