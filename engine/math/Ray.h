/*
 * Holds a start point and a direction that is normalized whenever it is set, so GetPoint can step
 * along it by plain distance.
 */
#pragma once

#include "engine/math/Vector.h"

namespace engine {

// A half-line; the direction is kept normalized.
class Ray {
public:
    Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin_(origin), direction_(direction.normalized()) {}

    Vector3 origin() const { return origin_; }
    Vector3 direction() const { return direction_; }
    void SetOrigin(Vector3 origin) { origin_ = origin; }
    void SetDirection(Vector3 direction) { direction_ = direction.normalized(); }

    // A negative distance gives a point behind the origin; nothing clamps it.
    Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector3 origin_;
    Vector3 direction_;
};

}  // namespace engine
