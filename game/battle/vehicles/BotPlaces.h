#pragma once

#include <array>

#include "game/core/time/Timer.h"

class VehicleController;

// The bots' places in the battle: their own layers "Bot1" to "Bot9", handed out among the registered
// vehicles, the places kept for bots being created and those kept in a team for players on their way, each
// let go when its clear timer runs out. The bot population's statics forward here.
class BotPlaces {
public:
    struct State {
        int reserveBotCount = 0;
        Halvo::Timer::Timer reserveBotClearTimer{3.0F};
        std::array<int, 2> reserveForTeams{};
        Halvo::Timer::Timer reserveForTeamsClearTimer{3.0F};
    };

    // The layers "Bot1" to "Bot9".
    static int BotsCommonMask();
    // The first bot layer no other registered vehicle has as its own; 0, with an error, when all are taken.
    // The asking bot's own layer counts as free, so asking again keeps it.
    static int GetNewBotLayer(const VehicleController* asking);
    // The own layers of the registered bots of that team.
    static int GetBotsLayerMaskForTeam(int teamId);

    // A team other than 0 and 1 keeps no place.
    static void ReserveForTeamsCountIncrease(int team);
    static void ReserveForTeamsCountReduce(int team);
    static int GetCountReserveForTeam(int team);
    // Adds each team's reserve into that team's count.
    static void AddReserveForTeams(std::array<int, 2>& teams);

    // A bot announced but not yet in the battle, released when it joins or its creation fails.
    static void ReserveBotCountIncrease();
    static void ReserveBotCountReduce();
    static int ReserveBotCount();
    // Advances both clear timers by a frame; a timer that runs out lets its places go.
    static void TickReserves(float deltaTime);
};
