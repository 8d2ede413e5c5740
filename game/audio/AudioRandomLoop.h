#pragma once

#include <vector>

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"

class EventInfo_SimpleEvent;

// Ambient sounds: once its source falls silent, a random pause, then a random clip at a random pitch. A
// looping pick plays for good. The picks are looks only and never touch the battle's generator.
class RandomLoopBase : public engine::Script {
public:
    std::vector<engine::Ref<engine::AudioClip>> clips;
    float minDelay = 1.0F;
    float maxDelay = 2.0F;
    float minPitch = 0.95F;
    float maxPitch = 1.05F;
    float spatialBlend = 0.0F;
    bool loop = false;

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    engine::Ref<engine::AudioSource> loopSource;

    // A random clip at a random pitch, looped as `loop` says.
    void PlayRandomClip();

private:
    // Each kind starts its pick through its own play operation.
    virtual void PlayNext() = 0;
    engine::Routine Loop();
};

// Plays on the object's own source at the sound setting's volume.
class AudioRandomLoop : public RandomLoopBase {
public:
    void Awake() override;
    void OnDestroy() override;
    void Play() { PlayRandomClip(); }

private:
    void PlayNext() override { Play(); }
    void ApplyVolume();
    void OnVolumeEvent(EventInfo_SimpleEvent&);
};

// Plays through its mixer group on the object's source, adding one when there is none.
class Audio_Random_Loop : public RandomLoopBase {
public:
    engine::Ref<engine::AudioMixerGroup> output;

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
    void MyPlayMethod() { PlayRandomClip(); }

private:
    void PlayNext() override { MyPlayMethod(); }
};
