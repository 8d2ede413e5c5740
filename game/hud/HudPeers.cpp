/*
 * Turns peer events into checked values for the battle screen. Item readers test index and type
 * first, and the author comes from the dispatcher's sender, not from the payload. Both author
 * checks treat this client separately, since its own sends need no matching owner id.
 */
#include "game/hud/HudPeers.h"

#include "game/battle/BattleController.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"

namespace hud {
namespace {

bool FromThisClient(int sender) {
    return Dispatcher::IsThisClient(sender);
}

}  // namespace

VehicleController* ShipOf(int32_t playerId) {
    const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
    if (!vehicles)
        return nullptr;
    const auto found = vehicles->find(playerId);
    return found == vehicles->end() ? nullptr : found->second.get();
}

std::optional<int32_t> IntItem(const EventInfo_U& info, std::size_t index) {
    if (index >= info.objects.size() || !info.objects[index].IsInt())
        return std::nullopt;
    return info.objects[index].AsInt();
}

std::optional<engine::Vector3> Vector3Item(const EventInfo_U& info, std::size_t index) {
    if (index >= info.objects.size())
        return std::nullopt;
    return BattleValues::ToVector3(info.objects[index]);
}

bool FromOwnerOf(int32_t playerId) {
    const int sender = Dispatcher::Sender();
    // Local events pass before the vehicle lookup, so they pass even when `playerId` has no
    // vehicle.
    if (FromThisClient(sender))
        return true;
    const VehicleController* vehicle = ShipOf(playerId);
    return vehicle != nullptr && vehicle->OwnerId() == sender;
}

std::optional<ChatCommand> ReadChatCommand(const EventInfo_U& info) {
    const std::optional<int32_t> command = IntItem(info, 1);
    // Ids 0 to 5 pass; -1 and 6 are refused.
    if (!command || *command < 0 || *command > CHAT_COMMAND_MAX_ID)
        return std::nullopt;
    const int sender = Dispatcher::Sender();
    const int32_t senderId = FromThisClient(sender) ? BattleController::MyPlayerId() : sender;
    // Zero or less names no player, so the command is dropped.
    if (senderId <= 0)
        return std::nullopt;
    return ChatCommand{senderId, *command};
}

}  // namespace hud
