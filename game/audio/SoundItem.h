#pragma once

#include "engine/audio/fwd.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "game/audio/GameSoundData.h"

namespace engine::ui {
class Button;
}

// Lets a hangar button play its interface sound on each click, or its own clip when the table has none.
class SoundItem : public engine::Script {
public:
    UIHangarSoundEnum soundType = UIHangarSoundEnum::Default;
    engine::Ref<engine::AudioClip> clickButtonSound;
    // Only the own clip is held to one play until the button is enabled again.
    bool playOncePerActivation = false;

    bool IsPlayed() const { return isPlayed; }
    void PlayClickSound();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool CanSound() const;
    void Bind();
    void OnClick(engine::GameObject*);

    bool isPlayed = false;
    bool bound = false;
};

// Lets a battle button play its interface sound as it goes down.
class Battle2DSoundItem : public engine::Script {
public:
    UIBattleSoundEnum soundType = UIBattleSoundEnum::Default;
    bool playOncePerActivation = false;

    bool IsPlayed() const { return isPlayed; }
    void PlayClickSound();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    bool CanSound() const;
    void Bind();
    void OnPress(engine::GameObject*);

    bool isPlayed = false;
    bool bound = false;
};
