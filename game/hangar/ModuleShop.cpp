/*
 * Runs the hangar shop in which upgrades of the installed vehicle's modules are bought and then
 * delivered. Buying sends a request, and its answer sets a timer alarm for the module's ready
 * time. The module then arrives either when the alarm fires or sooner through a paid delivery
 * request; both ways meet in OnModuleReceived, which announces it on the event bus. Buying and
 * delivery share the hangar's isWaitingForSaving flag so that one request runs at a time, and they
 * keep the details of a request in fields for its answer.
 */
#include "game/hangar/ModuleShop.h"

#include <memory>

#include "engine/assets/Asset.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Toggle.h"
#include "game/audio/GameSoundData.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/HalvoTimer.h"
#include "game/data/AnalyticsBuyingParameters.h"
#include "game/data/ModuleData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/HangarController.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/AppMetricaWrapper.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/Settings.h"

ENGINE_REGISTER_COMPONENT(ModuleShop, "ModuleShop");
ENGINE_REGISTER_COMPONENT(ModuleShopBQ, "ModuleShopBQ");

namespace {

// A module's event names the vehicle in its action and the module in its label, at the player's level.
void LogModuleEvent(AnalyticsEnums::Category category, AnalyticsEnums::Action action, ModuleType module) {
    using namespace AnalyticsEnums;
    AnalyticsWrapper::LogEvent(AnalyticsEventParameters()
                                   .SetCategory(category, Subject::None)
                                   .SetAction(action, Subject::VehicleID, ProfileInfo::InstalledVehicle())
                                   .SetLabel(Subject::ModuleType, std::string(engine::EnumName(module)))
                                   .SetValue(ProfileInfo::Level()));
}

void LogModulePurchase(AnalyticsEnums::Category category, int32_t level, ModuleType module,
                       const ProfileInfo::Price& price) {
    AnalyticsWrapper::LogBuying(AnalyticsBuyingParameters()
                                    .SetId(int64_t{level})
                                    .SetType(category, {std::string(engine::EnumName(module))})
                                    .SetAmount(1)
                                    .SetCurrencyAndPrice(price));
}

void ReportModuleToMobile(HVAppMetrica::ParameterLevel2 kind, ModuleType module) {
    if (HVAppMetrica::AppMetricaWrapper* mobile = HVAppMetrica::AppMetricaWrapper::Live())
        mobile->ReportEvent(HVAppMetrica::Events::Buying)
            .Next(HVAppMetrica::ParameterLevel1::InGame)
            .Next(kind)
            .Next(module)
            .AddLevelInValue()
            .AddVehicleIdInValue()
            .Send();
}

constexpr int32_t bankSilverTab = 1;

int32_t BankTabOf(ProfileInfo::PriceCurrency currency) {
    return currency == ProfileInfo::PriceCurrency::Gold ? Settings::BANK_GOLD_TAB : bankSilverTab;
}

// Runs when the message box is answered, perhaps after the shop is gone, so it looks up the live
// shop instead of holding a pointer to one.
void FocusOnAwaitedModuleOfLiveShop(MessageBox::Answer) {
    if (ModuleShop* shop = ModuleShop::Instance())
        shop->FocusOnAwaitedModule();
}

}  // namespace

ModuleType ModuleShop::ModuleInViewType() const {
    const ModuleShopItemCell* cell = SelectedShopItemScript();
    return cell ? cell->moduleType : ModuleType::None;
}

ModuleData* ModuleShop::ModuleInViewData() const {
    const ModuleShopItemCell* cell = SelectedShopItemScript();
    return cell ? cell->GetModuleData() : nullptr;
}

ModuleType ModuleShop::AwaitedModule() const {
    const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
    return installed ? installed->awaitedModule : ModuleType::None;
}

// Rebuilds the lookup and two parallel lists, where the same index means the same cell. If two
// cells had one module type, the later would win in the lookup while both stayed in the lists. The
// old alarm goes first and is set again at the end if the installed vehicle awaits a module, so a
// refill does not leave a second one behind.
void ModuleShop::FillPanel() {
    RemoveDeliveryAlarm();
    selectors.emplace();
    itemsList.clear();
    itemsIdsList.clear();
    for (const engine::Ref<ModuleShopItemCell>& ref : moduleButtons) {
        ModuleShopItemCell* cell = ref.get();
        if (!cell)
            continue;
        const auto id = static_cast<int32_t>(cell->moduleType);
        selectors->insert_or_assign(id, ref);
        cell->UpdateElements();
        itemsList.push_back(ref);
        itemsIdsList.push_back(id);
    }
    // Empty references were skipped above, so the cells are used unchecked here. The group gets
    // its toggles before the first item is selected.
    std::vector<engine::ui::ToggleButton*> toggles;
    for (const engine::Ref<ModuleShopItemCell>& cell : itemsList)
        toggles.push_back(cell->Toggle());
    if (engine::ui::ToggleButtonGroup* group = ToggleBehaviour().ToggleButtonGroup())
        group->SetToggleButtons(toggles);
    if (!itemsIdsList.empty())
        SelectItem(itemsIdsList.front());
    if (ProfileInfo::IsWaitingForModuleForInstalledVehicle())
        SetDeliveryAlarm();
}

// The module shop's strip does not scroll and has no action box.
void ModuleShop::OnItemSelected(engine::ui::ToggleButtonGroup*) {
    if (!IsInShop())
        return;
    const ModuleData* data = ModuleInViewData();
    // Listeners get id 0 when there is no module data in view.
    EventInfo_I selected(data ? data->Id() : 0);
    Dispatcher::Send<EventId::ModuleSelected>(selected);
    PlaySelectionSound(UIHangarSoundEnum::SelectModule);
}

void ModuleShop::BuySelectedModule() {
    HangarController* hangar = HangarController::Instance();
    if (!hangar || hangar->isWaitingForSaving)
        return;
    VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
    if (!installed)
        return;
    // A vehicle awaits one module at a time. While it does, a further purchase is answered with a
    // message, and closing that brings the awaited module into view.
    if (installed->IsWaitingForAnyModule()) {
        MessageBox::Show(MessageBox::Type::Info, Localizer::GetText(WaitMessageKey()),
                         FocusOnAwaitedModuleOfLiveShop);
        return;
    }
    const ModuleType type = ModuleInViewType();
    const ModuleData* data = ModuleInViewData();
    if (type == ModuleType::None || !data)
        return;
    // Checked before the price is asked for, because a module at its top level has no next upgrade
    // to price.
    if (installed->IsModuleUpgradedMaximally(type)) {
        engine::Debug::LogWarning(
            core::Format("Can't upgrade maximally upgraded Module {0}", engine::EnumName(type)));
        return;
    }
    const ProfileInfo::Price price = data->GetPriceForNextUpgrade();
    if (!price.PlayerHasThisMoney()) {
        Settings::goToBank(BankTabOf(price.currency), true, false);
        LogModuleEvent(AnalyticsEnums::Category::ModuleBuying, AnalyticsEnums::Action::NotEnoughMoney, type);
        return;
    }
    // Set after the last early return, because it is the answer handlers that clear it; set
    // sooner, it would block further buying and delivery. The module and price are kept because
    // the answer does not hand them over and the selection may change meanwhile.
    hangar->isWaitingForSaving = true;
    boughtModule = type;
    boughtPrice = price;
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/shop/buyModule");
    request->Form().AddField("tankId", std::to_string(ProfileInfo::InstalledVehicle()));
    request->Form().AddField("module", engine::EnumName(type));
    Http::Manager::StartAsyncRequest(std::move(request),
                                     engine::MakeDelegate(this, &ModuleShop::OnModuleBought),
                                     engine::MakeDelegate(this, &ModuleShop::OnBuyingFailed));
}

// The answer's profile changes have already brought the awaited module and its ready time.
void ModuleShop::OnModuleBought(Http::Response&) {
    HangarController* hangar = HangarController::Instance();
    if (!hangar)
        return;
    hangar->isWaitingForSaving = false;
    EventInfo_I bought(0);
    Dispatcher::Send<EventId::ModuleBought>(bought);
    HangarController::PlayPurchaseSound(boughtPrice.currency);
    SetDeliveryAlarm();
    LogModuleEvent(AnalyticsEnums::Category::ModuleBuying, AnalyticsEnums::Action::Bought, AwaitedModule());
    // The purchase is logged under the level it leads to. The module has not arrived yet, so its
    // level is still one short: at level 2 the id is 3, the same one OnModuleDelivered logs once
    // the level has been raised.
    if (const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades())
        LogModulePurchase(AnalyticsEnums::Category::ModuleBuying, installed->GetModuleLevel(boughtModule) + 1,
                          boughtModule, boughtPrice);
    ReportModuleToMobile(HVAppMetrica::ParameterLevel2::Module, boughtModule);
}

void ModuleShop::OnBuyingFailed(Http::Response& response) {
    HangarController* hangar = HangarController::Instance();
    if (!hangar)
        return;
    hangar->isWaitingForSaving = false;
    ShowRequestError(response);
}

void ModuleShop::ShowRequestError(const Http::Response& response) {
    MessageBox::Show(MessageBox::Type::Info,
                     Localizer::GetText("ApplicationError", static_cast<int32_t>(response.ServerError())),
                     FocusOnAwaitedModuleOfLiveShop);
}

// Pays to have the awaited module at once, and does nothing unless that module is the one in view.
// The alarm stays set until the answer comes, so after a failed request the module can still
// arrive at its ready time.
void ModuleShop::DeliverModule() {
    HangarController* hangar = HangarController::Instance();
    const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
    if (!hangar || hangar->isWaitingForSaving || !installed || !installed->IsWaitingForAnyModule() ||
        installed->awaitedModule != ModuleInViewType())
        return;
    const ProfileInfo::Price price = installed->GetQuickDeliveryPrice();
    if (!price.PlayerHasThisMoney()) {
        Settings::goToBank(BankTabOf(price.currency), true, false);
        AnalyticsWrapper::LogEvent(
            AnalyticsEventParameters()
                .SetCategory(AnalyticsEnums::Category::ModuleDeliveryBuying, AnalyticsEnums::Subject::None)
                .SetAction(AnalyticsEnums::Action::NotEnoughMoney, AnalyticsEnums::Subject::None));
        return;
    }
    // Noted before sending, since by the time of the answer another vehicle may be installed and
    // the awaited module may already be cleared.
    deliveryPrice = price;
    deliveredModule = installed->awaitedModule;
    deliveredVehicleId = ProfileInfo::InstalledVehicle();
    hangar->isWaitingForSaving = true;
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/shop/deliverModule");
    request->Form().AddField("tankId", std::to_string(deliveredVehicleId));
    Http::Manager::StartAsyncRequest(std::move(request),
                                     engine::MakeDelegate(this, &ModuleShop::OnModuleDelivered),
                                     engine::MakeDelegate(this, &ModuleShop::OnDeliveryFailed));
}

void ModuleShop::OnModuleDelivered(Http::Response&) {
    if (HangarController* hangar = HangarController::Instance())
        hangar->isWaitingForSaving = false;
    // An alarm left behind would fire at the old ready time and complete whatever module the
    // installed vehicle awaits by then.
    RemoveDeliveryAlarm();
    // The answer's profile changes have raised the level the record names.
    const auto delivered = ProfileInfo::vehicleUpgrades->find(deliveredVehicleId);
    if (delivered != ProfileInfo::vehicleUpgrades->end() && delivered->second)
        LogModulePurchase(AnalyticsEnums::Category::ModuleDeliveryBuying,
                          delivered->second->GetModuleLevel(deliveredModule), deliveredModule, deliveryPrice);
    OnModuleReceived(deliveredVehicleId, deliveredModule);
}

void ModuleShop::OnDeliveryFailed(Http::Response& response) {
    HangarController* hangar = HangarController::Instance();
    if (!hangar)
        return;
    hangar->isWaitingForSaving = false;
    ShowRequestError(response);
}

// The alarm's handler. It completes the delivery in the local profile without a request, raising
// the level by one, say from 2 to 3. The type is copied before the field is cleared because it is
// needed afterwards. When nothing is awaited the call has no effect, so a late alarm does not
// raise the level twice.
void ModuleShop::ChangeModuleManually() {
    VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
    if (!installed || installed->awaitedModule == ModuleType::None)
        return;
    const ModuleType type = installed->awaitedModule;
    installed->awaitedModule = ModuleType::None;
    installed->SetModuleLevel(type, installed->GetModuleLevel(type) + 1);
    OnModuleReceived(ProfileInfo::InstalledVehicle(), type);
}

// On the timer's path the awaited module is already cleared. After a paid delivery it is cleared
// here, on the vehicle the request named, which need not be the one installed now. This comes
// before the event, so that its listeners find the module no longer awaited.
void ModuleShop::OnModuleReceived(int32_t vehicleId, ModuleType type) {
    HangarController::PlayInterfaceSound(
        {UIHangarSoundEnum::InstallModule, UIHangarSoundEnum::DeliverForVehicle}, false,
        &HangarController::moduleInstallSound);
    auto owned = ProfileInfo::vehicleUpgrades->find(vehicleId);
    if (owned != ProfileInfo::vehicleUpgrades->end() && owned->second)
        owned->second->awaitedModule = ModuleType::None;
    LogModuleEvent(AnalyticsEnums::Category::ModuleDeliveryBuying, AnalyticsEnums::Action::Bought, type);
    ReportModuleToMobile(HVAppMetrica::ParameterLevel2::ModuleDelivery, ModuleInViewType());
    EventInfo_U received(engine::rooms::Array{vehicleId, static_cast<int32_t>(type)});
    Dispatcher::Send<EventId::ModuleReceived>(received);
}

// Leaves the selection as it is when nothing is awaited, which can happen if the module arrives
// while the message is still open.
void ModuleShop::FocusOnAwaitedModule() {
    if (ProfileInfo::IsWaitingForModuleForInstalledVehicle())
        SelectModule(AwaitedModule());
}

// The ready time is that of the vehicle installed at this moment, so the alarm has to be renewed
// after another vehicle is installed.
void ModuleShop::SetDeliveryAlarm() {
    if (const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades())
        HalvoTimer::Subscribe(installed->ModuleReadyTimeCeiling(),
                              engine::MakeDelegate(this, &ModuleShop::ChangeModuleManually), false);
}

// Builds a delegate equal to the subscribed one, which is how the timer finds it. FillPanel and
// OnDestroy call this whether or not an alarm is set.
void ModuleShop::RemoveDeliveryAlarm() {
    HalvoTimer::Unsubscribe(engine::MakeDelegate(this, &ModuleShop::ChangeModuleManually));
}

void ModuleShop::Awake() {
    ShopBase::Awake();
    Dispatcher::Subscribe<EventId::VehicleInstalled, &ModuleShop::OnVehicleInstalled>(this);
}

// The dispatcher and the timer both refer to this shop, so both are let go before the base is torn
// down; an alarm left set would call a destroyed object.
void ModuleShop::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::VehicleInstalled, &ModuleShop::OnVehicleInstalled>(this);
    RemoveDeliveryAlarm();
    ShopBase::OnDestroy();
}

void ModuleShop::Fields(engine::FieldVisitor& f) {
    ShopBase::Fields(f);
    f("moduleButtons", moduleButtons);
}
