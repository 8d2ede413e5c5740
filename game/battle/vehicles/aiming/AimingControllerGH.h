#pragma once

#include <cstdint>

#include "game/battle/vehicles/aiming/AimingController.h"

class EventInfo_III;

// The wheeled-tank title's aiming: the base search over the enemies' bounds, refined by their bound
// colliders for a player, with an aim-assist candidate for enemies within a few degrees of the turret on a
// handheld device, and there, with the player's auto-aim option on, a lock-on that turns the turret towards
// an enemy held in the sight for `lockingTime`. A bot aims only every `aimEverySeconds`.
class AimingControllerGH : public AimingController {
public:
    enum class LockingStates : std::int32_t { Idle = 0, Locking = 1, Locked = 2 };

    AimingControllerGH(VehicleController& owner, Setup setup);
    ~AimingControllerGH() override;

    LockingStates LockingState() const { return lockingState; }
    // A change into or out of `Locked` is logged and announced with `TargetLockChanged`.
    void SetLockingState(LockingStates value);
    VehicleController* LockedTarget() const { return lockedTarget.get(); }

    void Aiming() override;
    void CollectAimedVehicles() override;
    void ResetAutoaim() override;
    void OnMyTankRespawned(EventInfo_III& info);
    // Whether this device and the player's option allow the lock-on.
    static bool IsAutoAiming();

private:
    void AutoAiming();

    bool isBot = false;
    float aimEverySeconds = 0.15F;
    float elapsed = 0;
    // Degrees either side of the turret's line within which an enemy gets the aim-assist candidate.
    float horizAngle = 3;
    float lockingTime = 0.5F;
    engine::Ref<VehicleController> lockedTarget;
    engine::Vector3 lockedTargetPosition;
    LockingStates lockingState = LockingStates::Idle;
    float lockingElapsed = 0;
    bool subscribed = false;
};
