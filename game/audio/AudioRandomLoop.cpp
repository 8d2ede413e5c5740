/*
 * Repeats random clips from a list with random pauses between them. Awake of either component
 * fills loopSource, the base Start then launches the Loop coroutine, and Loop calls back through
 * PlayNext into PlayRandomClip, which sets clip, pitch and looping before it starts the source.
 * loopSource must be filled before the base Start runs, since a null source ends the coroutine at
 * its first look. AudioRandomLoop also follows the sound setting through subscriptions made in
 * Awake and dropped in OnDestroy.
 */
#include "game/audio/AudioRandomLoop.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/math/Random.h"
#include "game/core/time/Range.h"
#include "game/core/tools/MiscTools.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(AudioRandomLoop, "AudioRandomLoop");
ENGINE_REGISTER_COMPONENT(Audio_Random_Loop, "Audio_Random_Loop");

namespace {

constexpr int EVENT_PRIORITY = 3;

}  // namespace

void RandomLoopBase::Start() {
    if (engine::AudioSource* source = loopSource.get())
        source->SetSpatialBlend(spatialBlend);
    StartCoroutine(Loop());
}

void RandomLoopBase::Fields(engine::FieldVisitor& f) {
    f("clips", clips);
    f("minDelay", minDelay);
    f("maxDelay", maxDelay);
    f("minPitch", minPitch);
    f("maxPitch", maxPitch);
    f("spatialBlend", spatialBlend);
    f("loop", loop);
}

engine::Routine RandomLoopBase::Loop() {
    // An empty list ends the coroutine, so clips added after that start nothing by themselves.
    while (!clips.empty()) {
        engine::AudioSource* source = loopSource.get();
        if (source == nullptr)
            co_return;
        // The pause counts from silence: while anything plays on the source, even a play started
        // from outside, the routine only polls once a frame.
        if (source->isPlaying()) {
            co_yield engine::WaitForNextFrame{};
            continue;
        }
        co_yield engine::WaitForSeconds(
            Halvo::Range::Range(minDelay, maxDelay).Random(MiscTools::presentationRandom.live()));
        // The source may be destroyed during the wait, so the reference is read again and the
        // pointer from before the wait is not reused.
        if (loopSource.get() == nullptr)
            co_return;
        PlayNext();
        // The looping clip repeats by itself.
        if (loop)
            co_return;
    }
}

void RandomLoopBase::PlayRandomClip() {
    engine::AudioSource* source = loopSource.get();
    if (source == nullptr || clips.empty())
        return;
    core::Random& random = MiscTools::presentationRandom.live();
    // Nothing remembers the last pick, so the same clip may come twice in a row.
    source->SetClip(clips[static_cast<size_t>(random.Next(0, static_cast<int>(clips.size())))].get());
    source->SetPitch(Halvo::Range::Range(minPitch, maxPitch).Random(random));
    source->SetLoop(loop);
    source->Play();
}

void AudioRandomLoop::Awake() {
    loopSource = GetComponent<engine::AudioSource>();
    // The events report changes only, so the current volume has to be applied once here.
    ApplyVolume();
    Dispatcher::Subscribe<EventId::SettingsSubmited, &AudioRandomLoop::OnVolumeEvent>(this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::BattleSettingsSubmited, &AudioRandomLoop::OnVolumeEvent>(this,
                                                                                            EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::SoundVolumeChanged, &AudioRandomLoop::OnVolumeEvent>(this, EVENT_PRIORITY);
}

void AudioRandomLoop::OnDestroy() {
    // Mirrors the three subscriptions in Awake; one added there needs its counterpart here, or the
    // bus would keep an entry for a destroyed component.
    Dispatcher::Unsubscribe<EventId::SettingsSubmited, &AudioRandomLoop::OnVolumeEvent>(this);
    Dispatcher::Unsubscribe<EventId::BattleSettingsSubmited, &AudioRandomLoop::OnVolumeEvent>(this);
    Dispatcher::Unsubscribe<EventId::SoundVolumeChanged, &AudioRandomLoop::OnVolumeEvent>(this);
}

void AudioRandomLoop::OnVolumeEvent(EventInfo_SimpleEvent&) {
    ApplyVolume();
}

void AudioRandomLoop::ApplyVolume() {
    if (engine::AudioSource* source = loopSource.get())
        source->SetVolume(Settings::SoundVolume());
}

void Audio_Random_Loop::Awake() {
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    loopSource = source != nullptr ? source : gameObject()->AddComponent<engine::AudioSource>();
}

void Audio_Random_Loop::Start() {
    // The group is set before the base Start launches the loop, so the first play already goes
    // through it.
    if (engine::AudioSource* source = loopSource.get())
        source->SetOutputAudioMixerGroup(output.get());
    RandomLoopBase::Start();
}

void Audio_Random_Loop::Fields(engine::FieldVisitor& f) {
    RandomLoopBase::Fields(f);
    f("output", output);
}
