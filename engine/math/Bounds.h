#pragma once

#include "engine/math/Vector.h"
#include "engine/math/fwd.h"

namespace engine {

// An axis-aligned box, as a center and half-size. Its faces count as inside.
class Bounds {
public:
    Bounds() = default;
    Bounds(Vector3 center, Vector3 size) : center_(center), extents_(size * 0.5F) {}

    Vector3 center() const { return center_; }
    Vector3 extents() const { return extents_; }
    Vector3 size() const { return extents_ * 2.0F; }
    Vector3 min() const { return center_ - extents_; }
    Vector3 max() const { return center_ + extents_; }
    void SetCenter(Vector3 center) { center_ = center; }
    void SetExtents(Vector3 extents) { extents_ = extents; }
    void SetSize(Vector3 size) { extents_ = size * 0.5F; }
    void SetMinMax(Vector3 min, Vector3 max);

    void Encapsulate(Vector3 point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }
    void Encapsulate(const Bounds& bounds);
    // Grows the size by amount on every axis.
    void Expand(float amount) { extents_ += Vector3(amount, amount, amount) * 0.5F; }
    void Expand(Vector3 amount) { extents_ += amount * 0.5F; }

    bool Contains(Vector3 point) const;
    bool Intersects(const Bounds& bounds) const;
    bool IntersectRay(const Ray& ray) const;
    // distance is where the ray enters the box along its direction, negative when it starts inside.
    bool IntersectRay(const Ray& ray, float& distance) const;
    // The point itself when inside.
    Vector3 ClosestPoint(Vector3 point) const { return Vector3::Max(min(), Vector3::Min(point, max())); }

    friend bool operator==(const Bounds& a, const Bounds& b) {
        return a.center_ == b.center_ && a.extents_ == b.extents_;
    }

private:
    Vector3 center_;
    Vector3 extents_;
};

}  // namespace engine
