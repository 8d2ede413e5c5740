#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/rooms/Region.h"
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

    // The regions this server offers with their round trips, told to each client as it connects; one
    // region, "eu", unless set.
    const std::vector<Region>& Regions() const;
    void SetRegions(std::vector<Region> regions);
    // Milliseconds of the server's clock, read for the service time and the empty rooms' time to live; the
    // time since the server's creation unless set.
    void SetClock(std::function<std::int64_t()> clock);

private:
    friend class RoomClient;

    std::shared_ptr<ServerCore> core_;
};

}  // namespace engine::rooms
