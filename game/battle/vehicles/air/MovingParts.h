#pragma once

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"

class SpaceshipController;

// The visible parts that flying vehicles move from their own flight state. Nothing here is sent: every
// copy of a vehicle animates itself.

// A helicopter rotor: driven between its slowest and fastest spin by the helicopter, and, when idling,
// turning on its own as well.
class Rotor : public engine::Script {
public:
    enum class TurnAxis { X = 0, Y = 1, Z = 2 };

    static constexpr float MIN_SPIN_SPEED = 576;
    static constexpr float MAX_SPIN_SPEED = 1008;
    static constexpr float IDLE_SPIN_RATIO = 0.25F;

    bool inverseSpinning = false;
    bool idleSpinning = false;
    TurnAxis turnOver = TurnAxis::X;
    float spinRatio = 1;

    // `value` 0..1 picks the spin between the slowest and the fastest.
    void Rotate(float value);

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    void TurnBy(float degrees);
};

// A warplane's propeller: the aircraft turns it with its speed; an idling one also turns by itself.
class Propeller : public engine::Script {
public:
    static constexpr float SPIN_RATIO = 0.8F;

    bool inverseSpinning = false;
    bool idleSpinning = false;
    float idleSpeed = 800;
    engine::Vector3 axis = engine::Vector3(0, 0, 1);

    // Turns by `value` × SPIN_RATIO degrees about the propeller's own axis.
    void Rotate(float value);

    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};

// A control surface deflected by one of the two steering inputs, up to 35 degrees at full input.
class Aileron : public engine::Script {
public:
    enum class Steering { Horizontal = 0, Vertical = 1 };

    static constexpr float STEERING_RATIO = 35.0F / 90.0F;
    // Inputs closer than this to the last one leave the surface where it is.
    static constexpr float TURN_TOLERANCE = 0.01F;

    bool reverseTurning = false;
    bool turnOverY = false;
    Steering steering = Steering::Horizontal;
    float storedTurningValue = 0;
    engine::Quaternion defaultLocalRotation;

    void Turn(Steering kind, float value);

    void Start() override;
    void Fields(engine::FieldVisitor& f) override;
};

// A fan that runs by itself, with an optional effect of its own.
class FanControl : public engine::Script {
public:
    float speed = 1;
    engine::Ref<engine::GameObject> particleSystemPrefab;
    engine::Ref<engine::Transform> child;

    void Start() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};

// A part of the space ship that moves between two poses: to `to` above a share of the ship's maximum
// speed, back to `from` below it.
class MovingPart : public engine::Script {
public:
    engine::Ref<engine::Transform> mesh;
    engine::Ref<engine::Transform> from;
    engine::Ref<engine::Transform> to;
    float speed = 0;
    float parentAccelerationThreshold = 0;
    engine::Ref<SpaceshipController> flightController;

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;
};
