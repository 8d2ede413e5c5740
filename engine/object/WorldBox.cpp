#include "engine/object/WorldBox.h"

#include <cmath>

#include "engine/math/Matrix4x4.h"
#include "engine/object/Transform.h"

namespace engine {

Bounds WorldBox(const Transform& transform, const Bounds& local) {
    // The box's half size along a world axis is how far the farthest corner reaches along it: the sum of
    // the turned and scaled half sizes' reaches. One matrix down the chain serves the centre and all three.
    const Matrix4x4& m = transform.localToWorldMatrix();
    const Vector3 e = local.extents();
    const Vector3 half(std::abs(m.m00) * e.x + std::abs(m.m01) * e.y + std::abs(m.m02) * e.z,
                       std::abs(m.m10) * e.x + std::abs(m.m11) * e.y + std::abs(m.m12) * e.z,
                       std::abs(m.m20) * e.x + std::abs(m.m21) * e.y + std::abs(m.m22) * e.z);
    return Bounds(m.MultiplyPoint3x4(local.center()), half * 2.0F);
}

}  // namespace engine
