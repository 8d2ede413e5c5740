#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::BoxCollider, "BoxCollider");

namespace engine {

void Collider::Fields(FieldVisitor& f) {
    f("isTrigger", isTrigger_);
}

Bounds BoxCollider::bounds() const {
    const Vector3 half = size_ * 0.5F;
    Bounds box(transform()->TransformPoint(center_), Vector3(0, 0, 0));
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local(center_.x + ((corner & 1) != 0 ? half.x : -half.x),
                            center_.y + ((corner & 2) != 0 ? half.y : -half.y),
                            center_.z + ((corner & 4) != 0 ? half.z : -half.z));
        box.Encapsulate(transform()->TransformPoint(local));
    }
    return box;
}

bool BoxCollider::ContainsPoint(Vector3 point) const {
    const Vector3 local = transform()->InverseTransformPoint(point) - center_;
    const Vector3 half = size_ * 0.5F;
    return std::fabs(local.x) <= std::fabs(half.x) && std::fabs(local.y) <= std::fabs(half.y) &&
           std::fabs(local.z) <= std::fabs(half.z);
}

void BoxCollider::Fields(FieldVisitor& f) {
    Collider::Fields(f);
    f("center", center_);
    f("size", size_);
}

}  // namespace engine
