/*
 * Keeps a separate level for every audio source, multiplies it by the sound setting and moves it
 * over time for fades. The plain calls forward to the source, while the fading ones start the
 * routines Starting and Stopping, which step the level once a frame and settle conflicts through
 * three shared flags. The controller's helpers pick a call from the wrapper's present state. The
 * bulk methods reach only what is in audioWrappers, and SetAudioSource does not add its result
 * there.
 */
#include "game/audio/SoundControllerBase.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "game/audio/AudioDispatcher.h"
#include "game/core/tasks/CoroutineHelper.h"
#include "game/ui/Settings.h"

namespace {

constexpr float SPREAD = 179.0F;

}  // namespace

SoundControllerBase::AudioWrapper::AudioWrapper(engine::AudioSource* source, float selfVolume)
    : initialSelfVolume(selfVolume), source(source) {
    SetVolume(selfVolume);
}

// The level is stored unscaled, even without a source, so that UpdateVolume can apply a new
// setting to it: level 0.8 at setting 0.5 reaches the source as 0.4.
void SoundControllerBase::AudioWrapper::SetVolume(float value) {
    selfVolume = value;
    if (engine::AudioSource* s = source.get())
        s->SetVolume(Settings::SoundVolume() * value);
}

float SoundControllerBase::AudioWrapper::Pitch() const {
    const engine::AudioSource* s = source.get();
    return s ? s->pitch() : 1.0F;
}

void SoundControllerBase::AudioWrapper::SetPitch(float value) {
    if (engine::AudioSource* s = source.get())
        s->SetPitch(value);
}

bool SoundControllerBase::AudioWrapper::IsPlaying() const {
    const engine::AudioSource* s = source.get();
    return s && s->isPlaying();
}

void SoundControllerBase::AudioWrapper::Play() {
    if (engine::AudioSource* s = source.get())
        s->Play();
}

void SoundControllerBase::AudioWrapper::Stop() {
    if (engine::AudioSource* s = source.get())
        s->Stop();
}

// shared_from_this needs a wrapper already owned by a shared_ptr, as the one from SetAudioSource
// is.
void SoundControllerBase::AudioWrapper::Play(float fadingSpeed) {
    CoroutineHelper::Play(Starting(shared_from_this(), fadingSpeed));
}

void SoundControllerBase::AudioWrapper::Stop(float fadingSpeed) {
    CoroutineHelper::Play(Stopping(shared_from_this(), fadingSpeed));
}

void SoundControllerBase::AudioWrapper::Resume(float fadingSpeed) {
    // Set before Play, because the routine runs to its first yield at once and reads this flag to
    // leave the source playing.
    isResuming = true;
    Play(fadingSpeed);
}

engine::Routine SoundControllerBase::AudioWrapper::Starting(std::shared_ptr<AudioWrapper> self,
                                                            float fadingSpeed) {
    if (!self->source)
        co_return;
    self->isStarting = true;
    self->SetVolume(0);
    if (!self->isResuming)
        self->Play();
    // The cap means that a wrapper made with level 1.2 fades in only to about 1.
    const float target = std::min(1.0F, std::max(0.0F, self->initialSelfVolume));
    // The speed is level per second, so at 5 a fade from 0 to 1 takes about 0.2 s and may end up
    // to one step past the target. A fade-out ends this loop and carries on from the level
    // reached, except during a resumption, which takes precedence.
    while (self->selfVolume < target && !(self->isStopping && !self->isResuming) && self->source) {
        self->SetVolume(self->selfVolume + fadingSpeed * engine::Time::deltaTime());
        co_yield engine::WaitForNextFrame{};
    }
    self->isStarting = false;
    self->isResuming = false;
}

engine::Routine SoundControllerBase::AudioWrapper::Stopping(std::shared_ptr<AudioWrapper> self,
                                                            float fadingSpeed) {
    if (!self->source)
        co_return;
    self->isStopping = true;
    // A fade-in that is still running sees the flag first and gives way.
    co_yield engine::WaitForNextFrame{};
    while (self->selfVolume > 0) {
        // The fade-in or resumption wins: this routine leaves without stopping the source or
        // restoring the level, which Starting is now driving.
        if (self->isStarting || self->isResuming || !self->source) {
            self->isStopping = false;
            co_return;
        }
        self->SetVolume(self->selfVolume - fadingSpeed * engine::Time::deltaTime());
        co_yield engine::WaitForNextFrame{};
    }
    if (self->IsPlaying())
        self->Stop();
    // Restored after the stop, so the jump back is not heard and a later plain Play begins at the
    // full level.
    self->SetVolume(self->initialSelfVolume);
    self->isStopping = false;
}

SoundControllerBase::Wrapper SoundControllerBase::SetAudioSource(engine::AudioClip* sound, bool loop,
                                                                 float selfVolume) {
    auto* source = gameObject()->AddComponent<engine::AudioSource>();
    source->SetClip(sound);
    source->SetLoop(loop);
    source->SetRolloffMode(engine::AudioRolloffMode::Linear);
    source->SetMaxDistance(AudioDispatcher::MaxDistance());
    source->SetSpread(SPREAD);
    source->SetSpatialBlend(1);
    source->SetDopplerLevel(0);
    return std::make_shared<AudioWrapper>(source, selfVolume);
}

// A fade-in counts as sounding and can be faded out; a fade-out under way does not, so repeated
// calls to FadeOutWhenSounding start no second one.
bool SoundControllerBase::IsSounding(const Wrapper& wrapper) {
    return wrapper->IsPlaying() && !wrapper->IsStopping();
}

void SoundControllerBase::ResumeWhenStopping(const Wrapper& wrapper) {
    if (wrapper->IsStopping())
        wrapper->Resume(RESUME_SPEED);
}

void SoundControllerBase::FadeOutWhenSounding(const Wrapper& wrapper) {
    if (IsSounding(wrapper))
        wrapper->Stop(FADE_OUT_SPEED);
}

// A wrapper that is still fading out is playing and is left alone here; ResumeWhenStopping is what
// brings it back.
void SoundControllerBase::FadeInWhenSilent(const Wrapper& wrapper) {
    if (!wrapper->IsPlaying())
        wrapper->Play(FADE_IN_SPEED);
}

void SoundControllerBase::UpdateVolumes() {
    for (const Wrapper& wrapper : audioWrappers)
        wrapper->UpdateVolume();
}

void SoundControllerBase::StopAllPlaying() {
    for (const Wrapper& wrapper : audioWrappers)
        if (wrapper->IsPlaying())
            wrapper->Stop();
}

void SoundControllerBase::FadeOutAllPlaying() {
    for (const Wrapper& wrapper : audioWrappers)
        if (wrapper->IsPlaying())
            wrapper->Stop(FADE_OUT_SPEED);
}
