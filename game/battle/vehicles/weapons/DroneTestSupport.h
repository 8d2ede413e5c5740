#pragma once

#include <optional>
#include <type_traits>
#include <vector>

#include "game/battle/vehicles/weapons/Drone.h"

namespace battle::testing {

// The drone's links to the battle screen and the walkable mesh, answering as their absence would (no
// marker, no mesh) for the life of the object.
class DroneHooksAnswerNone {
public:
    DroneHooksAnswerNone()
        : indicator(Drone::Drone::addDroneIndicator.Get()),
          sample(Drone::DronePath::samplePosition.Get()),
          path(Drone::DronePath::calculatePath.Get()) {
        Drone::Drone::addDroneIndicator = [](Drone::Drone&) {};
        Drone::DronePath::samplePosition = [](engine::Vector3, float, int) {
            return std::optional<engine::Vector3>();
        };
        Drone::DronePath::calculatePath = [](engine::Vector3, engine::Vector3, int) {
            return std::optional<std::vector<engine::Vector3>>();
        };
    }
    ~DroneHooksAnswerNone() {
        Drone::Drone::addDroneIndicator = indicator;
        Drone::DronePath::samplePosition = sample;
        Drone::DronePath::calculatePath = path;
    }
    DroneHooksAnswerNone(const DroneHooksAnswerNone&) = delete;
    DroneHooksAnswerNone& operator=(const DroneHooksAnswerNone&) = delete;

private:
    std::remove_cvref_t<decltype(Drone::Drone::addDroneIndicator.Get())> indicator;
    std::remove_cvref_t<decltype(Drone::DronePath::samplePosition.Get())> sample;
    std::remove_cvref_t<decltype(Drone::DronePath::calculatePath.Get())> path;
};

}  // namespace battle::testing
