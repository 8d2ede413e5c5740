#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/math/Vector.h"

class EventInfo_U;
class VehicleController;

// How the battle screen reads what peers send: typed elements only, and the author from the room's stamp.
namespace hud {

// The battle's vehicle of `playerId`, none outside a battle or for an unknown id.
VehicleController* ShipOf(int32_t playerId);

// None for a missing element or one of another type.
std::optional<int32_t> IntItem(const EventInfo_U& info, std::size_t index);
std::optional<engine::Vector3> Vector3Item(const EventInfo_U& info, std::size_t index);

// The event being delivered comes from this client or from the client that runs the vehicle of `playerId`.
bool FromOwnerOf(int32_t playerId);

// A quick-chat command: its sender is the actor the room stamped on it (this client's player for a local
// send), whatever the payload claims.
struct ChatCommand {
    int32_t senderId = 0;
    int32_t commandId = 0;
};
constexpr int32_t CHAT_COMMAND_MAX_ID = 5;
std::optional<ChatCommand> ReadChatCommand(const EventInfo_U& info);

}  // namespace hud
