#pragma once

#include <cstdint>

// What a ground vehicle's state dispatcher reports of its engine and its turning, each change locally.
enum class EngineState : int32_t {
    None = 0,
    Idle = 1,
    ForwardAcceleration = 2,
    BackwardAcceleration = 3,
    Movement = 4,
    ReverseMovement = 5,
    ForwardBrake = 6,
    BackwardBrake = 7,
};

enum class VehicleRotationState : int32_t { None = 0, Idle = 1, Left = 2, Right = 3 };
