/*
 * Keeps one audio source at the player's sound volume and removes its whole object when the
 * graphics level is too low. Waking finds the source and subscribes to the settings events,
 * starting applies both settings once, and the events then repeat the same two steps. Destruction
 * drops the subscriptions.
 */
#include "game/audio/DispatchedAudioSource.h"

#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(DispatchedAudioSource, "DispatchedAudioSource");

namespace {

constexpr int EVENT_PRIORITY = 3;

}  // namespace

void DispatchedAudioSource::Awake() {
    audioSource = GetComponent<engine::AudioSource>();
    Dispatcher::Subscribe<EventId::SettingsSubmited, &DispatchedAudioSource::OnVolumeEvent>(this,
                                                                                            EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::BattleSettingsSubmited, &DispatchedAudioSource::OnVolumeEvent>(
        this, EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::SoundVolumeChanged, &DispatchedAudioSource::OnVolumeEvent>(this,
                                                                                              EVENT_PRIORITY);
    Dispatcher::Subscribe<EventId::QualityLevelChanged, &DispatchedAudioSource::OnQualityLevelChanged>(
        this, EVENT_PRIORITY);
}

// The events report later changes only, so the current settings have to be read once here.
void DispatchedAudioSource::Start() {
    ApplyVolume();
    CheckQuality();
}

void DispatchedAudioSource::OnDestroy() {
    // The bus was given a bare this, so each subscription made in Awake needs its match here, with
    // the same event and method.
    Dispatcher::Unsubscribe<EventId::SettingsSubmited, &DispatchedAudioSource::OnVolumeEvent>(this);
    Dispatcher::Unsubscribe<EventId::BattleSettingsSubmited, &DispatchedAudioSource::OnVolumeEvent>(this);
    Dispatcher::Unsubscribe<EventId::SoundVolumeChanged, &DispatchedAudioSource::OnVolumeEvent>(this);
    Dispatcher::Unsubscribe<EventId::QualityLevelChanged, &DispatchedAudioSource::OnQualityLevelChanged>(
        this);
}

void DispatchedAudioSource::Fields(engine::FieldVisitor& f) {
    f("minQualityLevel", minQualityLevel);
}

void DispatchedAudioSource::ApplyVolume() {
    if (engine::AudioSource* source = audioSource.get())
        source->SetVolume(Settings::SoundVolume());
}

void DispatchedAudioSource::CheckQuality() {
    // A level equal to the minimum keeps the object: with a minimum of 2, levels 0 and 1 destroy
    // it and 2 does not. Raising the level later does not bring it back.
    if (Settings::GraphicsLevel() < minQualityLevel)
        engine::Object::Destroy(gameObject());
}

// The event's own contents are ignored; the volume is read afresh from the settings.
void DispatchedAudioSource::OnVolumeEvent(EventInfo_SimpleEvent&) {
    ApplyVolume();
}

void DispatchedAudioSource::OnQualityLevelChanged(EventInfo_I&) {
    CheckQuality();
}
