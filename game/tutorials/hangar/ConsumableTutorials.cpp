/*
 * Leads the player from the main menu to the consumables page and, once a consumable is held, on
 * to the battle button. The three steps share one start, InitConsumableStep, which fills index and
 * page; each then logs its start and calls Refresh. Whether a step shows follows from the active
 * page, the player's level and the inventory, so a purchase is followed through the event bus, and
 * every subscription made in Awake is taken back in OnDestroy. The slots below hold the live
 * purchase and battle steps for their Instance methods.
 */
#include "game/tutorials/hangar/ConsumableTutorials.h"

#include <typeindex>

#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/bank/ConsumablesPageBQ.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ConsumableProfileData.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/MainMenuButtons.h"
#include "game/hangar/RightPanel.h"
#include "game/tutorials/hangar/StepLog.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/ui/GUIPager.h"

namespace {

// Filled by Take in the step's Awake and emptied by Release in its OnDestroy, so Instance follows
// the step's life.
constexpr core::InstanceSlot<BuyAmmunitionTutorial> buy{};
constexpr core::InstanceSlot<GoToBattleAfterBuyAmmunition> battleAfter{};

constexpr const char* MESSAGE_KEY = "tutorialMessage_1_2";
constexpr int32_t BUY_CONSUMABLE = static_cast<int32_t>(Tutorials::buyConsumable);
constexpr int PRIORITY = TutorialsController::SUBSCRIBE_PRIORITY;
// Where the arrows stand beside what they point at.
constexpr float PAGE_BUTTON_ARROW_X_OFFSET = 150;
constexpr float TABS_ARROW_X_OFFSET = -170;
constexpr float TABS_ARROW_Y_OFFSET = -370;

using hangar_steps::Subscription;
using hangar_steps::Untyped;

// Adding and removing go through the same binding of step and method, so a call with false undoes
// one with true. Keep the calls paired in Awake and OnDestroy, or the bus would go on calling a
// destroyed step.
void PurchaseRefresh(bool on, Tutorial* step) {
    Subscription(on, EventId::ConsumableBought, Untyped::Bind<Tutorial>(step, &Tutorial::Refresh), PRIORITY);
}

// An empty page name matches nothing, even if the pager has no active page name either. A step
// whose page is not set yet therefore does not show.
bool OnPage(const std::string& page) {
    return !page.empty() && GUIPager::ActivePageName() == page;
}

// Null when the step has no holder or the holder has no wrapper; callers must test it before using
// it as a parent.
engine::Transform* WrapperOf(const Tutorial& step) {
    TutorialHolder* own = step.Holder();
    engine::GameObject* wrapper = own ? own->Wrapper() : nullptr;
    return wrapper ? wrapper->transform() : nullptr;
}

}  // namespace

// An entry in the inventory is not enough by itself: HaveConsumable decides for each id whether it
// counts.
bool GoToAmmunitionTutorial::HasConsumable() {
    for (const auto& [id, owned] : ProfileInfo::consumableInventory.live())
        if (ProfileInfo::HaveConsumable(id))
            return true;
    return false;
}

// The level must be above the availability level, not equal to it: a consumable with availability
// level 3 counts from player level 4 (4 >= 3 + 1). Without a catalogue the answer is false, and
// entries that are not a ConsumableInfo are skipped.
bool GoToAmmunitionTutorial::HasRequiredLevel() {
    if (!GameData::consumableInfos)
        return false;
    for (const auto& [id, entry] : *GameData::consumableInfos)
        if (const auto* info = dynamic_cast<const ConsumableInfo*>(entry.get());
            info && ProfileInfo::Level() >= info->availabilityLevel + 1)
            return true;
    return false;
}

void GoToAmmunitionTutorial::Awake() {
    Tutorial::Awake();
    PurchaseRefresh(true, this);
}

// The end is logged just for a step that had started, so the log's start and end lines stay in
// pairs. The base's OnDestroy comes last, after the step has left the bus.
void GoToAmmunitionTutorial::OnDestroy() {
    PurchaseRefresh(false, this);
    if (isInitialized)
        hangar_steps::LogEnded(StepName());
    Tutorial::OnDestroy();
}

// The step hides itself as soon as a consumable is held, without waiting for the tutorial index to
// move on.
bool GoToAmmunitionTutorial::IsActive() const {
    return ProfileInfo::TutorialIndex() == BUY_CONSUMABLE && OnPage(page) && HasRequiredLevel() &&
           !HasConsumable();
}

void GoToAmmunitionTutorial::MarkIfOwned() {
    if (!HasConsumable())
        return;
    // The mark is set before the event goes out, so handlers of TutorialCompleted already find the
    // tutorial accomplished.
    ProfileInfo::accomplishedTutorials[Tutorials::buyConsumable] = true;
    EventInfo_I completed(BUY_CONSUMABLE);
    Dispatcher::Send<EventId::TutorialCompleted>(completed);
}

// The result tells the derived Init whether to go on. On a repeated call it returns before
// anything is touched, so a page that a derived step has set since is not put back to the main
// menu.
bool GoToAmmunitionTutorial::InitConsumableStep(EventId id, EventInfo* info) {
    if (isInitialized)
        return false;
    Tutorial::Init(id, info);
    index = BUY_CONSUMABLE;
    page = engine::EnumName(TutorialPages::MainMenu);
    MarkIfOwned();
    return true;
}

void GoToAmmunitionTutorial::Init(EventId id, EventInfo* info) {
    if (!InitConsumableStep(id, info))
        return;
    hangar_steps::LogStarted(StepName(), page);
    // There is no event behind this first refresh, hence the empty id and null info; handlers
    // reached through it must not read the info.
    Refresh(EventId{}, nullptr);
}

void GoToAmmunitionTutorial::InstantiateTutorialParts() {
    // The message is made in a callback that may run after this call has returned. It holds an
    // engine::Ref and checks it, so a step destroyed in the meantime makes no message.
    engine::Ref<GoToAmmunitionTutorial> self(this);
    const auto message = [self](engine::GameObject*) {
        GoToAmmunitionTutorial* step = self.get();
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
    const engine::ui::Button* opener = buttons ? buttons->ConsumablePageBtn() : nullptr;
    engine::Transform* wrapper = WrapperOf(*this);
    // Without a button to point at, or a wrapper to hang the arrow on, the message is still shown,
    // by calling the callback directly.
    if (!opener || !wrapper) {
        message(nullptr);
        return;
    }
    // The arrow keeps the button's height and moves 150 to the right: a button at x 300, y 100
    // gets its arrow at x 450, y 100. The message follows as the arrow's callback.
    engine::Vector3 position = opener->transform()->position();
    position.x += PAGE_BUTTON_ARROW_X_OFFSET;
    InstantiateTutorialPart({.kind = TutorPrefab::ArrowPointer,
                             .anchor = TutorialHolder::CamAnchors::lowerLeft,
                             .position = position,
                             .yPos = opener->transform()->position().y,
                             .eulerAngles = {0, 0, -90},
                             .partName = "ArrowPointerWrapper",
                             .isLocalizationNeded = false,
                             .parent = wrapper},
                            message);
}

engine::Routine GoToAmmunitionTutorial::RefreshingRoutine() {
    // This is a plain function, not a coroutine, so the note is taken when the routine is
    // requested and not when it first runs.
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    return RefreshWithPanelRequest({}, -1);
}

BuyAmmunitionTutorial* BuyAmmunitionTutorial::Instance() {
    return buy;
}

void BuyAmmunitionTutorial::Awake() {
    GoToAmmunitionTutorial::Awake();
    // The base's Awake has already made this subscription, so the call is made twice here;
    // OnDestroy makes the removing call twice to match.
    PurchaseRefresh(true, this);
    buy.Take(this);
}

void BuyAmmunitionTutorial::OnDestroy() {
    PurchaseRefresh(false, this);
    buy.Release(this);
    GoToAmmunitionTutorial::OnDestroy();
}

void BuyAmmunitionTutorial::Init(EventId id, EventInfo* info) {
    if (!InitConsumableStep(id, info))
        return;
    // InitConsumableStep has just set the main menu. The page must be replaced before the log and
    // the refresh, because the inherited IsActive compares this name with the active page.
    page = engine::EnumName(TutorialPages::AmmunitionPage);
    hangar_steps::LogStarted(StepName(), page);
    Refresh(EventId{}, nullptr);
}

void BuyAmmunitionTutorial::InstantiateTutorialParts() {
    // The local page hides the step's own page member, which is a name. The cast gives null both
    // for no live page and for a page of another class, and then no arrow is made.
    const auto* page = dynamic_cast<const ConsumablesPageBQ*>(ConsumablesPage::Instance());
    const engine::ui::ToggleButtonGroup* tabs = page ? page->Tabs() : nullptr;
    if (!tabs)
        return;
    // Tabs at x 400, y 300 put the arrow at x 230 with yPos -70 (300 - 370). The height goes in
    // through yPos, while position.y keeps the tabs' own value.
    engine::Vector3 position = tabs->transform()->position();
    position.x += TABS_ARROW_X_OFFSET;
    InstantiateTutorialPart({.kind = TutorPrefab::ArrowPointer,
                             .anchor = TutorialHolder::CamAnchors::lowerLeft,
                             .position = position,
                             .yPos = position.y + TABS_ARROW_Y_OFFSET,
                             .eulerAngles = {0, 0, 90},
                             .partName = "ArrowPointerWrapper",
                             .isLocalizationNeded = false,
                             .parent = nullptr},
                            {});
}

engine::Routine BuyAmmunitionTutorial::RefreshingRoutine() {
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    // Calls Tutorial's routine directly and so passes over the parent step's panel request.
    return Tutorial::RefreshingRoutine();
}

GoToBattleAfterBuyAmmunition* GoToBattleAfterBuyAmmunition::Instance() {
    return battleAfter;
}

void GoToBattleAfterBuyAmmunition::Awake() {
    battleAfter.Take(this);
    GoToAmmunitionTutorial::Awake();
    Subscription(true, EventId::AfterHangarInit, Untyped::Bind<Tutorial>(this, &Tutorial::Refresh), PRIORITY);
    // CloseTutorial is virtual, so binding it through Tutorial still reaches the override below,
    // which ends the whole group when the player leaves for battle.
    Subscription(true, EventId::WentToBattle, Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial),
                 PRIORITY);
}

void GoToBattleAfterBuyAmmunition::OnDestroy() {
    Subscription(false, EventId::WentToBattle, Untyped::Bind<Tutorial>(this, &Tutorial::CloseTutorial),
                 PRIORITY);
    Subscription(false, EventId::AfterHangarInit, Untyped::Bind<Tutorial>(this, &Tutorial::Refresh),
                 PRIORITY);
    battleAfter.Release(this);
    GoToAmmunitionTutorial::OnDestroy();
}

// Asks for the opposite of the first step's HasConsumable test, so the two steps on the main menu
// are never active together.
bool GoToBattleAfterBuyAmmunition::IsActive() const {
    return HasRequiredLevel() && HasConsumable() && OnPage(page);
}

// A consumable owned at the start is recorded once more here, so such a start says TutorialCompleted twice.
void GoToBattleAfterBuyAmmunition::Init(EventId id, EventInfo* info) {
    if (!InitConsumableStep(id, info))
        return;
    MarkIfOwned();
    hangar_steps::LogStarted(StepName(), page);
    Refresh(EventId{}, nullptr);
}

void GoToBattleAfterBuyAmmunition::InstantiateTutorialParts() {
    const MainMenuButtons* buttons = MenuButtons();
    // Without the menu or its battle button the step makes no part at all; it has no message to
    // fall back on.
    if (engine::Transform* button = buttons ? buttons->GoToBattleBtn() : nullptr)
        InstantiateArrowToButton(button, {});
}

engine::Routine GoToBattleAfterBuyAmmunition::RefreshingRoutine() {
    hangar_steps::NoteShowing(StepName(), page, IsActive(), shownInLog);
    // The request names RightPanel by its type, where the first step passes an empty list.
    return RefreshWithPanelRequest({std::type_index(typeid(RightPanel))}, -1);
}

void GoToBattleAfterBuyAmmunition::CloseTutorial(EventId, EventInfo*) {
    if (TutorialsController* controller = TutorialsController::Instance()) {
        // The group may be absent from the map or its entry may be empty, so both are tested. The
        // step's own object is destroyed in any case, which ends the step even without a
        // controller or group.
        const auto group = controller->tutorialGroups.find(BUY_CONSUMABLE);
        if (group != controller->tutorialGroups.end() && group->second)
            Destroy(group->second.get());
    }
    Destroy(gameObject());
}
