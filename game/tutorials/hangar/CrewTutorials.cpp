/*
 * Leads the player from the main menu to the crew shop, to the buy button of the installed crew,
 * and back to battle once a crew is upgraded. Each step starts through InitCrewStep and NoteStart,
 * which set index and page and log the start once. Crew events call Refresh, and the purchase step
 * also follows the shop's tab groups while it is enabled. HasUpgradedCrew divides the chain: the
 * first two steps show while it is false, the battle step when it is true. Subscriptions made in
 * Awake must be removed in OnDestroy with the same bindings.
 */
#include "game/tutorials/hangar/CrewTutorials.h"

#include <typeindex>
#include <utility>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/CrewShop.h"
#include "game/hangar/HangarModuleWindow.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/hangar/RightPanel.h"
#include "game/tutorials/hangar/StepLog.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/ui/GUIPager.h"

namespace {

// Holds the live purchase step between its Awake and its OnDestroy; Instance reads it.
constexpr core::InstanceSlot<BuyCrewTutorial> buy{};

constexpr const char* MESSAGE_KEY = "tutorialMessage_5_1";
constexpr int32_t CREW_UPGRADE = static_cast<int32_t>(Tutorials::crewUpgrade);
constexpr int PRIORITY = TutorialsController::SUBSCRIBE_PRIORITY;
// The arrow stands right of the crew shop's button, pointing left at it.
constexpr float CREW_ARROW_X_OFFSET = 150;
// A crew at level 1 counts as not upgraded; level 2 is the first that ends the teaching steps.
constexpr int32_t UPGRADED_CREW_LEVEL = 2;

using hangar_steps::Subscription;
using hangar_steps::Untyped;

// An empty name matches no page, so a step without a page stays hidden even when the pager has no
// active page.
bool OnPage(const std::string& page) {
    return !page.empty() && GUIPager::ActivePageName() == page;
}

// Each call adds or removes one copy of the step's Refresh on the crew events.
void CrewRefresh(bool on, Tutorial* step) {
    const Untyped refresh = Untyped::Bind<Tutorial>(step, &Tutorial::Refresh);
    Subscription(on, EventId::CrewUpgraded, refresh, PRIORITY);
    Subscription(on, EventId::CrewUpgradeBought, refresh, PRIORITY);
}

// Takes the reference by value, so it lives in the coroutine's frame and can be checked after the
// wait. A step destroyed during the frame leads to a null wrapper, and nothing is touched.
engine::Routine ShowWrapperAfterTheFrame(engine::Ref<Tutorial> step) {
    co_yield engine::WaitForEndOfFrame{};
    Tutorial* live = step.get();
    TutorialHolder* own = live ? live->Holder() : nullptr;
    // IsActive is asked after the end of the frame, not when the refresh was requested, so windows
    // and selections changed during that frame are taken into account.
    if (engine::GameObject* wrapper = own ? own->Wrapper() : nullptr)
        wrapper->SetActive(live->IsActive());
    co_yield engine::WaitForEndOfFrame{};
}

}  // namespace

// One crew of level 2 or more is enough, whichever it is. Missing crew data counts as no upgrade,
// as does an empty list.
bool GoToCrewShopTutorial::HasUpgradedCrew() {
    const auto& crews = ProfileInfo::crewUpgrades.live();
    if (!crews)
        return false;
    for (const auto& [id, crew] : *crews)
        if (crew.Level() >= UPGRADED_CREW_LEVEL)
            return true;
    return false;
}

void GoToCrewShopTutorial::Awake() {
    Tutorial::Awake();
    CrewRefresh(true, this);
}

// Leaves the bus first and hands over to the base last. A step that never started writes no end
// line.
void GoToCrewShopTutorial::OnDestroy() {
    CrewRefresh(false, this);
    if (isInitialized)
        hangar_steps::LogEnded(StepName());
    Tutorial::OnDestroy();
}

bool GoToCrewShopTutorial::IsActive() const {
    return !HasUpgradedCrew() && OnPage(page);
}

// Has no guard against a second call. Each step that starts while a crew is already upgraded sets
// the mark and sends TutorialCompleted again, so handlers must bear repeats.
void GoToCrewShopTutorial::InitCrewStep(EventId id, EventInfo* info) {
    Tutorial::Init(id, info);
    index = CREW_UPGRADE;
    page = engine::EnumName(TutorialPages::MainMenu);
    if (HasUpgradedCrew()) {
        // Set before the event is sent, so its handlers see the tutorial as accomplished.
        ProfileInfo::accomplishedTutorials[Tutorials::crewUpgrade] = true;
        EventInfo_I completed(CREW_UPGRADE);
        Dispatcher::Send<EventId::TutorialCompleted>(completed);
    }
}

// Runs after InitCrewStep and replaces the main menu page with the step's own. The exchange
// returns the old flag and sets it, so index and page are written on each call but the start is
// logged on the first alone.
void GoToCrewShopTutorial::NoteStart(TutorialPages own) {
    index = CREW_UPGRADE;
    page = engine::EnumName(own);
    if (!std::exchange(startLogged, true))
        hangar_steps::LogStarted(StepName(), page);
}

void GoToCrewShopTutorial::Init(EventId id, EventInfo* info) {
    InitCrewStep(id, info);
    NoteStart(TutorialPages::MainMenu);
    Refresh(EventId{}, nullptr);
}

void GoToCrewShopTutorial::InstantiateTutorialParts() {
    // The arrow's callback may run later than this method, so it holds a checked reference: a step
    // gone by then adds no message.
    engine::Ref<GoToCrewShopTutorial> self(this);
    const auto message = [self](engine::GameObject*) {
        GoToCrewShopTutorial* step = self.get();
        if (!step)
            return;
        step->InstantiateTutorialPart({.kind = TutorPrefab::TutorialMessage,
                                       .anchor = step->TutorialMessageAnchor(),
                                       .position = {step->MessageXOffset(), 0, 0},
                                       .yPos = step->MessageYOffset(),
                                       .eulerAngles = {},
                                       .partName = MESSAGE_KEY,
                                       .isLocalizationNeded = true,
                                       .parent = nullptr,
                                       .xInParent = true},
                                      {});
    };
    const MainMenuButtons* buttons = MenuButtons();
    const engine::ui::Button* shop = buttons ? buttons->CrewShopBtn() : nullptr;
    TutorialHolder* own = holder.get();
    engine::GameObject* wrapper = own ? own->Wrapper() : nullptr;
    // With no shop button or no wrapper the arrow is left out, and the message is shown at once.
    if (!shop || !wrapper) {
        message(nullptr);
        return;
    }
    // A button at x 300 gets its arrow at x 450, level with the button. The message is made from
    // the arrow's callback.
    engine::Vector3 position = shop->transform()->position();
    position.x += CREW_ARROW_X_OFFSET;
    InstantiateTutorialPart({.kind = TutorPrefab::ArrowPointer,
                             .anchor = TutorialHolder::CamAnchors::middleLeft,
                             .position = position,
                             .yPos = shop->transform()->position().y,
                             .eulerAngles = {0, 0, -90},
                             .partName = "ArrowPointerWrapper",
                             .isLocalizationNeded = false,
                             .parent = wrapper->transform()},
                            message);
}

engine::Routine GoToCrewShopTutorial::RefreshingRoutine() {
    // Runs as soon as the routine is asked for, since this function is not itself a coroutine.
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    return RefreshWithPanelRequest({}, -1);
}

BuyCrewTutorial* BuyCrewTutorial::Instance() {
    return buy;
}

// Gives -1 when the shop is not live or has no crew group. In IsActive that cannot equal an
// installed id minus one, as ids start from 1.
int32_t BuyCrewTutorial::SelectedCrewIndex() {
    const CrewShop* shop = CrewShop::Instance();
    const engine::ui::ToggleButtonGroup* crews = shop ? shop->CrewGroup() : nullptr;
    return crews ? crews->selectedIndex() : -1;
}

void BuyCrewTutorial::Awake() {
    GoToCrewShopTutorial::Awake();
    // Repeats the call the base's Awake has just made, so this step's Refresh is added twice;
    // OnDestroy removes it twice, once here and once in the base.
    CrewRefresh(true, this);
    Subscription(true, EventId::CrewUpgraded, Untyped::Bind(this, &BuyCrewTutorial::OnCrewUpgraded),
                 PRIORITY);
    buy.Take(this);
}

void BuyCrewTutorial::OnDestroy() {
    Subscription(false, EventId::CrewUpgraded, Untyped::Bind(this, &BuyCrewTutorial::OnCrewUpgraded),
                 PRIORITY);
    CrewRefresh(false, this);
    buy.Release(this);
    GoToCrewShopTutorial::OnDestroy();
}

// The tab groups are followed between OnEnable and OnDisable, unlike the bus events, which last
// from Awake to OnDestroy.
void BuyCrewTutorial::OnEnable() {
    GoToCrewShopTutorial::OnEnable();
    FollowTabs(true);
}

// Undoes OnEnable in reverse: the tabs are let go before the base's OnDisable.
void BuyCrewTutorial::OnDisable() {
    FollowTabs(false);
    GoToCrewShopTutorial::OnDisable();
}

void BuyCrewTutorial::FollowTabs(bool on) {
    const CrewShop* shop = CrewShop::Instance();
    if (!shop)
        return;
    // Bound anew on each call; removal relies on a delegate for the same object and method being
    // equal to the one that was added.
    const auto handler =
        engine::Delegate<void(engine::ui::ToggleButtonGroup*)>::Bind(this, &BuyCrewTutorial::OnTabChange);
    // Either group may be missing and is then skipped, so the other is still followed.
    for (engine::ui::ToggleButtonGroup* group : {shop->Tabs(), shop->CrewGroup()}) {
        if (!group)
            continue;
        if (on)
            group->onChange().Add(handler);
        else
            group->onChange().Remove(handler);
    }
}

// Bound to CrewUpgraded alone; CrewUpgradeBought refreshes the step but leaves this flag as it is.
void BuyCrewTutorial::OnCrewUpgraded(EventId, EventInfo*) {
    justUpgradedCrew = true;
}

// Switching to another crew changes the result of IsActive without any bus event, so the refresh
// has to come from here.
void BuyCrewTutorial::OnTabChange(engine::ui::ToggleButtonGroup*) {
    Refresh(EventId{}, nullptr);
}

// The crew list's entries stand in crew id order from 1.
bool BuyCrewTutorial::IsActive() const {
    if (HasUpgradedCrew() || !OnPage(page))
        return false;
    // The module window must exist and its wrapper must be visible in the hierarchy, parents
    // included; being on the crew page is not enough, because the arrow points at a button in that
    // window.
    const HangarModuleWindowBQ* window = HangarModuleWindowBQ::Instance();
    const engine::GameObject* opened = window ? window->Wrapper() : nullptr;
    if (!opened || !opened->activeInHierarchy())
        return false;
    // With crew 3 installed the entry at index 2 must be selected. No installed crew means no
    // arrow.
    const std::optional<int32_t> installed = ProfileInfo::InstalledCrewID();
    return installed && SelectedCrewIndex() == *installed - 1;
}

void BuyCrewTutorial::Init(EventId id, EventInfo* info) {
    InitCrewStep(id, info);
    // Moves the step from the main menu set by InitCrewStep to the crew shop page, before Refresh
    // makes use of it.
    NoteStart(TutorialPages::CrewShopPage);
    Refresh(EventId{}, nullptr);
}

void BuyCrewTutorial::InstantiateTutorialParts() {
    const HangarModuleWindowBQ* window = HangarModuleWindowBQ::Instance();
    const engine::GameObject* button = window ? window->BtnBuy() : nullptr;
    TutorialHolder* own = holder.get();
    engine::GameObject* wrapper = own ? own->Wrapper() : nullptr;
    // There is no message to fall back on here: without the buy button or the wrapper nothing is
    // made.
    if (!button || !wrapper)
        return;
    // The offset is subtracted from x, and the arrow is turned by 90 where the main menu's is
    // turned by -90. The height offset goes in through yPos, and position.y stays that of the
    // button.
    engine::Vector3 position = button->transform()->position();
    position.x -= BuyBtnArrowXOffset();
    InstantiateTutorialPart({.kind = TutorPrefab::ArrowPointer,
                             .anchor = TutorialHolder::CamAnchors::lowerLeft,
                             .position = position,
                             .yPos = position.y + BuyBtnArmoryArrowYOffset(),
                             .eulerAngles = {0, 0, 90},
                             .partName = {},
                             .isLocalizationNeded = false,
                             .parent = wrapper->transform()},
                            {});
}

engine::Routine BuyCrewTutorial::RefreshingRoutine() {
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    // Uses the delayed routine instead of a panel request, since visibility here depends on a
    // window and a selection that may still change in this frame.
    return ShowWrapperAfterTheFrame(engine::Ref<Tutorial>(this));
}

void GoToBattleAfterCrewUpgradeTutorial::Awake() {
    GoToCrewShopTutorial::Awake();
    CrewRefresh(true, this);
    // The binding names Tutorial's method, but the call is virtual and arrives at the
    // CloseTutorial below.
    Subscription(true, EventId::WentToBattle, Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial),
                 PRIORITY);
}

void GoToBattleAfterCrewUpgradeTutorial::OnDestroy() {
    Subscription(false, EventId::WentToBattle, Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial),
                 PRIORITY);
    CrewRefresh(false, this);
    GoToCrewShopTutorial::OnDestroy();
}

// Compares with the tutorial finished last, not with the current one, because by this point the
// crew tutorial is already marked as done. It relies on index having been set by Init.
bool GoToBattleAfterCrewUpgradeTutorial::IsActive() const {
    return ProfileInfo::RecentlyFinishedTutorialIndex() == index && OnPage(page) && HasUpgradedCrew();
}

// Ends without the explicit Refresh that the other two steps make.
void GoToBattleAfterCrewUpgradeTutorial::Init(EventId id, EventInfo* info) {
    InitCrewStep(id, info);
    NoteStart(TutorialPages::MainMenu);
}

void GoToBattleAfterCrewUpgradeTutorial::InstantiateTutorialParts() {
    const MainMenuButtons* buttons = MenuButtons();
    // Makes nothing when the menu or its battle button is missing.
    if (engine::Transform* button = buttons ? buttons->GoToBattleBtn() : nullptr)
        InstantiateArrowToButton(button, {});
}

engine::Routine GoToBattleAfterCrewUpgradeTutorial::RefreshingRoutine() {
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    return RefreshWithPanelRequest({std::type_index(typeid(RightPanel))}, -1);
}

void GoToBattleAfterCrewUpgradeTutorial::CloseTutorial(EventId, EventInfo*) {
    if (TutorialsController* controller = TutorialsController::Instance()) {
        const auto group = controller->tutorialGroups.find(CREW_UPGRADE);
        // Both a missing group and an emptied entry are passed over. The step then destroys its
        // own object, so it ends even when no controller is live.
        if (group != controller->tutorialGroups.end() && group->second)
            Destroy(group->second.get());
    }
    Destroy(gameObject());
}
