/*
 * Turns a vehicle's motion into rotations of its wheel transforms. Waking gathers the wheels, and
 * every later Receive spins them and passes them a smoothed steering value. A car hands its whole
 * driving step in, while the two tank variants pull the axes from the controller found beside
 * them. Both paths end in Spin and Turn, which share the wheel list, and the smoothed turn carries
 * over from one call to the next.
 */
#include "game/battle/vehicles/ground/TransmissionController.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/ground/TankControllerGH.h"
#include "game/battle/vehicles/ground/TankControllerVM.h"
#include "game/battle/vehicles/ground/Wheel.h"

ENGINE_REGISTER_COMPONENT(TransmissionController, "TransmissionController");
ENGINE_REGISTER_COMPONENT(TransmissionControllerGH, "TransmissionControllerGH");
ENGINE_REGISTER_COMPONENT(TransmissionControllerVM, "TransmissionControllerVM");

namespace {

constexpr float ZERO = 0.000001F;
constexpr float TRAVEL_THRESHOLD = 0.01F;

bool IsZero(float value) {
    return std::fabs(value) < ZERO;
}

}  // namespace

void TransmissionController::Awake() {
    FindWheels();
}

void TransmissionController::FindWheels() {
    wheels.clear();
    // On waking the vehicle's children are not yet active, so every wheel is taken, as the tank's spawn does.
    for (Wheel* wheel : GetComponentsInChildren<Wheel>(true))
        wheels.emplace_back(wheel);
    // A wheel that drives and also steers still counts as driving, since the mode is tested as a
    // flag.
    is4WD = std::all_of(wheels.begin(), wheels.end(), [](const engine::Ref<Wheel>& wheel) {
        return wheel->CheckMode(Wheel::Mode::Driving);
    });
}

void TransmissionController::Receive(const CarDrive& car) {
    isCanMove = car.isOnGround && std::fabs(car.horizontalTravel) >= TRAVEL_THRESHOLD;
    // Braking zeroes the torque, and Spin then returns without touching a wheel.
    currentDrivingSpinSpeed = car.isBraking ? 0 : car.torque;
    Spin(currentDrivingSpinSpeed);
    requiredTurnValue = car.steering;
    // Moves an eighth of the remaining way per call: towards 1 from 0 it gives 0.125, then
    // 0.234375.
    currentTurnValue = engine::Mathf::Lerp(currentTurnValue, requiredTurnValue, STEERING_SMOOTHNESS_RATIO);
    Turn(currentTurnValue);
    // Steering is done above this return so that all-wheel-drive cars steer too. For them
    // currentDrivenSpinSpeed keeps its old value.
    if (is4WD)
        return;
    const bool rolls = isCanMove && !car.isHandBraking && !car.isBraking && !car.isTurningOnSpot;
    currentDrivenSpinSpeed = rolls ? car.currentSpeed : 0;
    // This second pass goes over the same wheels as the first, so driving wheels get the torque's
    // turn plus the speed's.
    Spin(currentDrivenSpinSpeed);
}

void TransmissionController::ReceiveTank(VehicleController& tank, float steeringSmoothness) {
    float throttle = tank.YAxisAcceleration();
    const float steering = tank.XAxisAcceleration();
    requiredTurnValue = steering;
    // Without throttle the steering stands in for it, sign included, so turning the other way on
    // the spot rolls the wheels backwards.
    if (!IsZero(steering) && IsZero(throttle))
        throttle = steering;
    Spin(throttle);
    currentTurnValue = engine::Mathf::Lerp(currentTurnValue, requiredTurnValue, steeringSmoothness);
    Turn(currentTurnValue);
}

void TransmissionController::Spin(float value) {
    if (IsZero(value))
        return;
    // The ratio comes through a virtual call because the subclasses hide the constant of the same
    // name: 0.5 gives 1.4 degrees here and 4 in the tank variants.
    const float angle = SpinRatio() * value * (inverse ? -1.0F : 1.0F);
    // The same turn for every wheel that spins, made once.
    const engine::Quaternion turn = engine::Quaternion::Euler(angle, 0, 0);
    for (const engine::Ref<Wheel>& ref : wheels) {
        Wheel* wheel = ref.get();
        // Multiplying on the right turns the wheel about its own x axis. A wheel with the driven
        // flag needs contact; one without it spins even in the air.
        if (wheel && (!wheel->CheckMode(Wheel::Mode::Driven) || wheel->IsTouchedSomething()))
            wheel->transform()->SetLocalRotation(wheel->transform()->localRotation() * turn);
    }
}

void TransmissionController::Turn(float value) {
    for (const engine::Ref<Wheel>& ref : wheels)
        if (Wheel* wheel = ref.get())
            wheel->Turn(value);
}

void TransmissionController::Fields(engine::FieldVisitor& f) {
    f("inverse", inverse);
}

void TransmissionControllerGH::Awake() {
    // Replaces the base Awake, so it must gather the wheels itself.
    tankController = GetComponent<TankControllerGH>();
    FindWheels();
}

void TransmissionControllerGH::Receive() {
    if (TankControllerGH* tank = tankController.get())
        ReceiveTank(*tank, STEERING_SMOOTHNESS_RATIO);
}

void TransmissionControllerVM::Awake() {
    tankController = GetComponent<TankControllerVM>();
    FindWheels();
}

void TransmissionControllerVM::Receive() {
    // The constant named here is this class's 0.5, not the base's 0.125.
    if (TankControllerVM* tank = tankController.get())
        ReceiveTank(*tank, STEERING_SMOOTHNESS_RATIO);
}
