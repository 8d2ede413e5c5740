/*
 * Counts terrain contacts as they begin and end to tell whether the tank stands, and gives a
 * clone's turn as the difference between two successive reads.
 */
#include "game/battle/vehicles/ground/TankControllerJG.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(TankControllerJG, "TankControllerJG");

engine::Vector3 TankControllerJG::AngularVelocity() const {
    if (IsMine())
        return TankController::AngularVelocity();
    const engine::Vector3 current = transform()->eulerAngles();
    const engine::Vector3 turned = current - prevRotation;
    // Each read moves the reference, so a second read with no turn in between gives zero.
    prevRotation = current;
    return turned;
}

void TankControllerJG::OnCollisionEnter(const engine::Collision& collision) {
    NotePress(collision);
    if (collision.gameObject == nullptr || collision.gameObject->layer() != terrainLayer)
        return;
    onGround = true;
    ++terrainContactPoints;
    PlayCollisionSound(collision);
}

void TankControllerJG::OnCollisionExit(const engine::Collision& collision) {
    if (collision.gameObject == nullptr || collision.gameObject->layer() != terrainLayer)
        return;
    // From two contacts, the first exit leaves one and onGround holds; the second clears it.
    if (--terrainContactPoints <= 0)
        onGround = false;
}
