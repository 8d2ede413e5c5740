/*
 * Drives the hangar pages that show one kit in detail and sell it. The kit arrives by value in
 * OnWindowDataChanged, and Show then has UpdateElements write it to the labels and images. The
 * pages for particular kinds also listen for a language change and for the bank being ready from
 * Create to Destroy, and write themselves again on either. A page must therefore be able to
 * refresh while hidden or without a kit, and each UpdateElements returns early in those cases.
 * Buying is shared: one purchase at a time, with a waiting indicator until the store answers.
 */
#include "game/bank/KitInfoPage.h"

#include <algorithm>
#include <any>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/routine/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/bank/PriceLocalizationAgent.h"
#include "game/bank/VipDescriptions.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/ParamDict.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/data/BodykitData.h"
#include "game/data/CrewInfo.h"
#include "game/data/DecorationsData.h"
#include "game/data/GameData.h"
#include "game/data/GameDataAppearance.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/HalvoProduct.h"
#include "game/net/bundles/SpriteFromAssetBundle.h"
#include "game/services/StorePurchases.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/Localizer.h"
#include "game/ui/PriceRenderer.h"
#include "game/ui/WaitingIndicator.h"

ENGINE_REGISTER_COMPONENT(VehicleKitInfoPage, "VehicleKitInfoPage");
ENGINE_REGISTER_COMPONENT(ProVehicleKitInfoPage, "ProVehicleKitInfoPage");
ENGINE_REGISTER_COMPONENT(CurrencyKitInfoPage, "CurrencyKitInfoPage");
ENGINE_REGISTER_COMPONENT(NewbieVIPKitInfoPage, "NewbieVIPKitInfoPage");
ENGINE_REGISTER_COMPONENT(VehicleKitInfoPageBQ, "VehicleKitInfoPageBQ");
ENGINE_REGISTER_COMPONENT(CrewKitInfoPageBQ, "CrewKitInfoPageBQ");

namespace {

// Page references are optional, so a layout may leave out a label; an empty reference is passed
// over.
void SetText(const engine::Ref<engine::ui::Label>& label, std::string text) {
    if (label)
        label->SetText(std::move(text));
}

// The row of an element is its parent object.
void ShowRow(engine::Component* element, bool show) {
    if (element && element->transform()->parent())
        element->transform()->parent()->gameObject()->SetActive(show);
}

// The store's own price text of the kit's product; empty until the store has answered.
std::string PriceText(const std::string& productId) {
    const std::optional<StoreProduct> product = StorePurchases::Product(productId);
    return product ? product->localizedPrice : std::string();
}

// The pages have nothing to wait for when their data changes, so they hand back an operation that
// is already complete.
std::shared_ptr<engine::AsyncOperation> Done() {
    auto done = std::make_shared<engine::AsyncOperation>();
    done->Complete();
    return done;
}

// Fills a pattern or decal row from its catalogue; a kit naming one the catalogue lacks logs `missing`.
template <class Catalogue>
void ShowBodykitRow(const Catalogue& catalogue, std::optional<int32_t> id, engine::ui::Sprite* image,
                    const engine::Ref<engine::ui::Label>& stats, const engine::Ref<engine::ui::Label>& time,
                    const char* missing) {
    // The row is found through the stats label, so that label decides whether the row can be
    // hidden. An absent id hides it; an id the catalogue lacks leaves it visible with its earlier
    // contents.
    ShowRow(stats.get(), id.has_value());
    if (!id)
        return;
    auto found = catalogue.find(*id);
    if (found == catalogue.end()) {
        engine::Debug::LogError(missing);
        return;
    }
    SetText(stats, found->second.GetBonusesText());
    SetText(time, found->second.FullLifetimeString());
    if (image)
        image->SetSprite(found->second.IdString());
}

// Whole seconds left of the kit's window, trimmed; none once it has closed.
void SetTimeLeft(const engine::Ref<engine::ui::Label>& label, const BankKits::Kit& kit) {
    if (!label)
        return;
    // The fraction is cut from the clock before the subtraction: an end at 1000 and a clock at
    // 990.4 give 10 seconds. A clock past the end gives 0.
    const auto now = static_cast<int64_t>(GameData::CorrectedCurrentTimeStamp());
    label->SetText(Clock::GetTimerString(std::max<int64_t>(kit.AvailableTo - now, 0), true));
}

// The header and every price label of a page show the kit's price.
void ShowPrice(const BankKits::Kit& kit, const std::vector<engine::Ref<engine::ui::Label>>& priceLabels,
               const engine::Ref<engine::ui::Label>& header) {
    // The text comes from PriceLocalizationAgent by the kit's ID, which is also the product ID
    // used for buying. The header receives the same text as the parameter of its localized string.
    const std::string price = PriceLocalizationAgent::GetLocalizedString(kit.ID);
    for (const engine::Ref<engine::ui::Label>& label : priceLabels)
        SetText(label, price);
    SetText(header, Localizer::GetText("lblVehicleKitHeader", price));
}

// A decoration the catalogue lacks hides its image.
void ShowDecoration(engine::ui::Sprite& image, int32_t id) {
    const bool known = GameDataAppearance::decorationInfos->contains(id);
    // Set both ways, so an image hidden for one kit comes back when the page shows another whose
    // decoration is known. Decoration 12 uses the sprite "decor_12".
    image.gameObject()->SetActive(known);
    if (known)
        image.SetSprite("decor_" + std::to_string(id));
}

// Points into the kit that was passed in, so the result is good only as long as that kit is
// neither changed nor destroyed. Null means that the kit has no decorations.
const std::vector<int32_t>* Decorations(const BankKits::Kit& kit) {
    return kit.content && kit.content->Has(BankKits::Content::Decorations) ? &kit.content->Decorations
                                                                           : nullptr;
}

// The parameter is only stored by the first call; localizing afterwards rewrites the label with
// the new value.
void SetParameter(const engine::Ref<LabelLocalizationAgent>& agent, std::string value) {
    if (!agent)
        return;
    agent->SetParameter(std::move(value));
    agent->LocalizeLabel();
}

}  // namespace

WaitingIndicatorBase* KitInfoPage::WaitingIndicator() const {
    return waitingIndicator.get();
}

std::shared_ptr<engine::AsyncOperation> KitInfoPage::OnWindowDataChanged(const ParamDict& windowData) {
    auto found = windowData.find(PARAM_KIT);
    // Window data without a kit keeps the one the page already has. Data whose value is not a Kit
    // clears it, and the page then has nothing to sell.
    if (found != windowData.end()) {
        const BankKits::Kit* given = std::any_cast<BankKits::Kit>(&found->second);
        kit = given ? std::optional<BankKits::Kit>(*given) : std::nullopt;
    }
    return Done();
}

void KitInfoPage::Show() {
    // The base comes first because the pages' UpdateElements do nothing unless IsActive() is true.
    HangarPage::Show();
    UpdateElements();
}

void KitInfoPage::OnBuyClick(engine::GameObject*) {
    // A second tap while the store is still working is ignored, so one page cannot start two
    // purchases at once.
    if (!kit || isBuying)
        return;
    // Flag and indicator are set before Buy, so that even an answer given during the call finds
    // them set and can clear them.
    isBuying = true;
    if (waitingIndicator)
        waitingIndicator->Show(transform());
    engine::Debug::Log("[Kits] Buying the kit " + kit->ID + " for " + PriceText(kit->ID));
    // The store may answer after the page is gone. The callback keeps a Ref and tests it, where a
    // bare pointer could dangle.
    const engine::Ref<KitInfoPage> self(this);
    StorePurchases::Buy(kit->ID, [self](const StorePurchaseResult& result) {
        if (self)
            self->OnBought(result);
    });
}

// Both outcomes release the page: the flag and the indicator are cleared before success is looked
// at, so a refused purchase can be tried again.
void KitInfoPage::OnBought(const StorePurchaseResult& result) {
    isBuying = false;
    if (waitingIndicator)
        waitingIndicator->Hide();
    // A refusal is shown by the purchase service.
    if (result.success)
        engine::Debug::Log("[Kits] The kit " + result.productId + " is bought");
}

// Hooked on enabling and unhooked on disabling, with the same delegate, so a page that is shown
// repeatedly still answers a tap once.
void KitInfoPage::OnEnable() {
    if (btnBuy)
        btnBuy->clicked() += engine::MakeDelegate(this, &KitInfoPage::OnBuyClick);
}

void KitInfoPage::OnDisable() {
    if (btnBuy)
        btnBuy->clicked() -= engine::MakeDelegate(this, &KitInfoPage::OnBuyClick);
}

// Overrides start with the base call, which here carries the indicator and the buy button to every
// page built on this class.
void KitInfoPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("waitingIndicator", waitingIndicator);
    f("btnBuy", btnBuy);
}

std::shared_ptr<engine::AsyncOperation> VehicleKitInfoPage::OnWindowDataChanged(const ParamDict& windowData) {
    // The base stores the new kit first, and the texture is then chosen from it. Its returned
    // operation is already complete, so it can be dropped.
    KitInfoPage::OnWindowDataChanged(windowData);
    LoadVehicleTexture();
    return Done();
}

void VehicleKitInfoPage::LoadVehicleTexture() {
    const BankKits::Kit* vehicleKit = VehicleKit();
    const std::optional<int32_t> vehicle = vehicleKit && vehicleKit->content
                                               ? vehicleKit->content->Id(BankKits::Content::Vehicle)
                                               : std::nullopt;
    // A kit without a vehicle leaves the last texture and its name in place.
    if (!vehicle)
        return;
    std::string name = core::Format("{0:D2}", *vehicle);
    // The name of the last request is remembered, so opening the page again for the same vehicle
    // does not set the texture a second time. Vehicle 7 has the name "07".
    if (name == currentTextureName)
        return;
    currentTextureName = std::move(name);
    if (spriteFromAssetBundle)
        spriteFromAssetBundle->SetTexture(currentTextureName);
}

// The subscriptions last as long as the page, not just while it is shown, so the handlers can run
// on a hidden page. Destroy has to name the same events and methods to end them.
void VehicleKitInfoPage::Create() {
    KitInfoPage::Create();
    Dispatcher::Subscribe<EventId::OnLanguageChange, &VehicleKitInfoPage::OnLanguageChange>(this, 3);
    Dispatcher::Subscribe<EventId::BankInitialized, &VehicleKitInfoPage::OnBankInitialized>(this, 3);
}

void VehicleKitInfoPage::Destroy() {
    KitInfoPage::Destroy();
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &VehicleKitInfoPage::OnLanguageChange>(this);
    Dispatcher::Unsubscribe<EventId::BankInitialized, &VehicleKitInfoPage::OnBankInitialized>(this);
}

void VehicleKitInfoPage::Show() {
    KitInfoPage::Show();
}

void VehicleKitInfoPage::UpdateElements() {
    const BankKits::Kit* vehicleKit = VehicleKit();
    if (!IsActive() || !vehicleKit)
        return;
    // Before the store has answered this text is empty, so the labels and the header can start
    // without a price. OnBankInitialized runs the method again to write it.
    const std::string price = PriceText(vehicleKit->ID);
    for (const engine::Ref<engine::ui::Label>& label : vehicleKitPriceLabels)
        SetText(label, price);
    SetText(lblVehicleKitHeader, Localizer::GetText("lblVehicleKitHeader", price));
    const std::optional<BankKits::KitContent>& content = vehicleKit->content;
    const std::optional<int32_t> vehicle = content ? content->Id(BankKits::Content::Vehicle) : std::nullopt;
    // The row depends on the kit and the name on the catalogue: a vehicle the catalogue lacks
    // keeps its row, with the label text unchanged.
    ShowRow(vehicleKitDetails_Vehicle.get(), vehicle.has_value());
    if (vehicle)
        if (auto found = GameData::vehicleInfos->find(*vehicle); found != GameData::vehicleInfos->end())
            SetText(vehicleKitDetails_Vehicle, found->second.vehicleName);
    // Pattern and decal go through the same helper with their own catalogue and labels. Without
    // content both ids are empty and both rows are hidden.
    ShowBodykitRow(GameData::patternInfos.live(),
                   content ? content->Id(BankKits::Content::Pattern) : std::nullopt,
                   vehicleKitDetails_PatternImage.get(), vehicleKitDetails_PatternStats,
                   vehicleKitDetails_PatternTime, "Can't show vehicle_kit's camo!");
    ShowBodykitRow(GameData::decalInfos.live(),
                   content ? content->Id(BankKits::Content::Decal) : std::nullopt,
                   vehicleKitDetails_DecalImage.get(), vehicleKitDetails_DecalStats,
                   vehicleKitDetails_DecalTime, "Can't show vehicle_kit's decal!");
}

void VehicleKitInfoPage::OnLanguageChange(EventInfo_SimpleEvent&) {
    if (IsActive())
        UpdateElements();
}

// No test for an active page is needed here, as UpdateElements makes it.
void VehicleKitInfoPage::OnBankInitialized(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void VehicleKitInfoPage::Fields(engine::FieldVisitor& f) {
    KitInfoPage::Fields(f);
    f("vehicleKitPriceLabels", vehicleKitPriceLabels);
    f("lblVehicleKitHeader", lblVehicleKitHeader);
    f("vehicleKitDetails_Vehicle", vehicleKitDetails_Vehicle);
    f("vehicleKitDetails_PatternImage", vehicleKitDetails_PatternImage);
    f("vehicleKitDetails_PatternStats", vehicleKitDetails_PatternStats);
    f("vehicleKitDetails_PatternTime", vehicleKitDetails_PatternTime);
    f("vehicleKitDetails_DecalImage", vehicleKitDetails_DecalImage);
    f("vehicleKitDetails_DecalStats", vehicleKitDetails_DecalStats);
    f("vehicleKitDetails_DecalTime", vehicleKitDetails_DecalTime);
    f("spriteFromAssetBundle", spriteFromAssetBundle);
}

std::shared_ptr<engine::AsyncOperation> ProVehicleKitInfoPage::OnWindowDataChanged(
    const ParamDict& windowData) {
    VehicleKitInfoPage::OnWindowDataChanged(windowData);
    // The title differs from kit to kit: KitEntity serves as the localization key, and the label
    // is localized at once to show it. Kits of other kinds leave the title alone.
    if (kit && kit->kind == BankKits::Kit::Kind::ProVehicleKit && lblVehicleKitTitle) {
        lblVehicleKitTitle->key = kit->KitEntity;
        lblVehicleKitTitle->LocalizeLabel();
    }
    return Done();
}

void ProVehicleKitInfoPage::Fields(engine::FieldVisitor& f) {
    VehicleKitInfoPage::Fields(f);
    f("lblVehicleKitTitle", lblVehicleKitTitle);
}

// Subscribes its own handlers for the same two events. They are member functions of this class, so
// Destroy must unsubscribe these very ones.
void VehicleKitInfoPageBQ::Create() {
    KitInfoPage::Create();
    Dispatcher::Subscribe<EventId::OnLanguageChange, &VehicleKitInfoPageBQ::OnLanguageChange>(this, 3);
    Dispatcher::Subscribe<EventId::BankInitialized, &VehicleKitInfoPageBQ::OnBankInitialized>(this, 3);
}

void VehicleKitInfoPageBQ::Destroy() {
    KitInfoPage::Destroy();
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &VehicleKitInfoPageBQ::OnLanguageChange>(this);
    Dispatcher::Unsubscribe<EventId::BankInitialized, &VehicleKitInfoPageBQ::OnBankInitialized>(this);
}

// Writes the page from top to bottom: price, vehicle, decal as booster, decorations, time left. A
// part that the kit lacks does not stop the ones after it.
void VehicleKitInfoPageBQ::UpdateElements() {
    const BankKits::Kit* vehicleKit = VehicleKit();
    if (!IsActive() || !vehicleKit)
        return;
    ShowPrice(*vehicleKit, vehicleKitPriceLabels, lblVehicleKitHeader);
    const std::optional<BankKits::KitContent>& content = vehicleKit->content;
    const std::optional<int32_t> vehicle = content ? content->Id(BankKits::Content::Vehicle) : std::nullopt;
    ShowRow(lblVehicleKitDetails.get(), vehicle.has_value());
    if (vehicle)
        if (auto found = GameData::vehicleInfos->find(*vehicle); found != GameData::vehicleInfos->end()) {
            if (sprVehicleKit)
                sprVehicleKit->SetSprite(found->second.HangarShopItemSprite());
            SetText(lblVehicleKitDetails, found->second.vehicleName);
        }
    const std::optional<int32_t> decalId = content ? content->Id(BankKits::Content::Decal) : std::nullopt;
    const auto& decals = GameData::decalInfos.live();
    // A kit without a decal and a decal missing from the catalogue both give end(), so a single
    // test hides the booster row in either case, with no error logged.
    const auto decal = decalId ? decals.find(*decalId) : decals.end();
    ShowRow(sprBooster.get(), decal != decals.end());
    if (decal != decals.end()) {
        if (sprBooster)
            sprBooster->SetSprite(decal->second.IdString());
        // Damage is held as a fraction and shown as a percentage: 0.25 becomes "+25%".
        SetText(lblBoosterDetails,
                Localizer::GetText("lblBooster", core::Format("+{0}%", decal->second.Damage() * 100)));
        SetText(lblBoosterTime, decal->second.FullLifetimeString());
    }
    // Decorations and images are paired by position, up to the shorter list: three decorations
    // with two images show the first two. An empty image slot is skipped and its decoration with
    // it.
    if (const std::vector<int32_t>* decorations = Decorations(*vehicleKit))
        for (size_t i = 0; i < decorations->size() && i < decorationsImages.size(); ++i)
            if (engine::ui::Sprite* image = decorationsImages[i].get())
                ShowDecoration(*image, (*decorations)[i]);
    // The time is worked out at each refresh of the page, from the clock at that moment.
    SetTimeLeft(lblTime, *vehicleKit);
}

void VehicleKitInfoPageBQ::OnLanguageChange(EventInfo_SimpleEvent&) {
    if (IsActive())
        UpdateElements();
}

void VehicleKitInfoPageBQ::OnBankInitialized(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void VehicleKitInfoPageBQ::Fields(engine::FieldVisitor& f) {
    KitInfoPage::Fields(f);
    f("lblTime", lblTime);
    f("vehicleKitPriceLabels", vehicleKitPriceLabels);
    f("sprVehicleKit", sprVehicleKit);
    f("lblVehicleKitHeader", lblVehicleKitHeader);
    f("lblVehicleKitDetails", lblVehicleKitDetails);
    f("sprBooster", sprBooster);
    f("lblBoosterDetails", lblBoosterDetails);
    f("lblBoosterTime", lblBoosterTime);
    f("decorationsImages", decorationsImages);
}

void CrewKitInfoPageBQ::Create() {
    KitInfoPage::Create();
    Dispatcher::Subscribe<EventId::OnLanguageChange, &CrewKitInfoPageBQ::OnLanguageChange>(this, 3);
    Dispatcher::Subscribe<EventId::BankInitialized, &CrewKitInfoPageBQ::OnBankInitialized>(this, 3);
}

void CrewKitInfoPageBQ::Destroy() {
    KitInfoPage::Destroy();
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &CrewKitInfoPageBQ::OnLanguageChange>(this);
    Dispatcher::Unsubscribe<EventId::BankInitialized, &CrewKitInfoPageBQ::OnBankInitialized>(this);
}

// Follows the same order as the vehicle page, with the crew in the vehicle's place and no booster
// row.
void CrewKitInfoPageBQ::UpdateElements() {
    const BankKits::Kit* crewKit = CrewKit();
    if (!IsActive() || !crewKit)
        return;
    ShowPrice(*crewKit, priceLabels, lblCrewKitHeader);
    const std::optional<int32_t> crewId =
        crewKit->content ? crewKit->content->Id(BankKits::Content::Crew) : std::nullopt;
    ShowRow(lblCrewKitDetails.get(), crewId.has_value());
    // A crew the catalogue lacks (or a title without crews) leaves the row as drawn.
    const std::optional<std::map<int, CrewInfo>>& crews = GameData::crewInfos.live();
    // Two things can be absent: the kit may name no crew, and the catalogue itself is optional.
    // Picture, name and time left are written together, once the crew is found.
    if (crewId && crews)
        if (auto found = crews->find(*crewId); found != crews->end()) {
            if (sprCrewKit)
                sprCrewKit->SetSprite(found->second.HangarShopItemSprite());
            SetText(lblCrewKitDetails, found->second.crewName);
            SetTimeLeft(lblTime, *crewKit);
        }
    // An empty image slot ends the loop, so the decorations shown are those before the first gap.
    if (const std::vector<int32_t>* decorations = Decorations(*crewKit))
        for (size_t i = 0; i < decorations->size() && i < decorationsImages.size() && decorationsImages[i];
             ++i)
            ShowDecoration(*decorationsImages[i], (*decorations)[i]);
}

void CrewKitInfoPageBQ::OnLanguageChange(EventInfo_SimpleEvent&) {
    if (IsActive())
        UpdateElements();
}

void CrewKitInfoPageBQ::OnBankInitialized(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void CrewKitInfoPageBQ::Fields(engine::FieldVisitor& f) {
    KitInfoPage::Fields(f);
    f("lblTime", lblTime);
    f("priceLabels", priceLabels);
    f("sprCrewKit", sprCrewKit);
    f("lblCrewKitHeader", lblCrewKitHeader);
    f("lblCrewKitDetails", lblCrewKitDetails);
    f("decorationsImages", decorationsImages);
}

void CurrencyKitInfoPage::Create() {
    KitInfoPage::Create();
    Dispatcher::Subscribe<EventId::OnLanguageChange, &CurrencyKitInfoPage::OnLanguageChange>(this, 3);
    Dispatcher::Subscribe<EventId::BankInitialized, &CurrencyKitInfoPage::OnBankInitialized>(this, 3);
}

void CurrencyKitInfoPage::Destroy() {
    KitInfoPage::Destroy();
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &CurrencyKitInfoPage::OnLanguageChange>(this);
    Dispatcher::Unsubscribe<EventId::BankInitialized, &CurrencyKitInfoPage::OnBankInitialized>(this);
}

// Calls HangarPage::Show directly rather than KitInfoPage::Show, which would refresh the page
// before currencyKit is chosen, with the kit of an earlier showing.
void CurrencyKitInfoPage::Show() {
    HangarPage::Show();
    // A copy that is taken at each showing. A kit of another kind empties it, and UpdateElements
    // then writes nothing, so an unsuitable kit cannot appear here.
    currencyKit = kit && kit->kind == BankKits::Kit::Kind::CurrencyKit ? kit : std::nullopt;
    UpdateElements();
    // Logged after the refresh, so the amount can be read from the award as it was drawn;
    // DisplayedAmount stands in when there is no award or it has no amount label.
    if (currencyKit && IsActive())
        engine::Debug::Log(
            core::Format("[Kits] The page {0} shows {1}: {2} {3} at once, {4} a day for {5} day(s), for {6}",
                         currencyKit->Page(), currencyKit->ID,
                         award && award->Amount() ? award->Amount()->PlainText()
                                                  : std::to_string(currencyKit->DisplayedAmount),
                         engine::EnumName(currencyKit->Currency.value_or(ProfileInfo::PriceCurrency::Gold)),
                         currencyKit->DailyReward, currencyKit->Duration,
                         PriceLocalizationAgent::GetLocalizedString(currencyKit->ID)));
}

void CurrencyKitInfoPage::UpdateElements() {
    if (!IsActive() || !currencyKit)
        return;
    const auto& catalog = GameData::productCatalog.live();
    const auto product = catalog.find(currencyKit->ID);
    // The details need the product's entry as well as the kit. Without it the method leaves before
    // the first label, so the page is not half written.
    if (product == catalog.end())
        return;
    const std::string price = PriceLocalizationAgent::GetLocalizedString(currencyKit->ID);
    for (const engine::Ref<engine::ui::Label>& label : priceLabels)
        SetText(label, price);
    SetParameter(lblCurrencyKitHeader, price);
    // Shows what the player receives at once, not the price. A kit with DisplayedAmount 500 and no
    // currency is drawn as 500 gold.
    if (award)
        award->SetPrice(ProfileInfo::Price(currencyKit->DisplayedAmount,
                                           currencyKit->Currency.value_or(ProfileInfo::PriceCurrency::Gold)));
    // The first detail is the value from the catalogue's price, or 0 if the product has none; the
    // second is the daily reward from the kit.
    SetParameter(lblCurrencyKitDetails_1,
                 std::to_string(product->second.Price ? product->second.Price->value : 0));
    SetParameter(lblCurrencyKitDetails_2, std::to_string(currencyKit->DailyReward));
    SetTimeLeft(lblTime, *currencyKit);
}

// Labels filled by code keep the old language until they are written again. UpdateElements itself
// returns if the page is hidden or has no currency kit.
void CurrencyKitInfoPage::OnLanguageChange(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void CurrencyKitInfoPage::OnBankInitialized(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void CurrencyKitInfoPage::Fields(engine::FieldVisitor& f) {
    KitInfoPage::Fields(f);
    f("lblTime", lblTime);
    f("priceLabels", priceLabels);
    f("lblCurrencyKitHeader", lblCurrencyKitHeader);
    f("lblCurrencyKitDetails_1", lblCurrencyKitDetails_1);
    f("lblCurrencyKitDetails_2", lblCurrencyKitDetails_2);
    f("award", award);
}

void NewbieVIPKitInfoPage::Create() {
    KitInfoPage::Create();
    Dispatcher::Subscribe<EventId::OnLanguageChange, &NewbieVIPKitInfoPage::OnLanguageChange>(this, 3);
    Dispatcher::Subscribe<EventId::BankInitialized, &NewbieVIPKitInfoPage::OnBankInitialized>(this, 3);
}

void NewbieVIPKitInfoPage::Destroy() {
    KitInfoPage::Destroy();
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &NewbieVIPKitInfoPage::OnLanguageChange>(this);
    Dispatcher::Unsubscribe<EventId::BankInitialized, &NewbieVIPKitInfoPage::OnBankInitialized>(this);
}

// Chooses the kit between the base call and the refresh, as the currency page does:
// HangarPage::Show first, then vipKit, then UpdateElements, which reads it.
void NewbieVIPKitInfoPage::Show() {
    HangarPage::Show();
    vipKit = kit && kit->kind == BankKits::Kit::Kind::VIPKit ? kit : std::nullopt;
    UpdateElements();
    if (vipKit && IsActive())
        engine::Debug::Log(core::Format("[Kits] The page {0} shows {1}: {2}", vipKit->Page(), vipKit->ID,
                                        lblOneTimeOfferVIP30DaysDetails
                                            ? lblOneTimeOfferVIP30DaysDetails->PlainText()
                                            : PriceLocalizationAgent::GetLocalizedString(vipKit->ID)));
}

void NewbieVIPKitInfoPage::UpdateElements() {
    if (!IsActive() || !vipKit)
        return;
    const std::string price = PriceLocalizationAgent::GetLocalizedString(vipKit->ID);
    for (const engine::Ref<engine::ui::Label>& label : vipKitPriceLabels)
        SetText(label, price);
    // The price is set into the localized offer text, so a change of either language or price
    // means building the whole string again.
    SetText(lblOneTimeOfferVIP30DaysDetails, Localizer::GetText("lblOneTimeOfferVIP30DaysDetails", price));
    SetTimeLeft(lblTime, *vipKit);
    // The descriptions are a component of their own and are refreshed from here, so they follow
    // each refresh of the page, a language change included.
    if (vipDescriptions)
        vipDescriptions->UpdateElements();
}

void NewbieVIPKitInfoPage::OnLanguageChange(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void NewbieVIPKitInfoPage::OnBankInitialized(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void NewbieVIPKitInfoPage::Fields(engine::FieldVisitor& f) {
    KitInfoPage::Fields(f);
    f("lblTime", lblTime);
    f("lblOneTimeOfferVIP30DaysDetails", lblOneTimeOfferVIP30DaysDetails);
    f("vipKitPriceLabels", vipKitPriceLabels);
    f("vipDescriptions", vipDescriptions);
}
