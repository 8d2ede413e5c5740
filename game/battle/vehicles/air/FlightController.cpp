#include "game/battle/vehicles/air/FlightController.h"

#include "engine/scene/Fields.h"
#include "game/controls/input/Input.h"

float FlightController::AccelerationProgress() const {
    const float maxSpeed = MaxSpeed();
    return maxSpeed > 0 ? currentSpeed / maxSpeed : 0.0F;
}

void FlightController::Fields(engine::FieldVisitor& f) {
    VehicleController::Fields(f);
    f("minEnginePitch", minEnginePitch);
    f("maxEnginePitch", maxEnginePitch);
    f("minEngineVolume", minEngineVolume);
    f("maxEngineVolume", maxEngineVolume);
}

float FlightController::ThrottleLevelInputAxis() {
    return Halvo::Input::GetAxis("Accelerator");
}
