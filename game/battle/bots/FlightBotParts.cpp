/*
 * Tells whether a vehicle's spawn routine has ended, steps a copied aircraft's speed and checks
 * its place against the map box; nothing is stored here, as the results that last are written into
 * the FlightController passed in.
 */
#include "game/battle/bots/FlightBotParts.h"

#include <optional>

#include "engine/loop/Time.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/battle/base/BattleHost.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/air/FlightController.h"

namespace FlightBotParts {

bool SpawnEnded(const VehicleController& vehicle) {
    const engine::Coroutine spawn = vehicle.SpawnTask();
    return vehicle.IsInitialized() && spawn && !spawn.IsRunning();
}

void FollowReceivedSpeed(FlightController& flight) {
    const float received = flight.correctVelocity.magnitude();
    if (engine::Mathf::Approximately(flight.currentSpeed, received)) {
        flight.accelerationDirection = 0;
        return;
    }
    // MoveTowards stops at the target, so the speed cannot overshoot: with an acceleration of 10
    // and a frame of 0.02 s it changes by at most 0.2.
    flight.currentSpeed = engine::Mathf::MoveTowards(flight.currentSpeed, received,
                                                     flight.acceleration * engine::Time::deltaTime());
    flight.accelerationDirection = 1;
}

bool FliesOutOfMap(FlightController& flight) {
    const BattleHost* battle = BattleRegistry::Host();
    if (battle == nullptr)
        return false;
    const engine::Transform* own = flight.transform();
    const engine::Vector3 position = own->position();
    // Written before the box is looked at, so the direction is fresh even when the battle has no
    // box.
    flight.worldMapCenterDirection = battle->MapCenterPos() - position;
    const std::optional<engine::Bounds> box = battle->OutOfMapBounds();
    return box && !box->Contains(position) &&
           engine::Vector3::Dot(own->forward(), flight.worldMapCenterDirection) < 0;
}

}  // namespace FlightBotParts
