/*
 * Shows one of several prepared hints, chosen by the active page, the consumables tab and whether
 * a super weapon is owned. Page changes, purchases, tab and mode toggles all end in ActualStep,
 * which switches the hint objects and remakes the map arrow. Awake takes the slot and subscribes,
 * and the subscribed flag then tells OnEnable and OnDestroy whether that happened. The bus
 * subscriptions last until OnDestroy, so the step follows pages and departures even while its
 * object is off.
 */
#include "game/tutorials/hangar/SuperWeaponTutorial.h"

#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/bank/ConsumablesPage.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/hangar/MapSelection.h"
#include "game/hangar/MapSelectorItem.h"
#include "game/tutorials/hangar/StepLog.h"
#include "game/tutorials/hangar/TutorialsController.h"
#include "game/ui/GUIPager.h"

ENGINE_REGISTER_COMPONENT(GoToSuperWeaponTutorial, "GoToSuperWeaponTutorial");

namespace {

// The purchase, once seen, counts for the rest of the run, whatever scene comes.
struct SuperWeaponState {
    bool hasSuperWeaponBought = false;
};

constexpr core::InstanceSlot<GoToSuperWeaponTutorial> instance{};
constexpr const char* STEP_NAME = "GoToSuperWeaponTutorial";
constexpr int PRIORITY = TutorialsController::SUBSCRIBE_PRIORITY;
constexpr int MIN_LEVEL = 2;
constexpr float ARROW_BELOW_CARD = -230;
constexpr float ARROW_TILT = 45;

using hangar_steps::Subscription;
using hangar_steps::Untyped;

// Calls visit for each super weapon until one call returns true. Without a catalogue, and for
// entries that are empty or of another type, nothing is visited, so callers keep the false they
// started with.
template <class Visit>
void ForEachSuperWeapon(const Visit& visit) {
    if (!GameData::consumableInfos)
        return;
    for (const auto& [id, entry] : *GameData::consumableInfos)
        if (const auto* info = dynamic_cast<const ConsumableInfo*>(entry.get()); info && info->isSuperWeapon)
            if (visit(*info))
                return;
}

}  // namespace

GoToSuperWeaponTutorial* GoToSuperWeaponTutorial::Instance() {
    return instance;
}

bool GoToSuperWeaponTutorial::HasSuperWeaponBought() {
    bool& bought = engine::Live<SuperWeaponState>().hasSuperWeaponBought;
    // The lambda assigns and returns in one go, so the search stops at the first weapon with a
    // count of 1 or more. Hidden weapons count here, unlike in CheckIfEnoughMoney.
    if (!bought)
        ForEachSuperWeapon([&bought](const ConsumableInfo& info) { return bought = info.Count() >= 1; });
    return bought;
}

bool GoToSuperWeaponTutorial::CheckIfEnoughMoney() {
    if (HasSuperWeaponBought())
        return true;
    // Ownership was asked first, so a player below level 2 who owns a super weapon still passes.
    if (ProfileInfo::Level() < MIN_LEVEL)
        return false;
    bool affordable = false;
    // Stops at the first visible weapon the player can pay. With 29 gold, a visible one at 30 and
    // a hidden one at 10 both give false.
    ForEachSuperWeapon([&affordable](const ConsumableInfo& info) {
        return affordable = !info.isHidden && ProfileInfo::CanBuy(info.Price());
    });
    return affordable;
}

void GoToSuperWeaponTutorial::Inject(engine::di::Container& container) {
    // May find nothing, which is why each use of mapSelection checks it first.
    mapSelection = container.TryResolve<MapSelection>();
}

void GoToSuperWeaponTutorial::Fields(engine::FieldVisitor& f) {
    f("tutorSteps", tutorSteps);
    f("arrowPointerToMapframesCreator", arrowPointerToMapframesCreator);
}

// Without the consumables page there is nothing to lead to: the step stays off for good.
void GoToSuperWeaponTutorial::Awake() {
    if (!ConsumablesPage::Instance()) {
        gameObject()->SetActive(false);
        return;
    }
    instance.Take(this);
    Subscribe(true);
    CheckIfEnoughMoney();
    CheckPageWrapper(nullptr);
}

void GoToSuperWeaponTutorial::OnDestroy() {
    // A step that switched itself off in Awake took no slot and no subscriptions, so there is
    // nothing to undo.
    if (!subscribed)
        return;
    Subscribe(false);
    if (ConsumablesPage::Instance())
        if (engine::ui::ToggleButtonGroup* tabs = consumablesToggleButton.get())
            tabs->onChange() -= engine::MakeDelegate(this, &GoToSuperWeaponTutorial::OnTabChanged);
    instance.Release(this);
}

void GoToSuperWeaponTutorial::Subscribe(bool on) {
    subscribed = on;
    const Untyped page = Untyped::Bind(this, &GoToSuperWeaponTutorial::CheckPage);
    Subscription(on, EventId::PageChanged, page, PRIORITY);
    Subscription(on, EventId::ConsumableBought, page, PRIORITY);
    Subscription(on, EventId::WentToBattle, Untyped::Bind(this, &GoToSuperWeaponTutorial::WentToBattle),
                 PRIORITY);
}

void GoToSuperWeaponTutorial::OnEnable() {
    if (!subscribed)
        return;
    // May switch the object off again from inside its own enabling; the method then returns before
    // it adds any toggle handler.
    gameObject()->SetActive(CheckIfEnoughMoney());
    if (!gameObject()->activeSelf())
        return;
    if (const ConsumablesPage* page = ConsumablesPage::Instance()) {
        // The page may offer another tab group than last time, so the handler comes off the old
        // one first. Removing before adding keeps a single copy however often the step is enabled.
        if (engine::ui::ToggleButtonGroup* old = consumablesToggleButton.get())
            old->onChange() -= engine::MakeDelegate(this, &GoToSuperWeaponTutorial::OnTabChanged);
        consumablesToggleButton = page->Tabs();
        if (engine::ui::ToggleButtonGroup* tabs = consumablesToggleButton.get()) {
            tabs->onChange() -= engine::MakeDelegate(this, &GoToSuperWeaponTutorial::OnTabChanged);
            tabs->onChange() += engine::MakeDelegate(this, &GoToSuperWeaponTutorial::OnTabChanged);
        }
    }
    if (engine::ui::ToggleButtonGroup* modes = mapSelection ? mapSelection->ModeButtonGroup() : nullptr) {
        modes->onChange() -= engine::MakeDelegate(this, &GoToSuperWeaponTutorial::CheckPageWrapper);
        modes->onChange() += engine::MakeDelegate(this, &GoToSuperWeaponTutorial::CheckPageWrapper);
    }
}

void GoToSuperWeaponTutorial::OnDisable() {
    if (engine::GameObject* arrow = arrowClone.get())
        Destroy(arrow);
    arrowClone = nullptr;
    // The mode handler goes with each disable, while the tab handler stays until OnDestroy or the
    // next OnEnable takes it off.
    if (engine::ui::ToggleButtonGroup* modes = mapSelection ? mapSelection->ModeButtonGroup() : nullptr)
        modes->onChange() -= engine::MakeDelegate(this, &GoToSuperWeaponTutorial::CheckPageWrapper);
}

void GoToSuperWeaponTutorial::CheckPage(EventId, EventInfo*) {
    CheckPageWrapper(nullptr);
}

void GoToSuperWeaponTutorial::CheckPageWrapper(engine::ui::ToggleButtonGroup*) {
    const std::string page = GUIPager::ActivePageName();
    if (page == "MainMenu") {
        ActualStep(MainMenuHint);
    } else if (page == "MapSelection") {
        ActualStep(MapSelectionHint);
    } else if (page == ConsumablesPage::PAGE_NAME) {
        ActualStep(ConsumablesHint);
        // Refines the hint just set: an owned weapon or the super weapon tab replaces
        // ConsumablesHint.
        CheckSuperWeaponTab();
    } else {
        ActualStep(NoHint);
    }
}

void GoToSuperWeaponTutorial::ActualStep(int step) {
    // NoHint is -1 and equals no index, so it turns every hint off. The cast keeps that comparison
    // signed.
    for (std::size_t i = 0; i < tutorSteps.size(); ++i)
        if (engine::GameObject* hint = tutorSteps[i].get())
            hint->SetActive(static_cast<int>(i) == step);
    if (step == MapSelectionHint)
        RemakeArrow();
    // The log follows what the player can see: a hint of a step that is off shows nothing.
    const int seen = gameObject()->activeInHierarchy() ? step : NoHint;
    // Logs changes only: 0 to 0 is silent, 0 to -1 is silent too, and a return to 0 is logged
    // again.
    if (seen != shownHint && seen != NoHint)
        engine::Debug::Log(core::Format("[Tutorial] {0} shows hint {1} on the page '{2}'.", STEP_NAME, seen,
                                        GUIPager::ActivePageName()));
    shownHint = seen;
}

// The arrow hangs on the first card's clickable item, so it scrolls with the list.
void GoToSuperWeaponTutorial::RemakeArrow() {
    if (engine::GameObject* old = arrowClone.get())
        Destroy(old);
    arrowClone = nullptr;
    const MapSelection* page = mapSelection.get();
    // Two cards are needed, as the arrow hangs on the first but takes its depth from the second.
    // With fewer, the old arrow is gone and none replaces it.
    if (!page || page->MapSelectors().size() < 2 || !arrowPointerToMapframesCreator)
        return;
    const MapSelectorItem* first = page->MapSelectors()[0].get();
    const MapSelectorItem* second = page->MapSelectors()[1].get();
    engine::ui::Button* item = first ? first->UiItem() : nullptr;
    if (!item || !second || !second->UiItem())
        return;
    engine::GameObject* arrow =
        engine::Instantiate(arrowPointerToMapframesCreator.get(), engine::Vector3::zero(),
                            engine::Quaternion::identity(), item->transform());
    if (!arrow)
        return;
    const float z = second->UiItem()->transform()->localPosition().z;
    arrow->transform()->SetLocalPosition({0, ARROW_BELOW_CARD, z});
    arrow->transform()->SetLocalEulerAngles({0, 0, ARROW_TILT});
    arrowClone = arrow;
    // Page events arrive even while the step is off, so an arrow made then starts hidden.
    arrow->SetActive(gameObject()->activeInHierarchy());
}

void GoToSuperWeaponTutorial::CheckSuperWeaponTab() {
    // Ownership wins over the tab: with a weapon owned, tab 2 still gives OwnedHint.
    if (HasSuperWeaponBought()) {
        ActualStep(OwnedHint);
        return;
    }
    const engine::ui::ToggleButtonGroup* tabs = consumablesToggleButton.get();
    ActualStep(tabs && tabs->selectedIndex() == SUPER_WEAPON_TAB ? SuperWeaponTabHint : ConsumablesHint);
}

void GoToSuperWeaponTutorial::OnTabChanged(engine::ui::ToggleButtonGroup*) {
    CheckSuperWeaponTab();
}

// Nothing is sent: the next run of the chooser moves on.
void GoToSuperWeaponTutorial::WentToBattle(EventId, EventInfo*) {
    if (!HasSuperWeaponBought())
        return;
    // The mark must precede SaveToServer, so that the document sent carries it.
    ProfileInfo::accomplishedTutorials[Tutorials::buySuperWeapons] = true;
    ProfileInfo::SaveToServer();
    hangar_steps::LogEnded(STEP_NAME);
}
