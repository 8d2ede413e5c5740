#pragma once

namespace Matchmaking {

// A map card that shows how many players its map has: it asks its matchmaker for a room without creating one,
// keeps the room found as the matchmaker's previous room and shows the count, or a waiting indicator instead.
class IMatchMakable {
public:
    virtual ~IMatchMakable() = default;

    virtual void UpdateRoomStatus(bool showWaitingIndicator) = 0;
};

}  // namespace Matchmaking
