/*
 * Gives the renderers below an object their own copies of the materials they share, made on the
 * first request. Init gathers the renderers, groups them by material, then copies each material
 * once and swaps the copy into the slots that held the source. The container owns the copies and
 * hands out plain pointers. Separately, the manager takes ownership of registered materials and
 * empties its registry in Awake.
 */
#include "game/effects/MaterialsContainer.h"

#include <algorithm>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(MaterialsContainer, "MaterialsContainer");
ENGINE_REGISTER_COMPONENT(MaterialManager, "MaterialManager");

std::vector<engine::Material*> MaterialsContainer::Materials() {
    Init();
    std::vector<engine::Material*> copies;
    if (processMaterials) {
        for (const auto& copy : *processMaterials)
            copies.push_back(copy.get());
    }
    return copies;
}

std::vector<engine::Material*> MaterialsContainer::GetMaterials(std::string_view shader) {
    std::vector<engine::Material*> found = Materials();
    // Filters the fresh list that Materials returned, so the container's own copies are untouched.
    // The shader name must match exactly.
    std::erase_if(found, [shader](const engine::Material* m) { return m->shaderName() != shader; });
    return found;
}

void MaterialsContainer::Init() {
    // Tested by the map, so an object without any material looks again on every request.
    if (renderersBySharedMaterials)
        return;
    sharedMaterials.clear();
    // Without this, renderers from an earlier attempt that found no material would be listed
    // again.
    renderers.clear();
    for (engine::MeshRenderer* renderer : GetComponentsInChildren<engine::MeshRenderer>(true))
        renderers.emplace_back(renderer);
    // Has to run before the copying step, because it also fills sharedMaterials, which that step
    // walks.
    renderersBySharedMaterials = InitDictionary(renderers);
    if (renderersBySharedMaterials)
        processMaterials = SetProcessMaterials(*renderersBySharedMaterials, sharedMaterials);
}

std::optional<MaterialsContainer::RenderersBySharedMaterials> MaterialsContainer::InitDictionary(
    const Renderers& list) {
    RenderersBySharedMaterials map;
    const std::string ignored(IGNORE_MATERIAL_TAG);
    for (const auto& ref : list) {
        engine::MeshRenderer* renderer = ref.get();
        // A tagged renderer keeps its shared materials. Only its own object's tag counts, not a
        // parent's.
        if (!renderer || renderer->gameObject()->CompareTag(ignored))
            continue;
        for (engine::Material* material : renderer->sharedMaterials()) {
            if (!material)
                continue;
            // Keeps each material once, in the order first met, which gives one copy per material
            // in that same order.
            if (std::ranges::find(sharedMaterials, engine::Ref<engine::Material>(material)) == sharedMaterials.end())
                sharedMaterials.emplace_back(material);
            // A renderer with slots A, B, A is listed twice under A; the second visit finds no A
            // left to replace.
            map[material].push_back(ref);
        }
    }
    if (map.empty())
        return std::nullopt;
    return map;
}

std::optional<MaterialsContainer::Copies> MaterialsContainer::SetProcessMaterials(
    const RenderersBySharedMaterials& map, const std::vector<engine::Ref<engine::Material>>& shared) {
    Copies copies;
    for (const auto& ref : shared) {
        const engine::Material* source = ref.get();
        if (!source)
            continue;
        // One copy serves all renderers of the source, so a change to it shows on each of them.
        auto& copy = copies.emplace_back(std::make_unique<engine::Material>(*source));
        const auto users = map.find(source);
        if (users == map.end())
            continue;
        // Slot by slot, so that a renderer holding several of these materials keeps each in its place.
        for (const auto& renderer : users->second) {
            if (!renderer)
                continue;
            // Read afresh for each material, so earlier swaps survive: A, B, A becomes A', B, A'
            // and then A', B', A'.
            std::vector<engine::Material*> slots = renderer->sharedMaterials();
            std::ranges::replace(slots, source, copy.get());
            renderer->SetSharedMaterials(slots);
        }
    }
    if (copies.empty())
        return std::nullopt;
    return copies;
}

engine::Material* MaterialManager::RegisterMaterial(std::unique_ptr<engine::Material> material) {
    if (!material)
        return nullptr;
    return materialsRegistry.live().emplace_back(std::move(material)).get();
}

void MaterialManager::Awake() {
    // Pointers returned by RegisterMaterial before this point must not be relied on afterwards.
    materialsRegistry.live().clear();
}
