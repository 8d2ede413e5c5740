#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "engine/object/Script.h"
#include "engine/render/fwd.h"
#include "engine/routine/Routine.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"
#include "game/ui/Settings.h"

// The player's graphics setting; its value is also the engine's quality level index.
enum class GraphicsLevel : int32_t {
    lowQuality = 0,
    mediumQuality = 1,
    normalQuality = 2,
    highQuality = 3,
    ultraQuality = 4,
};

constexpr auto EnumNameTable(GraphicsLevel) {
    using enum GraphicsLevel;
    return std::to_array<engine::EnumEntry<GraphicsLevel>>({{lowQuality, "lowQuality"},
                                                            {mediumQuality, "mediumQuality"},
                                                            {normalQuality, "normalQuality"},
                                                            {highQuality, "highQuality"},
                                                            {ultraQuality, "ultraQuality"}});
}

// The material variant asked for.
enum class MaterialQualityLevel : int32_t { mobile_default = 0, mobile_max = 1, pc_max = 2 };

class MaterialSwitcher;

// Applies the player's graphics quality to the engine and swaps materials to the variant of the level. One
// component on an object kept across scenes; the rest is static, so callers need no reference to it.
class QualityManager : public engine::Script {
public:
    // This client's share of the statics below.
    struct State {
        int32_t currentQualityLevel = 0;
    };

    using CancellationSource = Settings::CancellationSource;
    using MaterialsTask = Settings::MaterialsTask;

    static constexpr int32_t RENDERER_CHANGES_PER_FRAME_LEVEL_OBJECT = 20;
    static constexpr int32_t RENDERER_CHANGES_PER_FRAME_VEHICLE_BATTLE = 10;
    static constexpr std::string_view MIN_QUALITY_SUFFIX = "_min";
    static constexpr std::string_view MAX_QUALITY_SUFFIX = "_max";
    static constexpr std::string_view UMAX_QUALITY_SUFFIX = "_Umax";
    static constexpr std::string_view INSTANCE_SUFFIX = " (Instance)";

    static QualityManager* Instance() { return instance; }

    static int32_t CurrentQualityLevel() { return currentQualityLevel; }
    static void SetCurrentQualityLevel(int32_t value) { currentQualityLevel = value; }
    static std::string_view QualitySuffix();
    // Sets the engine's level and announces it, only when it differs from the level applied last.
    static void SetQualityLevel(int32_t newLevel);

    // The scenery swap of the settings: the object's materials to the variant of the stored setting.
    static std::shared_ptr<MaterialsTask> ObjectMaterialsChanging(engine::GameObject* object,
                                                                  std::shared_ptr<CancellationSource> cts);
    static std::shared_ptr<MaterialsTask> MaterialsSetting(engine::GameObject* object, GraphicsLevel level,
                                                           std::shared_ptr<CancellationSource> cts,
                                                           int32_t rendererChangesPerFrame);
    // The swap of the titles whose objects carry no switchers: each renderer's materials to the variant of
    // the level, the renderers of the object and all its descendants, `rendererChangesPerFrame` a frame (0:
    // all).
    static std::shared_ptr<MaterialsTask> PlainRendererSwap(engine::GameObject& object, GraphicsLevel level,
                                                            std::shared_ptr<CancellationSource> cts,
                                                            int32_t rendererChangesPerFrame);
    // The podium vehicle's swap, all renderers at once; then its camouflage drawn again when asked.
    static std::shared_ptr<MaterialsTask> HangarVehicleMaterialsChanging(
        engine::GameObject* object, GraphicsLevel level, std::shared_ptr<CancellationSource> cts,
        bool refreshCamo);
    // A spawned vehicle's swap, 10 renderers a frame; a frame later, while the vehicle lives, its
    // materials are announced (150) with its player id, also after a cancel but not after a failure.
    static std::shared_ptr<MaterialsTask> BattleVehicleMaterialsChanging(
        engine::GameObject* vehicle, int playerId, GraphicsLevel level,
        std::shared_ptr<CancellationSource> cts);
    // Drives the switchers with the stored setting, one a frame.
    static std::shared_ptr<MaterialsTask> MaterialsSwitching(
        std::vector<engine::Ref<MaterialSwitcher>> switchers, std::shared_ptr<CancellationSource> cts);
    // One renderer's materials to the variant, loaded one at a time; the renderer changes once, at the end.
    static engine::Routine ChangeMaterials(engine::Ref<engine::MeshRenderer> renderer,
                                           MaterialQualityLevel variant);
    // Every active mesh renderer of the loaded scenes, one after the other.
    static void ChangeMaterialsInScene(MaterialQualityLevel variant);
    // The variant asset of the bundle "materials"; none, with an error line, when it cannot be loaded.
    static void MaterialLoading(const engine::Material* current, const std::string& materialName,
                                std::function<void(engine::Material*)> done);
    static void RefreshCamo(engine::GameObject* object);

    // Redraws a vehicle's camouflage onto its new materials; nothing for a vehicle without a body kit.
    static inline core::Hook<void(engine::GameObject& vehicle)> refreshCamo{"QualityManager::refreshCamo"};

    static std::string_view GetMaterialQualitySuffix(MaterialQualityLevel level);
    static bool CheckMaterialNeedsReplacement(std::string_view materialName,
                                              std::string_view targetQualitySuffix);
    static std::string GetMaterialClearName(std::string_view materialName, std::string_view qualitySuffix);

    void Awake() override;
    void OnDestroy() override;

private:
    static constexpr core::InstanceSlot<QualityManager> instance{};
    static constexpr auto currentQualityLevel = engine::LiveField{&State::currentQualityLevel};
};
