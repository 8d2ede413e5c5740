#include "engine/render/MeshRenderer.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/object/WorldBox.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::MeshRenderer, "MeshRenderer");

namespace engine {

namespace {
constexpr const char* kMainColor = "_Color";
}

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

Material* MeshRenderer::OwnMaterial() {
    Material* shared = material_.get();
    if (shared == nullptr || shared == ownMaterial_.get())
        return shared;
    ownMaterial_ = std::make_unique<Material>(*shared);
    ownMaterial_->SetName(shared->name() + MATERIAL_INSTANCE_POSTFIX);
    material_ = ownMaterial_.get();
    return material_.get();
}

Bounds MeshRenderer::WorldBounds() const {
    return WorldBox(*transform(), meshBounds_);
}

void MeshRenderer::Fields(FieldVisitor& f) {
    Vector3 meshCenter = meshBounds_.center();
    Vector3 meshSize = meshBounds_.size();
    f("meshCenter", meshCenter);
    f("meshSize", meshSize);
    std::string shader = ownMaterial_ ? ownMaterial_->shaderName() : std::string();
    Color color = ownMaterial_ ? ownMaterial_->GetColor(kMainColor) : Color(1, 1, 1, 1);
    // A shared material asset travels by its path, so that copies of the renderer share it too.
    std::string asset = sharedMaterial_ && sharedMaterial_.get() != ownMaterial_.get() && !f.Loading()
                            ? sharedMaterial_->source()
                            : std::string();
    f("shader", shader);
    f("color", color);
    f("material", asset);
    if (!f.Loading())
        return;
    meshBounds_ = Bounds(meshCenter, meshSize);
    if (!asset.empty()) {
        SetMaterial(DataAssets::Load<Material>(asset));
        return;
    }
    if (shader.empty())
        return;
    ownMaterial_ = std::make_unique<Material>(shader);
    ownMaterial_->SetColor(kMainColor, color);
    material_ = ownMaterial_.get();
    sharedMaterial_ = material_;
}

}  // namespace engine
