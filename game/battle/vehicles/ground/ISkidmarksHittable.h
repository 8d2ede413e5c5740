#pragma once

#include "engine/math/Vector.h"

// What the skid marks ask of a wheel: whether it carries a skid-mark point and where it last touched ground.
class ISkidmarksHittable {
public:
    virtual ~ISkidmarksHittable() = default;

    virtual bool HasSkidmarksPoint() const = 0;
    virtual void SetHasSkidmarksPoint(bool value) = 0;
    virtual bool IsHitGround() const = 0;
    // The last ground hit's point and normal; true only when the wheel stands on terrain.
    virtual bool TryGetGroundTouchHit(engine::Vector3& point, engine::Vector3& normal) const = 0;
};
