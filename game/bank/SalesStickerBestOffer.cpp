/*
 * Shows the highest ratio of an offer's amount to its pack's amount, as a percentage, for gold,
 * silver or both. UpdateElements does all the work and runs at Start, when the profile arrives
 * from the server and when the linked tab changes its active state. It first decides visibility
 * from the sale, the tab and the discount limits, then asks GetMaximumBankDiscount for the text,
 * which can still hide the badge.
 */
#include "game/bank/SalesStickerBestOffer.h"

#include <algorithm>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "game/bank/OfferProducts.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/BankOffer.h"
#include "game/data/GameData.h"
#include "game/data/HalvoProduct.h"
#include "game/data/ProfileInfo.h"
#include "game/ui/StateNotifiers.h"

ENGINE_REGISTER_COMPONENT(SalesStickerBestOffer, "SalesStickerBestOffer");

void SalesStickerBestOffer::Start() {
    if (StateActiveChangeNotifier* tab = tabWrapper.get())
        tab->OnActiveStateChanged += engine::MakeDelegate(this, &SalesStickerBestOffer::OnTabActiveChanged);
    // The subscriptions last until OnDestroy, also while the badge is hidden, so a later update
    // can show it again.
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer,
                          &SalesStickerBestOffer::OnProfileInfoLoadedFromServer>(this, 3);
    subscribed = true;
    UpdateElements();
}

void SalesStickerBestOffer::OnDestroy() {
    // Without a Start there is nothing to take back.
    if (!subscribed)
        return;
    if (StateActiveChangeNotifier* tab = tabWrapper.get())
        tab->OnActiveStateChanged -= engine::MakeDelegate(this, &SalesStickerBestOffer::OnTabActiveChanged);
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer,
                            &SalesStickerBestOffer::OnProfileInfoLoadedFromServer>(this);
}

void SalesStickerBestOffer::OnProfileInfoLoadedFromServer(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void SalesStickerBestOffer::OnTabActiveChanged(bool) {
    UpdateElements();
}

void SalesStickerBestOffer::UpdateElements() {
    const StateActiveChangeNotifier* tab = tabWrapper.get();
    // An unset tabWrapper does not hide the badge; only a linked tab that is inactive does.
    if (!GameData::IsCurrencySaleGoing() || GameData::bankOffers->empty() ||
        (tab && !tab->gameObject()->activeSelf())) {
        gameObject()->SetActive(false);
        return;
    }
    const bool goldReached = ProfileInfo::IsGoldDiscountLimitReached();
    const bool silverReached = ProfileInfo::IsSilverDiscountLimitReached();
    bool visible = true;
    switch (page) {
        case Type::Both:
            // One currency still open is enough for the combined badge.
            visible = !(goldReached && silverReached);
            break;
        case Type::Gold:
            visible = !goldReached;
            break;
        case Type::Silver:
            visible = !silverReached;
            break;
    }
    // This must come before the text is computed: GetMaximumBankDiscount hides the badge when no
    // offer counts, and activating it afterwards would undo that.
    gameObject()->SetActive(visible);
    const std::string text = GetMaximumBankDiscount(page);
    if (engine::ui::Label* label = labelMaxBankDiscount.get())
        label->SetText(text);
}

std::string SalesStickerBestOffer::GetMaximumBankDiscount(Type type) {
    const bool goldReached = ProfileInfo::IsGoldDiscountLimitReached();
    // Once a limit is reached, the combined badge shows the other currency alone. With both
    // reached this picks silver, but UpdateElements has already hidden the badge.
    if (type == Type::Both && (goldReached || ProfileInfo::IsSilverDiscountLimitReached()))
        type = goldReached ? Type::Silver : Type::Gold;
    const HalvoProduct::ProductType wanted =
        type == Type::Gold ? HalvoProduct::ProductType::Gold : HalvoProduct::ProductType::Silver;
    std::vector<double> ratios;
    for (const BankOffer& offer : GameData::bankOffers.live()) {
        const HalvoProduct* product = offer_products::ActiveProduct(offer.ID);
        // A zero pack price would divide by zero. The wanted currency matters only for a
        // single-currency type.
        if (!product || !product->Price || product->Price->value == 0 || !offer.Price ||
            (type != Type::Both && product->Type != wanted))
            continue;
        ratios.push_back(static_cast<double>(offer.Price->value) / product->Price->value);
    }
    // std::max_element on an empty list returns its end, which must not be read, so the badge is
    // hidden instead.
    if (ratios.empty()) {
        gameObject()->SetActive(false);
        return {};
    }
    // The ratio is rounded before it becomes a percentage: 1.26 gives 1.3 and then 130, and 1.25
    // is a tie that goes to 1.2 and 120.
    const double best = core::RoundHalfToEven(*std::max_element(ratios.begin(), ratios.end()), 1) * 100;
    return core::Format("{0:F0}%", best);
}

void SalesStickerBestOffer::Fields(engine::FieldVisitor& f) {
    f("page", page);
    f("labelMaxBankDiscount", labelMaxBankDiscount);
    f("tabWrapper", tabWrapper);
}
