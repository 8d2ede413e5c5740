/*
 * Plays the slideshow's music from looped sources that Init adds to this object. Play starts a
 * source at once and leaves the previous one to Update, which lowers its volume a step per frame.
 * End turns Update to fading the current source and then destroying the object. Init has to come
 * first, since Play ignores an index without a source.
 */
#include "game/net/loading/ScreenplaysAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "game/data/ProfileInfo.h"

void ScreenplaysAudio::Init(const std::vector<Screenplay>& screenplays, float switchSeconds, float endSeconds,
                            engine::AudioMixerGroup* audioMixerGroup) {
    timeSwitch = switchSeconds;
    timeEnd = endSeconds;
    const bool vip = ProfileInfo::IsPlayerVIP();
    for (const Screenplay& screenplay : screenplays) {
        if (screenplay.isVip && !vip)
            continue;
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        source->SetClip(screenplay.audioClip.get());
        source->SetVolume(1.0F);
        source->SetOutputAudioMixerGroup(audioMixerGroup);
        source->SetLoop(true);
        audioSources.emplace_back(source);
    }
}

void ScreenplaysAudio::Play(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= audioSources.size())
        return;
    engine::AudioSource* next = audioSources[static_cast<size_t>(index)].get();
    // A picture that follows itself keeps its music rather than fading out what just started again.
    if (next && next == currentAS.get() && next->isPlaying())
        return;
    if (engine::AudioSource* current = currentAS.get(); current && current->isPlaying()) {
        lastAS = current;
        state = StateScreenplaysAudio::Switching;
        // A switch time of 1 gives 1 / (1 * 50) = 0.02, so full volume is gone after about fifty
        // frames.
        deltaTime = 1.0F / (timeSwitch * UNIT_DELTA_IN_SECOND);
    }
    currentAS = next;
    if (next) {
        // A source faded out before comes back at full volume.
        next->SetVolume(1.0F);
        next->Play();
    }
}

// Call it last: a later Play that interrupts playing music replaces Ending with Switching, and the
// object then stays.
void ScreenplaysAudio::End() {
    state = StateScreenplaysAudio::Ending;
    deltaTime = 1.0F / (timeEnd * UNIT_DELTA_IN_SECOND);
}

void ScreenplaysAudio::Update() {
    switch (state) {
        case StateScreenplaysAudio::Ending: {
            // A source still fading from the last switch is cut at once; only the current one
            // fades. Without a current source the object goes on the first update.
            if (engine::AudioSource* last = lastAS.get())
                last->Stop();
            engine::AudioSource* current = currentAS.get();
            if (current) {
                current->SetVolume(current->volume() - deltaTime);
                if (current->volume() > 0.0F)
                    return;
                current->Stop();
            }
            state = StateScreenplaysAudio::None;
            engine::Object::Destroy(gameObject());
            return;
        }
        case StateScreenplaysAudio::Switching: {
            // If the old source no longer exists, the switch simply ends.
            engine::AudioSource* last = lastAS.get();
            if (last) {
                last->SetVolume(last->volume() - deltaTime);
                if (last->volume() > 0.0F)
                    return;
                last->Stop();
            }
            state = StateScreenplaysAudio::None;
            return;
        }
        case StateScreenplaysAudio::None:
            return;
    }
}
