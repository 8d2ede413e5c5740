/*
 * Supplies what the pattern and decal shops need to list, rent and install kits, with one set of
 * helpers for both and two classes that differ in the upgrade slot they read, the events they send
 * and the records they log. Installed and owned state is not stored here but read afresh from the
 * installed vehicle's upgrades, so it follows a change of vehicle. Requests share one busy flag on
 * HangarController: Post raises it, and either answer lowers it before anything else happens.
 * Answers reach the shop only while a hangar exists.
 */
#include "game/hangar/BodyKitShop.h"

#include <memory>
#include <utility>

#include "engine/scene/ComponentRegistry.h"
#include "game/audio/GameSoundData.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/data/AnalyticsBuyingParameters.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/PurchasedPattern.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/HangarController.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/ui/MessageBox.h"
#include "game/ui/SaleSticker.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(PatternShop, "PatternShop");
ENGINE_REGISTER_COMPONENT(DecalShop, "DecalShop");

namespace bodykit_detail {
namespace {
constexpr int32_t BANK_SILVER_TAB = 1;
}  // namespace

// Keeps the order GameData gives and drops null and hidden entries; no list at all yields an empty
// one. The cast removes const without copying, so a write through a returned pointer changes the
// very object GameData handed out.
std::vector<EntityData*> ListedKits(ShopItemType type) {
    std::vector<EntityData*> listed;
    if (const std::optional<std::vector<const EntityData*>> kits = GameData::GetShopItems(type))
        for (const EntityData* kit : *kits)
            if (kit && !kit->IsHidden())
                listed.push_back(const_cast<EntityData*>(kit));
    return listed;
}

// The first match wins, so the order of the tests is the rule. A locked kit is Inaccessible even
// when installed, an installed one is Renting whether or not it is discounted, and an owned kit
// with a discount is Rented, not RentSale. A discount matters only for a kit that is neither
// installed nor owned.
ActionBoxType ActionBoxTypeFor(const BodykitData& kit, int32_t installedId, bool owned) {
    if (kit.IsComingSoon())
        return ActionBoxType::ComingSoon;
    if (kit.LockCondition())
        return ActionBoxType::Inaccessible;
    if (kit.Id() == installedId)
        return ActionBoxType::Renting;
    if (owned)
        return ActionBoxType::Rented;
    if (kit.HasActiveDiscount())
        return ActionBoxType::RentSale;
    return ActionBoxType::Rent;
}

void SetupActionBox(ActionBoxType type, BodykitData* kit) {
    if (ActionBoxModule* box = ActionBoxModule::Instance())
        box->Setup(type, kit);
}

VehicleUpgrades* CurrentUpgrades() {
    return ProfileInfo::InstalledVehicleUpgrades();
}

bool HangarAlive() {
    return HangarController::Instance() != nullptr;
}

bool IsWaitingForSaving() {
    return HangarController::isWaitingForSaving;
}

// An empty action is allowed and does nothing.
void Run(const ButtonAction& action) {
    if (action)
        action();
}

// Sends the kit's id under the given field name, along with the vehicle installed at the moment of
// the call. The flag goes up before the request is built and stays up until one of the two answers
// arrives.
void Post(const std::string& path, const std::string& field, int32_t kitId, Answer success, Answer failure) {
    HangarController::isWaitingForSaving = true;
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest(path);
    request->Form().AddField("tankId", std::to_string(ProfileInfo::InstalledVehicle()));
    request->Form().AddField(field, std::to_string(kitId));
    // The busy flag outlives the hangar: an answer that finds none still releases it.
    const auto land = [](const Answer& answer) {
        // The answer is captured by value because the request finishes after this function has
        // returned and its parameters are gone.
        return [answer](Http::Response& response) {
            // Lowered before the answer runs, so an answer that posts again keeps the flag its own
            // request raised.
            HangarController::isWaitingForSaving = false;
            if (HangarAlive())
                answer(response);
        };
    };
    Http::Manager::StartAsyncRequest(std::move(request), land(success), land(failure));
}

void ShowFailure(const Http::Response& response) {
    MessageBox::Show(MessageBox::Type::Info, Http::Manager::LocalizeServerErrCode(response.ServerError()));
}

// Only gold opens the gold tab; every other currency leads to the silver one.
void GoToBank(const ProfileInfo::Price& price) {
    Settings::goToBank(
        price.currency == ProfileInfo::PriceCurrency::Gold ? Settings::BANK_GOLD_TAB : BANK_SILVER_TAB, true,
        true);
}

void NavigateToVipShop() {
    HangarController::NavigateToVipShop(true);
}

// Accepts a null cell as well as a cell without a sticker.
void HideSaleSticker(BodykitShopItemCell* cell) {
    if (SaleSticker* sticker = cell ? cell->saleSticker.get() : nullptr)
        sticker->SetActive(false);
}

// Any type other than Pattern gets the decal sound, so a third kind of kit would need its own case
// here and in PlayInstallSound.
UIHangarSoundEnum SelectionSound(ShopItemType type) {
    return type == ShopItemType::Pattern ? UIHangarSoundEnum::SelectPattern : UIHangarSoundEnum::SelectDecal;
}

void PlayInstallSound(ShopItemType type) {
    HangarController::PlayInterfaceSound(
        {type == ShopItemType::Pattern ? UIHangarSoundEnum::InstallPattern : UIHangarSoundEnum::InstallDecal},
        false, &HangarController::moduleInstallSound);
}

// The price is worked out now, for the current vehicle and with its discount, not taken from the
// rent request. A kit without a price leaves no record.
void ReportRent(AnalyticsEnums::Category category, const BodykitData& kit) {
    const std::optional<ProfileInfo::Price> price = kit.DiscountedPriceWithCurrentVehicle();
    if (!price)
        return;
    AnalyticsWrapper::LogBuying(AnalyticsBuyingParameters()
                                    .SetId(int64_t{kit.Id()})
                                    .SetType(category)
                                    .SetAmount(1)
                                    .SetCurrencyAndPrice(*price));
}

// Logs two events from one record: category, action and kit id stay the same, and only the label
// changes, first to the vehicle's id, then to the player's level.
void ReportRentNotEnoughMoney(AnalyticsEnums::Category category, AnalyticsEnums::Subject kitSubject,
                              int32_t kitId, int32_t vehicleId) {
    using namespace AnalyticsEnums;
    AnalyticsEventParameters record;
    record.SetCategory(category, Subject::None).SetAction(Action::NotEnoughMoney, kitSubject, kitId);
    AnalyticsWrapper::LogEvent(record.SetLabel(Subject::VehicleID, vehicleId));
    AnalyticsWrapper::LogEvent(record.SetLabel(Subject::PlayerLevel, ProfileInfo::Level()));
}

}  // namespace bodykit_detail

HangarClip PatternShop::SelectSound() const {
    return &HangarController::patternSelectSound;
}

HangarClip DecalShop::SelectSound() const {
    return &HangarController::decalSelectSound;
}

// The upgrades keep the pattern under the name camouflage. Without upgrades the result is 0, which
// ActionBoxTypeFor then compares with kit ids like any other id.
int32_t PatternShop::InstalledBodykitId() const {
    const VehicleUpgrades* upgrades = bodykit_detail::CurrentUpgrades();
    return upgrades ? upgrades->CamouflageId() : 0;
}

bool PatternShop::IsOwned(int32_t id) const {
    return GetOwned(id) != nullptr;
}

// IsOwned treats null as not owned, so a player without installed upgrades owns no pattern. The
// record is looked up in the current vehicle's upgrades, so ownership is judged per vehicle.
PurchasedPattern* PatternShop::GetOwned(int32_t id) const {
    VehicleUpgrades* upgrades = bodykit_detail::CurrentUpgrades();
    return upgrades ? upgrades->GetPurchasedBodykit(ShopItemType::Pattern, id) : nullptr;
}

void PatternShop::SendFilledEvent() {
    Dispatcher::Send<EventId::PatternShopFilled>();
}

void PatternShop::SendSelectedEvent(int32_t id) {
    EventInfo_I selected(id);
    Dispatcher::Send<EventId::PatternSelected>(selected);
}

void PatternShop::SendBoughtEvent(int32_t id) {
    EventInfo_I bought(id);
    Dispatcher::Send<EventId::CamouflageBought>(bought);
}

// The shared handling runs first, so the price in the report is read from the state it leaves
// behind. The kit is dereferenced and must not be null.
void PatternShop::OnRentSuccess(BodykitData* kit) {
    BodyKitShop::OnRentSuccess(kit);
    bodykit_detail::ReportRent(AnalyticsEnums::Category::CamouflageBuying, *kit);
}

// The price is ignored: the record names the kit, the vehicle and the level, not the missing sum.
void PatternShop::OnRentNotEnoughMoney(BodykitData* kit, const ProfileInfo::Price&) {
    bodykit_detail::ReportRentNotEnoughMoney(AnalyticsEnums::Category::CamouflageBuying,
                                             AnalyticsEnums::Subject::CamouflageID, kit->Id(),
                                             ProfileInfo::InstalledVehicle());
}

int32_t DecalShop::InstalledBodykitId() const {
    const VehicleUpgrades* upgrades = bodykit_detail::CurrentUpgrades();
    return upgrades ? upgrades->DecalId() : 0;
}

bool DecalShop::IsOwned(int32_t id) const {
    return GetOwned(id) != nullptr;
}

// Differs from the pattern lookup only in the item type, which keeps a decal and a pattern with
// the same id apart.
PurchasedPattern* DecalShop::GetOwned(int32_t id) const {
    VehicleUpgrades* upgrades = bodykit_detail::CurrentUpgrades();
    return upgrades ? upgrades->GetPurchasedBodykit(ShopItemType::Decal, id) : nullptr;
}

void DecalShop::SendFilledEvent() {
    Dispatcher::Send<EventId::DecalShopFilled>();
}

void DecalShop::SendSelectedEvent(int32_t id) {
    EventInfo_I selected(id);
    Dispatcher::Send<EventId::DecalSelected>(selected);
}

// Events and analytics call a decal a sticker, while the upgrades and the shop call it a decal.
void DecalShop::SendBoughtEvent(int32_t id) {
    EventInfo_I bought(id);
    Dispatcher::Send<EventId::StickerBought>(bought);
}

void DecalShop::OnRentSuccess(BodykitData* kit) {
    BodyKitShop::OnRentSuccess(kit);
    bodykit_detail::ReportRent(AnalyticsEnums::Category::StickerBuying, *kit);
}

// The decal's record names the installed vehicle by its catalogue entry; no entry, no id.
void DecalShop::OnRentNotEnoughMoney(BodykitData* kit, const ProfileInfo::Price&) {
    const VehicleInfo* vehicle = ProfileInfo::InstalledVehicleInfo();
    // The fallback to 0 affects only the vehicle label; the event with the player's level is
    // logged either way.
    bodykit_detail::ReportRentNotEnoughMoney(AnalyticsEnums::Category::StickerBuying,
                                             AnalyticsEnums::Subject::StickerID, kit->Id(),
                                             vehicle ? vehicle->Id() : 0);
}
