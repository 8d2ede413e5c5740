#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/ClientState.h"
#include "engine/base/Object.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/tools/Hook.h"
#include "game/data/ModuleType.h"
#include "game/data/ShopItemType.h"
#include "game/data/VehicleInfo.h"

class BodykitData;
class CrewInfo;
class DeltaProgressBar;
class UserVehicle;

// The panel of bars on the hangar's shop pages that compares what the player has with what the open shop
// has selected, each bar scaled by the best value a vehicle of the group can reach there.
class DeltaBarsModule : public engine::Script {
public:
    using Parameter = VehicleInfo::VehicleParameter;
    using Parameters = VehicleInfo::Parameters;
    // Vehicle group -> the ids of its vehicles, as the vehicle shop lists them.
    using VehicleGroups = std::vector<std::pair<int32_t, std::vector<int32_t>>>;

    // The vehicle shop's listed vehicles by group.
    static inline core::Hook<VehicleGroups()> vehicleShopGroups{"DeltaBarsModule::vehicleShopGroups"};
    // The id of the entry selected in the vehicle, camouflage or decal shop; none without a selection.
    static inline core::Hook<std::optional<int32_t>(ShopItemType)> selectedShopItem{
        "DeltaBarsModule::selectedShopItem"};
    // The kits of the camouflage or decal shop's cells.
    static inline core::Hook<std::vector<const BodykitData*>(ShopItemType)> shopBodykits{
        "DeltaBarsModule::shopBodykits"};
    // The module type the module shop shows.
    static inline core::Hook<ModuleType()> moduleInViewType{"DeltaBarsModule::moduleInViewType"};
    // An owned vehicle's parameters: real ones with the parts left out as asked, with one module at a
    // level, or with a kit of one kind in place of its own.
    static inline core::Hook<Parameters(const UserVehicle&, bool ignoreCamo, bool ignoreDecal,
                                        bool ignoreModule)>
        realParameters{"DeltaBarsModule::realParameters"};
    static inline core::Hook<Parameters(const UserVehicle&, ModuleType, int32_t level)> parametersWithModule{
        "DeltaBarsModule::parametersWithModule"};
    static inline core::Hook<Parameters(const UserVehicle&, int32_t bodykitId, ShopItemType)>
        parametersWithBodykit{"DeltaBarsModule::parametersWithBodykit"};

    engine::Ref<DeltaProgressBar> armorBar;
    engine::Ref<DeltaProgressBar> attackBar;
    engine::Ref<DeltaProgressBar> rocketAttackBar;
    engine::Ref<DeltaProgressBar> speedBar;
    engine::Ref<DeltaProgressBar> rofBar;
    engine::Ref<DeltaProgressBar> flareRofBar;

    DeltaBarsModule() = default;

    static DeltaBarsModule* Instance() { return instance; }

    // The wired bars in the order every refresh visits them.
    const std::vector<std::pair<Parameter, engine::Ref<DeltaProgressBar>>>& Bars() const { return bars; }
    // The scale of a parameter's bar for a group; 0 for a group the last refresh did not see.
    float MaxParam(Parameter parameter, int32_t group) const;

    virtual void OnVehicleSelected(EventInfo_I& info);
    virtual void OnPatternSelected(EventInfo_I& info);
    virtual void OnDecalSelected(EventInfo_I& info);
    virtual void OnModuleSelected(EventInfo_I& info);
    virtual void OnVehiclesUpgradesReceived(EventInfo_SimpleEvent& info);
    virtual void UpdateBars();
    virtual void UpdateVehicleBars();
    virtual void UpdatePatternBars();
    virtual void UpdateDecalBars();
    virtual void UpdateBodykitBars(const Parameters& primary, const Parameters& secondary, int32_t group);
    virtual void UpdateModuleBars();
    // `mask` of ShopItemType flags: which shops' best items make up the scale.
    virtual void RecalcMaxStats(int32_t mask);
    static void FillParameterDelta(DeltaProgressBar* bar, float primaryMax, float secondaryMax, float primary,
                                   float secondary);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

protected:
    // Whether this panel is the title's one, reached through Instance.
    explicit DeltaBarsModule(bool isInstance) : isInstance(isInstance) {}
    // The kits whose best gains the Decal bit of the scale adds.
    virtual std::vector<const BodykitData*> DecalKits() const;

private:
    void UpdateKitBars(ShopItemType kind, int32_t installedKitId);

    static constexpr core::InstanceSlot<DeltaBarsModule> instance{};
    bool isInstance = true;
    std::vector<std::pair<Parameter, engine::Ref<DeltaProgressBar>>> bars;
    std::map<Parameter, std::map<int32_t, float>> maxParams;
};

// The animal title's panel on its vehicle shop and booster shop: the installed vehicle selected in the
// vehicle shop shows its next module levels, and the booster shop compares boosters on the vehicle last
// selected.
class DeltaBarsModuleVehBQ final : public DeltaBarsModule {
public:
    // The kits of the booster shop's cells, and the one selected there (none without a selection).
    static inline core::Hook<std::vector<const BodykitData*>()> boosterShopKits{
        "DeltaBarsModuleVehBQ::boosterShopKits"};
    static inline core::Hook<std::optional<int32_t>()> selectedBooster{
        "DeltaBarsModuleVehBQ::selectedBooster"};

    DeltaBarsModuleVehBQ() : DeltaBarsModule(false) {}

    // -1 until a vehicle is selected in the started hangar.
    int32_t SelectedVehID() const { return selectedVehID; }

    void OnVehicleSelected(EventInfo_I& info) override;
    void OnDecalSelected(EventInfo_I& info) override;
    void UpdateBars() override;
    void UpdateVehicleBars() override;
    void UpdateDecalBars() override;

protected:
    std::vector<const BodykitData*> DecalKits() const override;

private:
    int32_t selectedVehID = -1;
};

// The animal title's panel on its crew shop: the installed vehicle's parameters with and without the crew
// in view; a bar whose parameter the crew does not raise is hidden.
class DeltaBarsModuleCrewBQ final : public engine::Script {
public:
    using Parameter = VehicleInfo::VehicleParameter;

    // The crew the crew shop shows, 0 when none.
    static inline core::Hook<int32_t()> crewInViewId{"DeltaBarsModuleCrewBQ::crewInViewId"};
    // A crew's gain per parameter at a level.
    static inline core::Hook<std::map<Parameter, float>(const CrewInfo&, int32_t level)> crewFinalGains{
        "DeltaBarsModuleCrewBQ::crewFinalGains"};

    engine::Ref<DeltaProgressBar> armorBar;
    engine::Ref<DeltaProgressBar> attackBar;
    engine::Ref<DeltaProgressBar> speedBar;
    engine::Ref<DeltaProgressBar> rofBar;

    const std::map<Parameter, float>& CrewParams() const { return crewParams; }

    void OnCrewChanged(EventInfo_I& info);
    void OnCrewUpgraded(EventInfo_U& info);
    void UpdateBars();
    // False for a crew missing from the catalogue.
    bool SetupCrewParams(int32_t crewId);
    void UpdateModuleBars();

    void Awake() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Routine UpdateElementsRoutine();

    std::vector<std::pair<Parameter, engine::Ref<DeltaProgressBar>>> bars_All;
    std::map<Parameter, std::map<int32_t, float>> maxParams;
    std::map<Parameter, float> crewParams;
};
