/*
 * Builds a four-cornered strip in code and keeps its renderer's bounds in step with it. Waking
 * creates the mesh and hands it to the filter; later size changes go through the setters, which
 * rebuild the geometry, and a new length is also passed to the first material when a property is
 * named.
 */
#include "game/effects/MeshController.h"

#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(MeshController, "MeshController");

void MeshController::Awake() {
    meshRenderer = GetComponent<engine::MeshRenderer>();
    // With no property named the list stays empty, and SetLength then writes to no material.
    if (meshRenderer && !propertyLength.empty())
        materials = meshRenderer->materials();
    auto* filter = GetComponent<engine::MeshFilter>();
    mesh_ = std::make_shared<engine::Mesh>();
    mesh_->name = "Strip";
    mesh_->MarkDynamic();
    if (filter != nullptr)
        filter->SetMesh(mesh_);
    Rebuild();
}

void MeshController::SetLength(float value) {
    if (value == length)
        return;
    length = value;
    Rebuild();
    if (!propertyLength.empty() && !materials.empty() && materials.front() != nullptr)
        materials.front()->SetFloat(propertyLength, length);
}

void MeshController::SetWidth(float value) {
    if (value == width)
        return;
    width = value;
    Rebuild();
}

void MeshController::Fields(engine::FieldVisitor& f) {
    f("length", length);
    f("width", width);
    f("ratioWidthStart", ratioWidthStart);
    f("ratioWidthEnd", ratioWidthEnd);
    f("propertyLength", propertyLength);
}

void MeshController::Rebuild() {
    // There is no mesh until Awake, so a setter called earlier only updates the bounds.
    if (mesh_) {
        const float start = width * ratioWidthStart / 2;
        const float end = width * ratioWidthEnd / 2;
        // With width 2, ratios 1 and 0.5 and length 3, the corners are (-1,0,0), (-0.5,0,3),
        // (0.5,0,3) and (1,0,0).
        mesh_->SetVertices({{-start, 0, 0}, {-end, 0, length}, {end, 0, length}, {start, 0, 0}});
        mesh_->SetNormals(std::vector<engine::Vector3>(4, engine::Vector3::up()));
        mesh_->SetTriangles({0, 1, 2, 0, 2, 3});
    }
    if (!meshRenderer)
        meshRenderer = GetComponent<engine::MeshRenderer>();
    if (meshRenderer)
        meshRenderer->SetMeshBounds(
            engine::Bounds(engine::Vector3(0, 0, length / 2), engine::Vector3(width, 0, length)));
}
