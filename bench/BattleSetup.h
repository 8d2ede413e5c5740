#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "game/battle/BattleController.h"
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

}  // namespace bench
