/*
 * Draws the offers that come as a bonus with a purchase: a card with the camouflage gain, which
 * opens a details page, and two pages that show what the bonus contains. FreeOfferPage holds what
 * the two pages share: its events call UpdateElements, which checks that the bank and the bonus
 * are ready and hands the options to the page's own Redraw. Redraw only looks up ids in the game's
 * catalogues and fills labels and sprites, so it can be repeated whenever the bank or the language
 * changes. The receive button leads to the bank's gold tab and grants nothing itself.
 */
#include "game/bank/FreeKits.h"

#include <cmath>
#include <optional>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "game/bank/Bank.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/core/text/StringFormat.h"
#include "game/data/BodykitData.h"
#include "game/data/BonusForPurchaseOptions.h"
#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleInfo.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/StorePurchases.h"
#include "game/ui/GUIPager.h"
#include "game/ui/Localizer.h"

ENGINE_REGISTER_COMPONENT(FreeVehicleItem, "FreeVehicleItem");
ENGINE_REGISTER_COMPONENT(FreeVehicleDetailsPage, "FreeVehicleDetailsPage");
ENGINE_REGISTER_COMPONENT(FreeKitDetailsPage, "FreeKitDetailsPage");

namespace {

// Labels are optional: one that is not set is passed over, so the pages need no check before each
// text.
void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text) {
    if (label)
        label->SetText(text);
}

// An id the catalogue does not hold gives an empty name, which clears the label instead of leaving
// an earlier vehicle's name.
std::string VehicleName(int32_t id) {
    const auto found = GameData::vehicleInfos->find(id);
    return found == GameData::vehicleInfos->end() ? std::string() : found->second.vehicleName;
}

// The store's own price text of the product; empty until the store has answered.
std::string PriceText(const std::optional<std::string>& productId) {
    // A bonus without a cheapest product takes the same path as a product the store does not know:
    // both end in an empty price.
    const std::optional<StoreProduct> product =
        productId ? StorePurchases::Product(*productId) : std::optional<StoreProduct>();
    return product ? product->localizedPrice : std::string();
}

// A decal's damage gain as a booster's line: 0.25 gives +25%.
std::string BoosterText(const DecalData& decal) {
    return Localizer::GetText("lblBooster", core::Format("+{0}%", decal.Damage() * 100));
}

}  // namespace

bool FreeVehicleItem::IsDestroyed() const {
    return !gameObject();
}

// An item without a Layout has zero size, so whatever arranges the items by size gives it no room.
engine::Vector2 FreeVehicleItem::GetSize() const {
    const auto* bounds = gameObject()->GetComponent<engine::ui::Layout>();
    return bounds ? bounds->Size() : engine::Vector2{};
}

void FreeVehicleItem::Initialize(const std::vector<std::any>&) {
    // The fraction is cut, not rounded, so the card does not promise more than the gain: 12.9
    // shows as +12%.
    SetText(lblGain, core::Format("+{0}%", static_cast<int>(std::trunc(GameData::FreeVehicleCamoGain()))));
}

// The id is the object's name, so items are told apart only while their names differ.
std::string FreeVehicleItem::GetUniqId() const {
    return gameObject()->name();
}

engine::Transform* FreeVehicleItem::MainTransform() const {
    return transform();
}

void FreeVehicleItem::OnClick(engine::GameObject*) {
    if (ClickAllowed())
        GUIPager::SetActivePage(DETAILS_PAGE, false, -1);
}

// Paired with OnDisable: without the removal there, each time the card is shown again would add
// another handler to the same button.
void FreeVehicleItem::OnEnable() {
    if (auto* button = gameObject()->GetComponent<engine::ui::Button>())
        button->clicked() += engine::MakeDelegate(this, &FreeVehicleItem::OnClick);
}

void FreeVehicleItem::OnDisable() {
    if (auto* button = gameObject()->GetComponent<engine::ui::Button>())
        button->clicked() -= engine::MakeDelegate(this, &FreeVehicleItem::OnClick);
}

void FreeVehicleItem::Fields(engine::FieldVisitor& f) {
    f("lblGain", lblGain);
}

// The options may be absent; UpdateElements tests the pointer and then leaves the page undrawn.
void FreeOfferPage::Inject(engine::di::Container& container) {
    brOptions = container.TryResolve<BonusForPurchaseOptions>();
}

void FreeOfferPage::Create() {
    HangarPage::Create();
    Dispatcher::Subscribe<EventId::BankInitialized, &FreeOfferPage::OnBankInitialized>(this, 3);
    Dispatcher::Subscribe<EventId::OnLanguageChange, &FreeOfferPage::OnLanguageChange>(this, 3);
    // Either button may be missing from a page, so each is tested here and again in Destroy, which
    // must remove exactly the handlers added here.
    if (engine::ui::Button* receive = ReceiveButton())
        receive->clicked() += engine::MakeDelegate(this, &FreeOfferPage::OnReceive);
    if (engine::ui::Button* back = BackButton())
        back->clicked() += engine::MakeDelegate(this, &FreeOfferPage::OnBack);
}

void FreeOfferPage::Destroy() {
    HangarPage::Destroy();
    Dispatcher::Unsubscribe<EventId::BankInitialized, &FreeOfferPage::OnBankInitialized>(this);
    Dispatcher::Unsubscribe<EventId::OnLanguageChange, &FreeOfferPage::OnLanguageChange>(this);
    if (engine::ui::Button* receive = ReceiveButton())
        receive->clicked() -= engine::MakeDelegate(this, &FreeOfferPage::OnReceive);
    if (engine::ui::Button* back = BackButton())
        back->clicked() -= engine::MakeDelegate(this, &FreeOfferPage::OnBack);
}

void FreeOfferPage::UpdateElements() {
    // Until the bank is ready there are no prices to show, and without items to purchase there is
    // no offer. In these cases the page keeps what it has, and OnBankInitialized tries again.
    if (!Bank::IsInitialized() || !brOptions || brOptions->ItemsToPurchase().empty())
        return;
    Redraw(*brOptions);
}

void FreeOfferPage::OnBankInitialized(EventInfo_SimpleEvent&) {
    UpdateElements();
}

// The texts are put together in the chosen language during Redraw, so a change of language needs a
// full redraw.
void FreeOfferPage::OnLanguageChange(EventInfo_SimpleEvent&) {
    UpdateElements();
}

void FreeOfferPage::OnReceive(engine::GameObject*) {
    // Opening the bank is all that happens here. The event below therefore records that the offer
    // was accepted by a click, not that something was bought, with the player's level as its
    // value.
    Bank::GoToBank(Bank::Tab::Gold, false, false);
    using namespace AnalyticsEnums;
    AnalyticsWrapper::LogEvent(AnalyticsEventParameters()
                                   .SetCategory(Category::SpecialOffer, Subject::None)
                                   .SetAction(Subject::FreeVehicle)
                                   .SetLabel(Label::Accepted, Subject::None)
                                   .SetValue(ProfileInfo::Level()));
}

void FreeOfferPage::OnBack(engine::GameObject*) {
    GUIPager::Back();
}

void FreeVehicleDetailsPage::Redraw(const BonusForPurchaseOptions& bonus) {
    SetText(lblFreeVehicleDetails,
            Localizer::GetText("lblFreeVehicleDetails", PriceText(bonus.MinPurchaseCostItem())));
    SetText(lblExtraFuel, Localizer::GetText("lbl2FreeFuel", bonus.FuelBonusValue()));
    SetText(lblVehicleName, VehicleName(bonus.TankBonusID()));
    // Fills one bonus row. It is generic because camouflages and decals sit in catalogues of
    // different types whose entries both offer GetBonusesText and FullLifetimeString. Without a
    // sprite the row's labels are left alone too.
    const auto row = [](const auto& catalogue, int32_t id, engine::ui::Sprite* sprite,
                        const engine::Ref<engine::ui::Label>& gains,
                        const engine::Ref<engine::ui::Label>& time) {
        if (!sprite)
            return;
        // An id below 1 means the bonus has no such item, and its picture is hidden. An id that is
        // set but not in the catalogue takes the next exit and changes nothing in the row.
        if (id < 1) {
            sprite->gameObject()->SetActive(false);
            return;
        }
        const auto found = catalogue.find(id);
        if (found == catalogue.end())
            return;
        SetText(gains, found->second.GetBonusesText());
        SetText(time, found->second.FullLifetimeString());
        // The picture is named by the bare id, so pattern 7 uses the sprite "7".
        sprite->SetSprite(std::to_string(id));
    };
    row(GameData::patternInfos.live(), bonus.CamouflageBonusID(), sprCamo.get(), lblFreeCamoBonus,
        lblFreeCamoTime);
    row(GameData::decalInfos.live(), bonus.DecalBonusID(), sprDecal.get(), lblFreeDecalBonus,
        lblFreeDecalTime);
}

void FreeVehicleDetailsPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("lblFreeVehicleDetails", lblFreeVehicleDetails);
    f("lblVehicleName", lblVehicleName);
    // The string is the key given to the visitor, unusual spelling included; changing it here
    // alone changes which entry the field is matched with.
    f("btnRecieveFreeVehicle", btnRecieveFreeVehicle);
    f("btnBack", btnBack);
    f("lblExtraFuel", lblExtraFuel);
    f("sprCamo", sprCamo);
    f("lblFreeCamoBonus", lblFreeCamoBonus);
    f("lblFreeCamoTime", lblFreeCamoTime);
    f("sprDecal", sprDecal);
    f("lblFreeDecalBonus", lblFreeDecalBonus);
    f("lblFreeDecalTime", lblFreeDecalTime);
}

void FreeKitDetailsPage::Redraw(const BonusForPurchaseOptions& bonus) {
    if (sprCrew)
        sprCrew->SetSprite(core::Format("crew_{0:D2}", bonus.CrewBonusID()));
    // The crew catalogue can be without a value, unlike the vehicle and decal ones, so it is
    // tested before the search.
    if (lblCrewDetails && GameData::crewInfos.live()) {
        const auto found = GameData::crewInfos.live()->find(bonus.CrewBonusID());
        if (found != GameData::crewInfos.live()->end())
            lblCrewDetails->SetText(found->second.crewName);
    }
    if (sprVehicle)
        sprVehicle->SetSprite(core::Format("unit_{0:D2}", bonus.TankBonusID()));
    SetText(lblVehicleDetails, VehicleName(bonus.TankBonusID()));
    const auto& decals = GameData::decalInfos.live();
    // The kit's booster is its decal: picture, gain and lifetime come from one entry, and an
    // unknown id leaves all three as they were.
    if (const auto found = decals.find(bonus.DecalBonusID()); found != decals.end()) {
        if (sprBooster)
            sprBooster->SetSprite(found->second.IdString());
        SetText(lblBoosterDetails, BoosterText(found->second));
        SetText(lblBoosterTime, found->second.FullLifetimeString());
    }
    const std::vector<int32_t>& vehicleIds = bonus.TankDecorationsID();
    for (size_t i = 0; i < vehicleIds.size(); ++i) {
        // The id at position i goes to the slot at position i. The bounds test comes before the
        // access, so a missing slot and an empty one both end up as null.
        engine::ui::Sprite* image = i < vehicleDecorations.size() ? vehicleDecorations[i].get() : nullptr;
        if (!image) {
            engine::Debug::LogError(
                core::Format("Некуда впихнуть {0}-й камуфляж {1} для танка", i, vehicleIds[i]));
            // Goes on to the next id, so with three ids and one slot the second and third are each
            // logged, with positions 1 and 2 as counting starts from 0.
            continue;
        }
        image->SetSprite(core::Format("decor_{0:D2}", vehicleIds[i]));
    }
    const std::vector<int32_t>& crewIds = bonus.CrewDecorationsID();
    // This row ends at the first empty slot or when the slots run out, without a log entry. The
    // bounds are tested before the slot is read, so the order of the conditions must stay.
    for (size_t i = 0; i < crewIds.size() && i < crewDecorations.size() && crewDecorations[i]; ++i)
        crewDecorations[i]->SetSprite(core::Format("decor_{0:D2}", crewIds[i]));
}

void FreeKitDetailsPage::Fields(engine::FieldVisitor& f) {
    HangarPage::Fields(f);
    f("btnBack", btnBack);
    f("btnRecieve", btnRecieve);
    f("lblHeader", lblHeader);
    f("sprCrew", sprCrew);
    f("lblCrewDetails", lblCrewDetails);
    f("sprVehicle", sprVehicle);
    f("lblVehicleDetails", lblVehicleDetails);
    f("sprBooster", sprBooster);
    f("lblBoosterDetails", lblBoosterDetails);
    f("lblBoosterTime", lblBoosterTime);
    // The order of the elements in these two lists decides which slot shows which decoration, as
    // Redraw matches them by position.
    f("vehicleDecorations", vehicleDecorations);
    f("crewDecorations", crewDecorations);
}
