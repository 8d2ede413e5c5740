#include "game/audio/SoundItem.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Delegate.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioDispatcher.h"

ENGINE_REGISTER_COMPONENT(SoundItem, "SoundItem");
ENGINE_REGISTER_COMPONENT(Battle2DSoundItem, "Battle2DSoundItem");

bool SoundItem::CanSound() const {
    const GameSoundData* data = AudioDispatcher::GameSD();
    return GetComponent<engine::ui::Button>() != nullptr &&
           (clickButtonSound || (data != nullptr && data->HangarData() != nullptr));
}

void SoundItem::OnEnable() {
    if (CanSound())
        GetComponent<engine::ui::Button>()->clicked().Add(engine::MakeDelegate(this, &SoundItem::OnClick));
}

void SoundItem::OnDisable() {
    if (engine::ui::Button* button = GetComponent<engine::ui::Button>())
        button->clicked().Remove(engine::MakeDelegate(this, &SoundItem::OnClick));
    isPlayed = false;
}

void SoundItem::OnClick(engine::GameObject*) {
    PlayClickSound();
}

void SoundItem::PlayClickSound() {
    if (!AudioDispatcher::PlayClip(soundType, true, false, false) && !isPlayed && clickButtonSound)
        AudioDispatcher::PlayClip(clickButtonSound.get());
    if (playOncePerActivation)
        isPlayed = true;
}

void SoundItem::Fields(engine::FieldVisitor& f) {
    f("soundType", soundType);
    f("clickButtonSound", clickButtonSound);
    f("playOncePerActivation", playOncePerActivation);
}

bool Battle2DSoundItem::CanSound() const {
    const GameSoundData* data = AudioDispatcher::GameSD();
    return GetComponent<engine::ui::Button>() != nullptr && data != nullptr && data->BattleData() != nullptr;
}

void Battle2DSoundItem::OnEnable() {
    if (CanSound())
        GetComponent<engine::ui::Button>()->pressed().Add(
            engine::MakeDelegate(this, &Battle2DSoundItem::OnPress));
}

void Battle2DSoundItem::OnDisable() {
    if (engine::ui::Button* button = GetComponent<engine::ui::Button>())
        button->pressed().Remove(engine::MakeDelegate(this, &Battle2DSoundItem::OnPress));
    isPlayed = false;
}

void Battle2DSoundItem::OnPress(engine::GameObject*) {
    PlayClickSound();
}

void Battle2DSoundItem::PlayClickSound() {
    if (!isPlayed)
        AudioDispatcher::PlayClip(soundType, true);
    if (playOncePerActivation)
        isPlayed = true;
}

void Battle2DSoundItem::Fields(engine::FieldVisitor& f) {
    f("soundType", soundType);
    f("playOncePerActivation", playOncePerActivation);
}
