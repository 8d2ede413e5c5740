#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"

class Aileron;
class AircraftController;
class Propeller;

// Turns a warplane's propellers with its speed on every copy; on the local player's own aircraft it also
// deflects the control surfaces with the smoothed steering and shakes the body with the speed.
class AircraftAnimationController : public engine::Script {
public:
    static constexpr float STEERING_SMOOTHNESS_RATIO = 0.125F;
    static constexpr float SHAKING_RATIO = 0.000125F;

    engine::Ref<AircraftController> aircraftController;
    std::vector<engine::Ref<Aileron>> ailerons;
    std::vector<engine::Ref<Propeller>> propellers;
    engine::Vector3 initialBodyLocalPosition;
    float requiredVerticalTurnValue = 0;
    float requiredHorizontalTurnValue = 0;
    float currentVerticalTurnValue = 0;
    float currentHorizontalTurnValue = 0;

    // The aircraft calls it at the start of each of its physics steps.
    void Receive();

    void Start() override;
};
