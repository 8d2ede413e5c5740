#pragma once

#include <memory>

#include "engine/rooms/fwd.h"

namespace engine::rooms {

class ServerCore;

// The rooms that the clients of one process share. Clients still connected when it is destroyed are
// disconnected at their next Service().
class RoomServer {
public:
    RoomServer();
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

private:
    friend class RoomClient;

    std::shared_ptr<ServerCore> core_;
};

}  // namespace engine::rooms
