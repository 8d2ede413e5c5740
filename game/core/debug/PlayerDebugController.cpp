/*
 * Turns held keys into forces and torques on a rigid body, once per physics step.
 */
#include "game/core/debug/PlayerDebugController.h"

#include "engine/loop/Keyboard.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(PlayerDebugController, "PlayerDebugController");

// Replaces the field's value with the body on this object; where there is none, FixedUpdate does
// nothing.
void PlayerDebugController::Awake() {
    rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
}

void PlayerDebugController::FixedUpdate() {
    using engine::Keyboard;
    using engine::KeyCode;
    using engine::Vector3;
    engine::Rigidbody* body = rigidbody.get();
    if (!body)
        return;
    // Opposite keys cancel out. The sum is not normalised, so W with D pushes about 1.41 times as
    // hard as W alone.
    Vector3 direction;
    if (Keyboard::GetKey(KeyCode::W))
        direction += Vector3::forward();
    if (Keyboard::GetKey(KeyCode::S))
        direction += Vector3::back();
    if (Keyboard::GetKey(KeyCode::A))
        direction += Vector3::left();
    if (Keyboard::GetKey(KeyCode::D))
        direction += Vector3::right();
    body->AddForce(transform()->TransformDirection(direction * moveForceAmount));
    // E wins when both are held. With neither, the torque opposes the current spin in proportion
    // to it.
    const bool down = Keyboard::GetKey(KeyCode::Q);
    const bool up = Keyboard::GetKey(KeyCode::E);
    if (down || up)
        body->AddTorque((up ? Vector3::up() : Vector3::down()) * torqueForceAmount);
    else
        body->AddTorque(-body->angularVelocity());
    // Up is the world's axis here, while the pushes above follow the object's own facing.
    if (Keyboard::GetKeyDown(KeyCode::Space))
        body->AddForce(Vector3::up() * jumpForceAmount, engine::ForceMode::Impulse);
}

void PlayerDebugController::Fields(engine::FieldVisitor& f) {
    f("moveForceAmount", moveForceAmount);
    f("torqueForceAmount", torqueForceAmount);
    f("jumpForceAmount", jumpForceAmount);
    f("rigidbody", rigidbody);
}
