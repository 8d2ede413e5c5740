#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/object/fwd.h"
#include "engine/render/fwd.h"
#include "game/appearance/drawing/MaskPaint.h"
#include "game/battle/base/DecorData.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/DecorationsData.h"
#include "game/ui/Settings.h"

class HangarCrew;
class HangarVehicle;
class VehicleController;

// Beside the body kit on a vehicle model: shows the permanent decorations (camouflage, decal, flag) of the
// vehicle and its crew, from the profile in the hangar and from the battle record in battle. The title's
// subclass decides how one decoration is shown.
class DecorationsControllerBase : public engine::Script {
public:
    using DecorationsTarget = DecorationsData::DecorationsTarget;
    using DecorationsType = DecorationsData::DecorationsType;

    static constexpr int32_t EMPTY_ID = -1;
    static constexpr const char* MATERIAL_INSTANCE_POSTFIX = " (Instance)";

    // Tank: the vehicle shown; Crew: the crew shown, which picks the crew's default materials.
    std::map<DecorationsTarget, int32_t> decorationsTargetIds{{DecorationsTarget::Tank, EMPTY_ID},
                                                              {DecorationsTarget::Crew, EMPTY_ID}};

    // Shows decoration `id` on its target; with isResetsToInstall, the decoration of its type that the owner
    // has installed instead.
    void Apply(DecorationsTarget target, int32_t id, bool isResetsToInstall);
    // Every (type, id) of the record; with isCompareId, only those not shown already.
    virtual void Apply(DecorationsTarget target, const std::optional<DecorData>& decorData, bool isCompareId);
    // The title's way of showing one decoration; -1 hides the type.
    virtual void Apply(DecorationsTarget target, DecorationsType type, int32_t id);
    // In the hangar: the installed decorations of the installed vehicle and crew, skipping what is shown.
    void UpdateByInstalled();
    void UpdateByInstalled_Vehicle();
    void UpdateByInstalled_Crew();
    virtual void Cancel(int32_t id);

    // The vehicle camouflage painted through the model's mask materials, as the body kit paints a rented
    // one: the unpainted shared materials are the source of every reset.
    void RefreshDefaultMaterials();
    // Cancels the painting in progress and starts this one; an id without an asset returns a painted model
    // to its defaults.
    void ApplyCamouflage(int32_t id);
    void RefreshCurrentMaterials();
    // The distinct shaders of the shared materials that take a mask, in order of first appearance.
    const std::vector<std::string>& CamouflageShaders();

    // The id shown for the target and type; -1 for none.
    int32_t CurrentId(DecorationsTarget target, DecorationsType type) const;
    // The transform below which the target's decorations live; none in the base.
    virtual engine::Transform* Target(DecorationsTarget target);
    HangarVehicle* GetHangarVehicle();
    HangarCrew* GetHangarCrew() const;

    void Awake() override;
    void OnDestroy() override;

protected:
    virtual void Subscription(bool isSubscribe);
    virtual void OnTankJoinedBattle(EventInfo_I& info);
    virtual void OnBattleVehicleMaterialsChanged(EventInfo_I& info);
    // Replaces the target's material copies named after the type by the collection's material.
    virtual void ApplyByDCD(DecorationsTarget target, DecorationsType type, int32_t decorId,
                            int32_t targetId);
    // Shows the variant of each of the target's decoration switches with the collection's material.
    virtual void ApplyToDecorationSwitchByDCD(DecorationsTarget target, DecorationsType type,
                                              int32_t decorId);
    void SwitchAll(DecorationsTarget target, DecorationsType type, int32_t decorId, bool onlyOfType);

    engine::Ref<VehicleController> vehicleController;

private:
    using CancellationSource = Settings::CancellationSource;

    void ApplyCamouflageAsync(int32_t id, const std::shared_ptr<CancellationSource>& token);
    void PaintCamouflage(int32_t id, engine::Texture2D* mask,
                         const std::shared_ptr<CancellationSource>& token,
                         engine::Ref<engine::Texture2D> previous);
    void ResetCamouflage();
    void FixLodMaterials();
    std::vector<engine::Material*> CollectPaintableMaterials(const std::string& shader, bool ownCopies);

    // The podium's part: the workshops' previews, the return to the installed look when they are left, and
    // a decal rental of the vehicle that ran out.
    void OnDecorationSelected(EventInfo_IB& info);
    void OnPageChanged(EventInfo_U& info);
    void OnDecalExpired(EventInfo_II& info);
    void HandleTankJoinedBattle(EventInfo_I& info) { OnTankJoinedBattle(info); }
    void HandleMaterialsChanged(EventInfo_I& info) { OnBattleVehicleMaterialsChanged(info); }
    bool IsOwnPlayer(int32_t playerId) const;

    engine::Ref<HangarVehicle> hangarVehicle;
    std::map<DecorationsTarget, DecorData> currentIds{{DecorationsTarget::Tank, DecorData::Create()},
                                                      {DecorationsTarget::Crew, DecorData::Create()}};
    std::shared_ptr<CancellationSource> CancellationApplyCamouflage;
    std::optional<std::vector<std::string>> camouflageShaders;
    std::optional<MaskPaint::MaterialsByShader> defaultMaterials;
};

// The naval title's form: vehicle decorations only, each by the model's decoration switches of its type.
class DecorationsControllerDR : public DecorationsControllerBase {
public:
    using DecorationsControllerBase::Apply;
    void Apply(DecorationsTarget target, DecorationsType type, int32_t id) override;
    engine::Transform* Target(DecorationsTarget target) override;

protected:
    void ApplyToDecorationSwitchByDCD(DecorationsTarget target, DecorationsType type,
                                      int32_t decorId) override;
};

// The animal title's form: the crew's camouflage and decal replace materials of the crew model, the vehicle's
// flag shows through every decoration switch and its camouflage is painted with a mask.
class DecorationsControllerBQ : public DecorationsControllerBase {
public:
    using DecorationsControllerBase::Apply;
    void Apply(DecorationsTarget target, DecorationsType type, int32_t id) override;
    engine::Transform* Target(DecorationsTarget target) override;
};
