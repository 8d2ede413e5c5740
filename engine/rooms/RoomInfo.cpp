#include "engine/rooms/RoomInfo.h"

namespace engine::rooms {

std::string RoomInfo::ToString() const {
    return "Room: '" + name_ + "' " + (isVisible_ ? "visible" : "hidden") + "," +
           (isOpen_ ? "open" : "closed") + " " + std::to_string(playerCount_) + "/" +
           std::to_string(maxPlayers_);
}

}  // namespace engine::rooms
