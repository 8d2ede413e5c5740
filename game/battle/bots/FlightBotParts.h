#pragma once

#include <memory>
#include <utility>

#include "game/battle/bots/TankBotParts.h"
#include "game/battle/vehicles/BotSpawnEvent.h"
#include "game/battle/vehicles/VehicleController.h"

class FlightController;

// What the flying bots do alike on their own kind of vehicle: their brain taken once the kind's spawn has
// run to its end, the speed step of a copy that follows the owner's stream, and the periodic look at whether
// the bot has left the playable box flying away from the map's centre.
namespace FlightBotParts {

// The whole spawn of the vehicle's kind has run; a spawn that failed or was cut short never ends here.
bool SpawnEnded(const VehicleController& vehicle);

// The brain with the spawn record's personality; none, with the reason logged, when it cannot start.
template <class Brain>
std::unique_ptr<Brain> Initialised(std::unique_ptr<Brain> brain) {
    VehicleController* vehicle = brain->ThisVehicle();
    if (vehicle == nullptr || !brain->Init(TankBotParts::Personality(*vehicle)))
        return nullptr;
    return brain;
}

// The brain into the bot's slot and to the vehicle; the brain it replaces ends its routines, its state
// routine and its handlers as it goes.
template <class Brain>
void ReplaceBrain(VehicleController& vehicle, std::unique_ptr<Brain>& slot, std::unique_ptr<Brain> brain) {
    slot = std::move(brain);
    vehicle.SetBotAI(slot.get());
}

// The bot leaves the battle: its removal raised, its brain ended and dropped.
template <class Brain>
void DropBrain(VehicleController& vehicle, std::unique_ptr<Brain>& slot) {
    BotSpawnEvent::RaiseRemoval(vehicle);
    if (slot)
        slot->OnBotDestroy();
    ReplaceBrain(vehicle, slot, std::unique_ptr<Brain>());
}

// A copy's speed follows the length of the velocity the owner's stream last gave it; it shows acceleration
// until it matches, whether the speed rises or falls.
void FollowReceivedSpeed(FlightController& flight);

// Refreshes the direction to the map's centre and tells whether the vehicle is outside the map's playable
// box and flying away from the centre; false outside a battle.
bool FliesOutOfMap(FlightController& flight);

}  // namespace FlightBotParts
