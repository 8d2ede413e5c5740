/*
 * Keeps count of the places bots take or wait for in the battle and hands out their layers. Layers
 * are derived afresh from the vehicle registry on each call, so no list of used layers has to be
 * kept in step. The reserves live in the per-client State: an increase adds a place and starts the
 * matching clear timer, and a reduce gives one back. TickReserves must run every frame, since it
 * is what drops places whose reduce never comes.
 */
#include "game/battle/vehicles/BotPlaces.h"

#include <cstddef>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/LayerMask.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/data/GameData.h"

namespace {

// Team ids come with the peers' records.
int* Reserve(int team) {
    // The range is checked on the signed value, before the cast: team -1 or 2 yields null, which
    // callers treat as having no reserve.
    auto& reserves = engine::Live<BotPlaces::State>().reserveForTeams;
    return team >= 0 && team < static_cast<int>(reserves.size()) ? &reserves[static_cast<std::size_t>(team)]
                                                                 : nullptr;
}

// Has to agree with the names listed in BotsCommonMask, since numbers 1 to 9 are turned into layer
// names here.
constexpr int BOT_LAYER_COUNT = 9;

// A reserve outlives the engage delay by a second; a timer started with 0 or less takes its own 3 s.
float ClearSeconds() {
    return static_cast<float>(GameData::maxBotEngageDelay + 1);
}

int BotLayer(int number) {
    return engine::LayerMask::NameToLayer("Bot" + std::to_string(number));
}

bool LayerTaken(int layer, const VehicleController* asking) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return false;
    for (const auto& [id, vehicle] : *vehicles)
        if (const VehicleController* other = vehicle.get();
            other && other != asking && other->OwnLayer() == layer)
            return true;
    return false;
}

}  // namespace

int BotPlaces::BotsCommonMask() {
    return engine::LayerMask::GetMask(
        {"Bot1", "Bot2", "Bot3", "Bot4", "Bot5", "Bot6", "Bot7", "Bot8", "Bot9"});
}

int BotPlaces::GetNewBotLayer(const VehicleController* asking) {
    for (int number = 1; number <= BOT_LAYER_COUNT; ++number) {
        // A number of 0 or less is passed over as unusable, which leaves 0 free to mean failure
        // for the callers.
        const int layer = BotLayer(number);
        if (layer > 0 && !LayerTaken(layer, asking))
            return layer;
    }
    engine::Debug::LogError("Cannot get new bot layer (all layers are busy)");
    return 0;
}

int BotPlaces::GetBotsLayerMaskForTeam(int teamId) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    int mask = 0;
    if (vehicles == nullptr)
        return mask;
    for (const auto& [id, vehicle] : *vehicles) {
        const VehicleController* bot = vehicle.get();
        const int layer = bot ? bot->OwnLayer() : 0;
        // The layer range keeps the shift inside an int. Bots on layers 8 and 10 give 256 | 1024 =
        // 1280.
        if (bot && bot->IsBot() && bot->data && bot->data->teamId == teamId && layer > 0 && layer < 32)
            mask |= 1 << layer;
    }
    return mask;
}

void BotPlaces::ReserveForTeamsCountIncrease(int team) {
    if (int* reserve = Reserve(team)) {
        ++*reserve;
        engine::Live<State>().reserveForTeamsClearTimer.Start(ClearSeconds());
    }
}

void BotPlaces::ReserveForTeamsCountReduce(int team) {
    if (int* reserve = Reserve(team); reserve && *reserve >= 1) {
        --*reserve;
        State& s = engine::Live<State>();
        // Both teams share one timer, so it may stop only when neither holds a place. From {1, 1}
        // a reduce of team 0 leaves {0, 1} and the timer running; the reduce of team 1 then stops
        // it.
        if (s.reserveForTeams[0] == 0 && s.reserveForTeams[1] == 0)
            s.reserveForTeamsClearTimer.Stop();
    }
}

// A bot announced but not yet in the battle takes its place in every title: else the bot check and the entry
// loop, which count the battle's vehicles, make one more while it loads, which then finds no bot layer left.
void BotPlaces::ReserveBotCountIncrease() {
    State& s = engine::Live<State>();
    ++s.reserveBotCount;
    s.reserveBotClearTimer.Start(ClearSeconds());
}

void BotPlaces::ReserveBotCountReduce() {
    State& s = engine::Live<State>();
    // The decrement runs only behind the first test, so a surplus reduce leaves the count at 0
    // instead of -1.
    if (s.reserveBotCount >= 1 && --s.reserveBotCount == 0)
        s.reserveBotClearTimer.Stop();
}

int BotPlaces::ReserveBotCount() {
    return engine::Live<State>().reserveBotCount;
}

void BotPlaces::TickReserves(float deltaTime) {
    State& s = engine::Live<State>();
    s.reserveBotClearTimer.Tick(deltaTime);
    // Asked right after the tick, so that places lapse in the very frame the timer runs out.
    if (s.reserveBotClearTimer.CanRunActionStop())
        s.reserveBotCount = 0;
    s.reserveForTeamsClearTimer.Tick(deltaTime);
    if (s.reserveForTeamsClearTimer.CanRunActionStop())
        s.reserveForTeams = {};
}

int BotPlaces::GetCountReserveForTeam(int team) {
    const int* reserve = Reserve(team);
    return reserve ? *reserve : 0;
}

void BotPlaces::AddReserveForTeams(std::array<int, 2>& teams) {
    for (int team = 0; team < 2; ++team)
        teams[static_cast<std::size_t>(team)] += GetCountReserveForTeam(team);
}
