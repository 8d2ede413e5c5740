#pragma once

#include <cstdint>

#include "game/battle/vehicles/aiming/LockOnAimingController.h"

// The wheeled-tank title's aiming: the base search over the enemies' bounds, refined by their bound
// colliders for a player, with an aim-assist candidate for enemies within a few degrees of the turret on a
// handheld device, and there, with the player's auto-aim option on, a lock-on that turns the turret towards
// an enemy held in the sight for `lockingTime`. A bot aims only every `aimEverySeconds`.
class AimingControllerGH : public LockOnAimingController {
public:
    AimingControllerGH(VehicleController& owner, Setup setup);

    void Aiming() override;
    void CollectAimedVehicles() override;

private:
    void TurnToLocked(engine::Vector3 locked) override;

    float aimEverySeconds = 0.15F;
    float elapsed = 0;
    // Degrees either side of the turret's line within which an enemy gets the aim-assist candidate.
    float horizAngle = 3;
};
