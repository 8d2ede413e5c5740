/*
 * Draws one armory cell from two sources, the module catalogue in GameData and the installed
 * vehicle's owned state in ProfileInfo, and keeps no copy of either. UpdateElements writes the
 * level text and has UpdateArrowSprite set the marker. It runs on the three bus events subscribed
 * in Awake and when the application returns from a pause. A redraw reads whatever the profile
 * holds at that moment, so the profile has to be changed before such an event is sent.
 */
#include "game/hangar/ModuleShopItemCell.h"

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"
#include "game/data/ModuleData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"

ENGINE_REGISTER_COMPONENT(ModuleShopItemCell, "ModuleShopItemCell");

EntityData* ModuleShopItemCell::Data() const {
    return GetModuleData();
}

ModuleData* ModuleShopItemCell::GetModuleData() const {
    // The result points into the catalogue's own storage, so it is valid no longer than the entry
    // stays there.
    auto found = GameData::moduleInfos->find(moduleType);
    return found == GameData::moduleInfos->end() ? nullptr : &found->second;
}

int32_t ModuleShopItemCell::Level() const {
    const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
    return installed ? installed->GetModuleLevel(moduleType) : 0;
}

void ModuleShopItemCell::UpdateElements() {
    // An inactive cell is left as it stands; a later call after activation brings it up to date.
    if (!Data() || !gameObject()->activeInHierarchy())
        return;
    if (engine::ui::Label* label = lblLevel.get())
        label->SetText(std::to_string(Level()));
    UpdateArrowSprite();
}

// The awaited module keeps its marker also after its time has passed, until the delivery is completed.
void ModuleShopItemCell::UpdateArrowSprite() {
    engine::ui::Sprite* arrow = sprUpgradeArrow.get();
    if (!arrow)
        return;
    const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
    // Awaited wins over upgradable below: a module at level 1 of 3 that is on its way is both, and
    // gets the awaited look.
    const bool awaited = installed && installed->awaitedModule == moduleType;
    const bool upgradable = installed && !installed->IsModuleUpgradedMaximally(moduleType);
    arrow->gameObject()->SetActive(awaited || upgradable);
    if (!awaited && !upgradable)
        return;
    if (changeUpgradeSpriteColorInsteadOfChangingSprite)
        arrow->SetColor(awaited ? awaitedModuleIndicatorColor : moduleIndicatorColor);
    else
        arrow->SetSprite(awaited ? AWAITED_ARROW_SPRITE : ARROW_SPRITE);
}

void ModuleShopItemCell::Awake() {
    Dispatcher::Subscribe<EventId::VehiclesUpgradesReceived, &ModuleShopItemCell::OnUpgradesReceived>(this);
    Dispatcher::Subscribe<EventId::VehicleInstalled, &ModuleShopItemCell::OnVehicleInstalled>(this);
    Dispatcher::Subscribe<EventId::ModuleReceived, &ModuleShopItemCell::OnModuleReceived>(this);
}

void ModuleShopItemCell::OnDestroy() {
    // Mirrors Awake pair by pair; an event subscribed there and left out here would still call the
    // destroyed cell.
    Dispatcher::Unsubscribe<EventId::VehiclesUpgradesReceived, &ModuleShopItemCell::OnUpgradesReceived>(this);
    Dispatcher::Unsubscribe<EventId::VehicleInstalled, &ModuleShopItemCell::OnVehicleInstalled>(this);
    Dispatcher::Unsubscribe<EventId::ModuleReceived, &ModuleShopItemCell::OnModuleReceived>(this);
}

void ModuleShopItemCell::OnApplicationPause(bool paused) {
    if (!paused)
        UpdateElements();
}

void ModuleShopItemCell::Fields(engine::FieldVisitor& f) {
    ShopItemCell::Fields(f);
    f("moduleType", moduleType);
    f("sprUpgradeArrow", sprUpgradeArrow);
    f("lblLevel", lblLevel);
    f("changeUpgradeSpriteColorInsteadOfChangingSprite", changeUpgradeSpriteColorInsteadOfChangingSprite);
    f("moduleIndicatorColor", moduleIndicatorColor);
    f("awaitedModuleIndicatorColor", awaitedModuleIndicatorColor);
}
