#include "game/audio/AudioPlayer3d.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/ui/Settings.h"

namespace {

// A copy of the entry's audio template carries its mixer group, volume, pitch and 3D settings.
void PlayEvent(const SoundEventsItem& event, engine::Vector3 position) {
    engine::GameObject* player = event.AudioPrefab() ? engine::Instantiate(event.AudioPrefab(), position,
                                                                           engine::Quaternion::identity())
                                                     : engine::GameObject::Create("SoundEvent");
    player->transform()->SetPosition(position);
    auto* source = player->GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        source = player->AddComponent<engine::AudioSource>();
        source->SetSpatialBlend(1);
    }
    engine::AudioClip* clip = event.Clip();
    source->SetClip(clip);
    source->SetLoop(false);
    event.ApplyAll(*source);
    // A source routed to no mixer group follows the sound setting itself.
    if (!source->outputAudioMixerGroup())
        source->SetVolume(source->volume() * Settings::SoundVolume());
    source->Play();
    engine::Object::Destroy(player, clip ? clip->length() : 0.0F);
}

}  // namespace

bool AudioPlayer3d::isCoolDown(float time) const {
    return !lastPlay || time - *lastPlay >= coolDown;
}

bool AudioPlayer3d::Play(const SoundEventsKit& kit, float time) {
    if (!kit.IsFill() || !kit.IsNotEmpty())
        return false;
    const std::optional<float> distance = AudioDispatcher::ListenerDistance(position);
    if (distance && kit.Item() && *distance > kit.Item()->MaxDistance())
        return false;
    for (const SoundEventsItem* event : kit.ListEvents())
        PlayEvent(*event, position);
    lastPlay = time;
    return true;
}
