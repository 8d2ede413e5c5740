/*
 * Builds planes in the form Dot(normal, p) + distance = 0 and intersects rays with them.
 */
#include "engine/math/Plane.h"

#include "engine/math/Ray.h"

namespace engine {

// distance_ is computed from the normalized normal_, so normal_ has to stay declared first in the
// class.
Plane::Plane(Vector3 inNormal, Vector3 inPoint)
    : normal_(inNormal.normalized()), distance_(-Vector3::Dot(normal_, inPoint)) {}

Plane::Plane(Vector3 inNormal, float d) : normal_(inNormal.normalized()), distance_(d) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c)
    : normal_(Vector3::Cross(b - a, c - a).normalized()), distance_(-Vector3::Dot(normal_, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    float along = Vector3::Dot(ray.direction(), normal_);
    float toPlane = -Vector3::Dot(ray.origin(), normal_) - distance_;
    if (Mathf::Approximately(along, 0.0F)) {
        enter = 0.0F;
        return false;
    }
    // From height 10 above the ground, heading down at 45 degrees, -10 / -0.707 gives about 14.14.
    enter = toPlane / along;
    return enter > 0.0F;
}

}  // namespace engine
