#include "game/bank/CurrencyBankTab.h"

#include <algorithm>
#include <any>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/bank/TapjoyHangar.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/data/BankOffer.h"
#include "game/data/BonusForPurchaseOptions.h"
#include "game/data/GameData.h"
#include "game/data/HalvoProduct.h"
#include "game/ui/Factory.h"

ENGINE_REGISTER_COMPONENT(CurrencyBankTab, "CurrencyBankTab");

namespace {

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
    std::stable_sort(products.begin(), products.end(), [](const HalvoProduct* a, const HalvoProduct* b) {
        return a->Price->value > b->Price->value;
    });
    list->DestroyAll();
    const BonusForPurchaseOptions* bonus = brOptions ? brOptions : &GameData::bonusForPurchaseOptions.live();
    if (!bonus->ItemsToPurchase().empty() && freeVehicleItem)
        list->Create(freeVehicleItem.get(), {});
    if (TapjoyHangar::IsTapjoyeble() && TapjoyHangar::IsTapjoyInitialized() && tapjoyItem)
        list->Create(tapjoyItem.get(), {});
    int32_t order = FIRST_ORDER;
    for (const HalvoProduct* product : products) {
        const BankOffer* offer = OfferFor(product->ID);
        list->Create(nullptr, {std::any(product), std::any(offer), std::any(order)});
        --order;
    }
}

void CurrencyBankTab::Awake() {
    BankTab::Awake();
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &CurrencyBankTab::Rebuild>(this);
    Dispatcher::Subscribe<EventId::SettingsSubmited, &CurrencyBankTab::Rebuild>(this);
    Dispatcher::Subscribe<EventId::TapjoyContentReceived, &CurrencyBankTab::Rebuild>(this);
}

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
