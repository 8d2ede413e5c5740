#pragma once

#include <string>

#include "engine/math/Bounds.h"
#include "engine/object/Renderer.h"

namespace engine {

// Draws its object's particle system, as points or, given a mesh, as copies of that mesh; headless, it
// covers only its object's position in the picture.
class ParticleSystemRenderer final : public Renderer {
public:
    const std::string& mesh() const { return mesh_; }
    void SetMesh(std::string mesh) { mesh_ = std::move(mesh); }

    Bounds WorldBounds() const override;
    void Fields(FieldVisitor& f) override;

private:
    std::string mesh_;
};

}  // namespace engine
