#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/routine/Routine.h"
#include "game/battle/InstantiationData.h"
#include "game/data/ModuleType.h"
#include "game/data/VehicleInfo.h"

class BotNames;
class UserVehicle;
class VehicleController;

// What the battle's other code reads of the bot population.
class BotDispatcher {
public:
    struct State;
    using BotBehaviours = ::BotBehaviours;

    static constexpr int FIRST_BOT_ID = 900;
    // A bot's player id is its view id plus this.
    static constexpr int DEFAULT_BOT_ID = 900;
    // The vehicle group of the bots in rooms of the flagged players' level group.
    static constexpr int CHEATER_BOT_ROOM_LEVEL = 5;
    using BotVehicleParams = VehicleInfo::Parameters;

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
    static const engine::LiveField<State, std::map<BotBehaviours, int>> botTypePriorities;

    // Creation, on the master: one bot with the personality rules of the title; a failure releases the
    // reservation and ends normally.
    static engine::Routine CreateBotForCurrentProject();
    // One bot of that personality: announced to the room when it ends well.
    static engine::Routine CreateBot(BotBehaviours botBehaviour, bool randomEquipment);
    // Drawn by the weights of botTypePriorities; Target without any.
    static BotBehaviours SelectRandomBotType();
    // The bot vehicle pool: catalogue vehicles by vehicle group, in shop order, without those coming soon
    // or hidden.
    static void LoadTankInfo();
    static const std::map<int, std::vector<int>>& VehicleInfos();
    // Raises one module of the bot's parameters by a share of its largest level that the personality sets.
    static void GiveModuleForBot(const UserVehicle& botUserVehicle, BotVehicleParams& botVehicleParams,
                                 ModuleType moduleType, BotBehaviours botBehaviour);
    // The mean level of the players' vehicles, rounded half to even; 1 without any.
    static int GetAveragePlayerLevel();
    // The numbered placeholder names the bots fall back on.
    static BotNames& TutorialBotNames();
    // Places taken by bots being created; only the animal title keeps any.
    static void ReserveBotCountIncrease();
    static void ReserveBotCountReduce();
    static int ReserveBotCount();
};
