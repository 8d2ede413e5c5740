#pragma once

#include <memory>

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/object/Renderer.h"
#include "engine/render/fwd.h"

namespace engine {

// Draws its object's mesh with one material, which someone else owns (an asset cache or the script that
// made it); a material destroyed reads as none. A document may give the renderer a material of its own
// (fields "shader" and "color"), which lives as long as the renderer.
class MeshRenderer : public Renderer {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    Material* material() const { return material_.get(); }
    void SetMaterial(Material* material) { material_ = material; }
    // The renderer's own copy of its material, made on the first call, so that changing it changes no other
    // renderer; none without a material.
    Material* OwnMaterial();
    // The mesh's box in the object's space; a mesh given none has no extent.
    const Bounds& meshBounds() const { return meshBounds_; }
    void SetMeshBounds(const Bounds& bounds) { meshBounds_ = bounds; }
    Bounds WorldBounds() const override;

    void Fields(FieldVisitor& f) override;

private:
    Ref<Material> material_;
    std::unique_ptr<Material> ownMaterial_;
    Bounds meshBounds_;
};

}  // namespace engine
