#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/rooms/RoomTypes.h"
#include "engine/rooms/Value.h"
#include "game/battle/base/PlayerDisconnectInfo.h"
#include "game/battle/matchmaking/RoomCountryInfo.h"
#include "game/data/fwd.h"

class VehicleController;

// How the matchmakers read and write the battle room's properties.
namespace Matchmaking {

// An int property; none when it is absent or not an int.
std::optional<int> IntProperty(const engine::rooms::StringTable& properties, std::string_view key);
// The map, the game mode and the level are there as ints: without them a listed room cannot be matched.
bool HasRoomParameters(const engine::rooms::StringTable& properties);
// The "cntr" entries; none when absent, not an array or any entry is not a team's country.
std::optional<std::vector<RoomCountryInfo>> CountryInfosOf(const engine::rooms::StringTable& properties);
engine::rooms::Value CountryInfosValue(const std::vector<RoomCountryInfo>& countryInfos);
// The places held in the current room ("bs"); entries that are not held places are left out.
std::vector<Disconnect::PlayerDisconnectInfo> HeldPlacesInCurrentRoom();
// The held place of a profile id, as the connection guard keeps it; none without a guard.
std::optional<Disconnect::PlayerDisconnectInfo> DisconnectInfoForPlayer(int profileId);
// The battle's registered vehicles that are alive and have a record, in registration order.
std::vector<const VehicleController*> RegisteredVehicles();
// A new battle room: visible, closed until the game server accepts the battle, gone 1 ms after its last
// player left, nulls deleting their keys, with the battle's initial properties; the lobby lists the
// matchmakers' keys.
engine::rooms::RoomOptions BattleRoomOptions(double serviceTime, MapId mapId, int selectedGroup);

}  // namespace Matchmaking
