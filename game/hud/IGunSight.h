#pragma once

#include "engine/math/Vector.h"

// The title's gunsight module, which the HUD root hands the aiming code's calls to.
class IGunSight {
public:
    virtual ~IGunSight() = default;
    virtual void ShowTargetGunSight(engine::Vector3 position, float distance) = 0;
    virtual void HideTargetGunSight() = 0;
    virtual void HideStaticGunSight() = 0;
    // The naval title's sight passes the turret's remaining turn, in degrees, to its turret indicator.
    virtual void MoveIndicatorRotationTurret(float /*deltaAngle*/) {}
};
