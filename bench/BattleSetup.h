#pragma once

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

}  // namespace bench
