/*
 * Runs the camouflage lesson: to the pattern shop, to an affordable pattern, to the rent button
 * and then to battle. GoToPatternShopTutorial supplies the ownership and price tests and the
 * two-part Init that the other steps build on. The price test also stores which pattern the player
 * should pick; the selection step compares that with the last selected cell, while the purchase
 * step records whether the selected pattern can be bought, which in turn hides the selection step.
 * Dispatcher events trigger Refresh, and the refreshing routines apply IsActive to what is on
 * screen.
 */
#include "game/tutorials/hangar/CamouflageTutorials.h"

#include <algorithm>
#include <typeindex>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/BodykitData.h"
#include "game/data/GameData.h"
#include "game/data/GameDataCatalogues.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/ActionBoxWidgets.h"
#include "game/hangar/BodyKitShop.h"
#include "game/hangar/BodykitShopItemCell.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/hangar/RightPanel.h"
#include "game/tutorials/hangar/ModuleUpgradeTutorials.h"
#include "game/tutorials/hangar/StepLog.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/ui/GUIPager.h"
#include "game/ui/UpDownButtons.h"

namespace {

// The family's targets outlive its steps and the hangar scene.
struct State {
    // Written by BuyPatternTutorial::IsActive and read by SelectPatternTutorial::IsActive, so the
    // selection arrow gives way once the selected pattern can be bought.
    bool canBuySelectedCamouflage = false;
    // Id of the cheapest affordable pattern found by HasEnoughMoneyToBuyCamouflage. A search that
    // finds none leaves the earlier id in place.
    int32_t neededPatternCellId = 0;
};

// Each slot is taken in its step's Awake and released in OnDestroy.
constexpr core::InstanceSlot<BuyPatternTutorial> buy{};
constexpr core::InstanceSlot<GoToBattleAfterBuyingCamoTutorial> battleAfter{};

constexpr const char* MESSAGE_KEY = "tutorialMessage_3";
constexpr int32_t BUY_CAMOUFLAGE = static_cast<int32_t>(Tutorials::buyCamouflage);
constexpr int PRIORITY = TutorialsController::SUBSCRIBE_PRIORITY;
// The purchase step learns of the rental before any step refreshes on it.
constexpr int EARLY_PRIORITY = 2;

using hangar_steps::Subscription;
using hangar_steps::Untyped;

bool OnPage(const std::string& page) {
    return !page.empty() && GUIPager::ActivePageName() == page;
}

// Gives null both for a vehicle without an entry and for an empty entry, so callers need one test.
// The pointer is borrowed from the profile's map and should not be kept.
const VehicleUpgrades* UpgradesOf(int32_t vehicle) {
    const auto& upgrades = ProfileInfo::vehicleUpgrades.live();
    const auto found = upgrades.find(vehicle);
    return found == upgrades.end() ? nullptr : found->second.get();
}

}  // namespace

bool GoToPatternShopTutorial::HasCamouflage() {
    // The flags are cleared from the current game's value before it serves as the lookup key for
    // the free vehicle.
    const int32_t freeVehicle =
        GameData::freeVehicleIds.at(GameData::ClearGameFlags(GameData::CurrentGame()));
    if (ProfileInfo::InstalledVehicle() == freeVehicle) {
        const VehicleUpgrades* free = UpgradesOf(freeVehicle);
        // One camouflage on the free vehicle does not count: 1 owned gives false, 2 give true.
        return free && free->OwnedCamouflages().size() > 1;
    }
    // With any other vehicle installed, the first owned vehicle that has a camouflage settles it.
    for (const auto& [id, upgrades] : ProfileInfo::vehicleUpgrades.live())
        if (upgrades && !upgrades->OwnedCamouflages().empty())
            return true;
    return false;
}

bool GoToPatternShopTutorial::HasEnoughMoneyToBuyCamouflage() {
    // Silver is tried before gold, so a gold pattern becomes the target only when no silver
    // pattern is on offer or the cheapest silver one is out of reach.
    for (const ProfileInfo::PriceCurrency currency :
         {ProfileInfo::PriceCurrency::Silver, ProfileInfo::PriceCurrency::Gold}) {
        std::vector<std::pair<const PatternData*, ProfileInfo::Price>> offered;
        for (const PatternData* pattern : GameData::patternsSortedByPosition.live()) {
            // VIP patterns are never chosen as the target, and those without a price drop out
            // below.
            if (!pattern || pattern->IsForVip())
                continue;
            const std::optional<ProfileInfo::Price> price = pattern->Price();
            if (price && price->currency == currency)
                offered.emplace_back(pattern, *price);
        }
        // The stable sort keeps shop order among equal prices. For silver prices 300, 100, 100 the
        // first of the two at 100 comes to the front.
        std::stable_sort(offered.begin(), offered.end(),
                         [](const auto& a, const auto& b) { return a.second.value < b.second.value; });
        // Testing the cheapest is enough: if the player can't pay that, the dearer ones in this
        // currency are out too. With 150 silver and the prices above, the first pattern at 100 is
        // stored as the target.
        if (!offered.empty() && offered.front().second.PlayerHasThisMoney()) {
            // This side effect is relied on: callers that read NeededPatternCellId run this test
            // first.
            SetNeededPatternCellId(offered.front().first->Id());
            return true;
        }
    }
    return false;
}

bool GoToPatternShopTutorial::CanBuySelectedCamouflage() {
    return engine::Live<State>().canBuySelectedCamouflage;
}

void GoToPatternShopTutorial::SetCanBuySelectedCamouflage(bool value) {
    engine::Live<State>().canBuySelectedCamouflage = value;
}

int32_t GoToPatternShopTutorial::NeededPatternCellId() {
    return engine::Live<State>().neededPatternCellId;
}

void GoToPatternShopTutorial::SetNeededPatternCellId(int32_t id) {
    engine::Live<State>().neededPatternCellId = id;
}

void GoToPatternShopTutorial::Awake() {
    Tutorial::Awake();
    // A purchase can end the lesson while the page stays the same, so the step has to be judged
    // again on this event.
    Subscription(true, EventId::CamouflageBought, Untyped::Bind<Tutorial>(this, &Tutorial::Refresh),
                 PRIORITY);
}

void GoToPatternShopTutorial::OnDestroy() {
    Subscription(false, EventId::CamouflageBought, Untyped::Bind<Tutorial>(this, &Tutorial::Refresh),
                 PRIORITY);
    // The end is logged only for a step that was initialized, which is also the condition for its
    // start having been logged.
    if (isInitialized)
        hangar_steps::LogEnded(StepName());
    Tutorial::OnDestroy();
}

bool GoToPatternShopTutorial::ShowsOnItsPage() const {
    // The price test stands last because it writes the shared target; it runs only for the current
    // lesson, on the right page and without a camouflage owned.
    if (ProfileInfo::TutorialIndex() != index || !OnPage(page) || HasCamouflage() ||
        !HasEnoughMoneyToBuyCamouflage())
        return false;
    // Right after the module upgrade its own steps point the way first.
    const BuyModuleUpgradeTutorial* module = BuyModuleUpgradeTutorial::Instance();
    // The step is held back only while both module steps exist and the module has just been
    // received.
    return !GoToBattleAfterModuleUpgradeTutorial::Instance() || !module || !module->JustReceivedModule();
}

bool GoToPatternShopTutorial::IsActive() const {
    return ShowsOnItsPage();
}

bool GoToPatternShopTutorial::InitCamouflageStep(EventId id, EventInfo* info) {
    // Must be read before Tutorial::Init, which may change the flag. The result tells StartStep
    // whether to log.
    const bool first = !isInitialized;
    Tutorial::Init(id, info);
    index = BUY_CAMOUFLAGE;
    page = engine::EnumName(TutorialPages::MainMenu);
    // An owned camouflage completes the lesson at once. The accomplished mark is set before the
    // event goes out, so that listeners already see it.
    if (HasCamouflage()) {
        ProfileInfo::accomplishedTutorials[Tutorials::buyCamouflage] = true;
        EventInfo_I completed(BUY_CAMOUFLAGE);
        Dispatcher::Send<EventId::TutorialCompleted>(completed);
    }
    return first;
}

// Second half of Init. It replaces the main menu page left by InitCamouflageStep with the step's
// own before logging and refreshing, so both work with the final page.
void GoToPatternShopTutorial::StartStep(bool first, TutorialPages own) {
    index = BUY_CAMOUFLAGE;
    page = engine::EnumName(own);
    if (first)
        hangar_steps::LogStarted(StepName(), page);
    Refresh(EventId{}, nullptr);
}

void GoToPatternShopTutorial::Init(EventId id, EventInfo* info) {
    if (isInitialized)
        return;
    // The argument is evaluated before the call, so the shared setup and a possible completion
    // event are over when StartStep begins.
    StartStep(InitCamouflageStep(id, info), TutorialPages::MainMenu);
}

void GoToPatternShopTutorial::InstantiateTutorialParts() {
    engine::Ref<GoToPatternShopTutorial> self(this);
    // The parts are made in a chain: character, then arrow, then message. Each callback tests its
    // reference again, because the step may be gone when the part arrives.
    InstantiateCharacter([self](engine::GameObject* character) {
        GoToPatternShopTutorial* step = self.get();
        if (!step || !character)
            return;
        const engine::Ref<engine::GameObject> made(character);
        const MainMenuButtons* buttons = step->MenuButtons();
        engine::Transform* shop = buttons ? buttons->PatternShopBtn() : nullptr;
        const auto message = [self, made](engine::GameObject*) {
            if (GoToPatternShopTutorial* after = self.get())
                after->InstantiateMessage(made.get(), MESSAGE_KEY, {});
        };
        // Without a shop button there is no arrow to wait for, so the message is made directly and
        // the character does not stand silent.
        if (shop)
            step->InstantiateArrowToButton(shop, message);
        else
            message(nullptr);
    });
}

engine::Routine GoToPatternShopTutorial::RefreshingRoutine() {
    // This is a plain function that returns another routine, so the line runs at the call and not
    // when the returned routine is advanced.
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    return RefreshWithPanelRequest({}, BUY_CAMOUFLAGE_LESSON_VOICE);
}

void SelectPatternTutorial::Awake() {
    GoToPatternShopTutorial::Awake();
    // The selection event carries the cell id and needs the typed handler; the filled event is
    // used only as a signal and takes the untyped route. Both are undone in OnDestroy.
    Dispatcher::Subscribe<EventId::PatternSelected, &SelectPatternTutorial::OnShopItemSelected>(this,
                                                                                                PRIORITY);
    Subscription(true, EventId::PatternShopFilled,
                 Untyped::Bind(this, &SelectPatternTutorial::OnPatternShopFilled), PRIORITY);
}

void SelectPatternTutorial::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::PatternSelected, &SelectPatternTutorial::OnShopItemSelected>(this);
    Subscription(false, EventId::PatternShopFilled,
                 Untyped::Bind(this, &SelectPatternTutorial::OnPatternShopFilled), PRIORITY);
    GoToPatternShopTutorial::OnDestroy();
}

void SelectPatternTutorial::OnShopItemSelected(EventInfo_I& info) {
    // Stored before Refresh, since IsActive compares this id with the target.
    selectedPatternCellId = info.int1;
    Refresh(EventId{}, nullptr);
}

void SelectPatternTutorial::OnPatternShopFilled(EventId, EventInfo*) {
    // The old arrow belongs to the previous filling of the shop, so it is replaced first and
    // visibility is judged afterwards.
    TryInstantiateArrow();
    Refresh(EventId{}, nullptr);
}

void SelectPatternTutorial::TryInstantiateArrow() {
    // The old arrow is destroyed and its reference cleared before any early return, so repeated
    // fillings don't pile up arrows and a shop without the target pattern shows none.
    if (engine::GameObject* old = arrow.get())
        Destroy(old);
    arrow = nullptr;
    if (!PatternShop::ContainsItem(NeededPatternCellId()))
        return;
    const PatternShop* shop = PatternShop::Instance();
    const PatternShopItemCell* cell = shop ? shop->SelectedShopItemScript() : nullptr;
    engine::ui::ToggleButton* toggle = cell ? cell->Toggle() : nullptr;
    if (!toggle)
        return;
    // The arrow arrives through a callback and is stored only if the step still exists; until then
    // the refreshing routine finds no arrow to switch.
    engine::Ref<SelectPatternTutorial> self(this);
    PointArrowAtCell(*toggle->transform(), [self](engine::GameObject* made) {
        if (SelectPatternTutorial* step = self.get())
            step->arrow = made;
    });
}

bool SelectPatternTutorial::IsActive() const {
    return ProfileInfo::TutorialIndex() == index && OnPage(page) && !HasCamouflage() &&
           HasEnoughMoneyToBuyCamouflage() && selectedPatternCellId != NeededPatternCellId() &&
           !CanBuySelectedCamouflage();
}

void SelectPatternTutorial::Init(EventId id, EventInfo* info) {
    if (isInitialized)
        return;
    StartStep(InitCamouflageStep(id, info), TutorialPages::PatternShop);
}

// The arrow comes with the filled shop, on the cell it points at.
void SelectPatternTutorial::InstantiateTutorialParts() {}

engine::Routine SelectPatternTutorial::RefreshingRoutine() {
    // Evaluated once, so the log, the wrapper and the arrow agree within one refresh.
    const bool active = IsActive();
    hangar_steps::NoteShowing(StepName(), page, active, shownInLog);
    if (TutorialHolder* own = holder.get())
        if (engine::GameObject* wrapper = own->Wrapper())
            wrapper->SetActive(active);
    // The arrow is switched on its own because it is made by TryInstantiateArrow and not with the
    // tutorial's regular parts.
    if (engine::GameObject* pointer = arrow.get())
        pointer->SetActive(active);
    co_yield engine::WaitForEndOfFrame{};
}

BuyPatternTutorial* BuyPatternTutorial::Instance() {
    return buy;
}

void BuyPatternTutorial::Awake() {
    // The base Awake runs first and OnDestroy ends with the base, so this step's own subscriptions
    // lie within the base's lifetime.
    GoToPatternShopTutorial::Awake();
    const Untyped refresh = Untyped::Bind<Tutorial>(this, &Tutorial::Refresh);
    Subscription(true, EventId::CamouflageBought, refresh, PRIORITY);
    Subscription(true, EventId::PatternSelected, refresh, PRIORITY);
    // Has its own priority so that justReceivedCamouflage is already set when the refreshes for
    // the same purchase run.
    Dispatcher::Subscribe<EventId::CamouflageBought, &BuyPatternTutorial::OnCamouflageBought>(this,
                                                                                              EARLY_PRIORITY);
    buy.Take(this);
}

void BuyPatternTutorial::OnDestroy() {
    const Untyped refresh = Untyped::Bind<Tutorial>(this, &Tutorial::Refresh);
    Subscription(false, EventId::CamouflageBought, refresh, PRIORITY);
    Subscription(false, EventId::PatternSelected, refresh, PRIORITY);
    Dispatcher::Unsubscribe<EventId::CamouflageBought, &BuyPatternTutorial::OnCamouflageBought>(this);
    buy.Release(this);
    GoToPatternShopTutorial::OnDestroy();
}

void BuyPatternTutorial::OnCamouflageBought(EventInfo_I&) {
    // Only notes the purchase; the refresh comes from the separate subscription to the same event.
    justReceivedCamouflage = true;
}

// A shop that has no selection offers nothing to rent.
bool BuyPatternTutorial::IsActive() const {
    // Leaves before the shop is read, so off the page the shared flag keeps its last value.
    if (!ShowsOnItsPage())
        return false;
    const PatternShop* shop = PatternShop::Instance();
    const IShopItemData* selected = shop ? shop->SelectedItemData() : nullptr;
    // Nothing selected, a lock or an unmet VIP condition all mean no purchase. The flag is cleared
    // here so that the selection step may show again.
    if (!selected || selected->LockCondition() || !selected->VipCondition()) {
        SetCanBuySelectedCamouflage(false);
        return false;
    }
    // A pattern marked as coming soon can be selected but not bought. The flag is written even
    // though this method is const, because it lives in the shared state and not in the step.
    SetCanBuySelectedCamouflage(!selected->IsComingSoon());
    return CanBuySelectedCamouflage();
}

void BuyPatternTutorial::Init(EventId id, EventInfo* info) {
    if (isInitialized)
        return;
    StartStep(InitCamouflageStep(id, info), TutorialPages::PatternShop);
}

void BuyPatternTutorial::InstantiateTutorialParts() {
    const ActionBoxModule* box = ActionBoxModule::Instance();
    const HangarRentBox* rent = box ? box->RentBox() : nullptr;
    const ActivatedUpDownButton* button = rent ? rent->BtnBuy() : nullptr;
    // The button is reached through the action box and its rent box; if one link is missing, no
    // arrow is made.
    if (!button)
        return;
    engine::Vector3 position = button->transform()->position();
    // For a button at (600, 80), an x offset of 50, a y offset of 10 and a correction of 5, the
    // arrow gets x 550 and yPos 95, while position.y stays 80.
    position.x -= BuyBtnArrowXOffset();
    InstantiateTutorialPart({.kind = TutorPrefab::ArrowPointer,
                             .anchor = TutorialHolder::CamAnchors::lowerLeft,
                             .position = position,
                             .yPos = position.y + BuyBtnArrowYOffset() + GetYPosCorrection(),
                             .eulerAngles = {0, 0, 90},
                             .partName = {},
                             .isLocalizationNeded = false,
                             .parent = nullptr},
                            {});
}

engine::Routine BuyPatternTutorial::RefreshingRoutine() {
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    return Tutorial::RefreshingRoutine();
}

GoToBattleAfterBuyingCamoTutorial* GoToBattleAfterBuyingCamoTutorial::Instance() {
    return battleAfter;
}

void GoToBattleAfterBuyingCamoTutorial::Awake() {
    // The slot is taken before the base Awake and released before the base OnDestroy.
    battleAfter.Take(this);
    GoToPatternShopTutorial::Awake();
    Subscription(true, EventId::AfterHangarInit, Untyped::Bind<Tutorial>(this, &Tutorial::Refresh), PRIORITY);
    Subscription(true, EventId::WentToBattle, Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial),
                 PRIORITY);
}

void GoToBattleAfterBuyingCamoTutorial::OnDestroy() {
    Subscription(false, EventId::AfterHangarInit, Untyped::Bind<Tutorial>(this, &Tutorial::Refresh),
                 PRIORITY);
    Subscription(false, EventId::WentToBattle, Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial),
                 PRIORITY);
    battleAfter.Release(this);
    GoToPatternShopTutorial::OnDestroy();
}

bool GoToBattleAfterBuyingCamoTutorial::IsActive() const {
    // Asks for the recently finished lesson where the earlier steps ask for the current one, since
    // this step follows a completed purchase.
    return ProfileInfo::RecentlyFinishedTutorialIndex() == index && OnPage(page) && HasCamouflage();
}

void GoToBattleAfterBuyingCamoTutorial::Init(EventId id, EventInfo* info) {
    if (isInitialized)
        return;
    StartStep(InitCamouflageStep(id, info), TutorialPages::MainMenu);
}

void GoToBattleAfterBuyingCamoTutorial::InstantiateTutorialParts() {
    const MainMenuButtons* buttons = MenuButtons();
    // The arrow is skipped if the menu or its battle button is missing.
    if (engine::Transform* button = buttons ? buttons->GoToBattleBtn() : nullptr)
        InstantiateArrowToButton(button, {});
}

engine::Routine GoToBattleAfterBuyingCamoTutorial::RefreshingRoutine() {
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    return RefreshWithPanelRequest({std::type_index(typeid(RightPanel))}, -1);
}

void GoToBattleAfterBuyingCamoTutorial::CloseTutorial(EventId, EventInfo*) {
    if (TutorialsController* controller = TutorialsController::Instance()) {
        // Looked up with find so that a missing group does not add an empty entry to the
        // controller's map.
        const auto group = controller->tutorialGroups.find(BUY_CAMOUFLAGE);
        if (group != controller->tutorialGroups.end() && group->second)
            Destroy(group->second.get());
    }
    // Runs even without a controller or group, so this step's own object goes away in any case
    // when the player leaves for battle.
    Destroy(gameObject());
}
