/*
 * Puts prices on screen: the amount as localised text, the coin sprite of its currency, the
 * currency's colour and, for old prices, a line through the text. PriceRenderer stores a price and
 * redraws through a virtual method that PriceRendererEx replaces. DiscountRenderer drives two such
 * renderers, one for the current and one for the old price, while OldPriceRenderer works on its
 * own widgets. Both draw the crossing line with the same two helpers. Widgets are optional, and a
 * missing one is skipped.
 */
#include "game/ui/PriceRenderer.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"

ENGINE_REGISTER_COMPONENT(PriceRenderer, "PriceRenderer");
ENGINE_REGISTER_COMPONENT(PriceRendererEx, "PriceRendererEx");
ENGINE_REGISTER_COMPONENT(OldPriceRenderer, "OldPriceRenderer");
ENGINE_REGISTER_COMPONENT(DiscountRenderer, "DiscountRenderer");

namespace {
constexpr float CROSSING_LINE_EXTRA_WIDTH = 40.0F;
constexpr float OWN_ALPHA = -1.0F;

void StretchLine(engine::ui::SlicedSprite* line, const engine::ui::Label* font, const std::string& text) {
    if (!line || !font)
        return;
    const engine::Vector2 size = line->dimensions();
    line->SetDimensions(
        engine::Vector2(font->MeshDimensionsForString(text).x + CROSSING_LINE_EXTRA_WIDTH, size.y));
}

// The currency's colour with the line's own alpha.
void ColorizeLine(engine::ui::SlicedSprite* line, const ProfileInfo::Price& price) {
    engine::Color color = price.MoneySpecificColor();
    // SetColor replaces all four channels, so the line's alpha is copied in first and a faded line
    // stays faded.
    color.a = line->alpha();
    line->SetColor(color);
}
}  // namespace

std::string PriceRenderer::CoinSpriteName(ProfileInfo::PriceCurrency currency) {
    // The sprite depends on the currency alone, so a price of zero is enough to ask for its name.
    std::string name = ProfileInfo::Price(0, currency).SpriteName();
    if (GameData::IsGame(Game::NovaRidge))
        name += "_b";
    return name;
}

void PriceRenderer::Fields(engine::FieldVisitor& f) {
    f("sprCoins", sprCoins);
    f("amount", amount);
}

// The price is stored first because UpdateElements reads it from the field. An empty value clears
// the stored price but leaves the widgets showing the last one.
void PriceRenderer::SetPrice(std::optional<ProfileInfo::Price> value) {
    price = value;
    UpdateElements();
}

void PriceRenderer::UpdateElements() {
    if (!price)
        return;
    if (engine::ui::Sprite* coins = sprCoins.get())
        coins->SetSprite(CoinSpriteName(price->currency));
    if (engine::ui::Label* label = amount.get()) {
        label->SetText(price->LocalizedValue());
        MiscTools::SetMoneySpecificColorIfCan(label, &*price, OWN_ALPHA);
    }
}

void PriceRendererEx::Fields(engine::FieldVisitor& f) {
    PriceRenderer::Fields(f);
    f("goldSprites", goldSprites);
    f("silverSprites", silverSprites);
    f("useGameSpecificAmountLabelColor", useGameSpecificAmountLabelColor);
}

// Takes the place of the base update and does not call it, so a change there has to be made here
// as well.
void PriceRendererEx::UpdateElements() {
    if (!price)
        return;
    // Each group follows its own comparison, so gold and silver sprites are never switched on
    // together.
    MiscTools::SetObjectsActivity(goldSprites, price->currency == ProfileInfo::PriceCurrency::Gold);
    MiscTools::SetObjectsActivity(silverSprites, price->currency == ProfileInfo::PriceCurrency::Silver);
    if (engine::ui::Sprite* coins = sprCoins.get())
        coins->SetSprite(price->SpriteName());
    if (engine::ui::Label* label = amount.get()) {
        label->SetText(price->LocalizedValue());
        // With the flag off the label keeps the colour it already has.
        if (useGameSpecificAmountLabelColor)
            MiscTools::SetMoneySpecificColorIfCan(label, &*price, OWN_ALPHA);
    }
}

void OldPriceRenderer::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
    f("oldPriceAmount", oldPriceAmount);
    f("sprRedLine", sprRedLine);
    f("oldCurrencyCoins", oldCurrencyCoins);
    f("colorizeCrossedLineAsMoneyLabel", colorizeCrossedLineAsMoneyLabel);
}

void OldPriceRenderer::Awake() {
    Dispatcher::Subscribe<EventId::OnLanguageChange, &OldPriceRenderer::OnLanguageChange>(this);
}

void OldPriceRenderer::OnDestroy() {
    // Has to name the same event and handler as Awake, otherwise the dispatcher would go on
    // calling a destroyed renderer.
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &OldPriceRenderer::OnLanguageChange>(this);
}

void OldPriceRenderer::OnLanguageChange(EventInfo_SimpleEvent&) {
    // Fits the line to the text the label holds at this moment. The stored price is not formatted
    // again.
    StretchCrossingLine(OldPriceAmount());
}

// An empty value just forgets the price. The label, line and coins stay as they are, and hiding
// them is left to SetActive.
void OldPriceRenderer::SetOldPrice(std::optional<ProfileInfo::Price> value) {
    oldPrice = value;
    if (!oldPrice)
        return;
    const std::string text = oldPrice->LocalizedValue();
    // The same string goes to the line and the label, so their widths agree whichever is set
    // first.
    StretchCrossingLine(text);
    if (engine::ui::Label* label = oldPriceAmount.get()) {
        label->SetText(text);
        MiscTools::SetMoneySpecificColorIfCan(label, &*oldPrice, OWN_ALPHA);
    }
    if (engine::ui::SlicedSprite* line = sprRedLine.get(); line && colorizeCrossedLineAsMoneyLabel)
        ColorizeLine(line, *oldPrice);
    if (oldCurrencyCoins)
        SetCurrencySprite();
}

std::string OldPriceRenderer::OldPriceAmount() const {
    const engine::ui::Label* label = oldPriceAmount.get();
    return label ? label->text() : std::string();
}

// Changes the text and fits the line to it, but the stored price keeps its old value.
void OldPriceRenderer::SetOldPriceAmount(const std::string& text) {
    if (engine::ui::Label* label = oldPriceAmount.get())
        label->SetText(text);
    StretchCrossingLine(text);
}

void OldPriceRenderer::SetActive(bool on) {
    // Touches the object just when its state really changes.
    if (engine::GameObject* object = wrapper.get(); object && object->activeSelf() != on)
        object->SetActive(on);
}

void OldPriceRenderer::SetCurrencySprite() {
    // The coins come from the stored price, so without one the sprite stays as it is.
    if (engine::ui::Sprite* coins = oldCurrencyCoins.get(); coins && oldPrice)
        coins->SetSprite(PriceRenderer::CoinSpriteName(oldPrice->currency));
}

void OldPriceRenderer::StretchCrossingLine(const std::string& text) {
    StretchLine(sprRedLine.get(), oldPriceAmount.get(), text);
}

void DiscountRenderer::Fields(engine::FieldVisitor& f) {
    f("lblBuy", lblBuy);
    f("curPrice", curPrice);
    f("oldPrice", oldPrice);
    f("crossedLine", crossedLine);
    f("colorizeCrossedLineAsMoneyLabel", colorizeCrossedLineAsMoneyLabel);
    f("hideBuyLabelOnSale", hideBuyLabelOnSale);
}

void DiscountRenderer::SetupPrices(const std::optional<ProfileInfo::Price>& current,
                                   const std::optional<ProfileInfo::Price>& old, bool isOldPriceActive) {
    SetCurPrice(current);
    SetOldPrice(old, isOldPriceActive);
}

void DiscountRenderer::SetCurPrice(const std::optional<ProfileInfo::Price>& p) {
    if (!p || p->value == 0)
        return;
    if (PriceRenderer* renderer = curPrice.get())
        renderer->SetPrice(p);
}

void DiscountRenderer::SetOldPrice(const std::optional<ProfileInfo::Price>& p, bool isOldPriceActive) {
    PriceRenderer* renderer = oldPrice.get();
    // Shown just when the flag is set and there is a price. The check of activeSelf below relies
    // on this: past it, p holds a value and can be dereferenced.
    if (renderer)
        renderer->gameObject()->SetActive(isOldPriceActive && p);
    // Placed before the early return, so the label follows the flag even when there is no old
    // price to draw.
    if (engine::ui::Label* buy = lblBuy.get(); buy && hideBuyLabelOnSale)
        buy->gameObject()->SetActive(!isOldPriceActive);
    if (!renderer || !renderer->gameObject()->activeSelf())
        return;
    renderer->SetPrice(p);
    // Follows SetPrice so that the label already holds the new amount when the line is measured.
    // In other games the line keeps its width here.
    if (GameData::IsGame(Game::BeastQuarrels))
        if (const engine::ui::Label* label = renderer->Amount())
            StretchCrossingLine(label->text());
    if (engine::ui::SlicedSprite* line = crossedLine.get(); line && colorizeCrossedLineAsMoneyLabel)
        ColorizeLine(line, *p);
}

void DiscountRenderer::StretchCrossingLine(const std::string& text) {
    const PriceRenderer* renderer = oldPrice.get();
    // Without a renderer there is no font to measure with, and the null label makes StretchLine
    // leave the line alone.
    StretchLine(crossedLine.get(), renderer ? renderer->Amount() : nullptr, text);
}
