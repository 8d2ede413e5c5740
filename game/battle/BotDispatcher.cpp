/*
 * Picks free layers for bots, builds layer masks from the vehicles in the battle's registry and
 * counts the places held for each team. The type weights and the held places sit in one State,
 * registered as client state and fetched through engine::Live. Layers are not recorded here:
 * whether one is taken is worked out on each request by going through the registry.
 */
#include "game/battle/BotDispatcher.h"

#include <array>
#include <cstddef>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/object/LayerMask.h"
#include "game/battle/BattleController.h"
#include "game/battle/TankData.h"
#include "game/battle/VehicleController.h"

struct BotDispatcher::State {
    std::map<BotBehaviours, int> botTypePriorities;
    std::array<int, 2> reserveForTeams{};
};

decltype(BotDispatcher::botTypePriorities) BotDispatcher::botTypePriorities{
    &BotDispatcher::State::botTypePriorities};

namespace {
const bool stateRegistered = engine::RegisterClientState<BotDispatcher::State>();

// Team ids come with the peers' records.
int* Reserve(int team) {
    auto& reserves = engine::Live<BotDispatcher::State>().reserveForTeams;
    // A team outside 0 and 1 gives nullptr, which the callers test: for team 5 the changes do
    // nothing and the count reads 0.
    return team >= 0 && team < static_cast<int>(reserves.size()) ? &reserves[static_cast<std::size_t>(team)]
                                                                 : nullptr;
}
}  // namespace

namespace {

constexpr int BOT_LAYER_COUNT = 9;

int BotLayer(int number) {
    return engine::LayerMask::NameToLayer("Bot" + std::to_string(number));
}

// Null entries are passed over, and without a registry no layer counts as taken.
bool LayerTaken(int layer, const VehicleController* asking) {
    const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
    if (vehicles == nullptr)
        return false;
    for (const auto& [id, vehicle] : *vehicles)
        if (const VehicleController* other = vehicle.get();
            other && other != asking && other->OwnLayer() == layer)
            return true;
    return false;
}

}  // namespace

int BotDispatcher::BotsCommonMask() {
    return engine::LayerMask::GetMask(
        {"Bot1", "Bot2", "Bot3", "Bot4", "Bot5", "Bot6", "Bot7", "Bot8", "Bot9"});
}

int BotDispatcher::GetNewBotLayer(const VehicleController* asking) {
    for (int number = 1; number <= BOT_LAYER_COUNT; ++number) {
        const int layer = BotLayer(number);
        // A layer number of 0 or below is skipped, which leaves 0 free to mean that none was
        // found.
        if (layer > 0 && !LayerTaken(layer, asking))
            return layer;
    }
    engine::Debug::LogError("Cannot get new bot layer (all layers are busy)");
    return 0;
}

int BotDispatcher::GetBotsLayerMaskForTeam(int teamId) {
    const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
    int mask = 0;
    if (vehicles == nullptr)
        return mask;
    for (const auto& [id, vehicle] : *vehicles) {
        const VehicleController* bot = vehicle.get();
        const int layer = bot ? bot->OwnLayer() : 0;
        // The bounds keep the shift within the 32 bits of the mask; bots on layers 9 and 11 give
        // 512 + 2048 = 2560.
        if (bot && bot->IsBot() && bot->data && bot->data->teamId == teamId && layer > 0 && layer < 32)
            mask |= 1 << layer;
    }
    return mask;
}

void BotDispatcher::ReserveForTeamsCountIncrease(int team) {
    if (int* reserve = Reserve(team))
        ++*reserve;
}

void BotDispatcher::ReserveForTeamsCountReduce(int team) {
    // Testing for at least one keeps the count from going negative when releases outnumber
    // reservations.
    if (int* reserve = Reserve(team); reserve && *reserve >= 1)
        --*reserve;
}

int BotDispatcher::GetCountReserveForTeam(int team) {
    const int* reserve = Reserve(team);
    return reserve ? *reserve : 0;
}
