/*
 * Turns and shifts the visible parts of flying vehicles by writing their transforms. The spinning
 * parts add a small turn to the current rotation at each call, so a driven turn and an idle turn
 * in the same frame simply add up. The control surface works the other way: it goes back to a rest
 * rotation saved at start and deflects from there. The two-pose part looks up its ship once on
 * waking and then eases towards one of two target transforms, picked by the ship's speed ratio.
 */
#include "game/battle/vehicles/air/MovingParts.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/air/SpaceshipController.h"

ENGINE_REGISTER_COMPONENT(Rotor, "Rotor");
ENGINE_REGISTER_COMPONENT(Propeller, "Propeller");
ENGINE_REGISTER_COMPONENT(Aileron, "Aileron");
ENGINE_REGISTER_COMPONENT(FanControl, "FanControl");
ENGINE_REGISTER_COMPONENT(MovingPart, "MovingPart");

void Rotor::TurnBy(float degrees) {
    engine::Transform* own = transform();
    // The axis is read from the transform at each call, so the rotor keeps spinning about its own
    // axis while the vehicle tilts.
    engine::Vector3 around;
    switch (turnOver) {
        case TurnAxis::Y:
            around = own->up();
            break;
        case TurnAxis::Z:
            around = own->forward();
            break;
        // X lands here, and so does a loaded value outside the enum.
        default:
            around = own->right();
            break;
    }
    own->RotateAround(own->position(), around, inverseSpinning ? -degrees : degrees);
}

void Rotor::Update() {
    // With spinRatio 1 this is 576 * 0.25 = 144 degrees a second.
    if (idleSpinning)
        TurnBy(engine::Time::deltaTime() * spinRatio * MIN_SPIN_SPEED * IDLE_SPIN_RATIO);
}

void Rotor::Rotate(float value) {
    TurnBy(engine::Mathf::Lerp(MIN_SPIN_SPEED, MAX_SPIN_SPEED, value) * spinRatio *
           engine::Time::deltaTime());
}

void Rotor::Fields(engine::FieldVisitor& f) {
    f("inverseSpinning", inverseSpinning);
    f("idleSpinning", idleSpinning);
    f("turnOver", turnOver);
    f("spinRatio", spinRatio);
}

void Propeller::Update() {
    if (idleSpinning)
        Rotate(idleSpeed * engine::Time::deltaTime());
}

// No frame time is applied here, so a caller that wants a steady rate has to scale `value` by it
// first, as Update does.
void Propeller::Rotate(float value) {
    engine::Transform* own = transform();
    const float degrees = value * SPIN_RATIO;
    own->RotateAround(own->position(), own->TransformDirection(axis), inverseSpinning ? -degrees : degrees);
}

void Propeller::Fields(engine::FieldVisitor& f) {
    f("inverseSpinning", inverseSpinning);
    f("idleSpinning", idleSpinning);
    f("idleSpeed", idleSpeed);
    f("axis", axis);
}

void Aileron::Start() {
    // Turn resets to this rotation, so Start has to run before the first Turn.
    defaultLocalRotation = transform()->localRotation();
}

void Aileron::Turn(Steering kind, float value) {
    if (kind != steering)
        return;
    const float v = reverseTurning ? -value : value;
    // The comparison is with the last input that was applied, not the last one received, so a slow
    // drift still moves the surface once it adds up to 0.01.
    if (std::abs(v - storedTurningValue) < TURN_TOLERANCE)
        return;
    storedTurningValue = v;
    engine::Transform* own = transform();
    // RotateAround turns from the current pose, so without this reset successive deflections would
    // pile up. It also has to come before up() or right() is read, so that the axis is that of the
    // rest pose.
    own->SetLocalRotation(defaultLocalRotation);
    // Out-of-range inputs deflect fully rather than turning by NaN.
    const float degrees =
        std::asin(engine::Mathf::Clamp(v, -1.0F, 1.0F)) * engine::Mathf::Rad2Deg * STEERING_RATIO;
    own->RotateAround(own->position(), turnOverY ? own->up() : own->right(), degrees);
}

void Aileron::Fields(engine::FieldVisitor& f) {
    f("reverseTurning", reverseTurning);
    f("turnOverY", turnOverY);
    f("steering", steering);
}

void FanControl::Start() {
    engine::Transform* own = transform();
    // The child is taken before the effect is instantiated under the same transform; otherwise a
    // fan without children would pick up its own effect as the part to turn.
    if (own->childCount() > 0)
        child = own->GetChild(0);
    if (engine::GameObject* effect = particleSystemPrefab.get()) {
        engine::GameObject* made = engine::Instantiate(effect, own);
        made->transform()->SetLocalPosition(engine::Vector3::zero());
        if (engine::Transform* turning = child.get())
            made->transform()->SetLocalRotation(turning->localRotation());
    }
}

void FanControl::Update() {
    if (engine::Transform* turning = child.get())
        turning->SetLocalRotation(turning->localRotation() *
                                  engine::Quaternion::Euler(engine::Time::deltaTime() * speed, 0, 0));
}

void FanControl::Fields(engine::FieldVisitor& f) {
    f("speed", speed);
    f("particleSystemPrefab", particleSystemPrefab);
}

void MovingPart::Awake() {
    flightController = GetComponentInParent<SpaceshipController>();
}

void MovingPart::Update() {
    engine::Transform* moved = mesh.get();
    const SpaceshipController* ship = flightController.get();
    if (moved == nullptr || ship == nullptr)
        return;
    const float maxSpeed = ship->MaxSpeed();
    // A maximum speed of zero counts as slow, which also avoids the division. The comparison is
    // strict: exactly at the threshold the part heads for `from`.
    const bool fast = maxSpeed > 0 && ship->CurrentSpeed() / maxSpeed > parentAccelerationThreshold;
    const engine::Transform* target = fast ? to.get() : from.get();
    if (target == nullptr)
        return;
    // The step is a share of the remaining distance, so the part slows as it nears the pose. With
    // speed 0.5 and a physics step of 0.02 s, a frame of 0.01 s covers 0.25 of the way, and one of
    // 0.04 s or more is clamped to 1 and arrives at once.
    const float step =
        engine::Mathf::Clamp01(speed / engine::Time::fixedDeltaTime() * engine::Time::deltaTime());
    // Local values are copied across, so the mesh meets the pose on screen only if it shares a
    // parent space with `from` and `to`.
    moved->SetLocalPosition(engine::Vector3::Lerp(moved->localPosition(), target->localPosition(), step));
    moved->SetLocalRotation(engine::Quaternion::Slerp(moved->localRotation(), target->localRotation(), step));
}

void MovingPart::Fields(engine::FieldVisitor& f) {
    f("mesh", mesh);
    f("from", from);
    f("to", to);
    f("speed", speed);
    f("parentAccelerationThreshold", parentAccelerationThreshold);
}
