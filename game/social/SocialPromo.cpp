/*
 * Reads a link's name, texture and address from a dictionary and shows them as a tappable panel.
 * The factory's parameters reach Initialize, which stores the promo and then refreshes the sprites
 * and the label. A tap goes through OnClick to OpenLink, which reads the address from the stored
 * promo.
 */
#include "game/social/SocialPromo.h"

#include "engine/app/Application.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/json/JsonPrefs.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(SocialPromoItem, "SocialPromoItem");

SocialPromo SocialPromo::fromDictionary(const JsonPrefs* dictionary) {
    SocialPromo promo;
    // No dictionary gives a promo with three empty strings.
    if (dictionary == nullptr)
        return promo;
    promo.Name = dictionary->ValueString("name", "");
    promo.Texture = dictionary->ValueString("texture", "");
    promo.Url = dictionary->ValueString("url", "");
    return promo;
}

void SocialPromoItem::Fields(engine::FieldVisitor& f) {
    f("spriteUp", spriteUp);
    f("spriteDown", spriteDown);
    f("sizeBg", sizeBg);
    f("lblName", lblName);
}

void SocialPromoItem::Awake() {
    if (engine::ui::Button* button = gameObject()->GetComponent<engine::ui::Button>())
        button->clicked().Add(engine::MakeDelegate(this, &SocialPromoItem::OnClick));
}

void SocialPromoItem::OnDestroy() {
    // Removal works with a newly made delegate because it names the same object and method as the
    // one added in Awake.
    if (engine::ui::Button* button = gameObject()->GetComponent<engine::ui::Button>())
        button->clicked().Remove(engine::MakeDelegate(this, &SocialPromoItem::OnClick));
}

void SocialPromoItem::Initialize(const std::vector<std::any>& parameters) {
    if (!parameters.empty())
        if (const auto* given = std::any_cast<SocialPromo>(&parameters[0]))
            promo = *given;
    gameObject()->SetName(core::Format("{0}", promo.Name));
    UpdateElements();
}

void SocialPromoItem::UpdateElements() {
    // Both button states show the same texture, and a sprite that is not set is skipped.
    for (const engine::Ref<engine::ui::Sprite>* sprite : {&spriteUp, &spriteDown})
        if (engine::ui::Sprite* shown = sprite->get())
            shown->SetSprite(promo.Texture);
    if (engine::ui::Label* name = lblName.get())
        name->SetText(promo.Name);
}

void SocialPromoItem::OnClick(engine::GameObject*) {
    OpenLink();
}

void SocialPromoItem::OpenLink() {
    // Logged before the test below, so a tap on a panel without an address leaves a line as well.
    engine::Debug::Log("Open link: " + promo.Url);
    // A panel without an address has nowhere to go; the browser would open on nothing.
    if (!promo.Url.empty())
        engine::Application::OpenURL(promo.Url);
}

engine::Vector2 SocialPromoItem::GetSize() const {
    const engine::ui::SlicedSprite* size = sizeBg.get();
    if (size == nullptr)
        return {};
    // Only the background's own scale counts, not that of its parents: 200 by 80 at a scale of 0.5
    // gives 100 by 40. Without a background the size is a default vector.
    const engine::Vector3 scale = size->transform()->localScale();
    const engine::Vector2 dimensions = size->Size();
    return {dimensions.x * scale.x, dimensions.y * scale.y};
}

engine::Transform* SocialPromoItem::MainTransform() const {
    return transform();
}
