/*
 * Fills the button row from the battle loadout and decides when the row is visible. Awake picks
 * the objects of the current layout and subscribes to the bus; from then on events drive the
 * module. The own vehicle's appearance, or a certain lesson during the battle tutorial, leads to
 * Init, which reads the slots afresh, shows the row and binds its buttons. The battle's end hides
 * the row, and a later appearance can show it again. Two flags remember what Awake set up, so that
 * OnDestroy undoes just that.
 */
#include "game/battle/base/VehicleLinks.h"
#include "game/hud/buttons/Module_ConsumableButtons.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/GUIControlSpriteGroups.h"
#include "game/hud/buttons/BattleConsumableButton.h"

ENGINE_REGISTER_COMPONENT(Module_ConsumableButtons, "Module_ConsumableButtons");

namespace {

constexpr int EVENT_PRIORITY = 3;
constexpr int32_t LESSON_GREETINGS = 0;
constexpr int32_t LESSON_USE_SUPER_WEAPON = VehicleLinks::LESSON_USE_SUPER_WEAPON_BQ;

// The titles in which a tutorial lesson, rather than the vehicle's appearance, brings the row up.
bool TutorialTitle() {
    return GameData::IsGame(Game::BeastQuarrels | Game::DeepReign);
}

// An empty slot holds -1, so an id of 0 counts as filled. An empty list has nothing filled.
bool AnyFilled(const std::vector<int32_t>& slots) {
    return std::any_of(slots.begin(), slots.end(), [](int32_t id) { return id >= 0; });
}

}  // namespace

void Module_ConsumableButtons::Fields(engine::FieldVisitor& f) {
    InterfaceModuleBase::Fields(f);
    f("buttonsForTouchInterface", buttonsForTouchInterface);
    f("buttonsForPCInterface", buttonsForPCInterface);
    f("superWeaponsButtonsForTouchInterface", superWeaponsButtonsForTouchInterface);
    f("superWeaponsButtonsForPCInterface", superWeaponsButtonsForPCInterface);
    f("objectsForTouchInterface", objectsForTouchInterface);
    f("objectsForPCInterface", objectsForPCInterface);
}

// The platform is asked on every call, and the result refers to a member list, so it must not be
// kept longer than the module.
const Module_ConsumableButtons::Buttons& Module_ConsumableButtons::ButtonsOfLayout() const {
    return BattleGUI::IsTargetPlatformForShowingJoysticks() ? buttonsForTouchInterface
                                                            : buttonsForPCInterface;
}

const Module_ConsumableButtons::Buttons& Module_ConsumableButtons::SuperWeaponsButtons() const {
    return BattleGUI::IsTargetPlatformForShowingJoysticks() ? superWeaponsButtonsForTouchInterface
                                                            : superWeaponsButtonsForPCInterface;
}

// With consumables disabled the module switches itself off before subscribing to anything, and the
// created flag stays false.
void Module_ConsumableButtons::Awake() {
    if (!GameDataOptions::isConsumableEnabled) {
        gameObject()->SetActive(false);
        return;
    }
    created = true;
    InterfaceModuleBase::Awake();
    Subscribe(true);
    const bool touch = BattleGUI::IsTargetPlatformForShowingJoysticks();
    MiscTools::SetObjectsActivity(objectsForTouchInterface, touch);
    MiscTools::SetObjectsActivity(objectsForPCInterface, !touch);
    // The lesson event is followed only if the battle is a tutorial when the module awakes. The
    // flag keeps that decision for OnDestroy, where the profile may already answer differently.
    if (TutorialTitle() && ProfileInfo::IsBattleTutorial()) {
        tutorialSubscribed = true;
        Dispatcher::Subscribe<EventId::BattleLessonStarted, &Module_ConsumableButtons::OnBattleLessonStarted>(
            this, EVENT_PRIORITY);
    }
}

void Module_ConsumableButtons::OnDestroy() {
    // If Awake stopped early, neither the base class nor the bus was set up, so there is nothing
    // to undo.
    if (!created)
        return;
    InterfaceModuleBase::OnDestroy();
    Subscribe(false);
    if (tutorialSubscribed)
        Dispatcher::Unsubscribe<EventId::BattleLessonStarted,
                                &Module_ConsumableButtons::OnBattleLessonStarted>(this);
}

// Both halves have to name the same events and handlers: one that is subscribed but not
// unsubscribed would leave the bus calling a destroyed module.
void Module_ConsumableButtons::Subscribe(bool on) {
    if (on) {
        Dispatcher::Subscribe<EventId::MainTankAppeared, &Module_ConsumableButtons::OnMainTankAppeared>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::BattleEnd, &Module_ConsumableButtons::OnBattleEnd>(this,
                                                                                          EVENT_PRIORITY);
        return;
    }
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &Module_ConsumableButtons::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::BattleEnd, &Module_ConsumableButtons::OnBattleEnd>(this);
}

// Until the battle tutorial is completed the appearance is ignored, and the lesson handler calls
// Init instead. SkyLancer binds its row regardless of the tutorial.
void Module_ConsumableButtons::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    if (ProfileInfo::IsBattleTutorialCompleted() || GameData::IsGame(Game::SkyLancer))
        Init();
}

void Module_ConsumableButtons::OnBattleEnd(EventInfo_I&) {
    SetActive(false);
}

void Module_ConsumableButtons::OnBattleLessonStarted(EventInfo_I& info) {
    // The animal title's row waits for the super-weapon lesson, whose tap hint goes onto its first button.
    if (GameData::IsGame(Game::BeastQuarrels)) {
        // Other lessons leave the row as it is.
        if (info.int1 != LESSON_USE_SUPER_WEAPON)
            return;
        Init();
        if (!buttonsForTouchInterface.empty())
            if (const BattleConsumableButton* first = buttonsForTouchInterface.front().get())
                placeTutorialTapHint(first->transform()->position());
        return;
    }
    if (!GameData::IsGame(Game::DeepReign) || info.int1 != LESSON_GREETINGS)
        return;
    // Init comes first because it activates the row; the sprite groups of both layouts are
    // switched off afterwards. The buttons are thus bound to their slots while their sprite groups
    // start out hidden.
    Init();
    GUIControlSpriteGroups::SetActiveSpriteGroups(
        GUIControlSpriteGroups::ConsumableButtonsForTouchInterface(), false);
    GUIControlSpriteGroups::SetActiveSpriteGroups(GUIControlSpriteGroups::ConsumableButtonsForPCInterface(),
                                                  false);
}

// The order matters. Buttons of an empty loadout are deactivated first, then the row is shown, and
// binding comes last because InitButtons skips inactive buttons. The slots are read on each call,
// so a new appearance picks up the current loadout.
void Module_ConsumableButtons::Init() {
    const std::vector<int32_t> consumables = consumableSlots();
    const std::vector<int32_t> superWeapons = superWeaponSlots();
    const int32_t capacity = GameDataOptions::consumablesInventoryCapacity;
    const int32_t superCapacity = GameDataOptions::consumablesSuperWeaponInventoryCapacity;
    ActiveButtons(ButtonsOfLayout(), consumables, capacity, false);
    if (!SuperWeaponsButtons().empty())
        ActiveButtons(SuperWeaponsButtons(), superWeapons, superCapacity, false);
    SetActive(true);
    // Super weapons are numbered after the consumables. With a consumable capacity of 3, the
    // consumables get indices 0 to 2 and the first super weapon gets 3. The offset is the
    // capacity, not the number of filled slots, so the indices don't shift when a slot is empty.
    InitButtons(ButtonsOfLayout(), consumables, capacity, 0);
    if (!SuperWeaponsButtons().empty())
        InitButtons(SuperWeaponsButtons(), superWeapons, superCapacity, capacity);
}

// One filled slot is enough to leave all the buttons untouched: {-1, 7} changes nothing, {-1, -1}
// applies the flag. Buttons beyond the count keep their state, and empty references are skipped.
void Module_ConsumableButtons::ActiveButtons(const Buttons& buttons, const std::vector<int32_t>& slots,
                                             int32_t count, bool active) {
    if (AnyFilled(slots))
        return;
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(buttons.size()); ++i)
        if (BattleConsumableButton* button = buttons[i].get())
            button->gameObject()->SetActive(active);
}

void Module_ConsumableButtons::InitButtons(const Buttons& buttons, const std::vector<int32_t>& slots,
                                           int32_t count, int32_t firstIndex) {
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(buttons.size()); ++i) {
        BattleConsumableButton* button = buttons[i].get();
        // This tests the button's own flag, not whether its parents are active, so it picks out
        // the buttons that were switched off individually.
        if (!button || !button->gameObject()->activeSelf())
            continue;
        // The slot list may be shorter than the row; the remaining buttons are bound as empty.
        // With slots {5} and a count of 3, the ids are 5, -1 and -1.
        const int32_t id = i < static_cast<int32_t>(slots.size()) ? slots[i] : -1;
        button->Init(id, i + firstIndex);
    }
}
