#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/ui/fwd.h"
#include "game/core/json/fwd.h"
#include "game/ui/Factory.h"

// One of the game's pages on another site, as the social network links page lists it.
struct SocialPromo {
    std::string Name;
    // The sprite of its panel.
    std::string Texture;
    std::string Url;

    static SocialPromo fromDictionary(const JsonPrefs* dictionary);
};

// A link panel of the social network links page; a tap opens its address in the browser.
class SocialPromoItem : public engine::Script, public IItem {
public:
    engine::Ref<engine::ui::Sprite> spriteUp;
    engine::Ref<engine::ui::Sprite> spriteDown;
    // Gives the item its size.
    engine::Ref<engine::ui::SlicedSprite> sizeBg;
    // The site's name over panel art that carries no word mark of its own; optional.
    engine::Ref<engine::ui::Label> lblName;

    const SocialPromo& Promo() const { return promo; }
    void OnClick(engine::GameObject* pressed = nullptr);
    void OpenLink();

    engine::Vector2 GetSize() const override;
    // parameters[0]: the SocialPromo.
    void Initialize(const std::vector<std::any>& parameters) override;
    std::string GetUniqId() const override { return promo.Name; }
    engine::Transform* MainTransform() const override;
    void UpdateElements() override;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    SocialPromo promo;
};
