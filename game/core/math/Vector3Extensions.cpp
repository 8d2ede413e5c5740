/*
 * Builds changed copies of vectors: reduced to one axis group at unit length, turned about a
 * pivot, or with one component replaced. Vectors are taken by value, so the caller's own stays as
 * it was.
 */
#include "game/core/math/Vector3Extensions.h"

#include <cmath>

#include "engine/math/Quaternion.h"
#include "game/core/math/Axis.h"

engine::Vector3 Vector3Extensions::GetHorizontalIdentity(engine::Vector3 v) {
    // y is cleared before normalizing; the other way round, a tilted vector would come out shorter
    // than 1.
    return engine::Vector3(v.x, 0.0F, v.z).normalized();
}

engine::Vector3 Vector3Extensions::GetVerticalIdentity(engine::Vector3 v) {
    return engine::Vector3(0.0F, v.y, 0.0F).normalized();
}

engine::Vector3 Vector3Extensions::RotatePointAroundPivot(engine::Vector3 point, engine::Vector3 pivot,
                                                          engine::Vector3 eulerAngles) {
    // The rotation turns about the origin, so the point is first made relative to the pivot and
    // moved back afterwards.
    return engine::Quaternion::Euler(eulerAngles) * (point - pivot) + pivot;
}

engine::Vector3 Vector3Extensions::SetAxes(engine::Vector3 v, Halvo::Axis axis, float value) {
    switch (axis) {
        case Halvo::Axis::X:
            return SetX(v, value);
        case Halvo::Axis::Y:
            return SetY(v, value);
        case Halvo::Axis::Z:
            return SetZ(v, value);
    }
    // Reached only by a value that is no enumerator, such as 3 cast to Axis.
    return v;
}
