/*
 * Leads the player from the main menu to a first booster and then on to battle. The steps share
 * the camouflage lesson's index, and each one decides in IsActive whether it shows, from the
 * active page, the shop's selected tab or vehicle and the decals owned. Steps that follow the shop
 * hook its toggle groups in Awake and unhook them in OnDestroy; those toggle changes call Refresh
 * so that the step is judged again. A derived Init runs the base Init first and then puts its own
 * page in place, so its own Refresh has to come last.
 */
#include "game/tutorials/hangar/BoosterTutorialsBQ.h"

#include <utility>

#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/ActionBoxWidgets.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/hangar/VehicleShop.h"
#include "game/tutorials/hangar/HangarTutorialsBQ.h"
#include "game/tutorials/hangar/ModuleUpgradeTutorials.h"
#include "game/tutorials/hangar/StepLog.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/ui/GUIPager.h"
#include "game/ui/UpDownButtons.h"

namespace {

// Filled in BuyBoosterTutorialBQ::Awake and given back in its OnDestroy; Instance() reads it.
constexpr core::InstanceSlot<BuyBoosterTutorialBQ> buy{};

constexpr const char* MESSAGE_KEY = "tutorialMessage_6_1";
constexpr const char* BOOSTER_TAB = "tab_boost";
// Booster steps run under the camouflage lesson's number, so progress checks and the completion
// event use that lesson's entry.
constexpr int32_t BUY_CAMOUFLAGE = static_cast<int32_t>(Tutorials::buyCamouflage);
constexpr int PRIORITY = TutorialsController::SUBSCRIBE_PRIORITY;

using hangar_steps::Subscription;
using hangar_steps::Untyped;
using GroupHandler = engine::Delegate<void(engine::ui::ToggleButtonGroup*)>;

bool OnPage(const std::string& page) {
    // A step whose page is not yet set matches nothing, even if the pager reports an empty name
    // too.
    return !page.empty() && GUIPager::ActivePageName() == page;
}

// Adding and removing go through one function because both need the same group and an equally
// bound handler. The caller binds a new delegate each time, so the object and method given for
// removal must be those given in Awake. A missing group is ignored.
void Follow(engine::ui::ToggleButtonGroup* group, const GroupHandler& handler, bool on) {
    if (!group)
        return;
    if (on)
        group->onChange().Add(handler);
    else
        group->onChange().Remove(handler);
}

// Null when the step has no holder or the holder has no wrapper; callers then make no arrow, since
// the wrapper is to be its parent.
engine::Transform* WrapperOf(const Tutorial& step) {
    TutorialHolder* own = step.Holder();
    engine::GameObject* wrapper = own ? own->Wrapper() : nullptr;
    return wrapper ? wrapper->transform() : nullptr;
}

// The module tutorial's steps no longer point to battle after an upgrade that just arrived.
bool AfterTheModuleStep() {
    const BuyModuleUpgradeTutorial* module = BuyModuleUpgradeTutorial::Instance();
    // False only when the battle step exists, the module step exists and that step has just
    // received its module. If either object is absent there is nothing to wait for.
    return !GoToBattleAfterModuleUpgradeTutorial::Instance() || !module || !module->JustReceivedModule();
}

bool NotYetOwned() {
    // The money test is constant true in this title, so ownership alone decides the result.
    return !BuyBoosterTutorialBase::HasBooster() && BuyBoosterTutorialBase::HasEnoughMoneyToBuyBooster();
}

}  // namespace

bool BuyBoosterTutorialBase::HasBooster() {
    const int32_t freeVehicle = GameData::CurGameFreeVehicleId();
    const auto& owned = ProfileInfo::vehicleUpgrades.live();
    // The free vehicle needs more than one decal: with 1 owned the result is false, with 2 it is
    // true. A missing or null entry counts as no booster.
    if (ProfileInfo::InstalledVehicle() == freeVehicle) {
        const auto found = owned.find(freeVehicle);
        return found != owned.end() && found->second && found->second->OwnedDecals().size() > 1;
    }
    // With another vehicle installed, a single decal on one owned vehicle is enough, so the search
    // stops at the first non-empty set. Null entries are skipped.
    for (const auto& [id, upgrades] : owned)
        if (upgrades && !upgrades->OwnedDecals().empty())
            return true;
    return false;
}

void GoToBoosterShopTutorialBQ::Awake() {
    Tutorial::Awake();
    // Null when there is no shop or it is of another type. Derived Awake methods call this one
    // first because they hook the shop through this reference, and later uses test it again.
    vehicleShopBQ = dynamic_cast<VehicleShopBQ*>(VehicleShop::Instance());
}

bool GoToBoosterShopTutorialBQ::Teaching() const {
    return ProfileInfo::TutorialIndex() == index && NotYetOwned();
}

bool GoToBoosterShopTutorialBQ::IsActive() const {
    // Ownership and lesson index are tested before the page, and the module lesson has precedence:
    // while it is sending the player to battle with a new module, this message stays hidden.
    return Teaching() && OnPage(page) && AfterTheModuleStep();
}

void GoToBoosterShopTutorialBQ::LogStart() {
    // exchange returns the old value and sets the flag in one step, so the first call logs and
    // later ones do nothing. Derived Init methods can reach this more than once.
    if (!std::exchange(startLogged, true))
        hangar_steps::LogStarted(StepName(), page);
}

void GoToBoosterShopTutorialBQ::Init(EventId id, EventInfo* info) {
    if (isInitialized)
        return;
    Tutorial::Init(id, info);
    index = BUY_CAMOUFLAGE;
    page = engine::EnumName(TutorialPages::MainMenu);
    // A player who already has a booster needs no lesson: it is marked accomplished first and
    // announced afterwards, so listeners to the event find the mark already set. Derived steps
    // that call this Init do the same.
    if (BuyBoosterTutorialBase::HasBooster()) {
        ProfileInfo::accomplishedTutorials[Tutorials::buyCamouflage] = true;
        EventInfo_I completed(BUY_CAMOUFLAGE);
        Dispatcher::Send<EventId::TutorialCompleted>(completed);
    }
    Refresh(EventId{}, nullptr);
}

// The message belongs to the main menu step; derived steps override this method and put an arrow
// in its place.
void GoToBoosterShopTutorialBQ::InstantiateTutorialParts() {
    InstantiateTutorialPart({.kind = TutorPrefab::TutorialMessage,
                             .anchor = TutorialMessageAnchor(),
                             .position = {MessageXOffset(), 0, 0},
                             .yPos = MessageYOffset(),
                             .eulerAngles = {},
                             .partName = MESSAGE_KEY,
                             .isLocalizationNeded = true,
                             .parent = nullptr,
                             .xInParent = true},
                            {});
}

bool GoToBoosterShopArrowBQ::IsOnPageToEnableOn() {
    // The name is fetched once and compared as text with the enumerator names, so a renamed
    // enumerator or page breaks the match without a compile error.
    const std::string active = GUIPager::ActivePageName();
    return active == engine::EnumName(TutorialPages::MainMenu) ||
           active == engine::EnumName(TutorialPages::CrewShopPage) ||
           active == engine::EnumName(TutorialPages::AmmunitionPage);
}

bool GoToBoosterShopArrowBQ::IsActive() const {
    // Uses the page list above in place of OnPage, which would fail here because this step's page
    // is empty.
    return ProfileInfo::TutorialIndex() == index && IsOnPageToEnableOn() && NotYetOwned() &&
           AfterTheModuleStep();
}

// Its page stays unset: the arrow shows on several.
void GoToBoosterShopArrowBQ::Init(EventId id, EventInfo* info) {
    if (isInitialized)
        return;
    Tutorial::Init(id, info);
    index = BUY_CAMOUFLAGE;
    Refresh(EventId{}, nullptr);
}

void GoToBoosterShopArrowBQ::InstantiateTutorialParts() {
    const MainMenuButtons* buttons = MenuButtons();
    const engine::Transform* shop = buttons ? buttons->ModuleShopBtn() : nullptr;
    engine::Transform* wrapper = WrapperOf(*this);
    // Both ends are needed: the button gives the place and the wrapper is handed over as parent.
    // Without either, no arrow is made.
    if (!shop || !wrapper)
        return;
    InstantiateTutorialPart(ArrowBesideShopButton(*shop, wrapper), {});
}

void GoToBoosterTabTutorialBQ::Awake() {
    GoToBoosterShopTutorialBQ::Awake();
    // The base Awake has to run before this, since it fills vehicleShopBQ. The tab handler is what
    // hides or shows the arrow when the player changes tabs without leaving the page.
    if (const VehicleShopBQ* shop = vehicleShopBQ.get())
        Follow(shop->Tabs(), GroupHandler::Bind(this, &GoToBoosterTabTutorialBQ::OnWorkshopTabChange), true);
}

void GoToBoosterTabTutorialBQ::OnDestroy() {
    // The handler is bound to this object, so it is taken off the group before the base teardown.
    if (const VehicleShopBQ* shop = vehicleShopBQ.get())
        Follow(shop->Tabs(), GroupHandler::Bind(this, &GoToBoosterTabTutorialBQ::OnWorkshopTabChange), false);
    GoToBoosterShopTutorialBQ::OnDestroy();
}

bool GoToBoosterTabTutorialBQ::BoosterTabSelected() const {
    const VehicleShopBQ* shop = vehicleShopBQ.get();
    const engine::ui::ToggleButtonGroup* tabs = shop ? shop->Tabs() : nullptr;
    const engine::ui::ToggleButton* selected = tabs ? tabs->selectedToggleButton() : nullptr;
    // The tab is recognised by its object's name. A missing shop, group or selection counts as not
    // selected, which keeps the tab step eligible and the purchase step off.
    return selected && selected->gameObject()->name() == BOOSTER_TAB;
}

void GoToBoosterTabTutorialBQ::OnWorkshopTabChange(engine::ui::ToggleButtonGroup*) {
    Refresh(EventId{}, nullptr);
}

bool GoToBoosterTabTutorialBQ::IsActive() const {
    // The complement of the purchase step's tab test: choosing the booster tab ends this arrow and
    // allows the one at the buy button.
    return Teaching() && OnPage(page) && !BoosterTabSelected();
}

void GoToBoosterTabTutorialBQ::Init(EventId id, EventInfo* info) {
    // There is no isInitialized check here. On a repeated call the base returns early, the page is
    // set to the same value again and LogStart stays silent. On the first call the base refreshes
    // with the main menu as page, so the Refresh below is needed to judge the step on the shop
    // window.
    GoToBoosterShopTutorialBQ::Init(id, info);
    index = BUY_CAMOUFLAGE;
    page = engine::EnumName(TutorialPages::VehicleShopWindow);
    LogStart();
    Refresh(EventId{}, nullptr);
}

// The arrow's offsets from the module window's buy button were made for the title's own layout, where they
// reach the booster tab; here that button lies far from the tabs, so the arrow stands left of the booster
// tab itself, as the module step's arrow does by the upgrade tab.
void GoToBoosterTabTutorialBQ::InstantiateTutorialParts() {
    const VehicleShopBQ* shop = vehicleShopBQ.get();
    const engine::ui::ToggleButtonGroup* tabs = shop ? shop->Tabs() : nullptr;
    engine::Transform* wrapper = WrapperOf(*this);
    if (!tabs || !wrapper)
        return;
    // Stops at the first tab with the right name, so at most one arrow is made. Null entries are
    // passed over, and with no matching tab nothing is made.
    for (const engine::Ref<engine::ui::ToggleButton>& tab : tabs->toggleButtons())
        if (tab && tab->gameObject()->name() == BOOSTER_TAB) {
            InstantiateTutorialPart(ArrowBesideTab(*tab, wrapper), {});
            return;
        }
}

BuyBoosterTutorialBQ* BuyBoosterTutorialBQ::Instance() {
    return buy;
}

void BuyBoosterTutorialBQ::Inject(engine::di::Container& container) {
    GoToBoosterTabTutorialBQ::Inject(container);
    // The module may fail to resolve; InstantiateTutorialParts tests the reference before it looks
    // for the buy button.
    actionBoxModuleBQ = container.TryResolve<ActionBoxModuleBQ>();
}

void BuyBoosterTutorialBQ::Awake() {
    GoToBoosterTabTutorialBQ::Awake();
    // The purchase arrow depends on the selected vehicle as well as the tab, so this group is
    // followed in addition to the tabs hooked by the base.
    if (const VehicleShopBQ* shop = vehicleShopBQ.get())
        Follow(shop->VehicleGroup(), GroupHandler::Bind(this, &BuyBoosterTutorialBQ::OnVehicleChange), true);
    buy.Take(this);
}

void BuyBoosterTutorialBQ::OnDestroy() {
    if (const VehicleShopBQ* shop = vehicleShopBQ.get())
        Follow(shop->VehicleGroup(), GroupHandler::Bind(this, &BuyBoosterTutorialBQ::OnVehicleChange), false);
    buy.Release(this);
    GoToBoosterTabTutorialBQ::OnDestroy();
}

void BuyBoosterTutorialBQ::OnVehicleChange(engine::ui::ToggleButtonGroup*) {
    Refresh(EventId{}, nullptr);
}

bool BuyBoosterTutorialBQ::IsActive() const {
    // Lesson and page are checked first, so the shop's widgets are not read while another page is
    // up.
    if (ProfileInfo::TutorialIndex() != index || !OnPage(page))
        return false;
    const VehicleShopBQ* shop = vehicleShopBQ.get();
    const engine::ui::ToggleButtonGroup* vehicles = shop ? shop->VehicleGroup() : nullptr;
    // Index 0 is the first vehicle cell. With index 1 selected the arrow stays hidden even if the
    // booster tab is open.
    return vehicles && vehicles->selectedIndex() == 0 && BoosterTabSelected() &&
           !BuyBoosterTutorialBase::HasBooster();
}

void BuyBoosterTutorialBQ::Init(EventId id, EventInfo* info) {
    if (isInitialized)
        return;
    // The base Init sets the same shop page; index and page are repeated here before the last
    // Refresh.
    GoToBoosterTabTutorialBQ::Init(id, info);
    index = BUY_CAMOUFLAGE;
    page = engine::EnumName(TutorialPages::VehicleShopWindow);
    Refresh(EventId{}, nullptr);
}

void BuyBoosterTutorialBQ::InstantiateTutorialParts() {
    const ActionBoxModuleBQ* box = actionBoxModuleBQ.get();
    const HangarRentBox* rent = box ? box->RentBox() : nullptr;
    const ActivatedUpDownButton* button = rent ? rent->BtnBuy() : nullptr;
    engine::Transform* wrapper = WrapperOf(*this);
    if (!button || !wrapper)
        return;
    engine::Vector3 position = button->transform()->position();
    // The arrow is moved left of the button. With a button at x 500 and an offset of 40 it stands
    // at 460; the vertical offset goes into yPos alone and leaves position.y as it was.
    position.x -= BuyBtnArrowXOffset();
    InstantiateTutorialPart({.kind = TutorPrefab::ArrowPointer,
                             .anchor = TutorialHolder::CamAnchors::lowerLeft,
                             .position = position,
                             .yPos = position.y + BuyBtnArrowYOffset(),
                             .eulerAngles = {0, 0, 90},
                             .partName = {},
                             .isLocalizationNeded = false,
                             .parent = wrapper},
                            {});
}

void GoToBattleAfterBuyingBoosterBQ::Awake() {
    GoToBoosterShopTutorialBQ::Awake();
    // Both events are bound to Tutorial's methods through this object, and OnDestroy repeats each
    // call with false and the same event and priority. A subscription added here needs its
    // counterpart there.
    Subscription(true, EventId::AfterHangarInit, Untyped::Bind<Tutorial>(this, &Tutorial::Refresh), PRIORITY);
    Subscription(true, EventId::WentToBattle, Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial),
                 PRIORITY);
}

void GoToBattleAfterBuyingBoosterBQ::OnDestroy() {
    GoToBoosterShopTutorialBQ::OnDestroy();
    Subscription(false, EventId::AfterHangarInit, Untyped::Bind<Tutorial>(this, &Tutorial::Refresh),
                 PRIORITY);
    Subscription(false, EventId::WentToBattle, Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial),
                 PRIORITY);
}

bool GoToBattleAfterBuyingBoosterBQ::IsActive() const {
    // The lesson index is not consulted: this step applies once a booster is owned, when the
    // lesson may already count as completed.
    return OnPage(page) && BuyBoosterTutorialBase::HasBooster();
}

void GoToBattleAfterBuyingBoosterBQ::Init(EventId id, EventInfo* info) {
    if (isInitialized)
        return;
    // The base Init may announce the lesson as completed before this step logs its start and
    // refreshes.
    GoToBoosterShopTutorialBQ::Init(id, info);
    index = BUY_CAMOUFLAGE;
    page = engine::EnumName(TutorialPages::MainMenu);
    LogStart();
    Refresh(EventId{}, nullptr);
}

void GoToBattleAfterBuyingBoosterBQ::InstantiateTutorialParts() {
    const MainMenuButtons* buttons = MenuButtons();
    // No button, no arrow: the transform is null if either the menu or its button is missing.
    if (engine::Transform* button = buttons ? buttons->GoToBattleBtn() : nullptr)
        InstantiateArrowToButton(button, {});
}

void GoToCurrentVehicleTutorialBoosterBQ::Awake() {
    BuyBoosterTutorialBQ::Awake();
    // vehicleShopBQ is already set, because the chain of base Awake calls ends in the one that
    // looks up the shop.
    if (const VehicleShopBQ* shop = vehicleShopBQ.get())
        Follow(shop->Tabs(), GroupHandler::Bind(this, &GoToCurrentVehicleTutorialBoosterBQ::OnTabChange),
               true);
}

void GoToCurrentVehicleTutorialBoosterBQ::OnDestroy() {
    if (const VehicleShopBQ* shop = vehicleShopBQ.get())
        Follow(shop->Tabs(), GroupHandler::Bind(this, &GoToCurrentVehicleTutorialBoosterBQ::OnTabChange),
               false);
    BuyBoosterTutorialBQ::OnDestroy();
}

int32_t GoToCurrentVehicleTutorialBoosterBQ::SelectedVehicleIndex() const {
    const VehicleShopBQ* shop = vehicleShopBQ.get();
    const engine::ui::ToggleButtonGroup* vehicles = shop ? shop->VehicleGroup() : nullptr;
    if (!vehicles) {
        engine::Debug::LogError("GoToCurrentVehicleTutorialBoosterBQ can't return SelectedVehicleIndex");
        // 0 is also the index of the first cell, so callers can't tell this fallback from a real
        // selection; IsActive then compares with vehicle 1.
        return 0;
    }
    return vehicles->selectedIndex();
}

engine::ui::ToggleButton* GoToCurrentVehicleTutorialBoosterBQ::SelectedVehicleItem() const {
    const VehicleShopBQ* shop = vehicleShopBQ.get();
    const engine::ui::ToggleButtonGroup* vehicles = shop ? shop->VehicleGroup() : nullptr;
    // Null both without a vehicle group and with nothing selected in it.
    return vehicles ? vehicles->selectedToggleButton() : nullptr;
}

void GoToCurrentVehicleTutorialBoosterBQ::OnTabChange(engine::ui::ToggleButtonGroup*) {
    Refresh(EventId{}, nullptr);
}

// The vehicle cells stand in vehicle id order from 1.
bool GoToCurrentVehicleTutorialBoosterBQ::IsActive() const {
    // With index 2 selected the cell stands for vehicle 3: the step shows if vehicle 1 is
    // installed and hides if vehicle 3 is.
    return !BuyBoosterTutorialBase::HasBooster() && OnPage(page) &&
           ProfileInfo::InstalledVehicle() != SelectedVehicleIndex() + 1;
}

void GoToCurrentVehicleTutorialBoosterBQ::Init(EventId id, EventInfo* info) {
    BuyBoosterTutorialBQ::Init(id, info);
    index = BUY_CAMOUFLAGE;
    page = engine::EnumName(TutorialPages::VehicleShopWindow);
    Refresh(EventId{}, nullptr);
}

// The arrow hangs under the cell selected when it is made.
void GoToCurrentVehicleTutorialBoosterBQ::InstantiateTutorialParts() {
    engine::ui::ToggleButton* item = SelectedVehicleItem();
    if (!item)
        return;
    // The arrow is handed over in a callback, so the step is held by reference and tested before
    // the pointer is stored.
    engine::Ref<GoToCurrentVehicleTutorialBoosterBQ> self(this);
    InstantiateTutorialPart(ArrowUnderCell(*item), [self](engine::GameObject* made) {
        if (GoToCurrentVehicleTutorialBoosterBQ* step = self.get())
            step->arrowPointer = made;
    });
}

engine::Routine GoToCurrentVehicleTutorialBoosterBQ::RefreshingRoutine() {
    // Switches just the arrow, not the wrapper. Until the callback has stored one there is nothing
    // to switch, and the routine ends without waiting a frame.
    if (engine::GameObject* arrow = arrowPointer.get())
        arrow->SetActive(IsActive());
    co_return;
}
