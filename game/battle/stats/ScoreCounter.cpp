/*
 * Adds deaths, kills and points to a vehicle's totals and keeps the own and the enemy team's
 * score. The Into methods check the battle's conditions and pass on to the FreeForAll methods,
 * which meet in Write; it takes the current total from the vehicle's row and sends the new one to
 * the room without touching the row. Team scores go another way: RecalcTeamScore adds a change at
 * once when the local vehicle is known, or parks it until OnMainTankAppeared sorts it by team.
 */
#include "game/battle/stats/ScoreCounter.h"

#include <limits>
#include <map>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/math/Mathf.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"

ENGINE_REGISTER_COMPONENT(ScoreCounter, "ScoreCounter");

struct ScoreCounter::State {
    std::int32_t friendTeamScore = 0;
    std::int32_t enemyTeamScore = 0;
    // Score changes by team id that came while there was no local vehicle.
    std::map<std::int32_t, std::int64_t> pending;
};

namespace {

ScoreCounter::State& state() {
    return engine::Live<ScoreCounter::State>();
}

// Selects in Write both the row's field to read and the property key to send. Both selections
// treat whatever is not Deaths or Kills as Score, so a new value needs a branch in each.
enum class Counter { Deaths, Kills, Score };

bool CountingMode() {
    const GameData::GameMode mode = GameData::Mode();
    return mode == GameData::GameMode::Deathmatch || mode == GameData::GameMode::Team;
}

// Sums in 64 bits and stops at the 32-bit limits instead of wrapping: 2147483640 + 10 gives
// 2147483647.
std::int32_t Add(std::int32_t total, std::int64_t delta) {
    const std::int64_t sum = std::int64_t{total} + delta;
    if (sum > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

// Vehicles that are not this client's are left to their owner; otherwise several clients would
// write the same total.
void Write(VehicleController& vehicle, Counter counter, std::int32_t amount) {
    if (!vehicle.IsMine())
        return;
    const PlayerStat* row = vehicle.Statistics();
    // A vehicle without a row counts from 0.
    const std::int32_t current = row == nullptr               ? 0
                                 : counter == Counter::Deaths ? row->deaths
                                 : counter == Counter::Kills  ? row->kills
                                                              : row->score;
    const std::string& key = counter == Counter::Deaths  ? vehicle.KeyForDeaths()
                             : counter == Counter::Kills ? vehicle.KeyForKills()
                                                         : vehicle.KeyForScore();
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (client == nullptr || !client->InRoom() || key.empty())
        return;
    const engine::rooms::StringTable change{{key, Add(current, amount)}};
    // A bot's total goes into the room's properties, since the local player's would mix it with
    // the player's own.
    if (vehicle.IsBot())
        client->SetRoomProperties(change);
    else
        client->SetLocalPlayerProperties(change);
}

void AddToTeam(std::int32_t teamId, std::int64_t delta, std::int32_t ownTeam) {
    ScoreCounter::State& s = state();
    // Every team but the own one counts as the enemy.
    std::int32_t& score = teamId == ownTeam ? s.friendTeamScore : s.enemyTeamScore;
    score = Add(score, delta);
}

}  // namespace

// Scores are cleared when a new battle's counter awakes, not when the old one goes, so they stay
// readable in between.
void ScoreCounter::Awake() {
    State& s = state();
    s.friendTeamScore = 0;
    s.enemyTeamScore = 0;
    s.pending.clear();
    Dispatcher::Subscribe<EventId::MainTankAppeared, &ScoreCounter::OnMainTankAppeared>(this);
}

void ScoreCounter::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &ScoreCounter::OnMainTankAppeared>(this);
}

void ScoreCounter::DeathInto(VehicleController& vehicle, std::int32_t amount) {
    if (BattleRegistry::CheckPlayersCount() && CountingMode())
        DeathFreeForAll(vehicle, amount);
}

void ScoreCounter::KillInto(VehicleController& vehicle, std::int32_t amount) {
    if (BattleRegistry::CheckPlayersCount() && CountingMode())
        KillFreeForAll(vehicle, amount);
}

// Unlike a death or a kill, points also need a local vehicle and a non-zero amount, so adding
// nothing sends nothing.
void ScoreCounter::ScoreInto(VehicleController& attacker, std::int32_t amount) {
    if (BattleRegistry::MyVehicle() != nullptr && amount != 0 && BattleRegistry::CheckPlayersCount() &&
        CountingMode())
        ScoreFreeForAll(attacker, amount);
}

// This and the next two skip the checks on player count and mode; a caller that needs them goes
// through the Into methods.
void ScoreCounter::DeathFreeForAll(VehicleController& vehicle, std::int32_t amount) {
    Write(vehicle, Counter::Deaths, amount);
}

void ScoreCounter::KillFreeForAll(VehicleController& vehicle, std::int32_t amount) {
    Write(vehicle, Counter::Kills, amount);
}

void ScoreCounter::ScoreFreeForAll(VehicleController& vehicle, std::int32_t amount) {
    Write(vehicle, Counter::Score, amount);
}

void ScoreCounter::RecalcTeamScore(std::int32_t teamId, std::int32_t scoreDelta) {
    if (GameData::Mode() != GameData::GameMode::Team)
        return;
    const VehicleController* mine = BattleRegistry::MyVehicle();
    if (mine == nullptr || !mine->data) {
        // Changes for one team add up in 64 bits, so clamping waits until they are applied. No
        // event is sent, as neither score has moved yet.
        state().pending[teamId] += scoreDelta;
        return;
    }
    AddToTeam(teamId, scoreDelta, mine->data->teamId);
    Dispatcher::Send<EventId::TeamScoreChanged>();
}

void ScoreCounter::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    const VehicleController* mine = BattleRegistry::MyVehicle();
    State& s = state();
    if (mine == nullptr || !mine->data || s.pending.empty())
        return;
    for (const auto& [teamId, delta] : s.pending)
        AddToTeam(teamId, delta, mine->data->teamId);
    // Without this a repeated MainTankAppeared would add the same changes again. The event follows
    // the whole loop, so listeners see both scores settled.
    s.pending.clear();
    Dispatcher::Send<EventId::TeamScoreChanged>();
}

std::int32_t ScoreCounter::FriendTeamScore() {
    return state().friendTeamScore;
}
// Neither setter sends TeamScoreChanged, unlike the two paths that add changes.
void ScoreCounter::SetFriendTeamScore(std::int32_t value) {
    state().friendTeamScore = value;
}
std::int32_t ScoreCounter::EnemyTeamScore() {
    return state().enemyTeamScore;
}
void ScoreCounter::SetEnemyTeamScore(std::int32_t value) {
    state().enemyTeamScore = value;
}
