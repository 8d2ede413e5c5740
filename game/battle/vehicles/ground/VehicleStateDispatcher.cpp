/*
 * Classifies pairs of old and new speeds into engine and turning states and sends an event when a
 * state changes. The one-value forms supply the previous value from memory and pass on to the
 * two-value forms, which hold the rules. Their verdicts go through the two setters, which drop
 * repeats. Movement and rotation are tracked independently.
 */
#include "game/battle/vehicles/ground/VehicleStateDispatcher.h"

#include <cmath>

#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/Dispatcher.h"

namespace {

constexpr float ZERO = 0.000001F;

bool IsZero(float value) {
    return std::fabs(value) < ZERO;
}

}  // namespace

void VehicleStateDispatcher::Init(VehicleController* vehicle) {
    vehicleController = vehicle;
    // None is never produced by the rules, so the next state found differs from it and is sent.
    // The remembered speeds are kept, so that next state is still judged against the last speed
    // before the call.
    lastEngineState = EngineState::None;
    lastRotationState = VehicleRotationState::None;
}

void VehicleStateDispatcher::RegisterMovement(float speed) {
    RegisterMovement(lastSpeed, speed, DEFAULT_THRESHOLD);
    // Stored after the comparison, which needs the previous value.
    lastSpeed = speed;
}

void VehicleStateDispatcher::RegisterMovement(float oldSpeed, float newSpeed, float step) {
    const bool idle = IsZero(oldSpeed) && IsZero(newSpeed);
    // With a step of 0.01, going from 0.5 to 0.505 is steady forward movement. An unchanged 0.5,
    // or a slight drop to 0.495, matches neither direction and leaves the state alone.
    const bool same = std::fabs(newSpeed - oldSpeed) < step;
    const bool forwardAcceleration = oldSpeed >= 0 && newSpeed > oldSpeed && newSpeed > 0;
    const bool backwardAcceleration = oldSpeed <= 0 && newSpeed < oldSpeed && newSpeed < 0;
    if (idle) {
        SetEngineState(EngineState::Idle);
        if (same)
            return;
    } else if (same) {
        if (forwardAcceleration)
            SetEngineState(EngineState::Movement);
        else if (backwardAcceleration)
            SetEngineState(EngineState::ReverseMovement);
        return;
    }
    // Each state that holds is told as it is found, so one change may tell more than one.
    if (forwardAcceleration)
        SetEngineState(EngineState::ForwardAcceleration);
    if (backwardAcceleration)
        SetEngineState(EngineState::BackwardAcceleration);
    // Braking must end on the same side of zero or at it. A jump across, such as 1 to -1, matches
    // none of the four rules and sends nothing.
    if (oldSpeed > 0 && newSpeed < oldSpeed && newSpeed >= 0)
        SetEngineState(EngineState::ForwardBrake);
    if (oldSpeed < 0 && newSpeed > oldSpeed && newSpeed <= 0)
        SetEngineState(EngineState::BackwardBrake);
}

void VehicleStateDispatcher::RegisterRotation(float speed) {
    RegisterRotation(lastRotationSpeed, speed);
    lastRotationSpeed = speed;
}

void VehicleStateDispatcher::RegisterRotation(float oldSpeed, float newSpeed) {
    // Unlike movement there is no threshold here. Slowing from 0.3 to 0 tells nothing; idle comes
    // with the next zero.
    if (IsZero(oldSpeed) && IsZero(newSpeed))
        SetRotationState(VehicleRotationState::Idle);
    if (newSpeed > oldSpeed && newSpeed > 0 && oldSpeed >= 0)
        SetRotationState(VehicleRotationState::Right);
    if (newSpeed < oldSpeed && newSpeed < 0 && oldSpeed <= 0)
        SetRotationState(VehicleRotationState::Left);
}

void VehicleStateDispatcher::SetEngineState(EngineState state) {
    if (state == lastEngineState)
        return;
    // Set before sending, so a listener that reads the last state gets the new one.
    lastEngineState = state;
    // Without a vehicle the event still goes out, with player id 0.
    const VehicleController* vehicle = vehicleController.get();
    EventInfo_II info(vehicle ? vehicle->PlayerId() : 0, static_cast<int>(state));
    Dispatcher::Send<EventId::EngineStateChanged>(info);
}

void VehicleStateDispatcher::SetRotationState(VehicleRotationState state) {
    if (state == lastRotationState)
        return;
    lastRotationState = state;
    const VehicleController* vehicle = vehicleController.get();
    EventInfo_II info(vehicle ? vehicle->PlayerId() : 0, static_cast<int>(state));
    Dispatcher::Send<EventId::VehicleRotationStateChanged>(info);
}
