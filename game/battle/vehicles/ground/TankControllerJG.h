#pragma once

#include "engine/math/Vector.h"
#include "game/battle/vehicles/ground/TankController.h"

// The grove title's tank: it stands while it touches terrain, and a clone measures its turn from its
// rotation.
class TankControllerJG : public TankController {
public:
    bool onGround = false;
    // Terrain contacts now.
    int terrainContactPoints = 0;
    // Euler angles of the last read of a clone's turn, in degrees.
    mutable engine::Vector3 prevRotation;

    // The owner's body's; for a clone the change of its Euler angles since the last read, per component,
    // unwrapped.
    engine::Vector3 AngularVelocity() const override;
    bool IsOnGround() override { return onGround; }
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
};
