/*
 * Answers who is in the room and who may act for a vehicle, from the room client and the
 * registry's bot ids.
 */
#include "game/battle/base/BattleRoom.h"

#include "engine/rooms/RoomClient.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/core/bus/Dispatcher.h"

namespace BattleRoom {

bool InRoom() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    return client != nullptr && client->InRoom();
}

int LocalActor() {
    return InRoom() ? Dispatcher::RoomClient()->LocalActorNumber() : 0;
}

int MasterActor() {
    const std::optional<int> master = InRoom() ? Dispatcher::RoomClient()->MasterActorNumber() : std::nullopt;
    return master ? *master : 0;
}

bool FromThisClient(int sender) {
    return Dispatcher::IsThisClient(sender);
}

// Bot ids start at 900: for vehicle 905 the sender must be the master, for vehicle 3 it must be
// actor 3.
bool RunsVehicle(int sender, int playerId) {
    return sender == (BattleRegistry::IsBotId(playerId) ? MasterActor() : playerId);
}

}  // namespace BattleRoom
