#pragma once

#include <cstdint>

#include "game/battle/vehicles/aiming/AimingController.h"

class EventInfo_III;

// The ship's aiming: along the camera line, from the camera holder through the look point. On a handheld
// device with the player's auto-aim option on, an enemy held in that line for `lockingTime` is locked and
// the turret is asked to keep the view on the locked point.
class AimingControllerTB : public AimingController {
public:
    enum class LockingStates : std::int32_t { Idle = 0, Locking = 1, Locked = 2 };

    AimingControllerTB(VehicleController& owner, Setup setup);
    ~AimingControllerTB() override;

    LockingStates LockingState() const { return lockingState; }
    // A change into or out of `Locked` is logged and announced with `TargetLockChanged`.
    void SetLockingState(LockingStates value);
    VehicleController* LockedTarget() const { return lockedTarget.get(); }

    void Aiming() override;
    void ResetAutoaim() override;
    void OnMyTankRespawned(EventInfo_III& info);
    // Whether this device and the player's option allow the lock-on.
    static bool IsAutoAiming();
    void Aiming_();
    void AutoAiming();

private:
    bool isBot = false;
    engine::Ref<engine::Transform> look;
    engine::Ref<engine::Transform> forCam;
    float lockingTime = 0.5F;
    engine::Ref<VehicleController> lockedTarget;
    engine::Vector3 lockedTargetPosition;
    LockingStates lockingState = LockingStates::Idle;
    float lockingElapsed = 0;
    bool subscribed = false;
};
