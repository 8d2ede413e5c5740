/*
 * SetSharedMaterial sets the material in use and the one to save alike; material() then swaps only
 * the first for the renderer's own copy, so Fields still writes the asset's path.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::ParticleSystemRenderer, "ParticleSystemRenderer");

namespace engine {

Bounds ParticleSystemRenderer::WorldBounds() const {
    return Bounds(transform()->position(), Vector3());
}

void ParticleSystemRenderer::SetSharedMaterial(Material* material) {
    shared_ = material;
    given_ = material;
    // The own copy, set back as the shared material, must survive, since shared_ now refers to it.
    if (own_ && own_.get() != material)
        own_.reset();
}

Material* ParticleSystemRenderer::material() {
    Material* shared = shared_.get();
    if (shared == nullptr || shared == own_.get())
        return shared;
    own_ = Material::InstanceOf(*shared);
    shared_ = own_.get();
    return own_.get();
}

void ParticleSystemRenderer::Fields(FieldVisitor& f) {
    f("mesh", mesh_);
    std::string asset = given_ && !f.Loading() ? given_->source() : std::string();
    f("material", asset);
    // An empty path leaves the current material as it is.
    if (f.Loading() && !asset.empty())
        SetSharedMaterial(DataAssets::Load<Material>(asset));
}

}  // namespace engine
