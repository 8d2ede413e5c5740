/*
 * Keeps the requested and the current torque as a pair: each Acceleration call stores the request
 * and moves the torque one step towards it, and the queries compare the two.
 */
#include "game/battle/vehicles/ground/EngineController.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(EngineController, "EngineController");

namespace {

constexpr float ZERO = 0.000001F;

bool IsZero(float value) {
    return std::fabs(value) < ZERO;
}

}  // namespace

void EngineController::Acceleration(float value) {
    requiredTorque = value;
    // With the defaults, a rise from 0 to 1 takes 80 calls of 0.0125, and the run-down to 0 takes
    // 640 calls of 0.0015625.
    const float step = IsZero(value) ? accelerationRatio / idleSpeedMultiplier : accelerationRatio;
    torque = engine::Mathf::MoveTowards(torque, value, step);
}

bool EngineController::IsAccelerating() const {
    return !IsZero(requiredTorque);
}

bool EngineController::IsChangingDirection() const {
    return (requiredTorque > 0) != (torque > 0) && !IsZero(requiredTorque);
}

float EngineController::AccelerationProgress() const {
    if (IsZero(requiredTorque))
        return 0;
    // Opposite signs give a negative ratio, which clamps to 0.
    return std::clamp(torque / requiredTorque, 0.0F, 1.0F);
}

void EngineController::Stop() {
    Acceleration(0);
    // Skips the gradual run-down.
    torque = 0;
}

void EngineController::Fields(engine::FieldVisitor& f) {
    f("accelerationRatio", accelerationRatio);
    f("idleSpeedMultiplier", idleSpeedMultiplier);
}
