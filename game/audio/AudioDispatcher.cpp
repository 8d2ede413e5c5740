#include "game/audio/AudioDispatcher.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/ui/Settings.h"

engine::AudioSource* AudioDispatcher::PlayClipAtPosition(engine::AudioClip* clip, engine::Vector3 position,
                                                         engine::Transform* parent) {
    if (clip == nullptr)
        return nullptr;
    engine::GameObject* player = engine::GameObject::Create("OneShotAudio", parent);
    player->transform()->SetPosition(position);
    auto* source = player->AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    source->SetSpatialBlend(1);
    source->SetVolume(Settings::SoundVolume());
    source->Play();
    engine::Object::Destroy(player, clip->length());
    return source;
}

AudioPlayer3d AudioDispatcher::Player3d(engine::Vector3 position) {
    AudioPlayer3d player;
    player.SetPosition(position);
    return player;
}

std::optional<float> AudioDispatcher::ListenerDistance(engine::Vector3 point) {
    const engine::Transform* ear = listener();
    if (ear == nullptr)
        return std::nullopt;
    return engine::Vector3::Distance(ear->position(), point);
}
