#pragma once

#include <map>

#include "game/battle/InstantiationData.h"

class VehicleController;

// What the battle's other code reads of the bot population.
class BotDispatcher {
public:
    struct State;
    using BotBehaviours = ::BotBehaviours;

    static constexpr int FIRST_BOT_ID = 900;

    static bool IsBotId(int playerId) { return playerId >= FIRST_BOT_ID; }

    // The layers "Bot1" to "Bot9".
    static int BotsCommonMask();
    // The first bot layer no other registered vehicle has as its own; 0, with an error, when all are taken.
    // The asking bot's own layer counts as free, so asking again keeps it.
    static int GetNewBotLayer(const VehicleController* asking);
    // The own layers of the registered bots of that team.
    static int GetBotsLayerMaskForTeam(int teamId);

    // Places kept in a team for bots on their way. Only the animal title keeps any; a team other than 0 and 1
    // has none.
    static void ReserveForTeamsCountIncrease(int team);
    // Releases one place of the team, when it keeps one.
    static void ReserveForTeamsCountReduce(int team);
    static int GetCountReserveForTeam(int team);

    // The weights of the kinds of the bots the population makes; the room's level sets them.
    static std::map<BotBehaviours, int>& botTypePriorities;
};
