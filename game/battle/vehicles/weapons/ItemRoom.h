#pragma once

// This client's view of the room, as the battle items ask it.
namespace ItemRoom {

bool InRoom();
// 0 outside a room.
int LocalActor();
int MasterActor();
// Whether `sender` acts for the vehicle of `playerId`: its player, or the master for a bot.
bool RunsVehicle(int sender, int playerId);

}  // namespace ItemRoom
