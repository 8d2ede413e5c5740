#pragma once

#include "engine/rooms/fwd.h"

// The battle's custom types of the room service: the battle record (84), a bonus record (66), a held place
// (68) and a team's country entry (82).
namespace BattleRoomTypes {

// Adds them to the game data's room types, each in its place of the order 65, 84, 66, 68, 82, once.
void AddToGameData();

// Registers them on one client, as the game data does when it wakes.
void RegisterTankData(engine::rooms::RoomClient& client);
void RegisterBonusInfo(engine::rooms::RoomClient& client);
void RegisterRoomCountryInfo(engine::rooms::RoomClient& client);
void RegisterPlayerDisconnectInfo(engine::rooms::RoomClient& client);

}  // namespace BattleRoomTypes
