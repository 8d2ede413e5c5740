#include "game/data/UserVehicle.h"

#include <utility>

#include "game/data/GameData.h"
#include "game/data/VehicleInfo.h"
#include "game/data/VehicleUpgrades.h"

namespace {

std::shared_ptr<VehicleUpgrades> StateOrDefault(int32_t id, std::shared_ptr<VehicleUpgrades> upgrades) {
    if (upgrades)
        return upgrades;
    return std::make_shared<VehicleUpgrades>(id, 0, std::nullopt, ModuleType::None, 0, 0, 0);
}

}  // namespace

UserVehicle::UserVehicle(int32_t id, std::shared_ptr<VehicleUpgrades> upgrades)
    : id(id), upgrades(StateOrDefault(id, std::move(upgrades))) {}

void UserVehicle::SetUpgrades(std::shared_ptr<VehicleUpgrades> value) {
    upgrades = StateOrDefault(id, std::move(value));
}

const VehicleInfo* UserVehicle::Info() const {
    auto info = GameData::vehicleInfos.find(id);
    return info == GameData::vehicleInfos.end() ? nullptr : &info->second;
}
