#pragma once

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/object/Script.h"

class TankAnimationController;
class VehicleController;

// Turns a tank's body towards the lie of its suspension every frame, leaning it back by a fixed angle while
// the tank pitches or rolls fast enough; the body's own clips take precedence while they play.
class SuspensionController : public engine::Script {
public:
    // Editor-set: degrees, the fraction a second, radians a second.
    float suspensionAngle = 4;
    float suspensionSpeed = 3.5F;
    float angularVelocityThreshold = 0.5F;

    engine::Quaternion requiredBodyRotation;

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Ref<VehicleController> vehicleController;
    engine::Ref<engine::Transform> body;
    engine::Ref<engine::Transform> suspension;
    engine::Ref<TankAnimationController> animationController;
};
