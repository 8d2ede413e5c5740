/*
 * Runs the hangar's crew page: a strip of cells, an action box for the selected crew, and the
 * requests that hire, install and train crews. A click passes its local checks, raises the shared
 * waiting flag and goes out through Post; the matching finish method lowers the flag, then shows
 * the failure or sends a bus event. Cells redraw themselves on the hire and install events. A
 * training also gets a timer alarm, kept in handlers by crew, and the alarm or a paid delivery,
 * whichever comes first, removes it.
 */
#include "game/hangar/CrewShop.h"

#include <string>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/audio/GameSoundData.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/debug/AnalyticsEventParameters.h"
#include "game/core/text/StringFormat.h"
#include "game/core/time/HalvoTimer.h"
#include "game/data/AnalyticsBuyingParameters.h"
#include "game/data/CrewInfo.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/HangarCameraManagerBQ.h"
#include "game/hangar/HangarController.h"
#include "game/net/HttpManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpResponse.h"
#include "game/services/AnalyticsWrapper.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"
#include "game/ui/SaleSticker.h"
#include "game/ui/Settings.h"
#include "game/ui/StateNotifiers.h"
#include "game/ui/UpDownButtons.h"
#include "game/ui/WaitingIndicator.h"

ENGINE_REGISTER_COMPONENT(CrewShopItemCell, "CrewShopItemCell");
ENGINE_REGISTER_COMPONENT(CrewShop, "CrewShop");

namespace {

constexpr int32_t BankGoldTab = 0;
constexpr int32_t BankSilverTab = 1;
constexpr int EventPriority = 3;

// Gives null both before the profile has its map of crews and for a crew the player does not own.
// The pointer leads into that map, so the request callbacks carry the crew's id instead of it.
CrewUpgrades* Owned(int32_t crewId) {
    if (!ProfileInfo::crewUpgrades)
        return nullptr;
    auto owned = ProfileInfo::crewUpgrades->find(crewId);
    return owned == ProfileInfo::crewUpgrades->end() ? nullptr : &owned->second;
}

// InstalledCrewID is an optional, and an empty one compares unequal to every number, so without a
// recorded crew no id counts as installed.
bool IsInstalled(int32_t crewId) {
    return ProfileInfo::InstalledCrewID() == crewId;
}

// Callers may pass empty actions, as the action box's install click does; calling an empty
// std::function would throw std::bad_function_call.
void Run(const std::function<void()>& action) {
    if (action)
        action();
}

void GoToBank(ProfileInfo::PriceCurrency currency) {
    Settings::goToBank(currency == ProfileInfo::PriceCurrency::Gold ? BankGoldTab : BankSilverTab, true,
                       true);
}

// A request of one of the hangar's shops is in flight.
bool Busy() {
    return HangarController::isWaitingForSaving;
}

// Sends the fields as a form and leads both outcomes into one callback, with true for success and
// false for failure. Done is copied into two lambdas that call it as const, so it must be copyable
// and must not be a mutable lambda.
template <class Done>
void Post(const char* path, std::vector<std::pair<std::string, std::string>> fields, CrewShop* shop,
          Done done) {
    std::shared_ptr<Http::Request> request = Http::Manager::CreateRequest(path);
    for (auto& [name, value] : fields)
        request->Form().AddField(name, value);
    // The answer comes later, so the lambdas hold a Ref and ask it again for the shop; done is not
    // called when it yields none.
    const engine::Ref<CrewShop> self(shop);
    Http::Manager::StartAsyncRequest(
        std::move(request),
        [self, done](Http::Response& response) {
            if (CrewShop* live = self.get())
                done(*live, true, response);
        },
        [self, done](Http::Response& response) {
            if (CrewShop* live = self.get())
                done(*live, false, response);
        });
}

}  // namespace

// The base class gets the parameters first, since Data is read right after. Data of another type
// casts to null, and UpdateElements then returns at once. With id 7 the object is named btnCrew_7.
void CrewShopItemCell::Init(const std::vector<std::any>& parameters) {
    ShopItemCell::Init(parameters);
    info = dynamic_cast<const CrewInfo*>(Data());
    if (info)
        gameObject()->SetName(core::Format("{0}_{1}", ButtonNamePrefix(), info->Id()));
    RotateWaitingIndicator(false);
    // Should Init run again on the same cell, the flag keeps it from subscribing twice.
    if (!subscribed) {
        Dispatcher::Subscribe<EventId::CrewBought, &CrewShopItemCell::OnCrewChanged>(this, EventPriority);
        Dispatcher::Subscribe<EventId::CrewInstalled, &CrewShopItemCell::OnCrewChanged>(this, EventPriority);
        subscribed = true;
    }
}

void CrewShopItemCell::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::CrewBought, &CrewShopItemCell::OnCrewChanged>(this);
    Dispatcher::Unsubscribe<EventId::CrewInstalled, &CrewShopItemCell::OnCrewChanged>(this);
}

// An inactive cell returns untouched, so a change that arrives while it is hidden needs another
// call once it is shown.
void CrewShopItemCell::UpdateElements() {
    if (!info || !gameObject()->activeInHierarchy())
        return;
    ShowEntryMarks(*info, descriptionLabels, lockScript.get(), lblLockedUntilLevel.get(), icoVipObject.get());
    for (engine::ui::Sprite* sprite : {sprImage.get(), sprLockedImage.get()})
        if (sprite)
            sprite->SetSprite(info->HangarShopItemSprite());
    if (comingSoonActivationScript)
        comingSoonActivationScript->SetActivated(info->IsComingSoon());
    if (SaleSticker* sticker = saleSticker.get()) {
        const bool discounted = info->HasActiveDiscount();
        // Owning the crew takes the sticker away even while the discount runs.
        sticker->SetActive(discounted && !info->IsPurchased());
        if (discounted)
            sticker->SetTextWithFormatString(info->DiscountVal());
    }
    SwitchInstalledBoxItems();
}

void CrewShopItemCell::SwitchInstalledBoxItems() {
    for (const engine::Ref<engine::GameObject>& mark : installedBoxItems)
        if (mark)
            mark->SetActive(false);
    if (!info || !info->IsPurchased())
        return;
    // All marks are off by now, so at most one is lit. An owned crew that is not installed picks
    // index 1; if the list holds a single mark, 1 < 1 fails and none is lit.
    const size_t shown = IsInstalled(info->Id()) ? 0 : 1;
    if (shown < installedBoxItems.size() && installedBoxItems[shown])
        installedBoxItems[shown]->SetActive(true);
}

SaleSticker* CrewShopItemCell::GetSaleSticker() const {
    return saleSticker.get();
}

void CrewShopItemCell::RotateWaitingIndicator(bool on) {
    if (waitingIndicator)
        waitingIndicator->SetActive(on);
}

void CrewShopItemCell::Fields(engine::FieldVisitor& f) {
    ShopItemCell::Fields(f);
    f("saleSticker", saleSticker);
    f("lockScript", lockScript);
    f("sprImage", sprImage);
    f("sprLockedImage", sprLockedImage);
    f("icoVipObject", icoVipObject);
    f("lblLockedUntilLevel", lblLockedUntilLevel);
    f("descriptionLabels", descriptionLabels);
    f("comingSoonActivationScript", comingSoonActivationScript);
    f("waitingIndicator", waitingIndicator);
    f("installedBoxItems", installedBoxItems);
}

int32_t CrewShop::CrewInViewId() {
    const CrewShop* shop = Instance();
    const IShopItemData* selected = shop ? shop->SelectedItemData() : nullptr;
    return selected ? selected->Id() : 0;
}

const CrewInfo* CrewShop::CrewInViewInfo() {
    const CrewShop* shop = Instance();
    return shop ? dynamic_cast<const CrewInfo*>(shop->SelectedItemData()) : nullptr;
}

// The order decides: a hired crew that is on sale gives Install, not Sale, since ownership is
// asked before the discount. A VIP crew the player may not hire yet still gets Sale or Buy, and
// OnBuyClick then leads to the VIP shop.
ActionBoxType CrewShop::GetActionBoxType(const CrewInfo& crew) {
    if (crew.IsComingSoon())
        return ActionBoxType::ComingSoon;
    if (crew.LockCondition() && !crew.IsForVip())
        return ActionBoxType::Inaccessible;
    if (IsInstalled(crew.Id()))
        return ActionBoxType::Installed;
    if (crew.IsPurchased())
        return ActionBoxType::Install;
    if (crew.HasActiveDiscount())
        return ActionBoxType::Sale;
    return ActionBoxType::Buy;
}

std::optional<int32_t> CrewShop::GetActualCrewIDFromInstalledVeh() {
    return ProfileInfo::InstalledCrewID();
}

// A page without a notifier is taken as shown whenever it is the active page.
bool CrewShop::IsInShop() const {
    return (isInShop || !stateActiveChangeNotifier) && ShopBase::IsInShop();
}

// True means the crew is left out of the strip, which is why FillPanel negates it.
bool CrewShop::SummaryConditions(const CrewInfo& crew) {
    return crew.IsHidden() && !crew.IsPurchased();
}

void CrewShop::Awake() {
    ShopBase::Awake();
    handlers.clear();
    Dispatcher::Subscribe<EventId::ActionBoxButtonClicked, &CrewShop::OnActionBoxButtonClicked>(
        this, EventPriority);
    Dispatcher::Subscribe<EventId::ProfileInfoLoadedFromServer, &CrewShop::OnProfileInfoLoadedFromServer>(
        this, EventPriority);
    // The present state is read once here; later changes come through OnShownChanged.
    if (StateActiveChangeNotifier* notifier = stateActiveChangeNotifier.get()) {
        isInShop = notifier->gameObject()->activeInHierarchy();
        notifier->OnActiveStateChanged += engine::MakeDelegate(this, &CrewShop::OnShownChanged);
    }
}

// The strip is filled after Awake, because filling arms alarms in handlers, which Awake empties.
void CrewShop::Start() {
    FillPanel();
}

void CrewShop::OnDestroy() {
    // Each alarm's action captures this, so all of them are taken off the timer before the shop
    // goes away.
    for (auto& [crewId, action] : handlers)
        HalvoTimer::Unsubscribe(action);
    handlers.clear();
    Dispatcher::Unsubscribe<EventId::ActionBoxButtonClicked, &CrewShop::OnActionBoxButtonClicked>(this);
    Dispatcher::Unsubscribe<EventId::ProfileInfoLoadedFromServer, &CrewShop::OnProfileInfoLoadedFromServer>(
        this);
    if (StateActiveChangeNotifier* notifier = stateActiveChangeNotifier.get())
        notifier->OnActiveStateChanged -= engine::MakeDelegate(this, &CrewShop::OnShownChanged);
    ShopBase::OnDestroy();
}

void CrewShop::FillPanel() {
    if (!GameData::Instance())
        return;
    std::vector<EntityData*> listed;
    const std::vector<const CrewInfo*>& sorted = GameData::crewSortedByPosition;
    for (const CrewInfo* crew : sorted)
        if (crew && !SummaryConditions(*crew))
            listed.push_back(const_cast<CrewInfo*>(crew));
    // Passes the crew last clicked, or the installed one when the stored id is below 1: with 0
    // stored and crew 4 installed it passes 4, and with no installed crew 0.
    FillWith(listed, lastClickedItemIdBeforeHidingWindow >= 1 ? lastClickedItemIdBeforeHidingWindow
                                                              : ProfileInfo::InstalledCrewID().value_or(0));
    if (!ProfileInfo::crewUpgrades)
        return;
    // Arms an alarm for each training still running in the profile, such as one bought before the
    // page was filled. Filling again doubles nothing, since SetAlarm drops the crew's old alarm
    // first.
    for (const auto& [crewId, crew] : *ProfileInfo::crewUpgrades)
        if (crew.LevelUpDeliveryRemainingTimeInSecondsFloat() > 0)
            SetAlarm(crewId);
}

// Reads the ready time from the owned crew at this moment, so a later change of that time needs
// another call.
void CrewShop::SetAlarm(int32_t crewId) {
    const CrewUpgrades* crew = Owned(crewId);
    if (!crew)
        return;
    // emplace does not overwrite an existing key, so the old alarm must go first; otherwise the
    // map would keep the old action while the timer ran the new one.
    RemoveAlarm(crewId);
    auto action = engine::Delegate<void()>::Owned(this, [this, crewId] { ChangeCrewLevelManually(crewId); });
    // The map copies the action before it is moved into the timer, since RemoveAlarm and OnDestroy
    // need it to unsubscribe.
    handlers.emplace(crewId, action);
    HalvoTimer::Subscribe(crew->LevelUpReadyTimeCeiling(), std::move(action), false);
}

void CrewShop::RemoveAlarm(int32_t crewId) {
    auto alarm = handlers.find(crewId);
    if (alarm == handlers.end())
        return;
    HalvoTimer::Unsubscribe(alarm->second);
    handlers.erase(alarm);
}

CrewShopItemCell* CrewShop::CellOf(int32_t crewId) const {
    if (!selectors)
        return nullptr;
    auto cell = selectors->find(crewId);
    return cell == selectors->end() ? nullptr : cell->second.get();
}

// The base handles the group first, as the id sent below is read from the selection. CrewSelected
// goes out whether or not the page is shown, with 0 when nothing is selected; the sound needs the
// page in view and is skipped for the selection made on opening.
void CrewShop::OnItemSelected(engine::ui::ToggleButtonGroup* group) {
    HangarController::isObjectStillNotLoad = true;
    ShopBase::OnItemSelected(group);
    if (IsInShop() && !justOpened)
        PlaySelectionSound(UIHangarSoundEnum::SelectCrew);
    EventInfo_I selected(CrewInViewId());
    Dispatcher::Send<EventId::CrewSelected>(selected);
    justOpened = false;
    HangarController::isObjectStillNotLoad = false;
}

void CrewShop::OnOpen() {
    // Set before SelectItem so that OnItemSelected stays silent for this selection; that method
    // clears it again.
    justOpened = true;
    SelectItem(lastClickedItemIdBeforeHidingWindow >= 1 ? lastClickedItemIdBeforeHidingWindow
                                                        : CrewInViewId());
    if (HangarCameraManagerBQ* camera = hangarCameraManagerBQ.get())
        camera->OnCameraAction(HangarCameraManagerBQ::Events::OnEntryCrewShop);
}

void CrewShop::OnClose() {
    // Leaving the page drops the look at another crew and selects the installed one again, or 0
    // when none is recorded.
    SelectItem(ProfileInfo::InstalledCrewID().value_or(0));
}

void CrewShop::SetupActionBox() {
    const CrewInfo* crew = CrewInViewInfo();
    if (!crew)
        return;
    const ActionBoxType type = GetActionBoxType(*crew);
    if (type != ActionBoxType::None)
        SetupActionBox(type, crew);
}

void CrewShop::SetupActionBox(ActionBoxType type, const CrewInfo* crew) {
    if (ActionBoxModuleBQ* box = actionBoxModuleBQ.get())
        box->Setup(type, const_cast<CrewInfo*>(crew));
}

// The subscription lasts from Awake to OnDestroy, not just while the page is shown, so clicks made
// elsewhere or during a request are dropped here.
void CrewShop::OnActionBoxButtonClicked(EventInfo_U& info) {
    if (!IsInShop() || Busy())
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
            OnInstallClick(ProfileInfo::InstalledVehicle(), CrewInViewId(), click->lockAction,
                           click->unlockAction, false, {}, {});
            break;
        default:
            break;
    }
}

void CrewShop::OnBuyClick(ButtonAction lockAction, ButtonAction unlockAction) {
    if (Busy())
        return;
    const CrewInfo* crew = CrewInViewInfo();
    if (!crew)
        return;
    // This check and the money check below leave before the lock goes up, because only the
    // server's answer takes it down again.
    if (!crew->VipCondition()) {
        HangarController::NavigateToVipShop(true);
        return;
    }
    const bool discounted = crew->HasActiveDiscount();
    // The check uses the price now in force: with 100 in full and 80 on sale, a player holding 90
    // passes. Without a price the check is skipped and the request still goes out.
    const std::optional<ProfileInfo::Price> price = discounted ? crew->DiscountedPrice() : crew->Price();
    if (price && !price->PlayerHasThisMoney()) {
        GoToBank(price->currency);
        LogCrewEvent(AnalyticsEnums::Action::NotEnoughMoney, crew->Id());
        return;
    }
    CrewShopItemCell* selected = SelectedShopItemScript();
    SaleSticker* sticker = selected ? selected->GetSaleSticker() : nullptr;
    // True when a sale sticker is showing now and is about to be hidden; OnBuyFinished needs it to
    // bring the sticker back after a failure.
    const bool stickerHidden =
        discounted && sticker && sticker->sprSaleSticker && sticker->sprSaleSticker->activeSelf();
    if (stickerHidden)
        sticker->SetActive(false);
    HangarController::isObjectStillNotLoad = true;
    Run(lockAction);
    HangarController::isWaitingForSaving = true;
    const int32_t crewId = crew->Id();
    // The currency comes from the discounted price, else the plain price, else it is Silver: no
    // discounted price and a plain price in Gold give Gold. Both values are settled before the
    // request, so the answer uses the terms of the click.
    const std::optional<ProfileInfo::Price> charged = crew->DiscountedPrice();
    const ProfileInfo::PriceCurrency currency = charged ? charged->currency
                                                : price ? price->currency
                                                        : ProfileInfo::PriceCurrency::Silver;
    Post("/shop/crew/buy", {{"crewId", std::to_string(crewId)}}, this,
         [crewId, stickerHidden, unlockAction, currency, charged](CrewShop& shop, bool success,
                                                                  Http::Response& response) {
             shop.OnBuyFinished(success, response, crewId, stickerHidden, unlockAction, currency, charged);
         });
}

void CrewShop::OnBuyFinished(bool success, const Http::Response& response, int32_t crewId, bool stickerHidden,
                             const ButtonAction& unlockAction, ProfileInfo::PriceCurrency currency,
                             const std::optional<ProfileInfo::Price>& charged) {
    // The lock outlives the hangar: an answer that finds none still releases it.
    HangarController::isWaitingForSaving = false;
    HangarController::isObjectStillNotLoad = false;
    if (!HangarController::Instance())
        return;
    Run(unlockAction);
    if (!success) {
        // The sticker was hidden for a hire that did not happen.
        if (CrewShopItemCell* cell = stickerHidden ? CellOf(crewId) : nullptr)
            cell->UpdateElements();
        ShowFailure(response);
        return;
    }
    SetupActionBox();
    HangarController::PlayPurchaseSound(currency);
    EventInfo_I bought(crewId);
    // The cells subscribed in Init redraw on this event and read the crew's ownership anew.
    Dispatcher::Send<EventId::CrewBought>(bought);
    LogCrewEvent(AnalyticsEnums::Action::Bought, crewId);
    // A crew without a discounted price has no price to record.
    if (charged)
        AnalyticsWrapper::LogBuying(AnalyticsBuyingParameters()
                                        .SetId(int64_t{crewId})
                                        .SetType(AnalyticsEnums::Category::CrewBuying)
                                        .SetAmount(1)
                                        .SetCurrencyAndPrice(*charged));
}

void CrewShop::LogCrewEvent(AnalyticsEnums::Action action, int32_t crewId) {
    using namespace AnalyticsEnums;
    AnalyticsWrapper::LogEvent(AnalyticsEventParameters()
                                   .SetCategory(Category::CrewBuying, Subject::None)
                                   .SetAction(action, Subject::None)
                                   .SetLabel(Subject::CrewID, crewId)
                                   .SetValue(ProfileInfo::Level()));
}

// A call made during a request or with an id of 0 or less returns without running any of the four
// functions passed in, so a caller cannot count on onFailure. The id check also catches the 0 that
// CrewInViewId gives without a selection.
void CrewShop::OnInstallClick(int32_t vehicleId, int32_t crewId, ButtonAction lockAction,
                              ButtonAction unlockAction, bool silent, std::function<void()> onSuccess,
                              std::function<void()> onFailure) {
    if (Busy() || crewId <= 0)
        return;
    HangarController::isObjectStillNotLoad = true;
    Run(lockAction);
    HangarController::isWaitingForSaving = true;
    Post("/shop/crew/install", {{"tankId", std::to_string(vehicleId)}, {"crewId", std::to_string(crewId)}},
         this,
         [crewId, silent, unlockAction, onSuccess, onFailure](CrewShop& shop, bool success,
                                                              Http::Response& response) {
             shop.OnInstallFinished(success, response, crewId, silent, unlockAction, onSuccess, onFailure);
         });
}

// silent holds back the failure message and the refresh of the action box, but not the event or
// the sound. One of the two callbacks runs, last of all, unless the hangar is gone, in which case
// neither does.
void CrewShop::OnInstallFinished(bool success, const Http::Response& response, int32_t crewId, bool silent,
                                 const ButtonAction& unlockAction, const std::function<void()>& onSuccess,
                                 const std::function<void()>& onFailure) {
    HangarController::isWaitingForSaving = false;
    HangarController::isObjectStillNotLoad = false;
    if (!HangarController::Instance())
        return;
    Run(unlockAction);
    if (!success) {
        if (!silent)
            ShowFailure(response);
        Run(onFailure);
        return;
    }
    if (!silent)
        SetupActionBox();
    EventInfo_I installed(crewId);
    Dispatcher::Send<EventId::CrewInstalled>(installed);
    HangarController::PlayInterfaceSound({UIHangarSoundEnum::InstallCrew}, false, nullptr);
    Run(onSuccess);
}

// A level can be bought only when the previous training is over, the crew is below its top level
// and the price is known and affordable. The lock is the waiting flag alone, as no button actions
// are passed in.
void CrewShop::LevelUpSelectedCrew(int32_t crewId) {
    const CrewUpgrades* crew = Owned(crewId);
    const CrewInfo* info = CrewInViewInfo();
    if (!crew || Busy() || !Instance())
        return;
    if (crew->LevelUpDeliveryRemainingTimeInSecondsFloat() > 0) {
        MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("WaitForLevel"));
        return;
    }
    if (crew->IsCrewUpgradedMaximally()) {
        engine::Debug::LogWarning("Can't upgrade maximally upgraded Crew");
        return;
    }
    // The price table of the crew in view, as the page shows it; a crew out of view or a level without a
    // price is not offered.
    const std::optional<ProfileInfo::Price> price =
        info && info->Id() == crewId ? info->GetPriceForNextUpgrade(crew->NextLevel()) : std::nullopt;
    if (!price) {
        engine::Debug::LogWarning(
            core::Format("The crew {0} has no price for level {1}", crewId, crew->NextLevel()));
        return;
    }
    if (!price->PlayerHasThisMoney()) {
        GoToBank(price->currency);
        return;
    }
    HangarController::isWaitingForSaving = true;
    // Kept before the request, because the announced level is counted from it: bought at level 2,
    // the event says 3 even if the profile has changed meanwhile.
    const int32_t level = crew->Level();
    const ProfileInfo::PriceCurrency currency = price->currency;
    Post("/shop/crew/levelUp/buy", {{"crewId", std::to_string(crewId)}}, this,
         [crewId, level, currency](CrewShop& shop, bool success, Http::Response& response) {
             shop.OnLevelUpBought(success, response, crewId, level, currency);
         });
}

void CrewShop::OnLevelUpBought(bool success, const Http::Response& response, int32_t crewId, int32_t level,
                               ProfileInfo::PriceCurrency currency) {
    HangarController::isWaitingForSaving = false;
    if (!HangarController::Instance())
        return;
    if (!success) {
        MessageBox::Show(
            MessageBox::Type::Info,
            Localizer::GetText("ApplicationError", static_cast<int32_t>(response.ServerError())));
        return;
    }
    EventInfo_II bought(crewId, level + 1);
    Dispatcher::Send<EventId::CrewUpgradeBought>(bought);
    HangarController::PlayPurchaseSound(currency);
    SetAlarm(crewId);
}

// The mirror of LevelUpSelectedCrew: it needs a training that is still running, where that method
// refuses one.
void CrewShop::DeliverLevelUpToCrew(int32_t crewId) {
    const CrewUpgrades* crew = Owned(crewId);
    if (!crew || Busy() || crew->LevelUpDeliveryRemainingTimeInSecondsFloat() <= 0)
        return;
    const ProfileInfo::Price price = crew->GetQuickDeliveryPrice();
    if (!price.PlayerHasThisMoney()) {
        GoToBank(ProfileInfo::PriceCurrency::Gold);
        return;
    }
    HangarController::isWaitingForSaving = true;
    const int32_t level = crew->Level();
    Post("/shop/crew/levelUp/speedup", {{"crewId", std::to_string(crewId)}}, this,
         [crewId, level](CrewShop& shop, bool success, Http::Response& response) {
             shop.OnDelivered(success, response, crewId, level);
         });
}

void CrewShop::OnDelivered(bool success, const Http::Response& response, int32_t crewId, int32_t level) {
    HangarController::isWaitingForSaving = false;
    if (!HangarController::Instance())
        return;
    if (!success) {
        ShowFailure(response);
        return;
    }
    // An alarm that rang while the request was out has removed its entry and dealt with the level
    // itself; going on would announce the level a second time.
    if (!handlers.contains(crewId))
        return;
    RemoveAlarm(crewId);
    EventInfo_II delivered(crewId, level + 1);
    Dispatcher::Send<EventId::CrewUpgradeDeliveryBought>(delivered);
    // Unlike the alarm, a paid delivery does not call LevelUp on the owned crew; it only announces
    // the level.
    OnLevelUpReceived(crewId);
}

void CrewShop::DeliverLevelUpToCrew_Free() {
    engine::Debug::Log("DeliverLevelUpToCrew_Free");
}

void CrewShop::ChangeCrewLevelManually(int32_t crewId) {
    // The alarm has rung, so its entry goes first; HasAlarm then answers false and a late
    // OnDelivered stops at its check.
    handlers.erase(crewId);
    CrewUpgrades* crew = Owned(crewId);
    if (!crew || crew->LevelUpDeliveryRemainingTimeInSecondsFloat() > 0)
        return;
    // Shown until the server's next profile, which carries the level it settled; never past the level the
    // training was bought for, however often the alarm rings.
    if (crew->Level() >= crew->awaitedLevel)
        return;
    crew->LevelUp();
    OnLevelUpReceived(crewId);
}

// Common end of both ways to finish a training, the alarm and the paid delivery. The crew's id
// travels inside an array here, not as the plain number used by the hire and install events.
void CrewShop::OnLevelUpReceived(int32_t crewId) {
    HangarController::PlayInterfaceSound(
        {UIHangarSoundEnum::InstallModule, UIHangarSoundEnum::DeliverForCrew}, false,
        &HangarController::moduleInstallSound);
    EventInfo_U upgraded(engine::rooms::Array{crewId});
    Dispatcher::Send<EventId::CrewUpgraded>(upgraded);
}

// The server keeps every vehicle's crew: a crew it recorded that the catalogue lacks is reported, not
// replaced behind the player's back.
void CrewShop::OnProfileInfoLoadedFromServer(EventInfo_SimpleEvent&) {
    if (Busy())
        return;
    if (!GameData::crewInfos || GameData::crewInfos->empty()) {
        engine::Debug::LogWarning("No data of CrewInfos");
        return;
    }
    const std::map<int32_t, std::shared_ptr<VehicleUpgrades>>& vehicles = ProfileInfo::vehicleUpgrades;
    // A crewID of 0 or less counts as no recorded crew and is not reported.
    for (const auto& [vehicleId, vehicle] : vehicles)
        if (vehicle && vehicle->crewID > 0 && !GameData::crewInfos->contains(vehicle->crewID))
            engine::Debug::LogWarning(
                core::Format("The vehicle {0} carries the crew {1}, which the catalogue lacks", vehicleId,
                             vehicle->crewID));
    for (const engine::Ref<CrewShopItemCell>& cell : itemsList)
        if (cell)
            cell->UpdateElements();
    // The cells are refreshed in any case, the action box only while the page is shown.
    if (IsInShop())
        SetupActionBox();
}

void CrewShop::ShowFailure(const Http::Response& response) {
    MessageBox::Show(MessageBox::Type::Info, Http::Manager::LocalizeServerErrCode(response.ServerError()));
}

// isInShop and handlers are not listed: Awake and FillPanel set them up anew.
void CrewShop::Fields(engine::FieldVisitor& f) {
    ShopBase::Fields(f);
    f("actionBoxModuleBQ", actionBoxModuleBQ);
    f("hangarCameraManagerBQ", hangarCameraManagerBQ);
    f("tabs", tabs);
    f("stateActiveChangeNotifier", stateActiveChangeNotifier);
}
