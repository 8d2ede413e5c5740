#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/GameData.h"
#include "game/net/loading/Screenplay.h"

class ScreenplaysAudio;

// The loading screen's slideshow; only one title has one, and without an instance every operation does
// nothing. The loading scene steps it: it asks how long the current picture stays, then switches to the next.
class ScreenplaysSwitcher : public engine::Script {
public:
    // This client's share of the statics below.
    struct State {
        bool slideshowTitle = GameData::IsGame(Game::SkyLancer);
    };

    std::vector<Screenplay> Screenplays;
    bool isLoop = false;
    float timeSoundAttenuationSwitch = 1.0F;
    float timeSoundAttenuationEnd = 3.0F;
    engine::Ref<engine::AudioMixerGroup> audioMixerGroup;

    // Whether the build's title shows the slideshow; only SkyLancer does.
    static constexpr auto slideshowTitle = engine::LiveField{&State::slideshowTitle};

    static ScreenplaysSwitcher* Instance() { return instance; }

    // The next picture; after the last comes the first with isLoop, else none (the last stays shown).
    static void SwitchScreenplay();
    static int32_t CountSp();
    // Seconds the current picture stays; 0 without one.
    static int32_t Delay();
    static void ScreenplaysOff();
    // Fades the music out.
    static void End();

    // Shows the picture at the index (-1: the current one) alone and plays its music.
    void ActiveSp(int32_t index);

    const std::vector<Screenplay>& TempScreenplays() const { return tempScreenplays; }
    int32_t IndexCurrentSp() const { return indexCurrentSp; }
    engine::GameObject* ScreenplaysAudioGO() const { return screenplaysAudioGO.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    ScreenplaysAudio* Audio() const;

    std::vector<Screenplay> tempScreenplays;
    int32_t indexCurrentSp = -1;
    engine::Ref<engine::GameObject> screenplaysAudioGO;

    static constexpr core::InstanceSlot<ScreenplaysSwitcher> instance{};
};
