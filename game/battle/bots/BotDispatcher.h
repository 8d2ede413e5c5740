#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/InstantiationData.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/ModuleType.h"
#include "game/data/VehicleInfo.h"

class BotAI;
class BotNames;
class UserVehicle;
class VehicleController;

// The bot population of the battle scene, one on every client: the master alone decides when bots enter,
// leave and come back, and keeps the registry of the bots it runs; every client keeps the bot vehicles by
// team and hands out their layers.
class BotDispatcher : public engine::Script {
public:
    struct State {
        std::map<BotBehaviours, int> botTypePriorities;
    };
    using BotBehaviours = ::BotBehaviours;

    static constexpr int FIRST_BOT_ID = BattleRegistry::FIRST_BOT_ID;
    // A bot's player id is its view id plus this.
    static constexpr int DEFAULT_BOT_ID = 900;
    // The vehicle group of the bots in rooms of the flagged players' level group.
    static constexpr int CHEATER_BOT_ROOM_LEVEL = 5;
    using BotVehicleParams = VehicleInfo::Parameters;

    static bool IsBotId(int playerId) { return BattleRegistry::IsBotId(playerId); }

    // The dispatcher of the current battle scene; null outside battle.
    static BotDispatcher* Instance();
    // A bot that this master runs.
    static bool IsPlayerBot(int playerId);

    // How the population makes one bot: the creation of the title's kind unless a test puts another.
    static core::Hook<engine::Routine()> createBot;

    // The master's registry of the bots it runs; each rewrites "bcn".
    static void RegisterBotAI(BotAI* ai);
    void UnregisterBot(int botPlayerId);
    static void RefreshBotCounter();
    // Removes the brain's event handlers.
    static void BotUnsubscribes(BotAI& botAI);

    // The bot check: fills the room up to the minimum of bots, trims it when over-full; a check asked for
    // while one runs is dropped.
    engine::Routine CheckIfBotsRequired(bool waitBeforeBotCreating);
    // Lets bots enter one by one up to the maximum. One runs at a time: a second start leaves the running
    // loop alone, so two loops never pass the maximum together.
    void StartBotEnterLoop();
    bool BotEnterLoopRunning() const;

    // The master removes the bot for the whole room; the registry lets go when its vehicle is gone.
    static void RemoveBot(VehicleController& bot, bool withGenerationDelay);
    static void RemoveBot(int botPlayerId);
    void RemoveUnnecessaryBots(int count);
    engine::Routine RespawnBot(int playerId);
    engine::Routine RespawnAllCauseMaster();

    const std::map<int, engine::Ref<VehicleController>>& AllBots() const { return allBots; }
    const std::array<std::vector<engine::Ref<VehicleController>>, 2>& TeamBots() const { return teamBots; }
    bool BotGenerationDelayed() const { return botGenerationDelayed; }
    bool WaitingForBotsInProgress() const { return waitingForBotsInProgress; }
    // The mean positions the bots steer for in team battles; zero until computed.
    static engine::Vector3 EnemiesEpicenter();
    static engine::Vector3 FriendsEpicenter();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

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
    static void AddReserveForTeams(std::array<int, 2>& teams);

    // The weights of the kinds of the bots the population makes; the room's level sets them.
    static constexpr auto botTypePriorities = engine::LiveField{&State::botTypePriorities};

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
    // Places taken by bots being created, released when each joins or fails, all of them when the clear
    // timer runs out.
    static void ReserveBotCountIncrease();
    static void ReserveBotCountReduce();
    static int ReserveBotCount();
    // Advances both reserves' clear timers by a frame.
    static void TickReserves(float deltaTime);

private:
    engine::Routine BotEnterCoroutine();
    engine::Routine FindTeamsEpicenters();
    void StartPopulation();
    void Subscribe(bool on);
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void AfterLocalizationLoaded(EventInfo_SimpleEvent& info);
    void OnBotKilled(EventInfo_III& info);
    void OnNewVehConnected(EventInfo_I& info);
    void OnVehLeftTheGame(EventInfo_I& info);
    void OnRoomBusyListTrimmed(EventInfo_SimpleEvent& info);
    void OnIamMaster(EventInfo_B& info);
    void OnReconnect(EventInfo_SimpleEvent& info);
    void OnNewPlayerConnected(EventInfo_I& info);
    void OnSwitchMasterFromMe(EventInfo_SimpleEvent& info);
    engine::Coroutine StartTimed(engine::Routine routine);
    // The epicentre routine of a team battle, one at a time.
    void StartEpicenters();
    int BotsInRoom() const;
    engine::Routine EnterBot();

    // Bot player id to the vehicle of a bot this master runs.
    std::map<int, engine::Ref<VehicleController>> botDict;
    std::array<std::vector<engine::Ref<VehicleController>>, 2> teamBots;
    std::map<int, engine::Ref<VehicleController>> allBots;
    bool waitingForBotsInProgress = false;
    bool botGenerationDelayed = false;
    bool subscribed = false;
    engine::Coroutine enterLoop;
    engine::Coroutine epicenters;
    engine::Vector3 enemiesEpicenter;
    engine::Vector3 friendsEpicenter;
    // The epicentres and respawns, which a reconnect stops.
    std::vector<engine::Coroutine> timedRoutines;
};
