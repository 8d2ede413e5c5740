#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Connection.h"
#include "engine/base/Delegate.h"
#include "engine/input/fwd.h"
#include "engine/object/Script.h"
#include "game/core/bus/fwd.h"
#include "game/core/json/JsonFwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/VehicleInfo.h"
#include "game/net/BattleOptions.h"
#include "game/net/fwd.h"

class VehicleUpgrades;

namespace Http {

// Reports each battle of the local player to the game server and brings back its verdict: registers the
// battle, queues its events as JSON records and sends them in batches, and sends the end at once with
// retries. It lives on the request manager's object, so its queue and last result outlive the battle.
class BattleServer : public engine::Script {
public:
    // What the registration reads of the joined room and of the battle entry.
    struct Room {
        std::string name;
        int32_t maxPlayers = 0;
        bool isOpen = false;
        bool isVisible = false;
        // The room service's full description of the room.
        std::string summary;
        // The room properties "mp", "lv" and "gm".
        int32_t mapId = 0;
        int32_t level = 0;
        int32_t mode = 0;
        int32_t matchedTeam = 0;
        int32_t roomVersion = 0;
    };

    // What the battle tells of itself when a record is made.
    struct BattleFacts {
        // The battle statistics counters by name; a missing one reads as 0.
        std::map<std::string, double> counters;
        // The own vehicle's odometer and armour; none when there is no battle controller or own vehicle.
        std::optional<double> odometer;
        std::optional<double> armor;
        // Milliseconds to the room service.
        int32_t ping = 0;
        float timeInBattle = 0;
        float timeInBattlePhoton = 0;
        int32_t myPlayerId = 0;
        // The own rank in the score table and whether enough players took part.
        int32_t place = 0;
        bool isEnoughPlayers = false;
        int32_t friendTeamScore = 0;
        int32_t enemyTeamScore = 0;
    };

    using ResultCallback = engine::Delegate<void(bool)>;

    static constexpr const char* pathEnd = "/battle/end";

    // Where the battle connects its statistics, clock, vehicle and score table.
    static inline core::Hook<BattleFacts()> battleFacts{"Http::BattleServer::battleFacts"};

    BattleOptions options;
    // The reply's "bots" section, from which the bots read the names of this battle's bots.
    std::shared_ptr<const core::JsonNode> botNames;
    BattleResult result;
    int32_t sendEventsSeconds = 20;
    int32_t sendEventsRetrySeconds = 2;
    int32_t sendEventsRetryCount = 3;
    // A batch unanswered this long counts as failed, so a transfer that never ends costs one attempt.
    float sendEventsTimeoutSeconds = 10;
    int32_t battleId = -1;
    int32_t eventsCounter = 0;
    bool isBattleBegin = false;

    bool IsWaitingForBattleEnd() const { return m_isWaitingForBattleEnd; }
    // What the game server did not take of the last battle, naming the server and the request; empty when
    // nothing failed.
    const std::string& ServerFailure() const { return m_serverFailure; }
    void SetIsWaitingForBattleEnd(bool value) { m_isWaitingForBattleEnd = value; }

    // The queued records, oldest first, and whether a batch is in flight.
    const std::vector<std::string>& Events() const { return m_events; }
    bool IsSendingActive() const { return m_isSendingActive; }

    // Forgets the last battle, except for the records still queued.
    void PrepareToBattle();
    // Posts "/battle/start" and tells `result` whether the battle was registered.
    void StartBattle(const Room& room, const VehicleUpgrades& vehicleUpgrades,
                     const std::map<VehicleInfo::VehicleParameter, float>& vehicleParameters,
                     const std::map<int32_t, int32_t>& consumables, bool isCreateRoom, bool roomWasFulled,
                     ResultCallback result);
    // Reports the begin of the battle, once per battle.
    void StartTimer(int32_t secondsFromStart);
    void Kill(int32_t victimId, int32_t experience);
    void Death(int32_t killerId);
    void UseConsumable(int32_t consumableId);
    void BuyRespawnBonus(BonusItem::BonusType type, int32_t gold);
    void BuyGameProlongation(int32_t gold);
    void BuyHastenRespawn();
    // Sends the end at once and tells `finished` whether the server answered it.
    void EndBattle(const std::string& disconnectCause, ResultCallback finished = {});

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnItemTaken(EventInfo_IIII& info);
    void Enqueue(core::JsonNode record, const char* path);
    void SendBatch();
    void OnStartSuccess(Response& response);
    void OnStartFail(Response& response);
    void OnBatchSuccess(Response& response);
    void OnBatchFail(Response& response);
    void BatchFailed(const Response* response);
    void EndAnswered(Response& response);
    void EndGivenUp();
    // Notes and logs that the game server did not take a request of the battle.
    void ServerFailed(const std::string& what, const std::string& path, const std::string& why);
    // The share of the battle's time each kind of input device was in use, for the end record.
    void StartInputTracking();
    void OnActiveControllerChanged(engine::ControllerType type);
    void StopInputTracking();

    struct ControllerTime {
        bool isActive = false;
        float activeTime = 0;
        float lastActivationTime = 0;
    };

    std::vector<std::string> m_events;
    std::size_t m_eventsSendingCount = 0;
    double m_canSendEvents = 0;
    bool m_isSendingActive = false;
    bool m_batchHoldsEnd = false;
    int32_t m_sendEventsRetryCount = 0;
    int32_t m_countTryEndBattleRequest = 0;
    bool m_isWaitingForBattleEnd = false;
    std::string m_serverFailure;
    // Why the last attempt to send the end failed.
    std::string m_endFailure;
    // The request of the batch in flight, by which its answer is told from one given up on.
    std::shared_ptr<Request> m_batch;
    float m_batchSeconds = 0;
    std::shared_ptr<Request> m_startRequest;
    ResultCallback m_startResult;
    ResultCallback m_finished;
    std::string m_endCause;
    int32_t m_endProperBattleEnd = 0;
    float m_trackingStartTime = 0;
    bool m_isMouseActive = false;
    std::map<engine::ControllerType, ControllerTime> m_controllers;
    std::map<std::string, float> m_stats;
    engine::Connection m_controllerChanges;
};

}  // namespace Http
