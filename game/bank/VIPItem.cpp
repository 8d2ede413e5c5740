/*
 * Fills one VIP pack's card and sells the pack. Initialize copies the product and looks up the
 * offer and the renewal that share its ID; UpdateElements turns those three into texts and a
 * picture, reading the clock and the profile anew on every run. That redraw follows enabling, the
 * end of the offers and a successful purchase. Buying is guarded by
 * HangarController::isWaitingForSaving, which is shared beyond this card: it is raised before the
 * store call and lowered in the store's callback. VIPOfferItem keeps all of this and changes only
 * what a click does.
 */
#include "game/bank/VIPItem.h"

#include <utility>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/bank/Bank.h"
#include "game/bank/PriceLocalizationAgent.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/HalvoTimer.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/HangarController.h"
#include "game/services/StorePurchases.h"
#include "game/ui/Aligners.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"
#include "game/ui/PriceRenderer.h"

ENGINE_REGISTER_COMPONENT(VIPItem, "VIPItem");
ENGINE_REGISTER_COMPONENT(VIPOfferItem, "VIPOfferItem");

namespace {

std::string DaysText(int32_t days) {
    return Localizer::GetText(std::string(VIPItem::DAYS_KEY) + std::to_string(days));
}

}  // namespace

// The comparison is strict: in the very second of offersEndTime the offer no longer counts.
bool VIPItem::SpecialOfferIsActive() {
    return GameData::CorrectedCurrentTimeStamp() < static_cast<double>(GameData::offersEndTime.live());
}

// A destruction that is only queued counts too, for the component as well as for its object, so
// OffersEndTimeHandler does not redraw a card that is about to go.
bool VIPItem::IsDestroyed() const {
    const engine::GameObject* object = gameObject();
    return IsDestroyQueued() || !object || object->IsDestroyQueued();
}

void VIPItem::Initialize(const std::vector<std::any>& parameters) {
    // The pointer form of any_cast gives null on another type instead of throwing, so the check
    // below covers an empty list, a wrong type and a null product. The type must match exactly: a
    // HalvoProduct* without const is refused.
    const auto* given = parameters.empty() ? nullptr : std::any_cast<const ::HalvoProduct*>(&parameters[0]);
    if (!given || !*given) {
        engine::Debug::LogError("[Bank] A VIP pack was made without its product");
        return;
    }
    // A copy, so the card does not depend on how long the caller keeps its product.
    product = **given;
    gameObject()->SetName(product->ID);
    // Cleared before the search, or a second Initialize with a product that has no offer would
    // keep the former one.
    offer.reset();
    for (const ::VIPOffer& candidate : GameData::vipOffers.live())
        if (candidate.ID == product->ID) {
            offer = candidate;
            break;
        }
    // Dropping the former subscription first keeps a repeated Initialize from being called twice
    // at the end of the offers. Only a card with a running offer subscribes again.
    HalvoTimer::Unsubscribe(OffersEnd());
    if (offer && SpecialOfferIsActive())
        HalvoTimer::Subscribe(GameData::offersEndTime.live(), OffersEnd(), false);
    renewal.reset();
    for (const ::VIPRenewal& candidate : GameData::vipRenewals.live())
        if (candidate.ID == product->ID) {
            renewal = candidate;
            break;
        }
    UpdateElements();
}

engine::Transform* VIPItem::MainTransform() const {
    return transform();
}

// The background's dimensions times its own local scale; scales further up the hierarchy are not
// counted. A background of 200 by 100 at scale 0.5 gives 100 by 50, and a card without one gives
// zero.
engine::Vector2 VIPItem::GetSize() const {
    const engine::ui::SlicedSprite* bg = sizeBg.get();
    if (!bg)
        return {};
    const engine::Vector3 scale = bg->transform()->localScale();
    return {bg->dimensions().x * scale.x, bg->dimensions().y * scale.y};
}

void VIPItem::OffersEndTimeHandler() {
    if (!IsDestroyed())
        UpdateElements();
}

// Writes the plain state first, then overrides it when the pack gives a different number of days,
// so nothing from an ended offer remains. Without a product it does nothing, which covers OnEnable
// running before Initialize.
void VIPItem::UpdateElements() {
    if (!product)
        return;
    // Whole days, rounded down: 604800 seconds give 7, and 90000 give 1.
    const int32_t days = product->VIPSeconds / SECONDS_PER_DAY;
    if (engine::ui::Label* price = localizedPrice.get()) {
        price->SetText(PriceLocalizationAgent::GetLocalizedString(product->ID));
        price->gameObject()->SetName("lblBuyVip" + std::to_string(days));
    }
    OldPriceRenderer* oldPrice = oldPriceRenderer.get();
    if (oldPrice)
        oldPrice->SetActive(false);
    engine::ui::Label* label = expirationLabel.get();
    if (label)
        label->SetText(DaysText(days));
    const bool belowLimit = !ProfileInfo::IsVIPDiscountLimitReached();
    std::optional<int32_t> betterDays;
    // A running offer wins over a renewal, and the discount limit rules out both. For a 7-day
    // pack, a DurationDiff of 3 gives 10 days. A renewal of 864000 seconds also gives 10, but one
    // of 604800 equals the usual 7 and shows nothing.
    if (offer && SpecialOfferIsActive() && belowLimit)
        betterDays = days + offer->DurationDiff;
    else if (ProfileInfo::IsPlayerVIP() && renewal && belowLimit &&
             renewal->NewDurationInSeconds / SECONDS_PER_DAY != days)
        betterDays = renewal->NewDurationInSeconds / SECONDS_PER_DAY;
    if (betterDays) {
        if (label)
            label->SetText(std::to_string(*betterDays));
        if (oldPrice) {
            oldPrice->SetOldPriceAmount(DaysText(days));
            oldPrice->SetActive(true);
        }
    }
    // Comes after the label and the old price have their final state, so the row is aligned to
    // what is shown.
    if (HorizontalLayout* aligner = durationAligner.get())
        aligner->Align();
    if (engine::ui::Sprite* picture = customDaySprite.get())
        picture->SetSprite(product->SpriteName.empty() ? core::Format("vip_{0}", days) : product->SpriteName);
}

void VIPItem::OnClick() {
    if (!ClickAllowed())
        return;
    Buy();
}

void VIPItem::Buy() {
    if (!product)
        return;
    // The click is dropped, not queued: no purchase starts later by itself.
    if (HangarController::isWaitingForSaving || StorePurchases::IsBusy()) {
        engine::Debug::Log(
            core::Format("[Bank] A purchase is under way; VIP pack {0} waits for it", product->ID));
        return;
    }
    engine::Debug::Log(core::Format("[Bank] Buying VIP pack {0} ({1}) for {2}; VIP until {3}", product->ID,
                                    expirationLabel ? expirationLabel->text() : std::string(),
                                    PriceLocalizationAgent::GetLocalizedString(product->ID),
                                    ProfileInfo::VIPExpirationDate()));
    // Raised before the call, so a callback that runs inside Buy still lowers it last.
    HangarController::isWaitingForSaving = true;
    // The callback may come after the card is gone. It lowers the shared flag in either case, then
    // reaches the card through this reference only if it still exists.
    const engine::Ref<VIPItem> self(this);
    StorePurchases::Buy(product->ID, [self](const StorePurchaseResult& result) {
        HangarController::isWaitingForSaving = false;
        if (VIPItem* item = self.get())
            item->OnPurchased(result);
    });
}

void VIPItem::OnPurchased(const StorePurchaseResult& result) {
    if (result.success) {
        engine::Debug::Log(core::Format("[Bank] VIP pack {0} bought; VIP until {1}", result.productId,
                                        ProfileInfo::VIPExpirationDate()));
        UpdateElements();
        return;
    }
    engine::Debug::LogWarning(core::Format("[Bank] VIP pack {0} not bought: {1}", result.productId,
                                           result.pending ? "pending" : result.message));
}

// Paired with OnDisable: without the removal there, a card shown twice would answer one press
// twice. The redraw catches up with an offer that ended while the card was hidden.
void VIPItem::OnEnable() {
    if (engine::ui::Button* button = btnBuy.get())
        button->clicked() += engine::MakeDelegate(this, &VIPItem::OnBuyClick);
    UpdateElements();
}

void VIPItem::OnDisable() {
    if (engine::ui::Button* button = btnBuy.get())
        button->clicked() -= engine::MakeDelegate(this, &VIPItem::OnBuyClick);
}

// The timer subscription is dropped here and not in OnDisable, so it outlasts hiding the card.
void VIPItem::OnDestroy() {
    HalvoTimer::Unsubscribe(OffersEnd());
}

void VIPItem::Fields(engine::FieldVisitor& f) {
    f("expirationLabel", expirationLabel);
    f("localizedPrice", localizedPrice);
    f("oldPriceRenderer", oldPriceRenderer);
    f("durationAligner", durationAligner);
    f("customDaySprite", customDaySprite);
    f("btnBuy", btnBuy);
    f("sizeBg", sizeBg);
}

// In BeastQuarrels the card buys at once like its base. In the other titles it opens the bank page
// with the Vip tab and its product's ID as parameters.
void VIPOfferItem::OnClick() {
    if (GameData::IsGame(Game::BeastQuarrels)) {
        VIPItem::OnClick();
        return;
    }
    if (!ClickAllowed())
        return;
    ParamDict windowData;
    windowData.Add(Bank::PARAM_TAB, Bank::Tab::Vip);
    windowData.Add(Bank::PARAM_HALVO_INAPP_ID, HalvoProductID());
    GUIPager::SetActivePage(Bank::PAGE_NAME, true, -1, std::move(windowData));
}
