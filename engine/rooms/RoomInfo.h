#pragma once

#include <string>
#include <utility>

#include "engine/rooms/Value.h"

namespace engine::rooms {

struct ClientMessageHandler;

// One room of the lobby's room list, as the server last described it.
class RoomInfo {
public:
    RoomInfo() = default;
    RoomInfo(std::string name, int playerCount, int maxPlayers, bool isOpen, bool isVisible,
             StringTable customProperties)
        : name_(std::move(name)),
          playerCount_(playerCount),
          maxPlayers_(maxPlayers),
          isOpen_(isOpen),
          isVisible_(isVisible),
          customProperties_(std::move(customProperties)) {}

    const std::string& Name() const { return name_; }
    int PlayerCount() const { return playerCount_; }
    // 0: no limit.
    int MaxPlayers() const { return maxPlayers_; }
    bool IsOpen() const { return isOpen_; }
    bool IsVisible() const { return isVisible_; }
    // Only the keys the room lists in the lobby.
    const StringTable& CustomProperties() const { return customProperties_; }
    // The name, flags, players and the listed properties, for logs.
    std::string ToString() const;

    friend bool operator==(const RoomInfo&, const RoomInfo&) = default;

private:
    std::string name_;
    int playerCount_ = 0;
    int maxPlayers_ = 0;
    bool isOpen_ = true;
    bool isVisible_ = true;
    StringTable customProperties_;
};

}  // namespace engine::rooms
