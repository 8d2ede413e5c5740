/*
 * Steps through the pictures this player may see and keeps their music in step. Start filters the
 * list, creates a separate music object and shows the first picture. From then on the static calls
 * act on the one instance: Delay tells how long to wait, SwitchScreenplay moves on, and End or
 * ScreenplaysOff finishes.
 */
#include "game/net/loading/ScreenplaysSwitcher.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/net/loading/ScreenplaysAudio.h"

ENGINE_REGISTER_COMPONENT(ScreenplaysSwitcher, "ScreenplaysSwitcher");

void ScreenplaysSwitcher::Fields(engine::FieldVisitor& f) {
    f("Screenplays", Screenplays);
    f("isLoop", isLoop);
    f("timeSoundAttenuationSwitch", timeSoundAttenuationSwitch);
    f("timeSoundAttenuationEnd", timeSoundAttenuationEnd);
    f("audioMixerGroup", audioMixerGroup);
}

void ScreenplaysSwitcher::Awake() {
    // One without a title never holds the slot, but still goes when another does.
    if (slideshowTitle)
        instance.Take(this, core::SecondInstance::DestroysItsObject);
    else if (instance)
        engine::Object::Destroy(gameObject());
}

void ScreenplaysSwitcher::OnDestroy() {
    instance.Release(this);
}

void ScreenplaysSwitcher::Start() {
    // Without the slot, this one would still create a music object that outlives the scene.
    if (instance != this)
        return;
    const bool vip = ProfileInfo::IsPlayerVIP();
    tempScreenplays.clear();
    for (const Screenplay& screenplay : Screenplays)
        if (vip || !screenplay.isVip)
            tempScreenplays.push_back(screenplay);

    auto* music = engine::GameObject::Create("ScreenplaysAudioGO");
    screenplaysAudioGO = music;
    // Gets the unfiltered list because Init drops VIP entries itself. Both filters must agree,
    // since one index picks the picture and its source.
    music->AddComponent<ScreenplaysAudio>()->Init(Screenplays, timeSoundAttenuationSwitch,
                                                  timeSoundAttenuationEnd, audioMixerGroup.get());
    engine::Object::DontDestroyOnLoad(music);

    if (!tempScreenplays.empty()) {
        indexCurrentSp = 0;
        ActiveSp(-1);
    }
}

ScreenplaysAudio* ScreenplaysSwitcher::Audio() const {
    engine::GameObject* music = screenplaysAudioGO.get();
    return music ? music->GetComponent<ScreenplaysAudio>() : nullptr;
}

void ScreenplaysSwitcher::SwitchScreenplay() {
    if (!instance)
        return;
    // With three pictures, index 2 leads to 0 when looping and otherwise to -1, which leaves the
    // last picture and its music on. A further call counts on from -1 and shows the first again.
    int32_t next = instance->indexCurrentSp + 1;
    if (next >= static_cast<int32_t>(instance->tempScreenplays.size()))
        next = instance->isLoop ? 0 : -1;
    instance->indexCurrentSp = next;
    if (next >= 0)
        instance->ActiveSp(-1);
}

int32_t ScreenplaysSwitcher::CountSp() {
    return instance ? static_cast<int32_t>(instance->tempScreenplays.size()) : 0;
}

int32_t ScreenplaysSwitcher::Delay() {
    if (!instance)
        return 0;
    const int32_t index = instance->indexCurrentSp;
    // This also covers the -1 after the last picture, so the delay is 0 although that picture is
    // still shown.
    if (index < 0 || index >= static_cast<int32_t>(instance->tempScreenplays.size()))
        return 0;
    return instance->tempScreenplays[static_cast<size_t>(index)].time;
}

void ScreenplaysSwitcher::ScreenplaysOff() {
    if (!instance)
        return;
    instance->gameObject()->SetActive(false);
    // Cuts the music off at once, where End lets it fade.
    if (engine::GameObject* music = instance->screenplaysAudioGO.get()) {
        music->SetActive(false);
        engine::Object::Destroy(music);
    }
}

void ScreenplaysSwitcher::End() {
    if (!instance)
        return;
    if (ScreenplaysAudio* audio = instance->Audio())
        audio->End();
}

// Hides the pictures before checking the range, so an index outside it leaves none shown. An
// explicit index does not move indexCurrentSp: Delay and the next switch go on from the old one.
void ScreenplaysSwitcher::ActiveSp(int32_t index) {
    for (const Screenplay& screenplay : tempScreenplays)
        if (engine::GameObject* picture = screenplay.gameObject.get())
            picture->SetActive(false);
    if (index == -1)
        index = indexCurrentSp;
    if (index < 0 || index >= static_cast<int32_t>(tempScreenplays.size()))
        return;
    if (engine::GameObject* picture = tempScreenplays[static_cast<size_t>(index)].gameObject.get())
        picture->SetActive(true);
    if (ScreenplaysAudio* audio = Audio())
        audio->Play(index);
}
