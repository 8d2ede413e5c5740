#pragma once

#include <optional>
#include <string>

#include "game/battle/base/fwd.h"
#include "game/data/fwd.h"

namespace Matchmaking {

// Chooses the room a player enters (or has one created) from the lobby's room list and, on the master client,
// the team of a newly arrived player or bot.
class IMatchMaker {
public:
    virtual ~IMatchMaker() = default;

    // The room chosen earlier (in the hangar), or none.
    virtual const std::optional<std::string>& PreviousRoom() const = 0;
    virtual void SetPreviousRoom(std::optional<std::string> room) = 0;
    // 0 or 1, or -1 when no team has a place.
    virtual int GetTeamForNewPlayer(const TankData& playerData) = 0;
    // The room's name while it is still acceptable, else none.
    virtual std::optional<std::string> SelectExistingRoom(const std::string& selectedRoom) = 0;
    // A room of the map, or none. `playersCount`: -1 when the choice could not be made (outside the lobby),
    // 0 when no room was found (one is being created when `createIfNeeded`), else the chosen room's vehicles.
    virtual std::optional<std::string> SelectNewRoom(MapId mapId, bool createIfNeeded, int& playersCount,
                                                     int group) = 0;
};

}  // namespace Matchmaking
