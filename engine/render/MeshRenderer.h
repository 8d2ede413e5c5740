#pragma once

#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/object/Renderer.h"
#include "engine/render/fwd.h"

namespace engine {

// Draws its object's mesh with one material, which someone else owns (an asset cache or the script that
// made it); a material destroyed reads as none.
class MeshRenderer : public Renderer {
public:
    Material* material() const { return material_.get(); }
    void SetMaterial(Material* material) { material_ = material; }
    // The object's position: a headless mesh has no extent.
    Bounds WorldBounds() const override;

private:
    Ref<Material> material_;
};

}  // namespace engine
