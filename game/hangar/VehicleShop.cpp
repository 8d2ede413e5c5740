/*
 * Runs the hangar's vehicle shop: it lists vehicles as cells, follows the selection, decides which
 * action the box offers and sends purchases and installations to the server. A click on the action
 * box arrives over the event bus and leads to a request, whose answer unlocks the box and
 * announces the result on the same bus. Two static flags of HangarController are shared on the
 * way: isWaitingForSaving holds off further clicks until the answer, and isObjectStillNotLoad is
 * up during selections and requests. The BQ classes swap in their own action box, selection
 * handling and cell marks but reuse the purchase and installation flow.
 */
#include "game/hangar/VehicleShop.h"

#include <algorithm>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/audio/GameSoundData.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/Clock.h"
#include "game/data/AnalyticsBuyingParameters.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/PurchasedPattern.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/BoosterShopBQ.h"
#include "game/hangar/HangarController.h"
#include "game/hangar/VehicleStorage.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/services/AppMetricaWrapper.h"
#include "game/ui/GUIPager.h"
#include "game/ui/LabelLocalizationAgent.h"
#include "game/ui/MessageBox.h"
#include "game/ui/Settings.h"
#include "game/ui/StateNotifiers.h"
#include "game/ui/UpDownButtons.h"
#include "game/ui/WaitingIndicator.h"

ENGINE_REGISTER_COMPONENT(VehicleShopItemCell, "VehicleShopItemCell");
ENGINE_REGISTER_COMPONENT(VehicleShop, "VehicleShop");
ENGINE_REGISTER_COMPONENT(VehicleShopBQ, "VehicleShopBQ");
ENGINE_REGISTER_COMPONENT(VehicleShopItemCellBQ, "VehicleShopItemCellBQ");
ENGINE_REGISTER_COMPONENT(VehicleShopBQPage, "VehicleShopBQPage");

namespace {

constexpr int32_t BankGoldTab = 0;
constexpr int32_t BankSilverTab = 1;
constexpr int BQ_PRIORITY = 3;

// The value sent along is the player's level; the vehicle itself goes into the label.
void LogVehicleEvent(AnalyticsEnums::Action action, int32_t vehicleId) {
    using namespace AnalyticsEnums;
    AnalyticsWrapper::LogEvent(AnalyticsEventParameters()
                                   .SetCategory(Category::VehicleBuying, Subject::None)
                                   .SetAction(action, Subject::None)
                                   .SetLabel(Subject::VehicleID, std::to_string(vehicleId))
                                   .SetValue(ProfileInfo::Level()));
}

// Feeds up to three records: the general event in every case, the buying record when a price was
// charged, and the mobile report when that wrapper is live.
void ReportVehicleBought(int32_t vehicleId, const std::optional<ProfileInfo::Price>& charged) {
    LogVehicleEvent(AnalyticsEnums::Action::Bought, vehicleId);
    // A vehicle without a price has nothing to record.
    if (charged)
        AnalyticsWrapper::LogBuying(AnalyticsBuyingParameters()
                                        .SetId(int64_t{vehicleId})
                                        .SetType(AnalyticsEnums::Category::VehicleBuying)
                                        .SetAmount(1)
                                        .SetCurrencyAndPrice(*charged));
    if (HVAppMetrica::AppMetricaWrapper* mobile = HVAppMetrica::AppMetricaWrapper::Live())
        mobile->ReportEvent(HVAppMetrica::Events::Buying)
            .Next(HVAppMetrica::ParameterLevel1::InGame)
            .Next(HVAppMetrica::ParameterLevel2::Vehicle)
            .NextId(vehicleId)
            .AddLevelInValue()
            .Send();
}

// Owning a vehicle means having an upgrades record under its id; there is no separate flag.
bool Owned(int32_t vehicleId) {
    return ProfileInfo::vehicleUpgrades->contains(vehicleId);
}

// The lock and unlock actions may be empty, and an empty one is skipped instead of called.
void Run(const ActionBoxModule::ButtonAction& action) {
    if (action)
        action();
}
}  // namespace

// The cast leaves info null when the cell's data is not a VehicleInfo. The cell then keeps its
// name, and UpdateElements does nothing for it.
void VehicleShopItemCell::Init(const std::vector<std::any>& parameters) {
    ShopItemCell::Init(parameters);
    info = dynamic_cast<const VehicleInfo*>(Data());
    if (info)
        gameObject()->SetName(core::Format("{0}_{1}", ButtonNamePrefix(), info->Id()));
    RotateWaitingIndicator(false);
}

// Redraws the whole cell from the vehicle and the profile. A cell that is inactive in the
// hierarchy is skipped and keeps its old look, so it needs another call once it is active.
void VehicleShopItemCell::UpdateElements() {
    if (!info || !gameObject()->activeInHierarchy())
        return;
    ShowEntryMarks(*info, descriptionLabels, lockScript.get(), lblLockedUntilLevel.get(), icoVipObject.get());
    if (sprDoubleExp) {
        const std::vector<int32_t>& doubled = ProfileInfo::doubleExpVehicles;
        sprDoubleExp->SetActive(std::find(doubled.begin(), doubled.end(), info->Id()) != doubled.end());
    }
    for (engine::ui::Sprite* sprite : {sprImage.get(), sprLockedImage.get()})
        if (sprite)
            sprite->SetSprite(info->HangarShopItemSprite());
    if (comingSoonActivationScript)
        comingSoonActivationScript->SetActivated(info->IsComingSoon());
    // The sprite name is built from the enumerator's name in lower case, so an enumerator called
    // Heavy would give vehicleTypeIcon_heavy. Renaming an enumerator therefore changes which
    // sprite is looked up. The cast to unsigned char is needed because tolower is undefined for
    // negative char values.
    const std::string typeName = engine::EnumName(info->tankType);
    std::string typeSprite = "vehicleTypeIcon_";
    for (const char c : typeName)
        typeSprite += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Groups count from 1 and the colour list from 0. With three colours, group 3 takes index 2,
    // while groups 0 and 4 leave the icons' colour untouched.
    const int32_t group = info->vehicleGroup;
    const bool tinted =
        useColoringForVehicleTypeIcons && group >= 1 && group <= static_cast<int32_t>(colorsForGroups.size());
    for (const engine::Ref<engine::ui::Sprite>& sprite : vehicleTypeSprites) {
        if (!sprite)
            continue;
        sprite->SetSprite(typeSprite);
        if (tinted)
            sprite->SetColor(colorsForGroups[static_cast<size_t>(group - 1)]);
    }
    // At most one object stays on, the one at position group - 1. With two objects, group 2 shows
    // the second and group 3 turns both off.
    const bool groupsListed = static_cast<int32_t>(objectsForTankGroups.size()) >= group;
    for (size_t i = 0; i < objectsForTankGroups.size(); ++i)
        if (objectsForTankGroups[i])
            objectsForTankGroups[i]->SetActive(groupsListed && group == static_cast<int32_t>(i) + 1);
    // The sticker is for vehicles that can still be bought at a discount, so an owned vehicle or
    // the game's free one hides it. The percentage text is written whenever a discount is active,
    // even if the sticker stays hidden.
    if (saleSticker) {
        saleSticker->SetActive(info->HasActiveDiscount() && !Owned(info->Id()) &&
                               info->Id() != GameData::CurGameFreeVehicleId());
        LabelLocalizationAgent* text = saleSticker->GetComponentInChildren<LabelLocalizationAgent>(true);
        if (text && info->HasActiveDiscount())
            text->SetParameter(std::to_string(info->DiscountVal()));
    }
}

void VehicleShopItemCell::RotateWaitingIndicator(bool on) {
    if (waitingIndicator)
        waitingIndicator->SetActive(on);
}

void VehicleShopItemCell::Fields(engine::FieldVisitor& f) {
    ShopItemCell::Fields(f);
    f("saleSticker", saleSticker);
    f("sprDoubleExp", sprDoubleExp);
    f("lockScript", lockScript);
    f("sprImage", sprImage);
    f("sprLockedImage", sprLockedImage);
    f("icoVipObject", icoVipObject);
    f("lblLockedUntilLevel", lblLockedUntilLevel);
    f("descriptionLabels", descriptionLabels);
    f("comingSoonActivationScript", comingSoonActivationScript);
    f("objectsForTankGroups", objectsForTankGroups);
    f("vehicleTypeSprites", vehicleTypeSprites);
    f("useColoringForVehicleTypeIcons", useColoringForVehicleTypeIcons);
    f("colorsForGroups", colorsForGroups);
    f("waitingIndicator", waitingIndicator);
}

// Returns 0 both when there is no shop and when nothing is selected. OnInstallClick relies on this
// and treats an id of 0 or less as no vehicle.
int32_t VehicleShop::VehicleInViewId() {
    const VehicleShop* shop = Instance();
    const IShopItemData* selected = shop ? shop->SelectedItemData() : nullptr;
    return selected ? selected->Id() : 0;
}

// A dynamic_cast of a null pointer gives null, so a missing selection needs no check of its own.
const VehicleInfo* VehicleShop::VehicleInViewInfo() {
    const VehicleShop* shop = Instance();
    return shop ? dynamic_cast<const VehicleInfo*>(shop->SelectedItemData()) : nullptr;
}

// Null when the vehicle in view has no upgrades record. The pointer does not own the record, so it
// must not be kept beyond the life of the entry in the profile's map.
VehicleUpgrades* VehicleShop::VehicleInViewUpgrades() {
    auto owned = ProfileInfo::vehicleUpgrades->find(VehicleInViewId());
    return owned == ProfileInfo::vehicleUpgrades->end() ? nullptr : owned->second.get();
}

// Null when there is no storage or when it has no entry for the vehicle in view; callers must
// check.
HangarVehicle* VehicleShop::HangarVehicleInView() {
    VehicleStorage* storage = VehicleStorage::Instance();
    if (!storage)
        return nullptr;
    auto podium = storage->hangarVehicles.find(VehicleInViewId());
    return podium == storage->hangarVehicles.end() ? nullptr : podium->second.get();
}

// The first match wins, so the order of the tests is the rule. An owned vehicle with an active
// discount gives Install, not Sale, because ownership is tested earlier. The installed vehicle is
// also owned, so Installed has to come before Install.
ActionBoxType VehicleShop::ActionBoxTypeFor(const VehicleInfo& vehicle) {
    if (vehicle.IsComingSoon())
        return ActionBoxType::ComingSoon;
    // A locked vehicle meant for VIPs is not inaccessible: it goes on to the later cases, and
    // OnBuyClick sends a player without VIP to the VIP shop.
    if (vehicle.LockCondition() && !vehicle.IsForVip())
        return ActionBoxType::Inaccessible;
    if (vehicle.Id() == ProfileInfo::InstalledVehicle())
        return ActionBoxType::Installed;
    if (Owned(vehicle.Id()))
        return ActionBoxType::Install;
    if (vehicle.Id() == GameData::CurGameFreeVehicleId())
        return ActionBoxType::FreeTank;
    if (vehicle.HasActiveDiscount())
        return ActionBoxType::Sale;
    return ActionBoxType::Buy;
}

void VehicleShop::Awake() {
    ShopBase::Awake();
    Dispatcher::Subscribe<EventId::ActionBoxButtonClicked, &VehicleShop::OnActionBoxButtonClicked>(
        this, Dispatcher::NORMAL_PRIORITY);
}

void VehicleShop::OnDestroy() {
    ShopBase::OnDestroy();
    // The groups hold plain pointers to the vehicles in GameData, so they are emptied along with
    // the shop.
    vehiclesByGroups->clear();
    Dispatcher::Unsubscribe<EventId::ActionBoxButtonClicked, &VehicleShop::OnActionBoxButtonClicked>(this);
}

// Rebuilds both the list of cells and vehiclesByGroups from the same filtered, sorted vehicles, so
// the two agree in content and order.
void VehicleShop::FillPanel() {
    std::vector<VehicleInfo*> sorted;
    for (auto& [id, vehicle] : GameData::vehicleInfos)
        sorted.push_back(&vehicle);
    // The stable sort keeps vehicles with equal positions in the order in which GameData yields
    // them, so refilling from the same data does not shuffle them.
    std::stable_sort(sorted.begin(), sorted.end(), [](const VehicleInfo* a, const VehicleInfo* b) {
        return a->Position() < b->Position();
    });
    std::vector<EntityData*> listed;
    // Cleared before the loop; otherwise a second fill would list each vehicle twice in its group.
    vehiclesByGroups->clear();
    for (VehicleInfo* vehicle : sorted) {
        if (!SummaryConditions(*vehicle))
            continue;
        listed.push_back(vehicle);
        // Groups appear in the order of their first vehicle, not by number. Sorted vehicles of
        // groups 2, 1, 2 give group 2 with two vehicles, followed by group 1 with one.
        auto group =
            std::find_if(vehiclesByGroups->begin(), vehiclesByGroups->end(),
                         [vehicle](const auto& entry) { return entry.first == vehicle->vehicleGroup; });
        if (group == vehiclesByGroups->end())
            group = vehiclesByGroups->insert(vehiclesByGroups->end(), {vehicle->vehicleGroup, {}});
        group->second.push_back(vehicle);
    }
    FillWith(listed, ProfileInfo::InstalledVehicle());
}

// A hidden vehicle still shows up for a player who owns it, who could otherwise not select it
// here.
bool VehicleShop::SummaryConditions(const VehicleInfo& vehicle) const {
    return !vehicle.IsHidden() || Owned(vehicle.Id());
}

// The index comes from a toggle group's selection and is not trusted to fit the list: a negative
// or too large one gives null. The entry itself can also be null, so callers check the result
// either way.
VehicleShopItemCell* VehicleShop::CellAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(itemsList.size()))
        return nullptr;
    return itemsList[static_cast<size_t>(index)].get();
}

// The index is stored first because both cell lookups below depend on it. The busy flag and the
// cell's waiting indicator are up while the selection is announced and are taken down after the
// handlers have run.
void VehicleShop::OnItemSelected(engine::ui::ToggleButtonGroup* group) {
    indexVehicleIDinScrollAbleAreaGroup = group ? group->selectedIndex() : 0;
    HangarController::isObjectStillNotLoad = true;
    if (VehicleShopItemCell* cell = CellAt(indexVehicleIDinScrollAbleAreaGroup))
        cell->RotateWaitingIndicator(true);
    ShopBase::OnItemSelected(group);
    // The selection made on opening the shop is silent; justOpened is cleared further down, so the
    // next one is heard.
    if (IsInShop() && !justOpened)
        PlaySelectionSound(UIHangarSoundEnum::SelectVehicle);
    EventInfo_I selected(VehicleInViewId());
    Dispatcher::Send<EventId::VehicleSelected>(selected);
    justOpened = false;
    HangarController::isObjectStillNotLoad = false;
    // The cell is looked up again because the handlers ran in between and may have changed the
    // list or the index.
    if (VehicleShopItemCell* cell = CellAt(indexVehicleIDinScrollAbleAreaGroup))
        cell->RotateWaitingIndicator(false);
}

void VehicleShop::OnOpen() {
    // Set before SelectItem, so that the selection it causes finds the flag and plays no sound.
    justOpened = true;
    // Ids start at 1 here: a remembered click of 0 or less counts as none, and the vehicle already
    // in view is selected instead.
    SelectItem(lastClickedItemIdBeforeHidingWindow >= 1 ? lastClickedItemIdBeforeHidingWindow
                                                        : VehicleInViewId());
}

// Leaving the shop goes back to the installed vehicle, so one that was merely looked at does not
// stay selected.
void VehicleShop::OnClose() {
    SelectItem(ProfileInfo::InstalledVehicle());
}

void VehicleShop::SendFilledEvent() {
    EventInfo_SimpleEvent filled;
    Dispatcher::Send<EventId::VehicleShopFilled>(filled);
}

// Works out the action afresh from the profile's present state, which is why it is called again
// after a purchase or an installation. With no vehicle in view the box stays as it was.
void VehicleShop::SetupActionBox() {
    const VehicleInfo* vehicle = VehicleInViewInfo();
    if (vehicle)
        SetupActionBox(ActionBoxTypeFor(*vehicle), vehicle);
}

void VehicleShop::SetupActionBox(ActionBoxType type, const VehicleInfo* vehicle) {
    // The cast is there because the box's Setup takes a pointer to a non-const vehicle.
    if (ActionBoxModule* box = ActionBoxModule::Instance())
        box->Setup(type, const_cast<VehicleInfo*>(vehicle));
}

// Turns a click on the box into the matching operation. Clicks are dropped while the shop is not
// open or a request is still unanswered, which keeps a second purchase or installation from
// starting meanwhile.
void VehicleShop::OnActionBoxButtonClicked(EventInfo_U& info) {
    if (!IsInShop() || HangarController::isWaitingForSaving)
        return;
    std::optional<ActionBoxModule::Click> click = ActionBoxModule::ReadClick(info);
    if (!click)
        return;
    switch (click->type) {
        case ActionBoxType::Buy:
        case ActionBoxType::Sale:
            OnBuyClick(click->lockAction, click->unlockAction);
            break;
        case ActionBoxType::Install:
            OnInstallClick(click->lockAction, click->unlockAction);
            break;
        case ActionBoxType::FreeTank:
            OnRecieveFreeVehicleClick();
            break;
        // The remaining types, such as Installed, Inaccessible and ComingSoon, start nothing.
        default:
            break;
    }
}

// Opens a page and sends no request, so neither the lock action nor the waiting flag is involved.
void VehicleShop::OnRecieveFreeVehicleClick() {
    GUIPager::SetActivePage("FreeVehicleDetails", false, -1);
}

// Checks everything that can stop a purchase before it changes any state: VIP first, then money.
// An early return thus leaves the box unlocked and the flags as they were. Past the checks, the
// lock stays on until OnBuyFinished.
void VehicleShop::OnBuyClick(ButtonAction lockAction, ButtonAction unlockAction) {
    if (HangarController::isWaitingForSaving)
        return;
    const VehicleInfo* vehicle = VehicleInViewInfo();
    if (!vehicle)
        return;
    if (!vehicle->VipCondition()) {
        HangarController::NavigateToVipShop(true);
        return;
    }
    const bool discounted = vehicle->HasActiveDiscount();
    const std::optional<ProfileInfo::Price> price =
        discounted ? vehicle->DiscountedPrice() : vehicle->Price();
    // A vehicle without a price skips the money check and goes on to the request.
    if (price && !price->PlayerHasThisMoney()) {
        // The bank tab follows the currency of the full price, and of the discounted one only if
        // there is no full price. Gold opens the gold tab, and any other currency the silver one.
        const ProfileInfo::PriceCurrency bankCurrency = vehicle->Price().value_or(*price).currency;
        Settings::goToBank(bankCurrency == ProfileInfo::PriceCurrency::Gold ? BankGoldTab : BankSilverTab,
                           true, true);
        LogVehicleEvent(AnalyticsEnums::Action::NotEnoughMoney, vehicle->Id());
        return;
    }
    // Remembers whether the sticker was really showing, so that a failed purchase redraws the cell
    // only if the sticker was hidden here.
    VehicleShopItemCell* selected = SelectedShopItemScript();
    const bool stickerHidden =
        discounted && selected && selected->saleSticker && selected->saleSticker->activeSelf();
    if (stickerHidden)
        selected->saleSticker->SetActive(false);
    HangarController::isObjectStillNotLoad = true;
    if (VehicleShopItemCell* cell = CellAt(indexVehicleIDinScrollAbleAreaGroup))
        cell->RotateWaitingIndicator(true);
    // The box is locked and the waiting flag raised before the request starts, so no click can
    // slip in between.
    Run(lockAction);
    HangarController::isWaitingForSaving = true;

    // The id and the charge are copied now and travel with the callbacks, because the selection or
    // the discount may have changed by the time the answer comes.
    const int32_t vehicleId = vehicle->Id();
    const std::optional<ProfileInfo::Price> charged = vehicle->DiscountedPrice();
    // The currency only chooses the purchase sound later on. It comes from the charge, else from
    // the price checked above, else it is silver.
    const ProfileInfo::PriceCurrency currency = charged ? charged->currency
                                                : price ? price->currency
                                                        : ProfileInfo::PriceCurrency::Silver;
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/shop/buyTank");
    request->Form().AddField("tankId", std::to_string(vehicleId));
    // Kept in a member, not in the callbacks; OnBuyFinished takes it out and runs it. One slot is
    // enough because isWaitingForSaving admits one purchase at a time.
    currentUnlockCallBack = std::move(unlockAction);
    // The callbacks hold a Ref and not a bare this, since the shop may be gone when the answer
    // arrives; they then find null and call nothing on it.
    const engine::Ref<VehicleShop> self(this);
    Http::Manager::StartAsyncRequest(
        std::move(request),
        [self, vehicleId, stickerHidden, currency, charged](Http::Response& response) {
            if (VehicleShop* shop = self.get())
                shop->OnBuyFinished(true, response, vehicleId, stickerHidden, currency, charged);
        },
        [self, vehicleId, stickerHidden, currency, charged](Http::Response& response) {
            if (VehicleShop* shop = self.get())
                shop->OnBuyFinished(false, response, vehicleId, stickerHidden, currency, charged);
        });
}

// Common end of a purchase, for success and failure alike. It releases the waiting flag first,
// then unlocks the box, and only then reports the failure or passes on to the success callback.
void VehicleShop::OnBuyFinished(bool success, Http::Response& response, int32_t vehicleId, bool stickerHidden,
                                ProfileInfo::PriceCurrency currency,
                                const std::optional<ProfileInfo::Price>& charged) {
    if (VehicleShopItemCell* cell = CellAt(indexVehicleIDinScrollAbleAreaGroup))
        cell->RotateWaitingIndicator(false);
    // The lock outlives the hangar: an answer that finds none still releases it, or the next hangar's
    // shops would wait for ever.
    HangarController::isWaitingForSaving = false;
    // After a success the flag stays up on purpose: OnBuyClick_SuccessCallback lowers it once the
    // handlers of VehicleBought have run.
    if (!success)
        HangarController::isObjectStillNotLoad = false;
    if (!HangarController::Instance()) {
        HangarController::isObjectStillNotLoad = false;
        currentUnlockCallBack = nullptr;
        return;
    }
    // The member is emptied before the action runs, so an action that starts another purchase can
    // store its own callback without having it wiped afterwards.
    ButtonAction unlock = std::move(currentUnlockCallBack);
    currentUnlockCallBack = nullptr;
    Run(unlock);
    if (!success) {
        // The sticker was hidden for a purchase that did not happen.
        if (stickerHidden && Selectors() && Selectors()->contains(vehicleId))
            if (VehicleShopItemCell* cell = Selectors()->find(vehicleId)->second.get())
                cell->UpdateElements();
        ShowFailure(response);
        return;
    }
    OnBuyClick_SuccessCallback(vehicleId, currency, charged);
}

// The box is set up before VehicleBought goes out, and the busy flag drops only after its handlers
// return. Reporting comes last and uses the charge noted at the time of the request.
void VehicleShop::OnBuyClick_SuccessCallback(int32_t vehicleId, ProfileInfo::PriceCurrency currency,
                                             const std::optional<ProfileInfo::Price>& charged) {
    SetupActionBox();
    HangarController::PlayPurchaseSound(currency);
    EventInfo_I bought(vehicleId);
    Dispatcher::Send<EventId::VehicleBought>(bought);
    HangarController::isObjectStillNotLoad = false;
    ReportVehicleBought(vehicleId, charged);
}

// Follows the same pattern as a purchase, but the unlock action is copied into both callbacks and
// needs no member.
void VehicleShop::OnInstallClick(ButtonAction lockAction, ButtonAction unlockAction) {
    const int32_t vehicleId = VehicleInViewId();
    if (vehicleId <= 0)
        return;
    HangarController::isObjectStillNotLoad = true;
    if (VehicleShopItemCell* cell = SelectedShopItemScript())
        cell->RotateWaitingIndicator(true);
    Run(lockAction);
    HangarController::isWaitingForSaving = true;

    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/shop/installTank");
    request->Form().AddField("tankId", std::to_string(vehicleId));
    const engine::Ref<VehicleShop> self(this);
    Http::Manager::StartAsyncRequest(
        std::move(request),
        [self, unlockAction](Http::Response& response) {
            if (VehicleShop* shop = self.get())
                shop->OnInstallFinished(true, response, unlockAction);
        },
        [self, unlockAction](Http::Response& response) {
            if (VehicleShop* shop = self.get())
                shop->OnInstallFinished(false, response, unlockAction);
        });
}

void VehicleShop::OnInstallFinished(bool success, Http::Response& response, ButtonAction unlockAction) {
    // Clears every cell, since the selection may have moved to another one while the request was
    // under way.
    for (const engine::Ref<VehicleShopItemCell>& cell : itemsList)
        if (cell)
            cell->RotateWaitingIndicator(false);
    // Released before the hangar is checked, so the lock is lifted even when no hangar is left to
    // update.
    HangarController::isWaitingForSaving = false;
    if (HangarController::Instance()) {
        Run(unlockAction);
        if (success) {
            SetupActionBox();
            // The event carries the id the profile now holds, not the one that was sent with the
            // request.
            EventInfo_I installed(ProfileInfo::InstalledVehicle());
            Dispatcher::Send<EventId::VehicleInstalled>(installed);
            HangarController::PlayInterfaceSound({UIHangarSoundEnum::InstallVehicle}, true, nullptr);
        } else {
            ShowFailure(response);
        }
    }
    // Lowered on every path, and after the handlers of VehicleInstalled have run.
    HangarController::isObjectStillNotLoad = false;
}

void VehicleShop::ShowFailure(const Http::Response& response) {
    MessageBox::Show(MessageBox::Type::Info, Http::Manager::LocalizeServerErrCode(response.ServerError()));
}

// Purchases and installations of vehicles affect only the installed and owned marks, so they share
// one handler. The decal events affect the booster timer and have handlers of their own.
void VehicleShopItemCellBQ::Awake() {
    Dispatcher::Subscribe<EventId::VehicleBought, &VehicleShopItemCellBQ::OnVehicleChanged>(this,
                                                                                            BQ_PRIORITY);
    Dispatcher::Subscribe<EventId::VehicleInstalled, &VehicleShopItemCellBQ::OnVehicleChanged>(this,
                                                                                               BQ_PRIORITY);
    Dispatcher::Subscribe<EventId::DecalBought, &VehicleShopItemCellBQ::OnDecalBought>(this, BQ_PRIORITY);
    Dispatcher::Subscribe<EventId::DecalExpired, &VehicleShopItemCellBQ::OnDecalExpired>(this, BQ_PRIORITY);
}

void VehicleShopItemCellBQ::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::VehicleBought, &VehicleShopItemCellBQ::OnVehicleChanged>(this);
    Dispatcher::Unsubscribe<EventId::VehicleInstalled, &VehicleShopItemCellBQ::OnVehicleChanged>(this);
    Dispatcher::Unsubscribe<EventId::DecalBought, &VehicleShopItemCellBQ::OnDecalBought>(this);
    Dispatcher::Unsubscribe<EventId::DecalExpired, &VehicleShopItemCellBQ::OnDecalExpired>(this);
}

// The base method returns early for an inactive cell, but that ends only the base part: the marks
// and the booster are still brought up to date. The countdown starts over at one second, because
// the label has just been drawn.
void VehicleShopItemCellBQ::UpdateElements() {
    VehicleShopItemCell::UpdateElements();
    UpdateInstalledMarks();
    boosterShown = UpdateBooster();
    secondsToRedraw = 1;
}

void VehicleShopItemCellBQ::UpdateInstalledMarks() {
    const VehicleInfo* vehicle = Info();
    if (!vehicle)
        return;
    const bool installed = vehicle->Id() == ProfileInfo::InstalledVehicle();
    const bool owned = Owned(vehicle->Id());
    // The first mark means installed, the second owned but not installed, and further ones stay
    // off. An installed vehicle gives on, off; one that is merely owned gives off, on; one not
    // owned gives off, off.
    for (size_t i = 0; i < installedBoxItems.size(); ++i)
        if (engine::GameObject* mark = installedBoxItems[i].get())
            mark->SetActive(i == 0 ? installed : i == 1 && owned && !installed);
}

// Draws the booster box and returns whether it is visible; callers store the result in
// boosterShown, which decides whether Update keeps counting. It can also change the profile, by
// switching to another rented decal or removing one that has run out.
bool VehicleShopItemCellBQ::UpdateBooster() {
    const VehicleInfo* vehicle = Info();
    // Without a vehicle the lookup yields end(), so a missing vehicle and one not owned take the
    // same way out.
    auto owned =
        vehicle ? ProfileInfo::vehicleUpgrades->find(vehicle->Id()) : ProfileInfo::vehicleUpgrades->end();
    VehicleUpgrades* upgrades = owned != ProfileInfo::vehicleUpgrades->end() ? owned->second.get() : nullptr;
    const auto hide = [this] {
        if (boosterBoxGO)
            boosterBoxGO->SetActive(false);
        return false;
    };
    if (!upgrades)
        return hide();
    // A booster that is no longer rented gives way to the first one still rented.
    if (!upgrades->OwnedDecals().contains(upgrades->decalId) && !upgrades->OwnedDecals().empty())
        upgrades->decalId = upgrades->OwnedDecals().begin()->first;
    const PurchasedPattern* rental = upgrades->GetPurchasedBodykit(ShopItemType::Decal, upgrades->decalId);
    if (!rental)
        return hide();
    const float remaining = rental->RemainingTimeInSecondsFloat();
    // Less than a second left counts as expired: 0.4 removes the decal and hides the box, while
    // 1.9 is still shown, cut down to 1. The timer therefore does not display 0.
    if (remaining < 1) {
        ProfileInfo::RemoveExpiredDecalDirectly(vehicle->Id(), upgrades->decalId, 1.0F);
        return hide();
    }
    if (boosterBoxGO)
        boosterBoxGO->SetActive(true);
    if (engine::ui::Label* label = lblBoosterTimeRemains.get())
        label->SetText(Clock::GetTimerString(core::TruncateToInt64(remaining), false));
    return true;
}

// Redraws the timer about once a second, not every frame, and does nothing while no booster is
// shown. When the booster runs out, UpdateBooster returns false and the counting stops until a
// later event or redraw starts it again.
void VehicleShopItemCellBQ::Update() {
    if (!boosterShown)
        return;
    secondsToRedraw -= engine::Time::deltaTime();
    if (secondsToRedraw > 0)
        return;
    // Adding 1 instead of assigning it carries the overshoot over, so the rhythm does not drift: a
    // frame that ends at -0.02 leaves 0.98 to wait.
    secondsToRedraw += 1;
    boosterShown = UpdateBooster();
}

void VehicleShopItemCellBQ::OnVehicleChanged(EventInfo_I& /*info*/) {
    UpdateInstalledMarks();
}

// Does not look at whose decal was bought; each cell simply checks its own vehicle again.
void VehicleShopItemCellBQ::OnDecalBought(EventInfo_I& /*info*/) {
    boosterShown = UpdateBooster();
    secondsToRedraw = 1;
}

void VehicleShopItemCellBQ::OnDecalExpired(EventInfo_II& info) {
    // The event's first number is the vehicle's id, so cells of other vehicles ignore it.
    if (Info() && info.int1 == Info()->Id()) {
        boosterShown = UpdateBooster();
        secondsToRedraw = 1;
    }
}

void VehicleShopItemCellBQ::Fields(engine::FieldVisitor& f) {
    VehicleShopItemCell::Fields(f);
    f("installedBoxItems", installedBoxItems);
    f("boosterBoxGO", boosterBoxGO);
    f("lblBoosterTimeRemains", lblBoosterTimeRemains);
}

void VehicleShopBQ::Awake() {
    VehicleShop::Awake();
    if (StateActiveChangeNotifier* notifier = stateActiveChangeNotifier.get())
        notifier->OnActiveStateChanged.Add(engine::MakeDelegate(this, &VehicleShopBQ::OnActiveStateChanged));
}

void VehicleShopBQ::OnDestroy() {
    // Removal works with a delegate built from the same object and method as in Awake. It runs
    // before the base class is torn down, the reverse of the order in Awake.
    if (StateActiveChangeNotifier* notifier = stateActiveChangeNotifier.get())
        notifier->OnActiveStateChanged.Remove(
            engine::MakeDelegate(this, &VehicleShopBQ::OnActiveStateChanged));
    VehicleShop::OnDestroy();
}

void VehicleShopBQ::Start() {
    FillPanel();
}

void VehicleShopBQ::OnActiveStateChanged(bool active) {
    // Set before OnOpen, so that code asking IsInShop during the selection already sees the shop
    // as open. Becoming inactive only clears the flag and leaves the selection alone.
    isInShop = active;
    if (active)
        OnOpen();
}

// Both the notifier's state and the base class's own test must hold, so clicks on the action box
// are ignored if either says the shop is closed.
bool VehicleShopBQ::IsInShop() const {
    return isInShop && VehicleShop::IsInShop();
}

// Narrows the base rule and never widens it. With the flag set, exactly the owned vehicles remain,
// because the base rule admits each owned one, hidden or not.
bool VehicleShopBQ::SummaryConditions(const VehicleInfo& vehicle) const {
    if (isNeedToCheckOwnedItem && !Owned(vehicle.Id()))
        return false;
    return VehicleShop::SummaryConditions(vehicle);
}

void VehicleShopBQ::FillPanel() {
    if (!scrollableArea) {
        engine::Debug::LogError("scrollableArea == null");
        return;
    }
    VehicleShop::FillPanel();
}

// The flag stays set after this call, so later fills of the panel list owned vehicles only as
// well.
void VehicleShopBQ::FillPanelWithOwnedItems() {
    engine::Debug::LogError("FillPanelWithOwnedItems()");
    isNeedToCheckOwnedItem = true;
    FillPanel();
}

// Replaces the base version without calling it. The steps are the same, but ShopBase's handling is
// left out and the sound depends on the scroll area being active instead of on IsInShop.
void VehicleShopBQ::OnItemSelected(engine::ui::ToggleButtonGroup* group) {
    indexVehicleIDinScrollAbleAreaGroup = group ? group->selectedIndex() : 0;
    HangarController::isObjectStillNotLoad = true;
    if (VehicleShopItemCell* cell = CellAt(indexVehicleIDinScrollAbleAreaGroup))
        cell->RotateWaitingIndicator(true);
    const engine::ui::ScrollArea* area = scrollableArea.get();
    if (!justOpened && area && area->isActiveAndEnabled())
        PlaySelectionSound(UIHangarSoundEnum::SelectVehicle);
    EventInfo_I selected(VehicleInViewId());
    Dispatcher::Send<EventId::VehicleSelected>(selected);
    justOpened = false;
    HangarController::isObjectStillNotLoad = false;
    if (VehicleShopItemCell* cell = CellAt(indexVehicleIDinScrollAbleAreaGroup))
        cell->RotateWaitingIndicator(false);
}

void VehicleShopBQ::SetupActionBox(ActionBoxType type, const VehicleInfo* vehicle) {
    ActionBoxModuleBQ* box = actionBoxModuleBQ.get();
    // While the booster shop is shown, the box is left as it is, so a vehicle's selection or
    // purchase does not overwrite its contents.
    if (box && !BoosterShopBQ::IsShown())
        box->Setup(type, const_cast<VehicleInfo*>(vehicle));
}

void VehicleShopBQ::OnBuyClick_SuccessCallback(int32_t vehicleId, ProfileInfo::PriceCurrency currency,
                                               const std::optional<ProfileInfo::Price>& charged) {
    // Runs first, so the box, the VehicleBought handlers and the reports are finished before the
    // crew request goes out.
    VehicleShop::OnBuyClick_SuccessCallback(vehicleId, currency, charged);
    // The new vehicle takes the player's crew along; nothing waits for the answer.
    const std::optional<int32_t> crew = ProfileInfo::InstalledCrewID();
    if (!crew)
        return;
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest("/shop/crew/install");
    request->Form().AddField("tankId", std::to_string(VehicleInViewId()));
    request->Form().AddField("crewId", std::to_string(*crew));
    Http::Manager::StartAsyncRequest(
        std::move(request), [](Http::Response&) {}, [](Http::Response&) {});
}

void VehicleShopBQ::Fields(engine::FieldVisitor& f) {
    VehicleShop::Fields(f);
    f("actionBoxModuleBQ", actionBoxModuleBQ);
    f("tabs", tabs);
    f("stateActiveChangeNotifier", stateActiveChangeNotifier);
    f("flagWorkShopVehicle", flagWorkShopVehicle);
    f("camoWorkShopVehicle", camoWorkShopVehicle);
    f("isNeedToCheckOwnedItem", isNeedToCheckOwnedItem);
}

// The button is remembered because the hangar, or its button, may be a different one or gone by
// the time of OnDisable, which must unsubscribe from the very button used here.
void VehicleShopBQPage::OnEnable() {
    HangarController* hangar = HangarController::Instance();
    listened = hangar ? hangar->btnVehicleShop.get() : nullptr;
    if (engine::ui::Button* button = listened.get())
        button->clicked() += engine::MakeDelegate(this, &VehicleShopBQPage::OnVehicleShopPressed);
}

void VehicleShopBQPage::OnDisable() {
    if (engine::ui::Button* button = listened.get())
        button->clicked() -= engine::MakeDelegate(this, &VehicleShopBQPage::OnVehicleShopPressed);
    listened = nullptr;
}

void VehicleShopBQPage::OnVehicleShopPressed(engine::GameObject* /*button*/) {
    // Pressing the button while the shop's page is already active does nothing, so the page is not
    // opened a second time.
    if (GUIPager::ActivePageName() != VehicleShop::PAGE_NAME)
        GUIPager::SetActivePage(VehicleShop::PAGE_NAME, true, -1);
}
