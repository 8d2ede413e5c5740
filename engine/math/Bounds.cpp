/*
 * Box operations that work on corners, while the box itself is stored as a center and half-size.
 * Each query derives the low and high corners first, and growing a box goes through the corners
 * and back by SetMinMax.
 */
#include "engine/math/Bounds.h"

#include "engine/math/Ray.h"

namespace engine {

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
    // The extents come first because the center is derived from them: corners 0 and 4 give extents
    // 2, then center 2.
    extents_ = (max - min) * 0.5F;
    center_ = min + extents_;
}

void Bounds::Encapsulate(const Bounds& bounds) {
    // Two opposite corners are enough, since the box is axis-aligned.
    Encapsulate(bounds.center_ - bounds.extents_);
    Encapsulate(bounds.center_ + bounds.extents_);
}

bool Bounds::Contains(Vector3 point) const {
    Vector3 low = min();
    Vector3 high = max();
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y &&
           point.z >= low.z && point.z <= high.z;
}

bool Bounds::Intersects(const Bounds& bounds) const {
    Vector3 low = min();
    Vector3 high = max();
    Vector3 otherLow = bounds.min();
    Vector3 otherHigh = bounds.max();
    return low.x <= otherHigh.x && high.x >= otherLow.x && low.y <= otherHigh.y && high.y >= otherLow.y &&
           low.z <= otherHigh.z && high.z >= otherLow.z;
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float distance = 0.0F;
    return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    Vector3 origin = ray.origin();
    Vector3 direction = ray.direction();
    Vector3 low = min();
    Vector3 high = max();
    // Along the ray, near is the latest entry into a pair of faces and far the earliest exit. A
    // box spanning z 9 to 11, seen from 0 along +z, gives 9 and 11.
    float near = Mathf::NegativeInfinity;
    float far = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0.0F) {
            // Parallel to this pair of faces: a miss unless it runs between them.
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (low[axis] - origin[axis]) / direction[axis];
        float t1 = (high[axis] - origin[axis]) / direction[axis];
        near = Mathf::Max(near, Mathf::Min(t0, t1));
        far = Mathf::Min(far, Mathf::Max(t0, t1));
    }
    // Entering one pair after leaving another is a miss, and a negative far puts the whole box
    // behind the origin. The caller's distance stays untouched on a miss.
    if (near > far || far < 0.0F) {
        return false;
    }
    distance = near;
    return true;
}

}  // namespace engine
