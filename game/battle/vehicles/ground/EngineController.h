#pragma once

#include "engine/object/Script.h"

// A car's engine without physics: the throttle asked for becomes a drive torque that follows it at a bounded
// rate, rising faster than it runs down on its own; torques are in the car's speed units.
class EngineController : public engine::Script {
public:
    // Editor-set: the largest change of the torque per call, and its divisor while no torque is asked for.
    float accelerationRatio = 0.0125F;
    float idleSpeedMultiplier = 8;

    float RequiredTorque() const { return requiredTorque; }
    float Torque() const { return torque; }

    // The throttle of this call.
    void Acceleration(float value);
    bool IsAccelerating() const;
    // The torque still points the other way than the one asked for.
    bool IsChangingDirection() const;
    // How much of the asked torque is reached, 0..1; 0 while none is asked for.
    float AccelerationProgress() const;
    void Stop();

    void Fields(engine::FieldVisitor& f) override;

private:
    float requiredTorque = 0;
    float torque = 0;
};
