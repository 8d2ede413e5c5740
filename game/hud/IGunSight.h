#pragma once

#include "engine/math/Vector.h"

class IProgressBar;

// The title's gunsight module, which the HUD root hands the aiming code's calls to.
class IGunSight {
public:
    virtual ~IGunSight() = default;
    // `distance` runs from the origin of the aiming ray to the aimed point.
    virtual void ShowTargetGunSight(engine::Vector3 position, float distance) = 0;
    virtual void HideTargetGunSight() = 0;
    // A point on the gun's line of fire.
    virtual void ShowStaticGunSight(engine::Vector3 position) = 0;
    virtual void HideStaticGunSight() = 0;
    // None for a sight without a lock-on bar.
    virtual IProgressBar* TargetLockedProgressBar() = 0;
    // The naval title's sight passes the turret's remaining turn, in degrees, to its turret indicator.
    virtual void MoveIndicatorRotationTurret(float /*deltaAngle*/) {}
};
