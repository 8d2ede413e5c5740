#include "game/audio/AudioPlayer3d.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioSourceInsert.h"
#include "game/ui/Settings.h"

namespace {

// A scene without a dispatcher still sounds: a copy of the entry's audio template of its own, gone with
// its clip.
void PlayUnpooled(const SoundEventsItem& event, engine::Vector3 position, engine::Transform* parent) {
    engine::GameObject* player = event.AudioPrefab() ? engine::Instantiate(event.AudioPrefab(), position,
                                                                           engine::Quaternion::identity())
                                                     : engine::GameObject::Create("SoundEvent");
    player->transform()->SetPosition(position);
    if (parent)
        player->transform()->SetParent(parent, true);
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

AudioPlayer3d& AudioPlayer3d::SetPosition(engine::Vector3 point) {
    pos = point;
    return *this;
}

AudioPlayer3d& AudioPlayer3d::SetParent(engine::Transform* node) {
    if (node)
        pos = node->position();
    parent = node;
    return *this;
}

AudioPlayer3d& AudioPlayer3d::SetCoolDown(float seconds) {
    coolDown = seconds;
    return *this;
}

bool AudioPlayer3d::isCoolDown(float time) const {
    return !startCoolDown || coolDown <= time - *startCoolDown;
}

bool AudioPlayer3d::Play(const SoundEventsKit& kit, float time) {
    if (!kit.IsFill() || !pos)
        return false;
    const std::optional<float> distance = AudioDispatcher::ListenerDistance(*pos);
    if (distance && kit.Item() && *distance >= kit.Item()->MaxDistance())
        return false;
    startCoolDown = time;
    scType = kit.SoundsCollectionType();
    bool played = false;
    for (const SoundEventsItem* event : kit.ListEvents()) {
        if (AudioDispatcher::Instance() == nullptr) {
            PlayUnpooled(*event, *pos, parent.get());
            played = true;
            continue;
        }
        played = Play(scType, event) || played;
    }
    return played;
}

bool AudioPlayer3d::Play(SoundsCollectionEnum kind, const SoundEventsItem* item) {
    if (item == nullptr || AudioDispatcher::Instance() == nullptr)
        return false;
    scType = kind;
    insert = AudioDispatcher::FindFreeInsert(*item);
    if (!insert)
        return false;
    insert->FillAudioSource(pos.value_or(engine::Vector3()), *item, parent.get());
    if (engine::AudioSource* source = insert->Source())
        source->SetLoop(false);
    insert->Play();
    return true;
}
