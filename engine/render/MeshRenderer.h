#pragma once

#include <memory>

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/object/Renderer.h"
#include "engine/render/fwd.h"

namespace engine {

// Draws its object's mesh with one material, which someone else owns (an asset cache or the script that
// made it); a material destroyed reads as none. A document may give the renderer a material of its own
// (fields "shader" and "color"), which lives as long as the renderer, or a shared material asset by its
// resources path (field "material").
class MeshRenderer : public Renderer {
public:
    static constexpr const char* MATERIAL_INSTANCE_POSTFIX = " (Instance)";

    MeshRenderer();
    ~MeshRenderer() override;

    // What it draws with: its own copy once one was made, else the shared material.
    Material* material() const { return material_.get(); }
    // The material it was given, which other renderers may share; the source of its own copy.
    Material* sharedMaterial() const { return sharedMaterial_.get(); }
    void SetMaterial(Material* material) {
        material_ = material;
        sharedMaterial_ = material;
    }
    // The renderer's own copy of its material, made on the first call and named after the shared one with
    // " (Instance)", so that changing it changes no other renderer; none without a material.
    Material* OwnMaterial();
    // The mesh's box in the object's space; a mesh given none has no extent.
    const Bounds& meshBounds() const { return meshBounds_; }
    void SetMeshBounds(const Bounds& bounds) { meshBounds_ = bounds; }
    Bounds WorldBounds() const override;

    void Fields(FieldVisitor& f) override;

private:
    Ref<Material> material_;
    Ref<Material> sharedMaterial_;
    std::unique_ptr<Material> ownMaterial_;
    Bounds meshBounds_;
};

}  // namespace engine
