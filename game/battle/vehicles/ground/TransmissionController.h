#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"

class TankControllerGH;
class TankControllerVM;
class VehicleController;
class Wheel;

// Turns and steers a vehicle's visible wheels from its motion: the driving wheels by the drive, the driven
// ones by the speed while they touch something. Turns are per call, not per second.
class TransmissionController : public engine::Script {
public:
    static constexpr float SPIN_RATIO = 2.8F;
    static constexpr float STEERING_SMOOTHNESS_RATIO = 0.125F;

    // Editor-set: the wheels spin the other way.
    bool inverse = false;

    float currentTurnValue = 0;
    float requiredTurnValue = 0;
    bool isCanMove = false;
    float currentDrivingSpinSpeed = 0;
    float currentDrivenSpinSpeed = 0;
    std::vector<engine::Ref<Wheel>> wheels;
    // Every wheel drives (also when there are none).
    bool is4WD = false;

    // What a car knows of its driving step.
    struct CarDrive {
        bool isOnGround = false;
        // The distance it moved across the ground in the step.
        float horizontalTravel = 0;
        bool isBraking = false;
        bool isHandBraking = false;
        bool isTurningOnSpot = false;
        float steering = 0;
        float currentSpeed = 0;
        // The engine's torque.
        float torque = 0;
    };

    // Degrees of wheel turn per speed unit.
    virtual float SpinRatio() const { return SPIN_RATIO; }
    void Awake() override;
    // A car's driving step: the torque spins the driving wheels, the speed the driven ones of a car that
    // rolls, and the steering is smoothed into the turning wheels.
    void Receive(const CarDrive& car);
    void Spin(float value);
    void Turn(float value);
    void Fields(engine::FieldVisitor& f) override;

protected:
    void FindWheels();
    // A tank's driving step from its smoothed axes; a tank turning on the spot rolls its wheels too.
    void ReceiveTank(VehicleController& tank, float steeringSmoothness);
};

// The wheeled armoured vehicle's (its bots' too).
class TransmissionControllerGH : public TransmissionController {
public:
    static constexpr float SPIN_RATIO = 8;
    static constexpr float STEERING_SMOOTHNESS_RATIO = 0.5F;

    engine::Ref<TankControllerGH> tankController;

    float SpinRatio() const override { return SPIN_RATIO; }
    void Awake() override;
    void Receive();
};

// The modern-title tank's.
class TransmissionControllerVM : public TransmissionController {
public:
    static constexpr float SPIN_RATIO = 8;
    static constexpr float STEERING_SMOOTHNESS_RATIO = 0.5F;

    engine::Ref<TankControllerVM> tankController;

    float SpinRatio() const override { return SPIN_RATIO; }
    void Awake() override;
    void Receive();
};
