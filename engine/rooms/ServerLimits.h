#pragma once

#include <cstddef>

namespace engine::rooms {

// What one connection and one room may cost the server. A request past them is refused whole, and its sender
// told which bound it met.
struct ServerLimits {
    // Rooms in all, and the rooms one connection made that still stand (kept empty for their time to live or
    // not).
    std::size_t maxRooms = 4096;
    std::size_t maxRoomsPerConnection = 8;
    // Of the cache of one room.
    std::size_t maxCachedEvents = 1024;
    std::size_t maxCachedBytes = 1024 * 1024;
    // The bytes that one sender's requests have the server pass on to others (an event's content once for
    // each receiver, a change of properties once for each member), on average a second and at once.
    std::size_t fanOutBytesPerSecond = 512 * 1024;
    std::size_t fanOutBurstBytes = 2 * 1024 * 1024;
};

}  // namespace engine::rooms
