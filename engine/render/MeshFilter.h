#pragma once

#include <string>

#include "engine/object/Component.h"

namespace engine {

// Names the mesh its object's renderers draw; headless, the name is the mesh.
class MeshFilter final : public Component {
public:
    const std::string& mesh() const { return mesh_; }
    void SetMesh(std::string mesh) { mesh_ = std::move(mesh); }

    void Fields(FieldVisitor& f) override;

private:
    std::string mesh_;
};

}  // namespace engine
