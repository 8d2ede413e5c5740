#pragma once

#include <map>

#include "game/battle/InstantiationData.h"

// What the battle's other code reads of the bot population.
class BotDispatcher {
public:
    struct State;
    using BotBehaviours = ::BotBehaviours;

    static constexpr int FIRST_BOT_ID = 900;

    static bool IsBotId(int playerId) { return playerId >= FIRST_BOT_ID; }

    // The weights of the kinds of the bots the population makes; the room's level sets them.
    static std::map<BotBehaviours, int>& botTypePriorities;
};
