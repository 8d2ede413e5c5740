/*
 * Answers a vehicle's weapon values and turns button presses into consumable uses. InitConsumables
 * fills the vehicle's consumables map by id, and the lookups find only what is in that map.
 * UseConsumablesByInput turns a button into a position, the inventory panel's list turns the
 * position into an id, and GetConsumable turns the id into the slot whose Use decides the result.
 */
#include "game/battle/vehicles/VehicleWeapons.h"

#include <iterator>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"

namespace {
// The rate of fire of the guided missile, which no record carries.
constexpr float DEFAULT_ROCKET_FIRE_RATE = 6;

// An action's place here is the position it uses, so "Use Consumable 1" takes position 0 of the
// list.
constexpr const char* USE_CONSUMABLE_ACTIONS[] = {"Use Consumable 1", "Use Consumable 2", "Use Consumable 3"};
constexpr const char* USE_SUPER_WEAPON_ACTION = "Use Super Weapon";

// The id at a position of a slot list; none outside it or without the list.
std::optional<int32_t> SlotAt(const std::optional<std::vector<int32_t>>& list, int index) {
    // In a list of three, positions 0 to 2 give an id, -1 and 3 none.
    if (index < 0 || !list || static_cast<std::size_t>(index) >= list->size())
        return std::nullopt;
    return (*list)[static_cast<std::size_t>(index)];
}
}  // namespace

float VehicleWeapons::GetROF(GunShellInfo::ShellType shellType) const {
    switch (shellType) {
        case GunShellInfo::ShellType::Usual:
            return vehicle.ROF();
        case GunShellInfo::ShellType::Missile_SACLOS:
            return DEFAULT_ROCKET_FIRE_RATE;
        case GunShellInfo::ShellType::Flare:
            return vehicle.FlareROF();
        default:
            throw std::out_of_range("shellType");
    }
}

float VehicleWeapons::GetHeating(GunShellInfo::ShellType) const {
    return 0;
}

float VehicleWeapons::GetCooling(GunShellInfo::ShellType) const {
    return 0;
}

engine::Vector3 VehicleWeapons::GetConsumableInstantiatePosition(const std::string&,
                                                                 const ConsumableInfo&) const {
    return vehicle.transform()->position();
}

void VehicleWeapons::InitConsumables(const std::map<int, int>& counts) {
    // The count is not looked at: an id with count 0 gets a slot too.
    for (const auto& [consumableId, count] : counts) {
        const ConsumableInfo* info = ConsumableInfo::GetInfo(consumableId);
        if (info == nullptr) {
            engine::Debug::LogError(
                core::Format("[VehicleController] No consumable {0} in the catalogue; its slot is "
                             "left out.",
                             consumableId));
            continue;
        }
        // An id that already has a slot gets a new one and the old object is destroyed, so
        // pointers from GetConsumable must not be kept across a second call.
        vehicle.consumables[consumableId] = std::make_unique<BattleConsumable>(vehicle, *info);
    }
}

// The map keeps ownership; callers get a plain pointer, null for an unknown id.
BattleConsumable* VehicleWeapons::GetConsumable(int consumableId) const {
    auto found = vehicle.consumables.find(consumableId);
    return found == vehicle.consumables.end() ? nullptr : found->second.get();
}

bool VehicleWeapons::UseConsumable(int consumableId) {
    BattleConsumable* slot = GetConsumable(consumableId);
    return slot != nullptr && slot->Use();
}

bool VehicleWeapons::UseConsumableByIndex(int index) {
    const std::optional<int32_t> id = SlotAt(ConsumablesInventoryPanel::inventoryList(), index);
    BattleConsumable* slot = id ? GetConsumable(*id) : nullptr;
    if (slot == nullptr)
        return false;
    // The activity is marked once a slot is found and before Use, so an attempt for which Use
    // returns false is marked as well.
    if (GameData::IsGame(Game::DeepReign | Game::BeastQuarrels | Game::SkyLancer))
        vehicle.MarkActivity("Use consumable");
    return slot->Use();
}

bool VehicleWeapons::UseSuperWeaponByIndex(int index) {
    const std::optional<int32_t> id = SlotAt(SuperWeaponsInventoryPanel::inventoryList(), index);
    BattleConsumable* slot = id ? GetConsumable(*id) : nullptr;
    if (slot == nullptr)
        return false;
    if (GameData::IsGame(Game::DeepReign | Game::BeastQuarrels | Game::SkyLancer))
        vehicle.MarkActivity("Use super weapon");
    return slot->Use();
}

BattleConsumable* VehicleWeapons::SuperWeaponBC() const {
    const ConsumableInfo* superWeapon = vehicle.SuperWeaponInfo();
    // Null both without a super weapon and when its id has no slot.
    return superWeapon != nullptr ? GetConsumable(superWeapon->id) : nullptr;
}

void VehicleWeapons::UseConsumablesByInput(const VehicleControls& input) {
    // Each button is tested by itself, so one frame can use several consumables; a failed use is
    // not reported here.
    for (int index = 0; index < static_cast<int>(std::size(USE_CONSUMABLE_ACTIONS)); ++index)
        if (input.GetButtonDown(USE_CONSUMABLE_ACTIONS[index]))
            UseConsumableByIndex(index);
    if (input.GetButtonDown(USE_SUPER_WEAPON_ACTION))
        UseSuperWeaponByIndex(0);
}
