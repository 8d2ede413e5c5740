#include "engine/render/MeshFilter.h"

#include "engine/render/Mesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::MeshFilter, "MeshFilter");

namespace engine {

const Mesh* MeshFilter::sharedMesh() const {
    return mesh_.empty() ? nullptr : Meshes::Find(mesh_);
}

void MeshFilter::Fields(FieldVisitor& f) {
    f("mesh", mesh_);
}

}  // namespace engine
