#pragma once

#include "engine/object/GameObject.h"
#include "engine/scene/DataAsset.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/GameSoundData.h"

namespace audio::testing {

// The title's own sound tables, mixer and groups.
inline GameSoundData* TitleSounds() {
    return engine::DataAssets::Load<GameSoundData>("DeepReign/Audio/GameSoundData");
}

// A sound dispatcher on an object of its own, woken with its sound data; with none it has only its general
// pool of sources.
inline AudioDispatcher* MakeDispatcher(GameSoundData* sounds = nullptr) {
    engine::GameObject* object = engine::GameObject::Create("Audio");
    object->SetActive(false);
    auto* dispatcher = object->AddComponent<AudioDispatcher>();
    dispatcher->gameSoundData = sounds;
    object->SetActive(true);
    return dispatcher;
}

}  // namespace audio::testing
