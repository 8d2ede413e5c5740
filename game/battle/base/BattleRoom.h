#pragma once

// This client's view of the room, as the battle asks it.
namespace BattleRoom {

bool InRoom();
// 0 outside a room.
int LocalActor();
int MasterActor();
// This client's own sends (and those called offline, from 0) need no proof; a room sender is checked by the
// caller.
bool FromThisClient(int sender);
// Whether `sender` acts for the vehicle of `playerId`: its player, or the master for a bot.
bool RunsVehicle(int sender, int playerId);

}  // namespace BattleRoom
