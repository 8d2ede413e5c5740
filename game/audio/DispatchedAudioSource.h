#pragma once

#include <cstdint>

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"

class EventInfo_I;
class EventInfo_SimpleEvent;

// A scene's own sound, such as the sea, at the sound setting's volume; gone below its graphics level.
class DispatchedAudioSource : public engine::Script {
public:
    int32_t minQualityLevel = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void ApplyVolume();
    void CheckQuality();
    void OnVolumeEvent(EventInfo_SimpleEvent&);
    void OnQualityLevelChanged(EventInfo_I&);

    engine::Ref<engine::AudioSource> audioSource;
};
