#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Color.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/render/fwd.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/fwd.h"

class OutlineManager;
class VehicleController;

// Outlines its vehicle in red while the player's aim holds it. Once the battle's material pool has handed
// the vehicle its materials, it makes for each outlinable mesh renderer a copy of its material on an
// outline shader, a few per frame; marking swaps the renderers to their copies, unmarking back.
class VehicleMarker : public engine::Script {
public:
    static constexpr int MATERIALS_PER_FRAME_CREATE = 3;
    static constexpr int RENDERERS_PER_FRAME_CHECK = 20;
    static constexpr float NORM_OUTLINE_WIDTH = 0.04F;
    static constexpr float ZOOMED_OUTLINE_WIDTH = 0.01F;
    static constexpr const char* OUTLINE_PROPERTY_KEY = "_Outline";
    static constexpr const char* COLOR_PROPERTY_KEY = "_OutlineColor";
    static constexpr std::string_view SHADOW_PATTERN = "shadow";
    static constexpr std::string_view STICKER_PATTERN = "sticker";
    static constexpr const char* SHADER_BUMPED_SPECULAR_EMISS_RGBMASK =
        "Mobile/Bumped Specular Emiss - 3 Color RGBMask NoAlpha";
    static constexpr const char* SHADER_BUMPED_SPECULAR_RGBMASK =
        "Mobile/Bumped Specular - 3 Color RGBMask NoAlpha";
    static constexpr const char* SHADER_BUMPED_SPECULAR_RGBMASK_OUTLINE =
        "Mobile/Bumped Specular - 3ColorRGBMaskNoAlphaOutline";
    static constexpr const char* SHADER_DIFFUSE_ALPHAMASK_OUTLINE =
        "Mobile/Diffuse - ColoredMask AlphaMaskNoAlpha Outline";
    static constexpr engine::Color OUTLINE_COLOR = engine::Color::red();

    static std::string_view RegularShaderNameFirst();
    static std::string_view OutlineShaderNameFirst() { return SHADER_BUMPED_SPECULAR_RGBMASK_OUTLINE; }
    static std::string_view OutlineShaderNameSecond() { return SHADER_DIFFUSE_ALPHAMASK_OUTLINE; }

    float outlineKoef = 1;

    VehicleMarker();
    ~VehicleMarker() override;

    bool IsMarked() const { return isMarked; }
    // Dropped, not deferred, before the copies are ready.
    void SetMarked(bool value);
    bool IsInitialized() const { return isInitialized; }
    bool IsInitializing() const { return isInitializing; }
    const std::vector<engine::Ref<engine::MeshRenderer>>& VehicleRenderers() const {
        return vehicleRenderers;
    }
    // The renderer's outline copy; none for a renderer that has none.
    engine::Material* MarkedMaterial(const engine::MeshRenderer& renderer) const;

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine Prepare();
    void ReleaseCopies();
    bool IsOutlinable(const engine::Renderer* renderer) const;
    void SetOutlineWidth(engine::Material& copy) const;
    void OnZoomStateChanged(EventInfo_B&);
    void OnMaterialsPooled(EventInfo_I& info);

    engine::Ref<VehicleController> vehicleController;
    // Switches the outline components of a vehicle that draws its outline with them.
    engine::Ref<OutlineManager> outlineManager;
    bool isInitializing = false;
    bool isInitialized = false;
    bool isMarked = false;
    std::vector<engine::Ref<engine::MeshRenderer>> vehicleRenderers;
    // By the renderer's instance id, which is never reused.
    std::map<int, engine::Ref<engine::Material>> sourceMaterials;
    std::map<int, std::unique_ptr<engine::Material>> markedMaterials;
};
