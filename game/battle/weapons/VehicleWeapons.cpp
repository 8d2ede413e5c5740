/*
 * Supplies a vehicle's default weapon figures and shot point, and keeps its consumable slots.
 * InitConsumables fills the slots from the catalogue, and UseConsumable finds one by id and passes
 * the use on to it.
 */
#include <stdexcept>

#include "game/battle/VehicleController.h"

#include "engine/base/Debug.h"
#include "engine/object/Transform.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"

namespace {
// The rate of fire of the guided missile, which no record carries.
constexpr float DEFAULT_ROCKET_FIRE_RATE = 6;
}  // namespace

float VehicleController::GetROF(GunShellInfo::ShellType shellType) const {
    switch (shellType) {
        case GunShellInfo::ShellType::Usual:
            return ROF();
        case GunShellInfo::ShellType::Missile_SACLOS:
            return DEFAULT_ROCKET_FIRE_RATE;
        case GunShellInfo::ShellType::Flare:
            return FlareROF();
        // A shell type without a case of its own throws, so a new type needs one here before its
        // rate is asked for.
        default:
            throw std::out_of_range("shellType");
    }
}

float VehicleController::GetHeating(GunShellInfo::ShellType) const {
    return 0;
}

float VehicleController::GetCooling(GunShellInfo::ShellType) const {
    return 0;
}

engine::Vector3 VehicleController::GetConsumableInstantiatePosition(const std::string&,
                                                                    const ConsumableInfo&) const {
    return transform()->position();
}

// Falls back to the vehicle's own transform, so a caller can attach an item to the result without
// a null check.
engine::Transform* VehicleController::GetShotPoint(const BattleItem&) {
    engine::Transform* point = ShotPoint();
    return point != nullptr ? point : transform();
}

void VehicleController::InitConsumables(const std::map<int, int>& counts) {
    for (const auto& [consumableId, count] : counts) {
        const ConsumableInfo* info = ConsumableInfo::GetInfo(consumableId);
        if (info == nullptr) {
            engine::Debug::LogError(
                core::Format("[VehicleController] No consumable {0} in the catalogue; its slot is "
                             "left out.",
                             consumableId));
            // An unknown id costs only its own slot; the remaining consumables are still set up.
            continue;
        }
        // Setting up the same id again replaces its slot and destroys the old one, so pointers
        // from GetConsumable should not be kept across this call.
        consumables[consumableId] = std::make_unique<BattleConsumable>(*this, *info);
    }
}

BattleConsumable* VehicleController::GetConsumable(int consumableId) const {
    auto found = consumables.find(consumableId);
    return found == consumables.end() ? nullptr : found->second.get();
}

// False means either that there is no such slot or that the slot refused the use.
bool VehicleController::UseConsumable(int consumableId) {
    BattleConsumable* slot = GetConsumable(consumableId);
    return slot != nullptr && slot->Use();
}
