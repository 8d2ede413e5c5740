#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/Connection.h"
#include "engine/rooms/fwd.h"

// The room service's raised events as battle code hears them: every registered handler is told of each
// event the client's room client receives, with the sender the server stamped. Offline, where nothing is
// raised, the writers hand the same content to CallEvent, so an object is spawned exactly as by the event.
class RoomEvents {
public:
    // This client's share of the handlers.
    struct State;

    using Handler =
        std::function<void(std::uint8_t eventCode, const engine::rooms::Value& content, int senderId)>;

    // The handler is registered for as long as the connection is held.
    static engine::ScopedConnection AddEventHandler(Handler handler);
    // Calls the registered handlers at once, on the calling thread; false when none is registered.
    static bool CallEvent(std::uint8_t eventCode, const engine::rooms::Value& content, int senderId);
};
