#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/render/fwd.h"
#include "engine/routine/Routine.h"
#include "game/appearance/StickerKit.h"
#include "game/appearance/drawing/MaskPaint.h"
#include "game/core/bus/EventInfo.h"
#include "game/ui/Settings.h"

struct SpecialObject;
class VehicleController;
class VehicleInfo;

// On the root of every vehicle model, on the podium and in battle alike: paints the rented camouflage
// through the model's mask materials, shows the rented decal's sticker kits and the shield. The look comes
// from ids only (the profile's installed ones in the hangar, the battle record's in battle), so every client
// draws every vehicle the same.
class BodykitController : public engine::Script {
public:
    static constexpr const char* STICKERS_PARENT_NAME_BODY = "Stickers_Body";
    static constexpr const char* STICKERS_PARENT_NAME_TURRET = "Stickers_Turret";
    static constexpr int32_t DEFAULT_BODYKIT_ID = -1;
    static constexpr const char* MATERIAL_INSTANCE_POSTFIX = " (Instance)";
    static constexpr const char* STICKERS_PARENT_PATH_BODY = "Body/Stickers_Body";
    static constexpr const char* STICKERS_PARENT_PATH_TURRET = "Body/Turret/Stickers_Turret";
    // (name, path): where the sticker templates of the titles that load them go, in order.
    static constexpr std::array<std::pair<const char*, const char*>, 2> STICKERS_PARENT_PAIRS{
        {{STICKERS_PARENT_NAME_BODY, STICKERS_PARENT_PATH_BODY},
         {STICKERS_PARENT_NAME_TURRET, STICKERS_PARENT_PATH_TURRET}}};
    static constexpr const char* GH_STICKERS_PATH = "Body/GH_Obves_stickers";
    static constexpr const char* MASK_PROPERTY = MaskPaint::MASK_PROPERTY;
    static constexpr const char* IGNORE_MATERIAL_TAG = MaskPaint::IGNORE_MATERIAL_TAG;

    int32_t debugCamoId = 0;
    int32_t debugStickerId = 0;

    int32_t VehicleId() const { return vehicleId; }
    void SetVehicleId(int32_t value) { vehicleId = value; }
    // None when the catalogue lacks the vehicle.
    const ::VehicleInfo* VehicleInfo() const;

    // The camouflage last applied or being applied: 0 at first, -1 after a reset.
    int32_t CurrentCamoId() const { return currentCamoId; }
    int32_t CurrentDecalId() const { return currentDecalId; }

    // Gathers the unpainted shared materials, the source of every later reset; appends to what it has.
    void RefreshDefaultMaterials();
    // Cancels the drawing in progress and starts this one; returns at once. An id without an asset returns
    // a painted model to its defaults.
    void DrawCamouflage(int32_t camoId);
    void RefreshCurrentMaterials();
    // Shows the decal the title's way: its kits of stickers (0 and -1 show none), the wheeled title's
    // sticker objects, or the stickers' own templates from the bundle "stickers", which arrive later.
    void DrawDecal(int32_t decalId);
    void ResetDecal();
    void ShowShield(bool active, float duration);
    // The warplane titles' shields: the shimmer runs on the local player's own plane (CloudDuelist) or on
    // every plane but a bot's (SkyLancer), ending with the shield.
    void ShowShieldCDL(bool active, float duration);
    void ShowShieldSL(bool active, float duration);
    // The installed camouflage and decal of the installed vehicle, in the hangar only; what is shown already
    // is not drawn again.
    void UpdateByInstalledBodykits();
    // Attaches the vehicle type's special objects from the bundle "specialobjects", once the vehicle id is
    // set; the task is done, and `loaded` runs, when every one that loaded is attached.
    std::shared_ptr<Settings::MaterialsTask> SpecialObjectsLoading(std::function<void()> loaded = {});
    bool HasSpecialObjects() const {
        return specialObjectTransforms.has_value() && !specialObjectTransforms->empty();
    }
    // Hides or shows every special object attached.
    void SetSpecialObjectsActive(bool active);

    std::vector<StickerKitGH> StickerKitsGH() const;
    // The distinct shaders of the shared materials that take a mask, in order of first appearance.
    const std::vector<std::string>& PatternShaders();
    engine::Transform* Shield();
    engine::Transform* ATGW();
    engine::Transform* AGS();
    engine::Transform* MachineGun();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    using CancellationSource = Settings::CancellationSource;

    void DrawCamouflageAsync(int32_t camoId, std::shared_ptr<CancellationSource> token);
    void Paint(int32_t camoId, engine::Texture2D* mask, const std::shared_ptr<CancellationSource>& token,
               engine::Ref<engine::Texture2D> previous);
    void ResetCamouflage();
    void DrawDecalLegacy(int32_t decalId);
    void DrawDecalGH(int32_t decalId);
    static engine::Routine DrawDecalBase(engine::Ref<BodykitController> self, int32_t decalId);
    // Where a sticker template loaded for the decal goes, by the parent's name; the model's own parents.
    const std::map<std::string, engine::Ref<engine::Transform>>& CachedStickersParents();
    void DestroyStickers();
    void FixLodMaterials();
    void SendCamouflageDrawn(int32_t camoId);
    std::vector<engine::Material*> CollectPaintableMaterials(const std::string& shader, bool ownCopies);
    std::vector<std::string> FindPatternShaders() const;
    engine::Transform* Attachment(engine::Ref<engine::Transform>& kept, const char* path);

    void OnPageChanged(EventInfo_U& info);
    void OnPatternSelected(EventInfo_I& info);
    void OnDecalSelected(EventInfo_I& info);
    void OnTankJoinedBattle(EventInfo_I& info);
    void OnBattleVehicleMaterialsChanged(EventInfo_I& info);
    void OnPatternExpired();
    void OnDecalExpired();
    void HandleExpiry();
    void AttachSpecialObjects(std::shared_ptr<const std::vector<SpecialObject>> objects, std::size_t next,
                              std::shared_ptr<std::function<void()>> finish);

    int32_t vehicleId = 0;
    int32_t currentCamoId = 0;
    int32_t currentDecalId = 0;
    engine::Ref<engine::Transform> shield;
    engine::Ref<engine::Transform> atgw;
    engine::Ref<engine::Transform> ags;
    engine::Ref<engine::Transform> machinegun;
    engine::Ref<VehicleController> vehicleController;
    std::optional<std::vector<std::string>> patternShaders;
    std::shared_ptr<CancellationSource> CancellationDrawCamouflage;
    std::optional<MaskPaint::MaterialsByShader> defaultMaterials;
    std::optional<std::vector<engine::Ref<engine::Transform>>> specialObjectTransforms;
    std::optional<std::map<std::string, engine::Ref<engine::Transform>>> cachedStickersParents;
    bool hangarScene = false;
};
