#pragma once

#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/air/TurnBackData.h"

// The flying vehicles' base, as far as their sound reads it: the engine's pitch and level ranges of the
// template and how far the throttle is open.
class FlightController : public VehicleController {
public:
    float minEnginePitch = 1.0F;
    float maxEnginePitch = 1.0F;
    float minEngineVolume = 1.0F;
    float maxEngineVolume = 1.0F;
    float minSpeed = 0.0F;
    float currentSpeed = 0.0F;
    TurnBackData turnBackData;

    // The throttle's speed over the maximum speed; 0 while the vehicle has none.
    float AccelerationProgress() const;
    float CurrentSpeed() const override { return currentSpeed; }
    // The throttle's input: the "Accelerator" action; bots answer their own.
    virtual float ThrottleLevelInputAxis();

    void Fields(engine::FieldVisitor& f) override;
};
