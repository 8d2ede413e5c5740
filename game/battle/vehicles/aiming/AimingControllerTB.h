#pragma once

#include <cstdint>

#include "game/battle/vehicles/aiming/LockOnAimingController.h"

// The ship's aiming: along the camera line, from the camera holder through the look point. On a handheld
// device with the player's auto-aim option on, an enemy held in that line for `lockingTime` is locked and
// the turret is asked to keep the view on the locked point.
class AimingControllerTB : public LockOnAimingController {
public:
    AimingControllerTB(VehicleController& owner, Setup setup);

    void Aiming() override;
    void Aiming_();
    void AutoAiming();

protected:
    void KeepLockedPoint(engine::Vector3& local) override;
    void TurnToLocked(engine::Vector3 locked) override;

private:
    engine::Ref<engine::Transform> look;
    engine::Ref<engine::Transform> forCam;
};
