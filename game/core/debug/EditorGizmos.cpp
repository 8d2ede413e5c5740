/*
 * Draws two scene-view aids from serialized fields: a sphere at an object's position, and a line
 * between two transforms while the object is selected. Both set the colour first, since it applies
 * to the shapes drawn after it.
 */
#include "game/core/debug/EditorGizmos.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(GizmoWrapper, "GizmoWrapper");
ENGINE_REGISTER_COMPONENT(DrawGizmosSelected, "DrawGizmosSelected");

void GizmoWrapper::SetColorAndSize(engine::Color value, float sphereSize) {
    color = value;
    size = sphereSize;
}

void GizmoWrapper::OnDrawGizmos() {
    engine::Gizmos::SetColor(color);
    engine::Gizmos::DrawSphere(transform()->position(), size);
}

void GizmoWrapper::Fields(engine::FieldVisitor& f) {
    f("size", size);
    f("color", color);
}

void DrawGizmosSelected::OnDrawGizmosSelected() {
    const engine::Transform* from = point_X.get();
    const engine::Transform* to = point_Y.get();
    // With either end unset there is no line, and the colour is left alone too.
    if (!from || !to)
        return;
    engine::Gizmos::SetColor(color);
    engine::Gizmos::DrawLine(from->position(), to->position());
}

void DrawGizmosSelected::Fields(engine::FieldVisitor& f) {
    f("color", color);
    f("point_X", point_X);
    f("point_Y", point_Y);
}
