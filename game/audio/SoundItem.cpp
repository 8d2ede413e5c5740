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
    Bind();
}

// A scene's buttons may wake before its sound dispatcher: they look for its table once more before the first
// frame, when the whole scene is awake.
void SoundItem::Start() {
    Bind();
}

void SoundItem::Bind() {
    if (bound || !CanSound())
        return;
    GetComponent<engine::ui::Button>()->clicked().Add(engine::MakeDelegate(this, &SoundItem::OnClick));
    bound = true;
}

void SoundItem::OnDisable() {
    isPlayed = false;
    engine::ui::Button* button = GetComponent<engine::ui::Button>();
    // A click that closes its own page still sounds: the handler stays for the rest of that click, and a
    // button switched off takes no click until it is on again, bound once.
    if (!button || !bound || button->clicking())
        return;
    button->clicked().Remove(engine::MakeDelegate(this, &SoundItem::OnClick));
    bound = false;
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
    Bind();
}

void Battle2DSoundItem::Start() {
    Bind();
}

void Battle2DSoundItem::Bind() {
    if (bound || !CanSound())
        return;
    GetComponent<engine::ui::Button>()->pressed().Add(
        engine::MakeDelegate(this, &Battle2DSoundItem::OnPress));
    bound = true;
}

void Battle2DSoundItem::OnDisable() {
    if (engine::ui::Button* button = GetComponent<engine::ui::Button>(); button && bound)
        button->pressed().Remove(engine::MakeDelegate(this, &Battle2DSoundItem::OnPress));
    bound = false;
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
