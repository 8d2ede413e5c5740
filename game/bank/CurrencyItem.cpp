/*
 * Shows one currency pack, keeps its offer and flash sale current, and starts its purchase.
 * Initialize copies the product and offer handed over by the tab, subscribes to the offer's end
 * and to the timer tick, and then calls UpdateElements, which redraws the whole pack from that
 * state. OfferApplies decides for both the display and the click which amount counts. OnClick
 * sends the product ID to StorePurchases, and the answer comes back through a callback that must
 * cope with the pack having been destroyed meanwhile.
 */
#include "game/bank/CurrencyItem.h"

#include <algorithm>
#include <any>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/bank/PriceLocalizationAgent.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/core/time/HalvoTimer.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/FlashSale.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/services/StorePurchases.h"
#include "game/ui/Aligners.h"
#include "game/ui/Localizer.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/SaleSticker.h"

ENGINE_REGISTER_COMPONENT(CurrencyItem, "CurrencyItem");
ENGINE_REGISTER_COMPONENT(CurrencyOfferItem, "CurrencyOfferItem");

namespace {

// Empty references in the list are skipped, so a template may leave slots unfilled.
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool show) {
    for (const engine::Ref<engine::GameObject>& object : objects)
        if (object)
            object->SetActive(show);
}

// The sticker's format as its template writes it, with "\n" as a line break.
std::string StickerFormat(const std::string& written) {
    std::string format;
    for (size_t i = 0; i < written.size(); ++i) {
        // The bounds check comes before the look at the next character, so a backslash at the very
        // end is kept as it is. Four written characters such as a, backslash, n, b become three:
        // a, line break, b.
        const bool lineBreak = written[i] == '\\' && i + 1 < written.size() && written[i + 1] == 'n';
        format += lineBreak ? '\n' : written[i];
        i += lineBreak ? 1 : 0;
    }
    return format;
}

int32_t Balance(ProfileInfo::PriceCurrency currency) {
    return currency == ProfileInfo::PriceCurrency::Gold ? ProfileInfo::Gold() : ProfileInfo::Silver();
}

}  // namespace

// The comparison is strict: at the exact end time the offer is already over.
bool CurrencyItem::SpecialOfferIsActive() {
    return GameData::CorrectedCurrentTimeStamp() < static_cast<double>(GameData::offersEndTime.live());
}

// Callers dereference offer->Price after a true result, so the checks for a present offer and its
// price must stay here. The limit that counts is that of the product's currency, not the offer's.
bool CurrencyItem::OfferApplies() const {
    if (!product || !product->Price || !offer || !offer->Price || !SpecialOfferIsActive())
        return false;
    return product->Price->currency == ProfileInfo::PriceCurrency::Gold
               ? !ProfileInfo::IsGoldDiscountLimitReached()
               : !ProfileInfo::IsSilverDiscountLimitReached();
}

void CurrencyItem::Initialize(const std::vector<std::any>& parameters) {
    // The pointer form of any_cast gives null for a wrong type instead of throwing. The type must
    // match exactly: const HalvoProduct*, then const BankOffer*, then int32_t.
    const auto* given = parameters.empty() ? nullptr : std::any_cast<const ::HalvoProduct*>(&parameters[0]);
    // Nothing has been changed at this point, so a failed call leaves the item as it was, without
    // subscriptions if it was new.
    if (!given || !*given) {
        engine::Debug::LogError("[Bank] A currency pack was made without its product");
        return;
    }
    product = **given;
    // Clears the offer of an earlier call; otherwise a pack initialized again without one would
    // keep showing it.
    offer.reset();
    if (parameters.size() > 1)
        if (const auto* bankOffer = std::any_cast<const ::BankOffer*>(&parameters[1]);
            bankOffer && *bankOffer)
            offer = **bankOffer;
    if (parameters.size() > 2)
        if (const auto* rank = std::any_cast<int32_t>(&parameters[2]))
            order = *rank;
    gameObject()->SetName(product->ID);
    // Dropping the old subscription first keeps a repeated call from leaving two, or one for an
    // outdated end time. An offer that has already ended needs no timer.
    HalvoTimer::Unsubscribe(OffersEnd());
    if (offer && SpecialOfferIsActive())
        HalvoTimer::Subscribe(GameData::offersEndTime.live(), OffersEnd(), false);
    // The flag holds the tick subscription to one however often Initialize runs, and tells
    // OnDestroy whether there is one to remove. A template without the flash-sale mark has nothing
    // to refresh each tick.
    if (flashSaleSticker && !tickSubscribed) {
        tickSubscribed = true;
        Dispatcher::Subscribe<EventId::TimerTick, &CurrencyItem::OnTimerTick>(this);
    }
    UpdateElements();
}

engine::Transform* CurrencyItem::MainTransform() const {
    return transform();
}

engine::Vector2 CurrencyItem::GetSize() const {
    const engine::ui::SlicedSprite* bg = sizeBg.get();
    if (!bg)
        return {};
    const engine::Vector3 scale = bg->transform()->localScale();
    return {bg->dimensions().x * scale.x, bg->dimensions().y * scale.y};
}

// Can be called at any time after Initialize, since it sets everything afresh. Before a product
// with a price is known it does nothing.
void CurrencyItem::UpdateElements() {
    if (!product || !product->Price)
        return;
    const ProfileInfo::Price amount = *product->Price;
    const bool gold = amount.currency == ProfileInfo::PriceCurrency::Gold;
    if (engine::ui::Sprite* picture = mainSprite.get()) {
        std::string name = product->SpriteName;
        if (name.empty()) {
            // Keeps the name within the existing ranks: a rank of -1 becomes 0 and gives gold_0.
            // The clamped value is stored back, and a product's own SpriteName bypasses this step.
            order = std::clamp(order, 0, MAX_ORDER);
            name = core::Format("{0}_{1}", gold ? "gold" : "silver", order);
        }
        picture->SetSprite(name);
    }
    if (engine::ui::Label* price = localizedPrice.get())
        price->SetText(PriceLocalizationAgent::GetLocalizedString(product->ID));
    ShowAll(objectsActivatedForGold, gold);
    ShowAll(objectsActivatedForSilver, !gold);
    // Sticker and old price are hidden first, so the branches below need only switch on what
    // applies and nothing stays behind from an offer that has ended.
    if (SaleSticker* sticker = saleSticker.get())
        sticker->SetActive(false);
    OldPriceRenderer* oldPrice = oldPriceRenderer.get();
    if (oldPrice)
        oldPrice->SetActive(false);
    if (OfferApplies()) {
        if (oldPrice) {
            oldPrice->SetActive(true);
            oldPrice->SetOldPrice(amount);
        }
        if (SaleSticker* sticker = saleSticker.get()) {
            sticker->SetActive(true);
            // The sticker shows the extra amount, not the total: an offer of 650 on a pack of 500
            // gives 150.
            SetSaleStickerText(offer->Price->value - amount.value);
        }
        if (PriceRenderer* renderer = priceRenderer.get())
            renderer->SetPrice(*offer->Price);
    } else {
        if (PriceRenderer* renderer = priceRenderer.get())
            renderer->SetPrice(amount);
        // Asks about the currency as a whole, not this pack. While a gold offer is listed, gold
        // packs without an applicable offer show their plain amount and no bonus sticker.
        const bool offerOfCurrency = gold ? GameData::IsGoldSaleGoing() : GameData::IsSilverSaleGoing();
        // A pack without a bonus has no extra to show.
        if (!offerOfCurrency && product->BonusPrice)
            if (SaleSticker* sticker = saleSticker.get()) {
                sticker->SetActive(true);
                SetSaleStickerText(product->BonusPrice->value);
            }
    }
    // Alignment follows the texts and stickers, so that the rows are laid out with their final
    // contents.
    for (const engine::Ref<HorizontalLayout>& layout : horizontalLayouts)
        if (HorizontalLayout* row = layout.get())
            row->Align();
    UpdateFlashSale();
}

void CurrencyItem::SetSaleStickerText(int32_t val) {
    SaleSticker* sticker = saleSticker.get();
    engine::ui::Label* label = sticker ? sticker->lblSaleText.get() : nullptr;
    if (!label)
        return;
    const std::string colour =
        useExtraFreeCustomColor ? HelpTools::To2DToolKitColorFormatString(extraFreeCustomColor, "^C") : "";
    // The template's format receives the number as {0}, the colour code as {1} and the localized
    // word as {2}. The colour is an empty string when no custom one is set, so the format needs no
    // second variant.
    label->SetText(core::Format(StickerFormat(sticker->formatString),
                                MiscTools::GetCultureSpecificFormatOfNumber(val), colour,
                                Localizer::GetText("lblFree")));
}

// Once the end time has passed, OfferApplies turns false and the redraw puts the regular amount
// back, for example 500 in place of 650.
void CurrencyItem::OffersEndTimeHandler() {
    UpdateElements();
}

// The pack is the player's running flash sale: its mark and the time left.
void CurrencyItem::UpdateFlashSale() {
    engine::GameObject* mark = flashSaleSticker.get();
    if (!mark || !product)
        return;
    const FlashSale* sale = ProfileInfo::CurrentFlashSale();
    // The null check has to come first, as the player may have no flash sale. At zero seconds left
    // the mark goes off, and the timer label is no longer written.
    const bool running = sale && sale->id == product->ID && sale->TimeLeft() > 0;
    mark->SetActive(running);
    if (running)
        if (engine::ui::Label* timer = lblFlashSaleTimer.get())
            timer->SetText(Clock::GetTimerString(sale->TimeLeft(), false));
}

// Refreshes just the flash-sale mark, which changes with time, and spares the full redraw on each
// tick.
void CurrencyItem::OnTimerTick(EventInfo_SimpleEvent&) {
    UpdateFlashSale();
}

void CurrencyItem::OnClick() {
    if (!ClickAllowed() || !product || !product->Price)
        return;
    // The waiting flag is static, so a purchase begun from one pack blocks the others as well.
    if (HangarController::isWaitingForSaving || StorePurchases::IsBusy()) {
        engine::Debug::Log(
            core::Format("[Bank] A purchase is under way; pack {0} waits for it", product->ID));
        return;
    }
    // Used for the log line alone; the store is given the product ID and no amount.
    const ProfileInfo::Price gives = OfferApplies() ? *offer->Price : *product->Price;
    engine::Debug::Log(core::Format("[Bank] Buying pack {0} ({1} {2}) for {3}; balance {4}", product->ID,
                                    gives.value, engine::EnumName(gives.currency),
                                    PriceLocalizationAgent::GetLocalizedString(product->ID),
                                    Balance(gives.currency)));
    // Set before Buy, because a callback that ran inside the call would clear the flag first and a
    // later assignment would leave it set, blocking further purchases.
    HangarController::isWaitingForSaving = true;
    // A rebuild of the tab destroys its items, possibly before the store answers. The callback
    // therefore holds a reference it can test instead of a bare this, and clears the waiting flag
    // whether or not the item is still there.
    const engine::Ref<CurrencyItem> self(this);
    StorePurchases::Buy(product->ID, [self](const StorePurchaseResult& result) {
        HangarController::isWaitingForSaving = false;
        if (CurrencyItem* item = self.get())
            item->OnPurchased(result);
    });
}

// Reports the outcome and changes no balance itself. The product can be dereferenced because
// OnClick checked it before buying and nothing here clears it afterwards.
void CurrencyItem::OnPurchased(const StorePurchaseResult& result) {
    if (result.success) {
        const ProfileInfo::PriceCurrency currency = product->Price->currency;
        engine::Debug::Log(core::Format("[Bank] Pack {0} bought; balance {1} {2}", result.productId,
                                        Balance(currency), engine::EnumName(currency)));
        return;
    }
    // The purchase service has shown the player a refusal already.
    engine::Debug::LogWarning(core::Format("[Bank] Pack {0} not bought: {1}", result.productId,
                                           result.pending ? "pending" : result.message));
}

// Paired with OnDisable, so switching the pack off and on again doesn't leave two handlers and
// turn one press into two clicks.
void CurrencyItem::OnEnable() {
    if (engine::ui::Button* button = btnBuy.get())
        button->clicked() += engine::MakeDelegate(this, &CurrencyItem::OnBuyClick);
}

void CurrencyItem::OnDisable() {
    if (engine::ui::Button* button = btnBuy.get())
        button->clicked() -= engine::MakeDelegate(this, &CurrencyItem::OnBuyClick);
}

// Both services outlive the item and would otherwise call into a destroyed object.
void CurrencyItem::OnDestroy() {
    HalvoTimer::Unsubscribe(OffersEnd());
    if (tickSubscribed)
        Dispatcher::Unsubscribe<EventId::TimerTick, &CurrencyItem::OnTimerTick>(this);
}

// The names are the keys under which a template's values reach the members, so renaming one here
// means changing the templates too. Product, offer and rank are absent because Initialize supplies
// them.
void CurrencyItem::Fields(engine::FieldVisitor& f) {
    f("lblTitle", lblTitle);
    f("priceRenderer", priceRenderer);
    f("oldPriceRenderer", oldPriceRenderer);
    f("saleSticker", saleSticker);
    f("localizedPrice", localizedPrice);
    f("mainSprite", mainSprite);
    f("btnBuy", btnBuy);
    f("horizontalLayouts", horizontalLayouts);
    f("useExtraFreeCustomColor", useExtraFreeCustomColor);
    f("extraFreeCustomColor", extraFreeCustomColor);
    f("objectsActivatedForGold", objectsActivatedForGold);
    f("objectsActivatedForSilver", objectsActivatedForSilver);
    f("sizeBg", sizeBg);
    f("flashSaleSticker", flashSaleSticker);
    f("lblFlashSaleTimer", lblFlashSaleTimer);
}
