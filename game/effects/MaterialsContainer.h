#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

// Gives the renderers under its object private copies of the materials they share, so that changing a
// copy changes nothing outside the object, and hands those copies out. The container owns the copies: they
// go with it.
class MaterialsContainer : public engine::Script {
public:
    // Renderers on objects with this tag keep their shared materials.
    static constexpr std::string_view IGNORE_MATERIAL_TAG = "IgnoreMaterial";

    using Renderers = std::vector<engine::Ref<engine::MeshRenderer>>;
    // Every renderer that draws with a shared material in any slot, once per such slot.
    using RenderersBySharedMaterials = std::map<const engine::Material*, Renderers>;
    using Copies = std::vector<std::unique_ptr<engine::Material>>;

    // The copies, made on the first request; empty when the object has no material to copy.
    std::vector<engine::Material*> Materials();
    // A new list of the copies drawn with the shader of that name.
    std::vector<engine::Material*> GetMaterials(std::string_view shader);

    void Init();
    // Lists `sharedMaterials` as found; none when no renderer has a material.
    std::optional<RenderersBySharedMaterials> InitDictionary(const Renderers& renderers);
    // One copy per shared material, in order, put in every slot that held its source; none when nothing
    // was copied.
    static std::optional<Copies> SetProcessMaterials(const RenderersBySharedMaterials& map,
                                                     const std::vector<engine::Ref<engine::Material>>& shared);

    std::vector<engine::Ref<engine::Material>> sharedMaterials;
    std::optional<Copies> processMaterials;
    Renderers renderers;
    std::optional<RenderersBySharedMaterials> renderersBySharedMaterials;
};

// Keeps materials made at run time and destroys them all when a new manager wakes (a new scene's), so that
// none outlives the scene that made it.
class MaterialManager : public engine::Script {
public:
    struct State {
        std::vector<std::unique_ptr<engine::Material>> materialsRegistry;
    };

    // Takes the material into the registry; hands it back for use, null for none.
    static engine::Material* RegisterMaterial(std::unique_ptr<engine::Material> material);
    static size_t RegisteredCount() { return materialsRegistry.live().size(); }

    void Awake() override;

private:
    static constexpr auto materialsRegistry = engine::LiveField{&State::materialsRegistry};
};
