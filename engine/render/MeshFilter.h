#pragma once

#include <string>

#include "engine/object/Component.h"

namespace engine {

struct Mesh;

// Names the mesh its object's renderers draw.
class MeshFilter final : public Component {
public:
    const std::string& mesh() const { return mesh_; }
    void SetMesh(std::string mesh) { mesh_ = std::move(mesh); }
    // The model the name stands for (see Meshes); null when it names none.
    const Mesh* sharedMesh() const;

    void Fields(FieldVisitor& f) override;

private:
    std::string mesh_;
};

}  // namespace engine
