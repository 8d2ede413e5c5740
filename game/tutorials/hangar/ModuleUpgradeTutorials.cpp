/*
 * Drives the on-screen hints that lead a player through a module purchase in the hangar and out
 * into battle. Each step listens to bus events and refreshes; its IsActive decides from the active
 * page, the ships' module levels and the flags the purchase steps raise. The three module steps
 * share InitModuleStep, which names the main menu as page, while the buying step then replaces it
 * with the armory. The go-back step reads the buying step through its instance slot, so it
 * refreshes later on ModuleReceived, after that flag is set. OnDestroy undoes the subscriptions
 * Awake made.
 */
#include "game/tutorials/hangar/ModuleUpgradeTutorials.h"

#include <typeindex>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/HangarModuleWindow.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/hangar/RightPanel.h"
#include "game/tutorials/hangar/CamouflageTutorials.h"
#include "game/tutorials/hangar/StepLog.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/tutorials/hangar/VehicleTutorials.h"
#include "game/ui/GUIPager.h"

namespace {

constexpr core::InstanceSlot<BuyModuleUpgradeTutorial> buy{};
constexpr core::InstanceSlot<GoToBattleAfterModuleUpgradeTutorial> battleAfter{};

constexpr const char* MESSAGE_KEY = "tutorialMessage_2";
constexpr int32_t VEHICLE_UPGRADE = static_cast<int32_t>(Tutorials::vehicleUpgrade);
constexpr int PRIORITY = TutorialsController::SUBSCRIBE_PRIORITY;
// The go-back step refreshes after the steps and the controller that react to the same purchase.
constexpr int LATE_PRIORITY = Tutorial::REFRESH_PRIORITY;

using hangar_steps::Subscription;
using hangar_steps::Untyped;

// Each call adds or removes one copy of the step's Refresh on the module events; a step that subscribes twice
// removes twice, so no copy outlives it.
void ModuleRefresh(bool on, Tutorial* step) {
    // Bound through the Tutorial base whichever class calls, so subscribing and unsubscribing
    // build the same handler and the removal can match it.
    const Untyped refresh = Untyped::Bind<Tutorial>(step, &Tutorial::Refresh);
    Subscription(on, EventId::ModuleBought, refresh, PRIORITY);
    Subscription(on, EventId::ModuleReceived, refresh, PRIORITY);
}

// A step shows on no page before its start names its own.
bool OnPage(const std::string& page) {
    return !page.empty() && GUIPager::ActivePageName() == page;
}

}  // namespace

// Stops at the first module of level 1 or more: levels 0, 0, 1 give true, while 0 throughout, or
// no ships, give false. A ship without an upgrades entry is passed over.
bool GoToModuleShopTutorial::HasUpgradedModule() {
    for (const auto& [id, upgrades] : ProfileInfo::vehicleUpgrades.live()) {
        if (!upgrades)
            continue;
        for (const auto& [module, level] : upgrades->ModuleLevels())
            if (level >= 1)
                return true;
    }
    return false;
}

void GoToModuleShopTutorial::Awake() {
    Tutorial::Awake();
    ModuleRefresh(true, this);
}

void GoToModuleShopTutorial::OnDestroy() {
    ModuleRefresh(false, this);
    // A step that was never initialised logged no start, so it logs no end either.
    if (isInitialized)
        hangar_steps::LogEnded(StepName());
    Tutorial::OnDestroy();
}

// The hint goes with the first upgraded module, even on the right page. BuyModuleUpgradeTutorial
// inherits this test and differs only in its page.
bool GoToModuleShopTutorial::IsActive() const {
    return !HasUpgradedModule() && OnPage(page);
}

bool GoToModuleShopTutorial::InitModuleStep(EventId id, EventInfo* info) {
    // Read before the base's Init, so the result tells the state on entry; callers log the start
    // only when it is true.
    const bool first = !isInitialized;
    Tutorial::Init(id, info);
    index = VEHICLE_UPGRADE;
    page = engine::EnumName(TutorialPages::MainMenu);
    if (HasUpgradedModule()) {
        // The mark is set before the event goes out, so a handler that reads the profile finds the
        // tutorial accomplished already. A player who upgraded a module earlier completes it right
        // here.
        ProfileInfo::accomplishedTutorials[Tutorials::vehicleUpgrade] = true;
        EventInfo_I completed(VEHICLE_UPGRADE);
        Dispatcher::Send<EventId::TutorialCompleted>(completed);
    }
    return first;
}

void GoToModuleShopTutorial::Init(EventId id, EventInfo* info) {
    if (InitModuleStep(id, info))
        hangar_steps::LogStarted(StepName(), page);
    Refresh(EventId{}, nullptr);
}

void GoToModuleShopTutorial::InstantiateTutorialParts() {
    // The callbacks below may run after the step is gone, so they hold a Ref and ask it again each
    // time instead of capturing this.
    engine::Ref<GoToModuleShopTutorial> self(this);
    InstantiateCharacter([self](engine::GameObject* character) {
        GoToModuleShopTutorial* step = self.get();
        if (!step)
            return;
        if (!character) {
            engine::Debug::LogError("GoToModuleShopTutorial. character is null!");
            return;
        }
        const engine::Ref<engine::GameObject> made(character);
        const MainMenuButtons* buttons = step->MenuButtons();
        engine::Transform* shop = buttons ? buttons->ModuleShopBtn() : nullptr;
        // Handed to the arrow as its callback, or called directly when there is no shop button, so
        // the character gets its message either way. The argument is not used.
        const auto message = [self, made](engine::GameObject*) {
            if (GoToModuleShopTutorial* after = self.get())
                after->InstantiateMessage(made.get(), MESSAGE_KEY, {});
        };
        if (shop)
            step->InstantiateArrowToButton(shop, message);
        else
            message(nullptr);
    });
}

engine::Routine GoToModuleShopTutorial::RefreshingRoutine() {
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    return RefreshWithPanelRequest({}, VEHICLE_UPGRADE_LESSON_VOICE);
}

BuyModuleUpgradeTutorial* BuyModuleUpgradeTutorial::Instance() {
    return buy;
}

void BuyModuleUpgradeTutorial::Awake() {
    GoToModuleShopTutorial::Awake();
    ModuleRefresh(true, this);
    // Runs ahead of the go-back step's LATE_PRIORITY refresh, so justReceivedModule is already up
    // when GoBackTutorial::IsActive reads it.
    Subscription(true, EventId::ModuleReceived, Untyped::Bind(this, &BuyModuleUpgradeTutorial::OnModuleReceived),
                 PRIORITY);
    buy.Take(this);
}

void BuyModuleUpgradeTutorial::OnDestroy() {
    Subscription(false, EventId::ModuleReceived,
                 Untyped::Bind(this, &BuyModuleUpgradeTutorial::OnModuleReceived), PRIORITY);
    ModuleRefresh(false, this);
    buy.Release(this);
    GoToModuleShopTutorial::OnDestroy();
}

// Raises the flag that GoBackTutorial reads through the slot. Nothing lowers it again, so it holds
// as long as the step lives.
void BuyModuleUpgradeTutorial::OnModuleReceived(EventId, EventInfo*) {
    justReceivedModule = true;
}

void BuyModuleUpgradeTutorial::Init(EventId id, EventInfo* info) {
    const bool first = InitModuleStep(id, info);
    // InitModuleStep has just named the main menu, so the page must be replaced after it, and
    // before the log line and the refresh that use it.
    page = engine::EnumName(TutorialPages::Armory);
    if (first)
        hangar_steps::LogStarted(StepName(), page);
    Refresh(EventId{}, nullptr);
}

void BuyModuleUpgradeTutorial::InstantiateTutorialParts() {
    const HangarModuleWindow* window = HangarModuleWindow::Instance();
    const engine::GameObject* buy = window ? window->BtnBuy() : nullptr;
    if (!buy)
        return;
    // Starts from the button's world position and moves left: with an offset of 80, x 500 becomes
    // 420. The corrected height travels in yPos, while position.y stays the button's own.
    engine::Vector3 position = buy->transform()->position();
    position.x -= BuyBtnArrowXOffset();
    InstantiateTutorialPart({.kind = TutorPrefab::ArrowPointer,
                             .anchor = TutorialHolder::CamAnchors::lowerLeft,
                             .position = position,
                             .yPos = position.y + BuyBtnArmoryArrowYOffset() + GetYPosCorrection(),
                             .eulerAngles = {0, 0, 90},
                             .partName = {},
                             .isLocalizationNeded = false,
                             .parent = nullptr},
                            {});
}

engine::Routine BuyModuleUpgradeTutorial::RefreshingRoutine() {
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    return Tutorial::RefreshingRoutine();
}

GoToBattleAfterModuleUpgradeTutorial* GoToBattleAfterModuleUpgradeTutorial::Instance() {
    return battleAfter;
}

void GoToBattleAfterModuleUpgradeTutorial::Awake() {
    battleAfter.Take(this);
    GoToModuleShopTutorial::Awake();
    ModuleRefresh(true, this);
    // CloseTutorial is virtual, so a handler bound through the base still reaches this class's
    // override. OnDestroy builds the same binding to take it off.
    Subscription(true, EventId::WentToBattle, Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial), PRIORITY);
}

void GoToBattleAfterModuleUpgradeTutorial::OnDestroy() {
    Subscription(false, EventId::WentToBattle, Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial), PRIORITY);
    ModuleRefresh(false, this);
    battleAfter.Release(this);
    GoToModuleShopTutorial::OnDestroy();
}

bool GoToBattleAfterModuleUpgradeTutorial::IsActive() const {
    // Needs a module at level 1 or more, the opposite of the shop step's test, so the two never
    // show together although both belong to the main menu.
    return ProfileInfo::RecentlyFinishedTutorialIndex() == VEHICLE_UPGRADE && OnPage(page) && HasUpgradedModule();
}

void GoToBattleAfterModuleUpgradeTutorial::Init(EventId id, EventInfo* info) {
    if (InitModuleStep(id, info))
        hangar_steps::LogStarted(StepName(), page);
    Refresh(EventId{}, nullptr);
}

void GoToBattleAfterModuleUpgradeTutorial::InstantiateTutorialParts() {
    const MainMenuButtons* buttons = MenuButtons();
    if (engine::Transform* button = buttons ? buttons->GoToBattleBtn() : nullptr)
        InstantiateArrowToButton(button, {});
}

engine::Routine GoToBattleAfterModuleUpgradeTutorial::RefreshingRoutine() {
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    return RefreshWithPanelRequest({std::type_index(typeid(RightPanel))}, -1);
}

// Destroys the group's object first and then the step's own, which goes even when there is no
// controller, no group for this tutorial or an empty entry.
void GoToBattleAfterModuleUpgradeTutorial::CloseTutorial(EventId, EventInfo*) {
    if (TutorialsController* controller = TutorialsController::Instance()) {
        const auto group = controller->tutorialGroups.find(VEHICLE_UPGRADE);
        if (group != controller->tutorialGroups.end() && group->second)
            Destroy(group->second.get());
    }
    Destroy(gameObject());
}

void GoBackTutorial::Awake() {
    Tutorial::Awake();
    holder = GetComponent<TutorialHolder>();
    const Untyped refresh = Untyped::Bind<Tutorial>(this, &Tutorial::Refresh);
    // Each of these events can make IsActive true, so each triggers a refresh, late enough for the
    // purchase steps to have raised their flags. A page change raises no such flag and keeps the
    // normal priority.
    Subscription(true, EventId::ModuleReceived, refresh, LATE_PRIORITY);
    Subscription(true, EventId::CamouflageBought, refresh, LATE_PRIORITY);
    Subscription(true, EventId::VehicleInstalled, refresh, LATE_PRIORITY);
    Subscription(true, EventId::PageChanged, refresh, PRIORITY);
}

void GoBackTutorial::OnDestroy() {
    const Untyped refresh = Untyped::Bind<Tutorial>(this, &Tutorial::Refresh);
    Subscription(false, EventId::ModuleReceived, refresh, LATE_PRIORITY);
    Subscription(false, EventId::CamouflageBought, refresh, LATE_PRIORITY);
    Subscription(false, EventId::VehicleInstalled, refresh, LATE_PRIORITY);
    Subscription(false, EventId::PageChanged, refresh, PRIORITY);
    if (isInitialized)
        hangar_steps::LogEnded(StepName());
    Tutorial::OnDestroy();
}

// The purchase flags say nothing about which tutorial is current, so the index check ties the
// arrow to the right one. A purchase step that is not alive counts as no arrival.
bool GoBackTutorial::IsActive() const {
    if (ProfileInfo::RecentlyFinishedTutorialIndex() != index || !OnPage(page))
        return false;
    const BuyModuleUpgradeTutorial* module = BuyModuleUpgradeTutorial::Instance();
    const BuyPatternTutorial* camouflage = BuyPatternTutorial::Instance();
    if ((module && module->JustReceivedModule()) || (camouflage && camouflage->JustReceivedCamouflage()))
        return true;
    const BuyVehicleTutorial* vehicle = BuyVehicleTutorial::Instance();
    return vehicle && vehicle->JustInstalledVehicle();
}

void GoBackTutorial::Init(EventId id, EventInfo* info) {
    const bool first = !isInitialized;
    Tutorial::Init(id, info);
    if (first)
        hangar_steps::LogStarted(StepName(), page);
}

void GoBackTutorial::InstantiateTutorialParts() {
    const MainMenuButtons* buttons = MenuButtons();
    engine::Transform* back = buttons ? buttons->BackBtn() : nullptr;
    if (!back)
        return;
    // Local coordinates here, where the buy arrow uses world ones; x moves right by its offset.
    engine::Vector3 position = back->localPosition();
    position.x += BackArrowXOffset();
    InstantiateTutorialPart({.kind = TutorPrefab::ArrowPointer,
                             .anchor = TutorialHolder::CamAnchors::upperLeft,
                             .position = position,
                             .yPos = back->localPosition().y + BackArrowYOffset(),
                             .eulerAngles = {0, 0, -135},
                             .partName = "backArrow",
                             .isLocalizationNeded = false,
                             .parent = nullptr},
                            {});
}

engine::Routine GoBackTutorial::RefreshingRoutine() {
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    return Tutorial::RefreshingRoutine();
}
