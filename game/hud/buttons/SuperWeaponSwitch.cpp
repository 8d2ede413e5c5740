/*
 * Chooses between fire and super-weapon buttons, and makes the super-weapon button react to
 * aiming. The first component reads the super-weapon inventory once in Awake and applies the
 * result in Start. The second listens for aiming events and passes those of the own vehicle to the
 * button of the current layout. Both register themselves as the shared instance in Awake and give
 * that up in OnDestroy.
 */
#include "game/hud/buttons/SuperWeaponSwitch.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/hud/BattleGUI.h"
#include "game/hud/HudPeers.h"
#include "game/hud/buttons/BattleConsumableButton.h"

ENGINE_REGISTER_COMPONENT(FireButtonSwitcherToSuperWeapon, "FireButtonSwitcherToSuperWeapon");
ENGINE_REGISTER_COMPONENT(SuperWeaponLayerSL, "SuperWeaponLayerSL");

namespace {
constexpr int EVENT_PRIORITY = 3;
}  // namespace

void FireButtonSwitcherToSuperWeapon::Awake() {
    instance.Take(this);
    // Decided here rather than in Start, so the answer is ready before the wrappers are switched.
    isSuperWeaponUse = !SuperWeaponsInventoryPanel::GetSuperWeaponsInventoryDic().empty();
}

void FireButtonSwitcherToSuperWeapon::Start() {
    SwitchToSuperWeaponButton(isSuperWeaponUse);
}

void FireButtonSwitcherToSuperWeapon::OnDestroy() {
    instance.Release(this);
}

// The two groups always get opposite states, and empty references are skipped. The stored
// isSuperWeaponUse is not changed, so a later call alters what is shown but not what
// IsSuperWeaponUse reports.
void FireButtonSwitcherToSuperWeapon::SwitchToSuperWeaponButton(bool flag) {
    for (const engine::Ref<engine::GameObject>& wrapper : wrapperSuperWeaponButtons)
        if (engine::GameObject* object = wrapper.get())
            object->SetActive(flag);
    for (const engine::Ref<engine::GameObject>& wrapper : wrapperFireButtons)
        if (engine::GameObject* object = wrapper.get())
            object->SetActive(!flag);
}

void FireButtonSwitcherToSuperWeapon::Fields(engine::FieldVisitor& f) {
    f("wrapperFireButtons", wrapperFireButtons);
    f("wrapperSuperWeaponButtons", wrapperSuperWeaponButtons);
}

void SuperWeaponLayerSL::Awake() {
    instance.Take(this);
    Dispatcher::Subscribe<EventId::SuperWeaponAimed, &SuperWeaponLayerSL::OnSuperWeaponAimed>(this,
                                                                                              EVENT_PRIORITY);
}

void SuperWeaponLayerSL::OnDestroy() {
    instance.Release(this);
    Dispatcher::Unsubscribe<EventId::SuperWeaponAimed, &SuperWeaponLayerSL::OnSuperWeaponAimed>(this);
}

// The result is null when the layout's button is not assigned, so callers have to check it.
BattleConsumableButton* SuperWeaponLayerSL::SuperWeaponButton() const {
    return BattleGUI::IsTargetPlatformForShowingJoysticks() ? superWeaponButtonTouchIface.get()
                                                            : superWeaponButtonNonTouchIface.get();
}

// The event names its vehicle by id, and it may be another player's or one that can't be found;
// both are ignored. The flag is handed on as it came, so the same path serves the start and the
// end of aiming.
void SuperWeaponLayerSL::OnSuperWeaponAimed(EventInfo_IB& info) {
    const VehicleController* vehicle = hud::ShipOf(info.int1);
    if (vehicle == nullptr || !vehicle->IsMain())
        return;
    if (BattleConsumableButton* button = SuperWeaponButton())
        button->StartBlinking(info.bool1);
}

void SuperWeaponLayerSL::Fields(engine::FieldVisitor& f) {
    f("superWeaponButtonTouchIface", superWeaponButtonTouchIface);
    f("superWeaponButtonNonTouchIface", superWeaponButtonNonTouchIface);
}
