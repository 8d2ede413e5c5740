/*
 * Keeps the material slots of a renderer and makes private copies of shared materials on demand.
 * Each slot has the material it was given and the one it draws, which are the same until
 * OwnMaterial puts a copy in the drawn place. The copies belong to the renderer, slot by slot, and
 * a replaced copy that some slot still refers to is kept aside. Fields saves shared materials by
 * path and an own first material by shader and main color.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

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

// Defined here, where Material is a complete type, as destroying the owned copies requires.
MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

Material* MeshRenderer::material() const {
    return slots_.empty() ? nullptr : slots_.front().drawn.get();
}

Material* MeshRenderer::sharedMaterial() const {
    return slots_.empty() ? nullptr : slots_.front().given.get();
}

// Given and drawn both change, so an earlier private copy is no longer drawn; slots after the
// first stay.
void MeshRenderer::SetMaterial(Material* material) {
    if (slots_.empty())
        slots_.emplace_back();
    slots_.front() = {material, material};
}

// The first call copies the drawn material; later calls find that copy already drawn and return
// it, until another material is set. An empty or absent slot gives null.
Material* MeshRenderer::OwnMaterial(size_t slot) {
    if (slot >= slots_.size())
        return nullptr;
    Material* shared = slots_[slot].drawn.get();
    if (own_.size() <= slot)
        own_.resize(slot + 1);
    if (shared == nullptr || shared == own_[slot].get())
        return shared;
    std::unique_ptr<Material> copy = Material::InstanceOf(*shared);
    // The slot must point to the new copy before Retire looks, or the old one would seem to be
    // still in use.
    slots_[slot].drawn = copy.get();
    Retire(std::exchange(own_[slot], std::move(copy)));
    return slots_[slot].drawn.get();
}

// Suppose copy A of slot 0 was also given to slot 1. When slot 0 gets a new copy, A is still named
// by slot 1 and moves to retired_; a copy that no slot names is destroyed on return.
void MeshRenderer::Retire(std::unique_ptr<Material> copy) {
    if (!copy)
        return;
    const bool used = std::ranges::any_of(
        slots_, [&](const Slot& slot) { return slot.drawn == copy.get() || slot.given == copy.get(); });
    if (used)
        retired_.push_back(std::move(copy));
}

std::vector<Material*> MeshRenderer::sharedMaterials() const {
    std::vector<Material*> given;
    given.reserve(slots_.size());
    for (const Slot& slot : slots_)
        given.push_back(slot.given.get());
    return given;
}

std::vector<Material*> MeshRenderer::drawnMaterials() const {
    std::vector<Material*> drawn;
    drawn.reserve(slots_.size());
    for (const Slot& slot : slots_)
        drawn.push_back(slot.drawn.get());
    return drawn;
}

// Unlike the two lists above, this gives every filled slot its own copy, so changing the results
// does not touch shared materials.
std::vector<Material*> MeshRenderer::materials() {
    std::vector<Material*> drawn;
    drawn.reserve(slots_.size());
    for (size_t slot = 0; slot < slots_.size(); ++slot)
        drawn.push_back(OwnMaterial(slot));
    return drawn;
}

// Replaces all slots, and an empty list leaves none. Existing copies stay in own_ until their slot
// is copied again.
void MeshRenderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    slots_.clear();
    for (Material* material : materials)
        slots_.push_back({material, material});
}

Bounds MeshRenderer::WorldBounds() const {
    return WorldBox(*transform(), meshBounds_);
}

void MeshRenderer::Fields(FieldVisitor& f) {
    Vector3 meshCenter = meshBounds_.center();
    Vector3 meshSize = meshBounds_.size();
    f("meshCenter", meshCenter);
    f("meshSize", meshSize);
    const Material* own = own_.empty() ? nullptr : own_.front().get();
    std::string shader = own ? own->shaderName() : std::string();
    Color color = own ? own->GetColor(kMainColor) : Color(1, 1, 1, 1);
    // A shared material asset travels by its path, so that copies of the renderer share it too.
    const Material* shared = sharedMaterial();
    // The path is left empty when the first slot's material is the renderer's own copy, so that
    // loading falls through to the shader and color.
    std::string asset = shared && shared != own && !f.Loading() ? shared->source() : std::string();
    std::vector<std::string> others;
    // An empty slot is written as an empty path to keep its place: with slots 1 and 2 null and
    // set, the list is "" and then the path.
    for (size_t slot = 1; slot < slots_.size() && !f.Loading(); ++slot)
        others.push_back(slots_[slot].given ? slots_[slot].given->source() : std::string());
    f("shader", shader);
    f("color", color);
    f("material", asset);
    f("otherMaterials", others);
    f("castShadows", castShadows_);
    f("receiveShadows", receiveShadows_);
    if (!f.Loading())
        return;
    meshBounds_ = Bounds(meshCenter, meshSize);
    if (!others.empty()) {
        // Keeps the first slot, or makes an empty one, because the listed materials start at slot
        // 1.
        slots_.resize(1);
        for (const std::string& path : others)
            slots_.push_back({path.empty() ? nullptr : DataAssets::Load<Material>(path), nullptr});
        for (size_t slot = 1; slot < slots_.size(); ++slot)
            slots_[slot].given = slots_[slot].drawn;
    }
    // A material path wins over the shader and color, which are then not used.
    if (!asset.empty()) {
        SetMaterial(DataAssets::Load<Material>(asset));
        return;
    }
    if (shader.empty())
        return;
    if (own_.empty())
        own_.resize(1);
    own_.front() = std::make_unique<Material>(shader);
    own_.front()->SetColor(kMainColor, color);
    SetMaterial(own_.front().get());
}

}  // namespace engine
