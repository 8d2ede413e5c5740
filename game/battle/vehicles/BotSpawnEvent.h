#pragma once

#include <cstdint>

#include "engine/rooms/Value.h"

class VehicleController;

// Room event 2: the master's announcement of a bot, cached for the whole room so that later joiners build it
// too, and its removal form, which drops the announcement once the bot is gone.
class BotSpawnEvent {
public:
    static constexpr std::uint8_t CODE = 2;
    static constexpr std::size_t DATA_LENGTH = 8;

    // {"botPhotonId": id, "data": data} to every client, this one included; offline to the local handlers
    // with sender 0. False, with a warning, on a client that is in a room but not its master.
    static bool Raise(int botPhotonId, engine::rooms::Array data);
    // Only the bot's owner, and only for a bot that leaves the battle in play: a scene being torn down, or a
    // room already left, keeps the announcement for the clients that stay.
    static void RaiseRemoval(const VehicleController& bot);
};
