#pragma once

#include <memory>
#include <string>

#include "engine/object/Component.h"

namespace engine {

struct Mesh;

// Names the mesh its object's renderers draw, or holds one a script built.
class MeshFilter final : public Component {
public:
    const std::string& mesh() const { return mesh_; }
    // A model by name, in place of any built mesh.
    void SetMesh(std::string mesh);
    // A built mesh, in place of any named model; the script that builds it may keep it too and refill it.
    void SetMesh(std::shared_ptr<Mesh> mesh);
    // The built mesh, else the model the name stands for (see Meshes); null when there is neither.
    const Mesh* sharedMesh() const;
    // The built mesh; null when the filter names a model or nothing.
    Mesh* builtMesh() const { return built_.get(); }

    void Fields(FieldVisitor& f) override;

private:
    std::string mesh_;
    std::shared_ptr<Mesh> built_;
};

}  // namespace engine
