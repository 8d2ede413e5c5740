/*
 * Helpers that act on sprites and labels held through references which may yield null, so each is
 * checked before use. SpriteGroup collects its sprites once, in the constructor, and later calls
 * work on that list. ConnectedSprite and BonusStatsLabel react to notifications, the first to its
 * main sprite's change and the second to the language event, and both subscribe in Awake and
 * unsubscribe in OnDestroy. SpriteHelper makes a single correction in Start.
 */
#include "game/ui/SpriteUtilities.h"

#include <cmath>
#include <stdexcept>

#include "engine/app/Screen.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"

ENGINE_REGISTER_COMPONENT(ConnectedSprite, "ConnectedSprite");
ENGINE_REGISTER_COMPONENT(BonusStatsLabel, "BonusStatsLabel");
ENGINE_REGISTER_COMPONENT(SpriteHelper, "SpriteHelper");

SpriteGroup::SpriteGroup(engine::Transform* parentTransform) {
    if (!parentTransform)
        throw std::invalid_argument("Null as parentTransform SpriteGroup constructor");
    for (engine::ui::Sprite* sprite :
         parentTransform->gameObject()->GetComponentsInChildren<engine::ui::Sprite>())
        spriteList.emplace_back(sprite);
    // Leaves isActive false and go null. An active group therefore has at least one entry in
    // spriteList, though the sprite behind an entry may be gone.
    if (spriteList.empty()) {
        engine::Debug::LogError("There are no sprites for SpriteGroup");
        return;
    }
    isMultiSprite = spriteList.size() > 1;
    go = parentTransform->gameObject();
    isActive = true;
}

engine::Vector3 SpriteGroup::SpriteScale() const {
    const engine::ui::Sprite* first = spriteList.empty() ? nullptr : spriteList.front().get();
    return first ? first->scale() : engine::Vector3::zero();
}

void SpriteGroup::SetScale(engine::Vector3 scale) {
    if (!isActive)
        return;
    for (const engine::Ref<engine::ui::Sprite>& ref : spriteList)
        if (engine::ui::Sprite* sprite = ref.get())
            sprite->SetScale(scale);
}

engine::Color SpriteGroup::SpriteColor() const {
    const engine::ui::Sprite* first = spriteList.empty() ? nullptr : spriteList.front().get();
    return first ? first->color() : engine::Color::white();
}

void SpriteGroup::SetSpriteColor(engine::Color color) {
    if (engine::ui::Sprite* first = spriteList.empty() ? nullptr : spriteList.front().get())
        first->SetColor(color);
}

void SpriteGroup::SetSprite(const std::string& spriteName) {
    // The isActive test must come before front(): an empty group has isMultiSprite false as well,
    // and front() on an empty vector is undefined.
    if (!isActive || isMultiSprite)
        return;
    if (engine::ui::Sprite* sprite = spriteList.front().get())
        sprite->SetSprite(spriteName);
}

std::string SpriteGroup::CurrentSpriteName() const {
    if (isMultiSprite)
        return "";
    const engine::ui::Sprite* first = spriteList.empty() ? nullptr : spriteList.front().get();
    return first ? first->spriteName() : "";
}

void ConnectedSprite::Awake() {
    // Only subscribes and copies nothing, so the connected sprites keep their own frames until the
    // main sprite first reports a change.
    if (engine::ui::Sprite* main = mainSprite.get())
        main->spriteChanged() += engine::MakeDelegate(this, &ConnectedSprite::SpriteChanged);
}

void ConnectedSprite::OnDestroy() {
    if (engine::ui::Sprite* main = mainSprite.get())
        main->spriteChanged() -= engine::MakeDelegate(this, &ConnectedSprite::SpriteChanged);
}

void ConnectedSprite::SpriteChanged(engine::ui::Sprite*) {
    const engine::ui::Sprite* main = mainSprite.get();
    if (!main)
        return;
    for (const engine::Ref<engine::ui::Sprite>& ref : conectedSprites)
        if (engine::ui::Sprite* sprite = ref.get())
            sprite->SetSprite(main->spriteId());
}

void ConnectedSprite::Fields(engine::FieldVisitor& f) {
    f("mainSprite", mainSprite);
    f("conectedSprites", conectedSprites);
}

void BonusStatsLabel::Awake() {
    Dispatcher::Subscribe<EventId::OnLanguageChange>(
        engine::MakeDelegate(this, &BonusStatsLabel::OnLanguageChange));
    DefineTextLineInterval();
}

void BonusStatsLabel::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::OnLanguageChange>(
        engine::MakeDelegate(this, &BonusStatsLabel::OnLanguageChange));
}

void BonusStatsLabel::OnLanguageChange(EventInfo_SimpleEvent&) {
    DefineTextLineInterval();
}

void BonusStatsLabel::OnEnabled() {
    DefineTextLineInterval();
}

// Runs again whenever the measured height may have changed. Without a label the previous
// textLineInterval stays. The 5 is added after measuring and does not grow with the label: a
// height of 20 gives 25, one of 30 gives 35.
void BonusStatsLabel::DefineTextLineInterval() {
    // A tall capital and a letter with a descender: the height of any line of the language.
    if (const engine::ui::Label* label = lblBonusStats.get())
        textLineInterval = label->MeshDimensionsForString("Йy").y + 5;
}

void BonusStatsLabel::SetText(const std::string& text) {
    if (engine::ui::Label* label = lblBonusStats.get())
        label->SetText(text);
}

void BonusStatsLabel::Fields(engine::FieldVisitor& f) {
    f("lblBonusStats", lblBonusStats);
    f("textLineInterval", textLineInterval);
}

void SpriteHelper::Start() {
    const int height = engine::Screen::height();
    // Avoids dividing by a zero height below.
    if (height <= 0)
        return;
    const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(height);
    // Rounding up accepts a narrow band of aspects, from just above 1.24 to 1.25: 1280x1024 gives
    // 125 and 1245x1000 gives 124.5, which becomes 125, while 1024x768 gives 134 and is left
    // alone.
    if (static_cast<int>(std::ceil(aspect * 100)) != 125)
        return;
    for (const engine::Ref<engine::GameObject>& ref : ladies) {
        if (engine::GameObject* object = ref.get()) {
            engine::Transform* t = object->transform();
            // Relative to the current position, so each run would lower the object by another 50;
            // Start runs once per component.
            t->SetLocalPosition(t->localPosition() - engine::Vector3(0, 50, 0));
        }
    }
}

void SpriteHelper::Fields(engine::FieldVisitor& f) {
    f("ladies", ladies);
}

void BaseSpriteExtensions::SetAlpha(engine::ui::Widget* widget, float alpha) {
    if (widget)
        widget->SetAlpha(alpha);
}
