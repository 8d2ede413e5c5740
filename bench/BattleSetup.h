#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleController.h"
#include "game/battle/vehicles/VehicleController.h"
#include "tools/battlesim/BattleSim.h"

namespace bench {

// The vehicles in the battle's room, as its first client counts them.
inline int VehiclesInRoom(battlesim::SteppedBattle& battle) {
    int count = 0;
    battle.AsClient(0, [&count] {
        if (const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles())
            count = static_cast<int>(vehicles->size());
    });
    return count;
}

// Begins the battle, steps it until `vehicles` (named `kind` in the failure) are in its room, then lets it
// settle for `settleFrames`: the failure, or nothing once the battle stands ready to be timed.
inline std::string FillAndSettle(battlesim::SteppedBattle& battle, int vehicles, const std::string& kind,
                                 int mostSpawnFrames, int settleFrames) {
    if (!battle.Begin())
        return battle.Failure();
    for (int frames = 0; VehiclesInRoom(battle) < vehicles && frames < mostSpawnFrames; ++frames)
        if (!battle.Frame())
            break;
    if (const int held = VehiclesInRoom(battle); held < vehicles)
        return "the room held " + std::to_string(held) + " " + kind + ", not " + std::to_string(vehicles);
    for (int i = 0; i < settleFrames && battle.Failure().empty(); ++i)
        battle.Frame();
    return battle.Failure();
}

// Times the battle's frames, each as one client's: a frame of every client of the battle over the number
// of clients. The state is told the battle's failure, if any, and the vehicles in its room (named `kind`).
inline void TimeClientFrames(benchmark::State& state, battlesim::SteppedBattle& battle, const std::string& failure,
                             int players, const std::string& kind) {
    if (!failure.empty()) {
        state.SkipWithError(failure.c_str());
        return;
    }
    for (auto _ : state) {
        const auto from = std::chrono::steady_clock::now();
        if (!battle.Frame()) {
            state.SkipWithError(battle.Failure().c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count() /
                               players);
    }
    state.counters[kind] = VehiclesInRoom(battle);
}

// For each of the battle's first `players` clients, which of the vehicles `ids` (in this order) its world moves
// by physics: its own, and the bots on the master; it holds the others kinematic, following the room.
inline std::vector<std::vector<bool>> DynamicOnEachClient(battlesim::SteppedBattle& battle,
                                                          const std::vector<int>& ids, int players) {
    std::vector<std::vector<bool>> dynamicOn;
    for (int client = 0; client < players; ++client)
        battle.AsClient(client, [&] {
            std::vector<bool> dynamic(ids.size(), false);
            const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
            for (std::size_t i = 0; vehicles != nullptr && i < ids.size(); ++i) {
                const auto found = vehicles->find(ids[i]);
                const VehicleController* vehicle = found == vehicles->end() ? nullptr : found->second.get();
                const engine::Rigidbody* body = vehicle ? vehicle->CachedRigidbody() : nullptr;
                dynamic[i] = body != nullptr && !body->isKinematic();
            }
            dynamicOn.push_back(std::move(dynamic));
        });
    return dynamicOn;
}

// Times a frame of each client's bare world in turn, over the number of worlds, as the battle's frames are
// timed; tells the state how many bodies a world moves by physics on average.
template <typename World>
void TimeWorldFrames(benchmark::State& state, const std::vector<std::unique_ptr<World>>& worlds,
                     const std::vector<std::vector<bool>>& dynamicOn) {
    for (auto _ : state) {
        const auto from = std::chrono::steady_clock::now();
        for (const auto& world : worlds)
            world->Frame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count() /
                               static_cast<double>(worlds.size()));
    }
    int dynamicBodies = 0;
    for (const std::vector<bool>& dynamic : dynamicOn)
        dynamicBodies += static_cast<int>(std::count(dynamic.begin(), dynamic.end(), true));
    state.counters["dynamic_per_world"] =
        static_cast<double>(dynamicBodies) / static_cast<double>(std::max<std::size_t>(dynamicOn.size(), 1));
}

}  // namespace bench
