#pragma once

#include <memory>
#include <string>

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/object/Renderer.h"
#include "engine/render/Material.h"

namespace engine {

// Draws its object's particle system, as points or, given a mesh, as copies of that mesh; headless, it
// covers only its object's position in the picture.
class ParticleSystemRenderer final : public Renderer {
public:
    const std::string& mesh() const { return mesh_; }
    void SetMesh(std::string mesh) { mesh_ = std::move(mesh); }
    // The material it was given, which other renderers may share; a document names an asset by its
    // resources path (field "material").
    Material* sharedMaterial() const { return shared_.get(); }
    void SetSharedMaterial(Material* material);
    // Its own copy of the shared material, made on the first call and named with " (Instance)", so that
    // changing it changes no other renderer; none without a material.
    Material* material();

    Bounds WorldBounds() const override;
    void Fields(FieldVisitor& f) override;

private:
    std::string mesh_;
    Ref<Material> shared_;
    // What it was given, kept apart from its own copy so that a saved document names the asset.
    Ref<Material> given_;
    std::unique_ptr<Material> own_;
};

}  // namespace engine
