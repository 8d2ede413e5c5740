#include "game/effects/MeshController.h"

#include "engine/math/Bounds.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(MeshController, "MeshController");

void MeshController::SetLength(float value) {
    length = value;
    Rebuild();
}

void MeshController::SetWidth(float value) {
    width = value;
    Rebuild();
}

void MeshController::Fields(engine::FieldVisitor& f) {
    f("length", length);
    f("width", width);
}

void MeshController::Rebuild() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>())
        renderer->SetMeshBounds(
            engine::Bounds(engine::Vector3(0, 0, length / 2), engine::Vector3(width, 0, length)));
}
