#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/object/Transform.h"
#include "engine/object/WorldBox.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::BoxCollider, "BoxCollider");

namespace engine {

void Collider::Fields(FieldVisitor& f) {
    f("isTrigger", isTrigger_);
}

Bounds BoxCollider::bounds() const {
    return WorldBox(*transform(), Bounds(center_, size_));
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
