#pragma once

#include "engine/math/Vector.h"
#include "engine/math/fwd.h"

namespace engine {

// The points p with Dot(normal, p) + distance == 0; the normal is kept unit length.
class Plane {
public:
    Plane() = default;
    Plane(Vector3 inNormal, Vector3 inPoint);
    Plane(Vector3 inNormal, float d);
    // Clockwise a, b, c seen from the side the normal faces.
    Plane(Vector3 a, Vector3 b, Vector3 c);

    Vector3 normal() const { return normal_; }
    float distance() const { return distance_; }
    void SetNormal(Vector3 normal) { normal_ = normal.normalized(); }
    void SetDistance(float distance) { distance_ = distance; }

    // Signed: positive on the side the normal faces.
    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal_, point) + distance_; }
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0F; }
    Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal_ * GetDistanceToPoint(point); }
    // enter is the distance along the ray, set even when the plane lies behind (negative, returns false);
    // 0 and false for a ray parallel to the plane.
    bool Raycast(const Ray& ray, float& enter) const;

private:
    Vector3 normal_;
    float distance_ = 0.0F;
};

}  // namespace engine
