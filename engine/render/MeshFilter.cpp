/*
 * Keeps a mesh either as a model name or as a built object: each SetMesh clears the other kind,
 * sharedMesh prefers the built one, and only the name passes through Fields.
 */
#include "engine/render/MeshFilter.h"

#include <utility>

#include "engine/render/Mesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::MeshFilter, "MeshFilter");

namespace engine {

void MeshFilter::SetMesh(std::string mesh) {
    mesh_ = std::move(mesh);
    built_.reset();
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    built_ = std::move(mesh);
    mesh_.clear();
}

const Mesh* MeshFilter::sharedMesh() const {
    if (built_)
        return built_.get();
    return mesh_.empty() ? nullptr : Meshes::Find(mesh_);
}

void MeshFilter::Fields(FieldVisitor& f) {
    f("mesh", mesh_);
}

}  // namespace engine
