#pragma once

#include <cstdint>

#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "game/battle/vehicles/aiming/AimingController.h"

class EventInfo_III;

// The lock-on that the ship's and the wheeled title's aiming share: on a handheld device with the player's
// auto-aim option on, an enemy held in the sight for `lockingTime` is locked, and each frame after that the
// kind turns towards the locked point. The own vehicle's death drops the lock.
class LockOnAimingController : public AimingController {
public:
    enum class LockingStates : std::int32_t { Idle = 0, Locking = 1, Locked = 2 };

    LockOnAimingController(VehicleController& owner, Setup setup);
    ~LockOnAimingController() override;

    LockingStates LockingState() const { return lockingState; }
    // A change into or out of `Locked` is logged and announced with `TargetLockChanged`.
    void SetLockingState(LockingStates value);
    VehicleController* LockedTarget() const { return lockedTarget.get(); }
    void ResetAutoaim() override;
    void OnMyTankRespawned(EventInfo_III& info);
    // Whether this device and the player's option allow the lock-on.
    static bool IsAutoAiming();

protected:
    // One frame of the lock: taking the target, counting it held, and once locked turning towards it.
    void StepLock();
    // The locked point in the target's space as the lock takes it; a kind may move it.
    virtual void KeepLockedPoint(engine::Vector3& /*local*/) {}
    // Each locked frame, with the locked point in the world.
    virtual void TurnToLocked(engine::Vector3 locked) = 0;

    bool isBot = false;
    float lockingTime = 0.5F;

private:
    engine::Ref<VehicleController> lockedTarget;
    engine::Vector3 lockedTargetPosition;
    LockingStates lockingState = LockingStates::Idle;
    float lockingElapsed = 0;
    bool subscribed = false;
};
