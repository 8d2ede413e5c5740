/*
 * Each frame feeds the movement axes to the animator, turns the upper body by the turret axis and
 * applies keypad tuning to the speeds. Input is read through virtual methods, so a subclass can
 * supply it from another source.
 */
#include "game/battle/vehicles/ground/MechController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/loop/Keyboard.h"
#include "engine/loop/Time.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/controls/input/Input.h"

ENGINE_REGISTER_COMPONENT(MechController, "MechController");

bool MechController::FireButtonPressed() const {
    return Halvo::Input::GetButtonDown("Fire Primary");
}

float MechController::TurretAxisControl() const {
    return Halvo::Input::GetAxis("Turret Rotation");
}

float MechController::XAxisControl() const {
    return Halvo::Input::GetAxis("Turn Left/Right");
}

float MechController::YAxisControl() const {
    return Halvo::Input::GetAxis("Move Forward/Backward");
}

void MechController::Update() {
    if (animator) {
        animator->SetFloat("Turn", XAxisControl() * turnSpeed);
        animator->SetFloat("Walk", YAxisControl() * walkSpeed);
    }
    const float turret = TurretAxisControl();
    // Scaling by the frame time makes the turn independent of frame rate: half input at 100
    // degrees a second over 0.02 s turns the body 1 degree.
    if (body && std::abs(turret) > 0.000001F)
        body->Rotate(engine::Vector3::up() * (turret * bodyRotationSpeed * engine::Time::deltaTime()));
    // Tuning by hand while trying the walk out, so nothing bounds it.
    float step = 0;
    if (engine::Keyboard::GetKeyDown(engine::KeyCode::KeypadPlus))
        step += TUNING_STEP;
    if (engine::Keyboard::GetKeyDown(engine::KeyCode::KeypadMinus))
        step -= TUNING_STEP;
    // One shared step changes all three speeds by the same amount, whatever their units. It
    // applies from the next frame, and both keys pressed in one frame cancel out.
    walkSpeed += step;
    turnSpeed += step;
    bodyRotationSpeed += step;
}

void MechController::Fields(engine::FieldVisitor& f) {
    f("walkSpeed", walkSpeed);
    f("turnSpeed", turnSpeed);
    f("bodyRotationSpeed", bodyRotationSpeed);
    f("body", body);
    f("animator", animator);
}
