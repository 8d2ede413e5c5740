#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "tools/gameserver/PlayerLocation.h"

// What one player may read of another's stored profile.
namespace gameserver::player_info {

// The public card of a player: id, name, level, VIP flag, where the server places it, when it was last
// active (on the clients' clock, which the online mark reads) and the ids of the ships it owns. Nothing else
// of the profile leaves the server (no balances, purchases, devices or settings).
nlohmann::ordered_json PublicCard(std::int64_t playerId, const nlohmann::ordered_json& profile,
                                  const PlayerLocation& location, std::int64_t unixNow,
                                  std::int64_t lastActiveTime);

}  // namespace gameserver::player_info
