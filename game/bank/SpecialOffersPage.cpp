/*
 * Gathers the discounted catalogue items and the bank and VIP offers into one list, sorts it and
 * creates a card for each entry that has a template. InitSpecialOffers starts this once per sale
 * page and subscribes to the events that lead to a full rebuild through CreateOrUpdateItems. The
 * entries hold pointers into the game data rather than copies, so they depend on that data staying
 * where it is. A flag shared between page objects admits one initialized page at a time, and
 * Destroy releases it.
 */
#include "game/bank/SpecialOffersPage.h"

#include <algorithm>

#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/bank/OfferProducts.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/HalvoTimer.h"
#include "game/data/BankOffer.h"
#include "game/data/BodykitData.h"
#include "game/data/ConsumableKitInfo.h"
#include "game/data/CrewInfo.h"
#include "game/data/DecorationsData.h"
#include "game/data/GameData.h"
#include "game/data/GameDataAppearance.h"
#include "game/data/HalvoProduct.h"
#include "game/data/VIPOffer.h"
#include "game/data/VehicleInfo.h"
#include "game/ui/Factory.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(SpecialOffersPage, "SpecialOffersPage");
ENGINE_REGISTER_COMPONENT(SpecialOffersPageBQ, "SpecialOffersPageBQ");

namespace {

// The wrapper of a catalogue item whose own discount runs: its group and value are those of the discounted
// price.
template <class Item>
void AddDiscounted(std::vector<SpecialOffersPage::SpecialOfferWrapper>& offers, engine::Template* prefab,
                   const Item& item) {
    // Without a discounted price the entry falls back to silver with a value of 0, which puts it
    // behind the dearer silver offers.
    const std::optional<ProfileInfo::Price> price = item.DiscountedPrice();
    const ProfileInfo::PriceCurrency currency = price ? price->currency : ProfileInfo::PriceCurrency::Silver;
    // A vehicle of 300 gold at 40 percent off is stored as Gold with the value 180. The parameter
    // has the type const Item*, and a reader must cast the std::any to exactly that type.
    offers.emplace_back(SpecialOffersPage::GetTypeOfCurrency(currency), price ? price->value : 0, prefab,
                        std::vector<std::any>{&item});
}

}  // namespace

SpecialOffersPage::Currency SpecialOffersPage::GetTypeOfCurrency(ProfileInfo::PriceCurrency currency) {
    switch (currency) {
        case ProfileInfo::PriceCurrency::Gold:
            return Currency::Gold;
        case ProfileInfo::PriceCurrency::Silver:
            return Currency::Silver;
        default:
            // Any currency other than gold and silver lands in the cash group, which is sorted to
            // the front.
            return Currency::Cash;
    }
}

void SpecialOffersPage::Init() {
    InitSpecialOffers();
}

void SpecialOffersPage::InitSpecialOffers() {
    // Needs a running sale and the hangar scene, and returns early when this or another page
    // already holds the shared flag. The flag is set before the build, so a second call during it
    // stops here.
    if (!GameData::IsSaleGoing() || !GameData::IsHangarScene() || IsInitialized)
        return;
    IsInitialized = true;
    CreateOrUpdateItems();
    // These three subscriptions belong together: subscribed records that they were made, and
    // Destroy removes them only then. Both dispatcher events use the same handler, because either
    // one leads to the same full rebuild.
    HalvoTimer::Subscribe(GameData::offersEndTime,
                          engine::MakeDelegate(this, &SpecialOffersPage::OffersEndTimeHandler), false);
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer,
                          &SpecialOffersPage::OnProfileInfoLoadedFromServer>(this, 3);
    Dispatcher::Subscribe<EventId::SettingsSubmited, &SpecialOffersPage::OnProfileInfoLoadedFromServer>(this,
                                                                                                        3);
    subscribed = true;
}

void SpecialOffersPage::CreateOrUpdateItems() {
    // The cards of the previous build go first; otherwise a rebuild would add the new cards after
    // the old ones.
    if (Factory* list = factory.get())
        list->DestroyAll();
    listOfOffers.clear();
    // Only a routine still at work is stopped. The handle stays set after a build has finished, so
    // its presence alone does not tell whether one is running.
    if (createOrUpdateItemsRoutine && building)
        StopCoroutine(*createOrUpdateItemsRoutine);
    // Must be set before the start: if the routine finishes inside StartCoroutine, setting it
    // afterwards would leave the page marked as building for good.
    building = true;
    createOrUpdateItemsRoutine = StartCoroutine(Build());
}

engine::Routine SpecialOffersPage::Build() {
    // All the gathering happens in one step with no yield inside, so no frame sees a half-filled
    // list. The flag is cleared before the yield because the work is already done by then.
    Gather();
    building = false;
    co_yield nullptr;
}

void SpecialOffersPage::Gather() {
    // The order of these calls decides ties, since both sorts below are stable: a vehicle and a
    // kit at 90 gold each stay vehicle first.
    SetupBankOffers();
    SetupVIPOffers();
    SetupVehicleOffers();
    SetupCrewOffers();
    SetupDecalOffers();
    SetupPatternOffers();
    SetupDecorationOffers();
    SetupConsumableKitsOffers();
    // Sorting by value first and by currency second gives groups of one currency with falling
    // values inside. For example 90 gold, 900 silver, 1.99 cash and 180 gold become 900, 180, 90,
    // 1.99 after the first sort and 1.99 cash, 180 gold, 90 gold, 900 silver after the second.
    // Swapping the sorts would order the whole list by bare numbers across currencies.
    std::stable_sort(listOfOffers.begin(), listOfOffers.end(),
                     [](const SpecialOfferWrapper& a, const SpecialOfferWrapper& b) {
                         return a.valueForComparsion > b.valueForComparsion;
                     });
    std::stable_sort(listOfOffers.begin(), listOfOffers.end(),
                     [](const SpecialOfferWrapper& a, const SpecialOfferWrapper& b) {
                         return static_cast<int32_t>(a.currency) < static_cast<int32_t>(b.currency);
                     });
    // Without a factory no cards are made, but Offers() still returns the sorted list.
    Factory* list = factory.get();
    if (!list)
        return;
    // An offer whose kind has no card on this hangar's page is left out: the page shows what it can.
    int32_t withoutCard = 0;
    for (const SpecialOfferWrapper& offer : listOfOffers) {
        // Either the offer's own template or the list's is enough; only an offer with neither is
        // skipped.
        if (!offer.prefab && !list->prefab) {
            ++withoutCard;
            continue;
        }
        list->Create(offer.prefab, offer.baseItemInitParams);
    }
    if (withoutCard > 0)
        engine::Debug::LogWarning(core::Format(
            "[SpecialOffersPage] {0} offers have no card template on this page and are not listed",
            withoutCard));
}

void SpecialOffersPage::SetupBankOffers() {
    for (const BankOffer& offer : GameData::bankOffers.live()) {
        // An offer is matched to its product by ID, and one without an active, priced product is
        // passed over.
        const HalvoProduct* product = offer_products::ActiveProduct(offer.ID);
        if (!product || !product->Price)
            continue;
        // This currency is the one the pack contains, and it serves only the limit check. The
        // entry itself is filed under Cash with the real-money cost, so a pack of 550 gold for
        // 4.99 sorts as 4.99 cash.
        const ProfileInfo::PriceCurrency currency = product->Price->currency;
        if ((currency == ProfileInfo::PriceCurrency::Gold && ProfileInfo::IsGoldDiscountLimitReached()) ||
            (currency == ProfileInfo::PriceCurrency::Silver && ProfileInfo::IsSilverDiscountLimitReached()))
            continue;
        // The card gets three parameters in this order: the product, the offer and the product's
        // index among the active ones. VIP offers pass just the first two.
        listOfOffers.emplace_back(
            Currency::Cash, product->CostForPlayer, bankOfferPrefab.get(),
            std::vector<std::any>{product, &offer, offer_products::IndexAmongActive(*product)});
    }
}

void SpecialOffersPage::SetupVIPOffers() {
    for (const VIPOffer& offer : GameData::vipOffers.live())
        if (const HalvoProduct* product = offer_products::ActiveProduct(offer.ID))
            listOfOffers.emplace_back(Currency::Cash, product->CostForPlayer, vipOfferPrefab.get(),
                                      std::vector<std::any>{product, &offer});
}

void SpecialOffersPage::SetupVehicleOffers() {
    // The discount alone is not enough: a vehicle the player owns, the game's current free vehicle
    // and a hidden one stay off the list.
    for (const auto& [id, vehicle] : GameData::vehicleInfos.live())
        if (vehicle.HasActiveDiscount() && !vehicle.IsPurchased() && id != GameData::CurGameFreeVehicleId() &&
            !vehicle.IsHidden())
            AddDiscounted(listOfOffers, vehicleOfferPrefab.get(), vehicle);
}

// Only the animal title sells crews.
void SpecialOffersPage::SetupCrewOffers() {
    if (!GameData::IsGame(Game::BeastQuarrels) || !GameData::crewInfos)
        return;
    for (const auto& [id, crew] : *GameData::crewInfos)
        if (crew.HasActiveDiscount() && !crew.IsPurchased() && !crew.IsHidden())
            AddDiscounted(listOfOffers, crewOfferPrefab.get(), crew);
}

void SpecialOffersPage::SetupDecalOffers() {
    // Unlike vehicles and crews, decals, patterns, decorations and kits are not checked for
    // ownership.
    for (const auto& [id, decal] : GameData::decalInfos.live())
        if (decal.HasActiveDiscount() && !decal.IsHidden())
            AddDiscounted(listOfOffers, decalOfferPrefab.get(), decal);
}

void SpecialOffersPage::SetupPatternOffers() {
    for (const auto& [id, pattern] : GameData::patternInfos.live())
        if (pattern.HasActiveDiscount() && !pattern.IsHidden())
            AddDiscounted(listOfOffers, patternOfferPrefab.get(), pattern);
}

void SpecialOffersPage::SetupDecorationOffers() {
    for (const auto& [id, decoration] : GameDataAppearance::decorationInfos.live())
        if (decoration.HasActiveDiscount() && !decoration.IsHidden())
            AddDiscounted(listOfOffers, decorationOfferPrefab.get(), decoration);
}

// The animal title lists its decorations, vehicle and crew ones alike, as every title does.
void SpecialOffersPageBQ::SetupDecorationOffers() {
    SpecialOffersPage::SetupDecorationOffers();
}

void SpecialOffersPage::SetupConsumableKitsOffers() {
    if (!GameData::consumableKitInfos)
        return;
    for (const auto& [id, kit] : *GameData::consumableKitInfos)
        if (kit.HasActiveDiscount() && !kit.IsHidden())
            AddDiscounted(listOfOffers, consumableKitOfferPrefab.get(), kit);
}

void SpecialOffersPage::OnProfileInfoLoadedFromServer(EventInfo_SimpleEvent&) {
    CreateOrUpdateItems();
}

void SpecialOffersPage::OffersEndTimeHandler() {
    // The pager steps back while the page object is still active, and only then is the object
    // switched off and destroyed.
    GUIPager::Back();
    gameObject()->SetActive(false);
    engine::Object::Destroy(gameObject());
}

void SpecialOffersPage::Destroy() {
    HangarPage::Destroy();
    // A page that never subscribed must leave here, because the shared flag may be held by another
    // page and clearing it would let a second one initialize beside it.
    if (!subscribed)
        return;
    subscribed = false;
    // Releases the shared flag, so the next page object can initialize.
    IsInitialized = false;
    if (Factory* list = factory.get())
        list->DestroyAll();
    HalvoTimer::Unsubscribe(GameData::offersEndTime,
                            engine::MakeDelegate(this, &SpecialOffersPage::OffersEndTimeHandler));
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer,
                            &SpecialOffersPage::OnProfileInfoLoadedFromServer>(this);
    Dispatcher::Unsubscribe<EventId::SettingsSubmited, &SpecialOffersPage::OnProfileInfoLoadedFromServer>(
        this);
}

void SpecialOffersPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("factory", factory);
    f("bankOfferPrefab", bankOfferPrefab);
    f("decalOfferPrefab", decalOfferPrefab);
    f("decorationOfferPrefab", decorationOfferPrefab);
    f("patternOfferPrefab", patternOfferPrefab);
    f("vipOfferPrefab", vipOfferPrefab);
    f("vehicleOfferPrefab", vehicleOfferPrefab);
    f("crewOfferPrefab", crewOfferPrefab);
    f("consumableKitOfferPrefab", consumableKitOfferPrefab);
}
