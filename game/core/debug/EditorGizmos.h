#pragma once

#include "engine/math/Color.h"
#include "engine/object/Gizmos.h"
#include "engine/object/Script.h"

namespace engine {
class Transform;
}

// Marks its object in the scene view with a sphere of `size` in `color`.
class GizmoWrapper : public engine::Script, public engine::GizmoDrawer {
public:
    float size = 0.0F;
    engine::Color color;

    void SetColorAndSize(engine::Color value, float sphereSize);

    void OnDrawGizmos() override;
    void Fields(engine::FieldVisitor& f) override;
};

// While its object is selected, draws a line in `color` between two objects when both are set.
class DrawGizmosSelected : public engine::Script, public engine::GizmoDrawer {
public:
    engine::Color color;
    engine::Ref<engine::Transform> point_X;
    engine::Ref<engine::Transform> point_Y;

    void OnDrawGizmosSelected() override;
    void Fields(engine::FieldVisitor& f) override;
};
