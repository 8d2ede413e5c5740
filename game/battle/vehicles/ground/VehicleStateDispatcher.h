#pragma once

#include "engine/base/Object.h"
#include "game/battle/vehicles/ground/VehicleStates.h"

class VehicleController;

// Turns a vehicle's stream of speeds (or throttle values) and turn speeds into engine and turning states,
// and tells the bus of each change, locally: the title's animation, sound and effects listen.
class VehicleStateDispatcher {
public:
    static constexpr float DEFAULT_THRESHOLD = 0.01F;

    // Binds it to the vehicle; the first state registered after it is always told.
    void Init(VehicleController* vehicle);

    void RegisterMovement(float speed);
    // A change smaller than `step` counts as steady movement.
    void RegisterMovement(float oldSpeed, float newSpeed, float step);
    void RegisterRotation(float speed);
    void RegisterRotation(float oldSpeed, float newSpeed);

    // Told when it differs from the last one.
    void SetEngineState(EngineState state);
    void SetRotationState(VehicleRotationState state);

    EngineState LastEngineState() const { return lastEngineState; }
    VehicleRotationState LastRotationState() const { return lastRotationState; }

private:
    float lastSpeed = 0;
    float lastRotationSpeed = 0;
    engine::Ref<VehicleController> vehicleController;
    EngineState lastEngineState = EngineState::None;
    VehicleRotationState lastRotationState = VehicleRotationState::None;
};
