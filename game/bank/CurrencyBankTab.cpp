/*
 * Builds the list of one currency tab in the bank and keeps it current. GameData supplies the
 * catalogue and the running offers; CreateOrUpdateItems filters and sorts the products, empties
 * the factory and refills it, handing each pack its product, offer and picture rank. Awake ties
 * that rebuild to three Dispatcher events and OnDestroy unties it. LogPacks works the other way
 * round: it reads the finished items back from the factory, so the log tells what the items hold
 * rather than what the catalogue says.
 */
#include "game/bank/CurrencyBankTab.h"

#include <algorithm>
#include <any>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/bank/CurrencyItem.h"
#include "game/bank/FreeKits.h"
#include "game/bank/TapjoyHangar.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/data/BankOffer.h"
#include "game/data/BonusForPurchaseOptions.h"
#include "game/data/GameData.h"
#include "game/data/HalvoProduct.h"
#include "game/ui/Factory.h"
#include "game/ui/PriceRenderer.h"

ENGINE_REGISTER_COMPONENT(CurrencyBankTab, "CurrencyBankTab");

namespace {

// The first offer with a matching ID wins. The pointer leads into GameData's own list, so use it
// before that list changes; null means the pack has no offer.
const BankOffer* OfferFor(const std::string& productId) {
    for (const BankOffer& offer : GameData::bankOffers.live())
        if (offer.ID == productId)
            return &offer;
    return nullptr;
}

}  // namespace

void CurrencyBankTab::CreateOrUpdateItems() {
    Factory* list = factory.get();
    if (!list)
        return;
    // These pointers refer to catalogue records and serve this one call. CurrencyItem::Initialize
    // copies the product and the offer, so the finished items don't rely on them.
    std::vector<const HalvoProduct*> products;
    for (const auto& [id, product] : GameData::productCatalog.live()) {
        if (product.Type != productType || !product.IsActive)
            continue;
        // The pack shows and sorts by what it gives; without it there is nothing to sell.
        if (!product.Price) {
            engine::Debug::LogError(core::Format("[Bank] Product '{0}' has no price and is not listed", id));
            continue;
        }
        products.push_back(&product);
    }
    // Packs that give equal amounts keep their catalogue order. Price can be dereferenced here
    // because the loop above dropped products without one.
    std::stable_sort(products.begin(), products.end(), [](const HalvoProduct* a, const HalvoProduct* b) {
        return a->Price->value > b->Price->value;
    });
    list->DestroyAll();
    // brOptions stays null until Inject finds the options, and then the list simply starts with
    // the packs.
    if (brOptions && !brOptions->ItemsToPurchase().empty() && freeVehicleItem)
        list->Create(freeVehicleItem.get(), {});
    if (TapjoyHangar::IsTapjoyeble() && TapjoyHangar::IsTapjoyInitialized() && tapjoyItem)
        list->Create(tapjoyItem.get(), {});
    // Ranks fall by list position: packs of 1200, 500 and 100 get 5, 4 and 3. A seventh pack would
    // get -1, which CurrencyItem raises to 0 when it names a picture.
    int32_t order = FIRST_ORDER;
    for (const HalvoProduct* product : products) {
        const BankOffer* offer = OfferFor(product->ID);
        // Initialize reads these values by position and exact type, so a change of order or type
        // here must be made there too.
        list->Create(nullptr, {std::any(product), std::any(offer), std::any(order)});
        --order;
    }
}

void CurrencyBankTab::SetActive(bool en) {
    // Taken before the base call changes the state; a repeated SetActive(true) therefore logs
    // nothing.
    const bool shown = en && !IsActive();
    BankTab::SetActive(en);
    if (shown)
        LogPacks();
}

void CurrencyBankTab::LogPacks() const {
    const Factory* list = factory.get();
    if (!list)
        return;
    std::string packs;
    for (IItem* item : list->Items()) {
        const auto* pack = dynamic_cast<const CurrencyItem*>(item);
        const PriceRenderer* renderer = pack ? pack->priceRenderer.get() : nullptr;
        // Entries that aren't packs, such as the purchase bonus, drop out here, as do packs with
        // no amount set yet.
        if (!renderer || !renderer->Price())
            continue;
        const ProfileInfo::Price& gives = *renderer->Price();
        packs +=
            core::Format("{0}{1} ({2} {3}) for {4}", packs.empty() ? "" : ", ", pack->HalvoProductID(),
                         gives.value, gives.currency == ProfileInfo::PriceCurrency::Gold ? "gold" : "silver",
                         pack->localizedPrice ? pack->localizedPrice->text() : std::string());
    }
    engine::Debug::Log(core::Format("[Bank] The {0} tab lists {1}", engine::EnumName(productType),
                                    packs.empty() ? std::string("no packs") : packs));
    for (IItem* item : list->Items())
        if (const auto* bonus = dynamic_cast<const FreeVehicleItem*>(item))
            engine::Debug::Log(core::Format(
                "[Bank] The {0} tab shows the purchase bonus first: a ship for free, its camouflage {1}",
                engine::EnumName(productType), bonus->lblGain ? bonus->lblGain->text() : std::string()));
}

void CurrencyBankTab::Inject(engine::di::Container& container) {
    brOptions = container.TryResolve<BonusForPurchaseOptions>();
}

// A rebuild runs on these events whether or not the tab is showing, so it is up to date when
// opened.
void CurrencyBankTab::Awake() {
    BankTab::Awake();
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &CurrencyBankTab::Rebuild>(this);
    Dispatcher::Subscribe<EventId::SettingsSubmited, &CurrencyBankTab::Rebuild>(this);
    Dispatcher::Subscribe<EventId::TapjoyContentReceived, &CurrencyBankTab::Rebuild>(this);
}

// Mirrors Awake: an event added there needs its counterpart here, or the Dispatcher would keep a
// handler for a destroyed tab.
void CurrencyBankTab::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &CurrencyBankTab::Rebuild>(this);
    Dispatcher::Unsubscribe<EventId::SettingsSubmited, &CurrencyBankTab::Rebuild>(this);
    Dispatcher::Unsubscribe<EventId::TapjoyContentReceived, &CurrencyBankTab::Rebuild>(this);
    BankTab::OnDestroy();
}

void CurrencyBankTab::Fields(engine::FieldVisitor& f) {
    BankTab::Fields(f);
    f("tapjoyItem", tapjoyItem);
    f("freeVehicleItem", freeVehicleItem);
    f("bankLotPrefab", bankLotPrefab);
}
