/*
 * Fills a statistics row and answers the questions about its country flag. Both flag methods look
 * the player up in the vehicle registry and copy the record's value into the row, so the last
 * known value remains once the vehicle is gone. That refresh is why neither of them is const.
 */
#include "game/battle/vehicles/PlayerStat.h"

#include <utility>

#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/data/ProfileInfo.h"

namespace {

const VehicleController* RegisteredVehicle(std::int32_t playerId) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return nullptr;
    auto found = vehicles->find(playerId);
    const VehicleController* vehicle = found == vehicles->end() ? nullptr : found->second.get();
    // A vehicle without a record counts as absent, so callers may read data without a check of
    // their own.
    return vehicle != nullptr && vehicle->data ? vehicle : nullptr;
}

}  // namespace

PlayerStat::PlayerStat(std::int32_t playerId, std::int32_t teamId, std::int32_t playerLevel,
                       std::string playerName, std::string countryCode, bool vip, std::int32_t profileId,
                       std::string clanName, bool isBot)
    : playerId(playerId),
      teamId(teamId),
      playerName(std::move(playerName)),
      clanName(std::move(clanName)),
      playerLevel(playerLevel),
      vip(vip),
      profileId(profileId),
      isBot(isBot),
      countryCode(std::move(countryCode)) {}

bool PlayerStat::IsHidingFlag() {
    if (countryCode.empty())
        return true;
    const AvatarOption option = ProfileInfo::AvatarOption();
    // This option hides other players' flags only; the client's own row goes on to the choice in
    // its record.
    if (option == AvatarOption::showNothing && playerId != BattleRegistry::MyPlayerId())
        return true;
    if (option == AvatarOption::showOnlyAvatars)
        return true;
    if (const VehicleController* vehicle = RegisteredVehicle(playerId))
        hideMyFlag = vehicle->data->hideMyFlag;
    return hideMyFlag;
}

// Hands out a reference to the row's own string: a later call may change the text behind it, and
// it must not outlive the row.
const std::string& PlayerStat::CountryCode() {
    if (const VehicleController* vehicle = RegisteredVehicle(playerId))
        countryCode = vehicle->data->country;
    return countryCode;
}
