/*
 * Fills the hangar bars that compare a current value with the value a selected item would give. An
 * event or enabling leads to UpdateBars, which first recalculates maxParams, the scale per
 * parameter and vehicle group, and then picks the two parameter sets to compare.
 * FillParameterDelta hands the numbers to a bar. The scale must be recalculated before the bars
 * are filled, since the fill step only reads it. The crew variant keeps its own bar list and
 * refreshes in a coroutine, but shares the scale calculation and the fill step.
 */
#include "game/hangar/DeltaBarsModule.h"

#include <memory>
#include <string>

#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/collections/SafeLinq.h"
#include "game/data/BodykitData.h"
#include "game/data/CrewInfo.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/UserVehicle.h"
#include "game/data/VehicleUpgrades.h"
#include "game/hangar/ActionBoxModule.h"
#include "game/hangar/DeltaProgressBar.h"
#include "game/hangar/HangarController.h"
#include "game/ui/GUIPager.h"
#include "game/ui/HangarPage.h"

ENGINE_REGISTER_COMPONENT(DeltaBarsModule, "DeltaBarsModule");
ENGINE_REGISTER_COMPONENT(DeltaBarsModuleVehBQ, "DeltaBarsModuleVehBQ");
ENGINE_REGISTER_COMPONENT(DeltaBarsModuleCrewBQ, "DeltaBarsModuleCrewBQ");

namespace {

using Parameter = DeltaBarsModule::Parameter;
using Parameters = DeltaBarsModule::Parameters;
using MaxParams = std::map<Parameter, std::map<int32_t, float>>;

// Masks are combined with | and tested with &, so the shop item types passed here must each be a
// separate bit.
constexpr int32_t Bit(ShopItemType type) {
    return static_cast<int32_t>(type);
}

// The first entry for the parameter counts and a missing one reads as 0, so a vehicle or kit that
// lacks the parameter needs no special case.
float Value(const Parameters& parameters, Parameter parameter) {
    for (const auto& [p, value] : parameters)
        if (p == parameter)
            return value;
    return 0;
}

// The pointer refers to the entry inside the catalogue, or is null for an unknown id; callers must
// not keep it beyond the life of that entry.
const VehicleInfo* CatalogueVehicle(int32_t id) {
    auto entry = GameData::vehicleInfos->find(id);
    return entry == GameData::vehicleInfos->end() ? nullptr : &entry->second;
}

// The installed vehicle when the player owns it and the catalogue knows it.
const UserVehicle* InstalledOwnedVehicle() {
    // All three checks are needed, because callers use Info() and Upgrades() on the result without
    // testing them again.
    const UserVehicle* vehicle = ProfileInfo::InstalledUserVehicle();
    return vehicle && vehicle->Info() && ProfileInfo::InstalledVehicleUpgrades() ? vehicle : nullptr;
}

// Refreshes requested before both conditions hold are dropped and not queued; the bars fill on the
// next event or when they are enabled.
bool HangarInitialized() {
    return HangarController::Instance() && HangarPage::isHangarControllerInitialized();
}

// The largest gain of the parameter among the kits, 0 without kits.
float BestGain(const std::vector<const BodykitData*>& kits, Parameter parameter) {
    // Null kits are skipped, while a kit without the parameter enters as 0. One such kit is enough
    // to keep the result from being negative.
    std::vector<float> gains;
    for (const BodykitData* kit : kits)
        if (kit)
            gains.push_back(Value(kit->parameters, parameter));
    return SafeLinq::Max(gains);
}

// The scale of each parameter per group of the vehicle shop's list: the best fully upgraded value (mask bit
// Module) plus the best kit gains times the group's best base value (bits Pattern and Decal, the base with
// bit Vehicle).
MaxParams MaxStats(int32_t mask, const std::vector<Parameter>& parameters,
                   const std::vector<const BodykitData*>& patterns,
                   const std::vector<const BodykitData*>& decals) {
    MaxParams maxParams;
    // Creates an entry for each parameter up front, so the map lists them all even if there are no
    // groups.
    for (Parameter parameter : parameters)
        maxParams[parameter];
    for (const auto& [group, ids] : DeltaBarsModule::vehicleShopGroups()) {
        std::vector<const VehicleInfo*> vehicles;
        std::vector<Parameters> fullyUpgraded;
        for (int32_t id : ids) {
            const VehicleInfo* info = CatalogueVehicle(id);
            if (!info)
                continue;
            vehicles.push_back(info);
            // The vehicle has already joined the list for the base values, so leaving out the
            // upgrade part does not remove it from those.
            if (!(mask & Bit(ShopItemType::Module)))
                continue;
            // A vehicle without a full upgrade set adds nothing to the upgraded values but still
            // counts for the best base value.
            if (std::optional<VehicleUpgrades> full = VehicleUpgrades::GetFullModuleUpgrades(id))
                fullyUpgraded.push_back(DeltaBarsModule::realParameters(
                    UserVehicle(id, std::make_shared<VehicleUpgrades>(*full)), false, false, false));
        }
        for (Parameter parameter : parameters) {
            // Without the Vehicle bit baseMax stays 0 and wipes out the kit terms, so a mask with
            // Pattern or Decal needs Vehicle as well. With a best base of 200, a best upgraded
            // value of 300 and a best pattern gain of 0.1, the scale is 300 + 0.1 * 200 = 320.
            // Each maximum is taken separately and may come from a different vehicle, so the sum
            // is an upper bound and not the value of one real vehicle.
            float baseMax = 0;
            float max = 0;
            if (mask & Bit(ShopItemType::Vehicle)) {
                std::vector<float> bases;
                for (const VehicleInfo* info : vehicles)
                    bases.push_back(Value(info->baseParams, parameter));
                baseMax = SafeLinq::Max(bases);
            }
            if (mask & Bit(ShopItemType::Module)) {
                std::vector<float> values;
                for (const Parameters& upgraded : fullyUpgraded)
                    values.push_back(Value(upgraded, parameter));
                max += SafeLinq::Max(values);
            }
            if (mask & Bit(ShopItemType::Pattern))
                max += BestGain(patterns, parameter) * baseMax;
            if (mask & Bit(ShopItemType::Decal))
                max += BestGain(decals, parameter) * baseMax;
            maxParams[parameter][group] = max;
        }
    }
    return maxParams;
}

// Looks up with find so that reading a missing parameter or group gives 0 and does not insert an
// entry.
float MaxParamOf(const MaxParams& maxParams, Parameter parameter, int32_t group) {
    auto groups = maxParams.find(parameter);
    if (groups == maxParams.end())
        return 0;
    auto value = groups->second.find(group);
    return value == groups->second.end() ? 0.0F : value->second;
}

}  // namespace

void DeltaBarsModule::Fields(engine::FieldVisitor& f) {
    f("armorBar", armorBar);
    f("attackBar", attackBar);
    f("rocketAttackBar", rocketAttackBar);
    f("speedBar", speedBar);
    f("rofBar", rofBar);
    f("flareRofBar", flareRofBar);
}

void DeltaBarsModule::Awake() {
    // An object without isInstance still subscribes and fills its bars; it just does not claim the
    // instance.
    if (isInstance)
        instance.Take(this);
    // Only assigned bars enter the list. RecalcMaxStats takes its parameters from it, so a layout
    // without a rocket bar, for example, has no rocket scale calculated.
    for (const auto& [parameter, bar] :
         {std::pair{Parameter::Armor, armorBar}, std::pair{Parameter::Damage, attackBar},
          std::pair{Parameter::RocketDamage, rocketAttackBar}, std::pair{Parameter::Speed, speedBar},
          std::pair{Parameter::RoF, rofBar}, std::pair{Parameter::IRCMRoF, flareRofBar}})
        if (bar)
            bars.emplace_back(parameter, bar);
    Dispatcher::Subscribe<EventId::VehicleSelected, &DeltaBarsModule::OnVehicleSelected>(this);
    Dispatcher::Subscribe<EventId::PatternSelected, &DeltaBarsModule::OnPatternSelected>(this);
    Dispatcher::Subscribe<EventId::DecalSelected, &DeltaBarsModule::OnDecalSelected>(this);
    Dispatcher::Subscribe<EventId::ModuleSelected, &DeltaBarsModule::OnModuleSelected>(this);
    Dispatcher::Subscribe<EventId::VehiclesUpgradesReceived, &DeltaBarsModule::OnVehiclesUpgradesReceived>(
        this);
}

void DeltaBarsModule::OnDestroy() {
    // Mirrors Awake: an event subscribed there needs its counterpart here, with the same handler.
    Dispatcher::Unsubscribe<EventId::VehicleSelected, &DeltaBarsModule::OnVehicleSelected>(this);
    Dispatcher::Unsubscribe<EventId::PatternSelected, &DeltaBarsModule::OnPatternSelected>(this);
    Dispatcher::Unsubscribe<EventId::DecalSelected, &DeltaBarsModule::OnDecalSelected>(this);
    Dispatcher::Unsubscribe<EventId::ModuleSelected, &DeltaBarsModule::OnModuleSelected>(this);
    Dispatcher::Unsubscribe<EventId::VehiclesUpgradesReceived, &DeltaBarsModule::OnVehiclesUpgradesReceived>(
        this);
    instance.Release(this);
}

void DeltaBarsModule::OnEnable() {
    UpdateBars();
}

void DeltaBarsModule::OnVehicleSelected(EventInfo_I&) {
    UpdateBars();
}

void DeltaBarsModule::OnPatternSelected(EventInfo_I&) {
    UpdateBars();
}

void DeltaBarsModule::OnDecalSelected(EventInfo_I&) {
    UpdateBars();
}

void DeltaBarsModule::OnModuleSelected(EventInfo_I&) {
    UpdateBars();
}

void DeltaBarsModule::OnVehiclesUpgradesReceived(EventInfo_SimpleEvent&) {
    UpdateBars();
}

float DeltaBarsModule::MaxParam(Parameter parameter, int32_t group) const {
    return MaxParamOf(maxParams, parameter, group);
}

void DeltaBarsModule::UpdateBars() {
    if (!HangarInitialized())
        return;
    // The active page decides both the mask and the fill method, and the two must fit: a kit page
    // adds its kit bit so that the scale has room for the gain of the best kit. On other pages the
    // bars keep their last values.
    const std::string page = GUIPager::ActivePageName();
    const int32_t vehicleAndModule = Bit(ShopItemType::Vehicle) | Bit(ShopItemType::Module);
    if (page == "VehicleShopWindow") {
        RecalcMaxStats(vehicleAndModule);
        UpdateVehicleBars();
    } else if (page == "PatternShop") {
        RecalcMaxStats(vehicleAndModule | Bit(ShopItemType::Pattern));
        UpdatePatternBars();
    } else if (page == "DecalShop") {
        RecalcMaxStats(vehicleAndModule | Bit(ShopItemType::Decal));
        UpdateDecalBars();
    } else if (page == "Armory") {
        RecalcMaxStats(vehicleAndModule);
        UpdateModuleBars();
    }
}

void DeltaBarsModule::RecalcMaxStats(int32_t mask) {
    std::vector<Parameter> parameters;
    for (const auto& [parameter, bar] : bars)
        parameters.push_back(parameter);
    // Replaces the whole scale, so values from a previous page do not linger. Kit lists are
    // fetched only when their bit is set; otherwise an empty list is passed.
    maxParams = MaxStats(mask, parameters,
                         (mask & Bit(ShopItemType::Pattern)) ? shopBodykits(ShopItemType::Pattern)
                                                             : std::vector<const BodykitData*>(),
                         (mask & Bit(ShopItemType::Decal)) ? DecalKits() : std::vector<const BodykitData*>());
}

std::vector<const BodykitData*> DeltaBarsModule::DecalKits() const {
    return shopBodykits(ShopItemType::Decal);
}

void DeltaBarsModule::UpdateVehicleBars() {
    const std::optional<int32_t> selectedId = selectedShopItem(ShopItemType::Vehicle);
    const VehicleInfo* selected = selectedId ? CatalogueVehicle(*selectedId) : nullptr;
    const VehicleInfo* current = ProfileInfo::InstalledVehicleInfo();
    if (!selected || !current)
        return;
    // The two vehicles may belong to different groups, so each value gets the maximum of its own
    // group. With the installed vehicle in group 1 and the selected one in group 2, the primary
    // maximum comes from group 1 and the secondary from group 2. Only base values are compared, so
    // the selected vehicle need not be owned.
    for (const auto& [parameter, bar] : bars)
        FillParameterDelta(bar.get(), MaxParam(parameter, current->vehicleGroup),
                           MaxParam(parameter, selected->vehicleGroup), Value(current->baseParams, parameter),
                           Value(selected->baseParams, parameter));
}

void DeltaBarsModule::UpdateModuleBars() {
    const UserVehicle* vehicle = InstalledOwnedVehicle();
    if (!vehicle)
        return;
    const Parameters current = realParameters(*vehicle, true, true, false);
    const ModuleType type = moduleInViewType();
    const VehicleUpgrades& upgrades = vehicle->Upgrades();
    // Previews the next level of the module in view: at level 2 the secondary values are those of
    // level 3. A module at its maximum has no next level, so both sides are equal and no
    // difference shows.
    const Parameters selected = upgrades.IsModuleUpgradedMaximally(type)
                                    ? current
                                    : parametersWithModule(*vehicle, type, upgrades.GetModuleLevel(type) + 1);
    // Both sides describe the same vehicle, so one maximum serves for both.
    const int32_t group = vehicle->Info()->vehicleGroup;
    for (const auto& [parameter, bar] : bars) {
        const float max = MaxParam(parameter, group);
        FillParameterDelta(bar.get(), max, max, Value(current, parameter), Value(selected, parameter));
    }
}

void DeltaBarsModule::UpdatePatternBars() {
    if (const UserVehicle* vehicle = InstalledOwnedVehicle())
        UpdateKitBars(ShopItemType::Pattern, vehicle->Upgrades().CamouflageId());
}

void DeltaBarsModule::UpdateDecalBars() {
    if (const UserVehicle* vehicle = InstalledOwnedVehicle())
        UpdateKitBars(ShopItemType::Decal, vehicle->Upgrades().DecalId());
}

// Both sides start from the same installed vehicle and differ only in the kit, so the difference
// on the bars comes from the kit alone. Without a selected kit the bars stay as they were.
void DeltaBarsModule::UpdateKitBars(ShopItemType kind, int32_t installedKitId) {
    const UserVehicle* vehicle = InstalledOwnedVehicle();
    const std::optional<int32_t> selectedId = selectedShopItem(kind);
    if (!vehicle || !selectedId)
        return;
    UpdateBodykitBars(parametersWithBodykit(*vehicle, installedKitId, kind),
                      parametersWithBodykit(*vehicle, *selectedId, kind), vehicle->Info()->vehicleGroup);
}

void DeltaBarsModule::UpdateBodykitBars(const Parameters& primary, const Parameters& secondary,
                                        int32_t group) {
    for (const auto& [parameter, bar] : bars) {
        const float max = MaxParam(parameter, group);
        FillParameterDelta(bar.get(), max, max, Value(primary, parameter), Value(secondary, parameter));
    }
}

void DeltaBarsModule::FillParameterDelta(DeltaProgressBar* bar, float primaryMax, float secondaryMax,
                                         float primary, float secondary) {
    if (!bar)
        return;
    // The maxima and values are all in place before Repaint, so the bar is not drawn with a mix of
    // old and new numbers.
    bar->SetPrimaryMax(primaryMax);
    bar->SetSecondaryMax(secondaryMax);
    bar->SetPrimaryValue(primary);
    bar->SetSecondaryValue(secondary);
    bar->Repaint();
}

void DeltaBarsModuleVehBQ::OnVehicleSelected(EventInfo_I& info) {
    if (!HangarInitialized())
        return;
    // Remembered for UpdateDecalBars, which previews boosters on the selected vehicle and not just
    // on the installed one. A selection that arrives before the hangar is initialized is not
    // remembered.
    selectedVehID = info.int1;
    UpdateBars();
}

void DeltaBarsModuleVehBQ::OnDecalSelected(EventInfo_I&) {
    if (HangarInitialized())
        UpdateBars();
}

void DeltaBarsModuleVehBQ::UpdateBars() {
    if (!HangarInitialized())
        return;
    const int32_t vehicleAndModule = Bit(ShopItemType::Vehicle) | Bit(ShopItemType::Module);
    // The choice depends on whether the booster shop is shown, not on the name of the active page
    // as in the base class.
    if (ActionBoxModuleBQ::isBoosterShopShown()) {
        RecalcMaxStats(vehicleAndModule | Bit(ShopItemType::Decal));
        UpdateDecalBars();
    } else {
        RecalcMaxStats(vehicleAndModule);
        UpdateVehicleBars();
    }
}

// The Decal part of the scale is drawn from the booster kits here, in keeping with
// UpdateDecalBars, which takes its selection from selectedBooster.
std::vector<const BodykitData*> DeltaBarsModuleVehBQ::DecalKits() const {
    return boosterShopKits();
}

void DeltaBarsModuleVehBQ::UpdateVehicleBars() {
    const std::optional<int32_t> selectedId = selectedShopItem(ShopItemType::Vehicle);
    // Comparing the installed vehicle with itself would show no difference, so its next module
    // level is previewed instead.
    if (selectedId && *selectedId == ProfileInfo::InstalledVehicle())
        UpdateModuleBars();
    else
        DeltaBarsModule::UpdateVehicleBars();
}

void DeltaBarsModuleVehBQ::UpdateDecalBars() {
    // Holds a temporary vehicle for the selected id, so boosters can be previewed on one the
    // player does not own. It has null upgrades, so its kit must not be read from it. The optional
    // has to live until the end of the method, because the pointer below may refer to it.
    std::optional<UserVehicle> selectedVehicle;
    if (CatalogueVehicle(selectedVehID))
        selectedVehicle.emplace(selectedVehID, nullptr);
    const UserVehicle* vehicle = selectedVehicle ? &*selectedVehicle : InstalledOwnedVehicle();
    const std::optional<int32_t> selectedKit = selectedBooster();
    if (!vehicle || !selectedKit)
        return;
    // The current kit comes from the profile entry of the vehicle; without an entry, or with a
    // null one, the primary side is calculated with kit id -1.
    auto owned = ProfileInfo::vehicleUpgrades->find(vehicle->Id());
    const int32_t currentKit =
        owned != ProfileInfo::vehicleUpgrades->end() && owned->second ? owned->second->DecalId() : -1;
    UpdateBodykitBars(parametersWithBodykit(*vehicle, currentKit, ShopItemType::Decal),
                      parametersWithBodykit(*vehicle, *selectedKit, ShopItemType::Decal),
                      vehicle->Info()->vehicleGroup);
}

void DeltaBarsModuleCrewBQ::Fields(engine::FieldVisitor& f) {
    f("armorBar", armorBar);
    f("attackBar", attackBar);
    f("speedBar", speedBar);
    f("rofBar", rofBar);
}

void DeltaBarsModuleCrewBQ::Awake() {
    // These bars go into bars_All and not into the list of DeltaBarsModule, and there are no bars
    // for rocket damage or flare rate.
    for (const auto& [parameter, bar] :
         {std::pair{Parameter::Armor, armorBar}, std::pair{Parameter::Damage, attackBar},
          std::pair{Parameter::Speed, speedBar}, std::pair{Parameter::RoF, rofBar}})
        if (bar)
            bars_All.emplace_back(parameter, bar);
    Dispatcher::Subscribe<EventId::CrewSelected, &DeltaBarsModuleCrewBQ::OnCrewChanged>(this);
    Dispatcher::Subscribe<EventId::CrewInstalled, &DeltaBarsModuleCrewBQ::OnCrewChanged>(this);
    Dispatcher::Subscribe<EventId::CrewBought, &DeltaBarsModuleCrewBQ::OnCrewChanged>(this);
    Dispatcher::Subscribe<EventId::CrewUpgraded, &DeltaBarsModuleCrewBQ::OnCrewUpgraded>(this);
}

void DeltaBarsModuleCrewBQ::OnDestroy() {
    Dispatcher::Unsubscribe<EventId::CrewSelected, &DeltaBarsModuleCrewBQ::OnCrewChanged>(this);
    Dispatcher::Unsubscribe<EventId::CrewInstalled, &DeltaBarsModuleCrewBQ::OnCrewChanged>(this);
    Dispatcher::Unsubscribe<EventId::CrewBought, &DeltaBarsModuleCrewBQ::OnCrewChanged>(this);
    Dispatcher::Unsubscribe<EventId::CrewUpgraded, &DeltaBarsModuleCrewBQ::OnCrewUpgraded>(this);
}

void DeltaBarsModuleCrewBQ::OnCrewChanged(EventInfo_I&) {
    UpdateBars();
}

void DeltaBarsModuleCrewBQ::OnCrewUpgraded(EventInfo_U& info) {
    // The first object of the event is the crew id. The emptiness test must come before it is
    // read, and an upgrade of a crew that is not in view changes nothing on these bars.
    if (!info.objects.empty() && info[0].AsInt(0) == crewInViewId())
        UpdateBars();
}

void DeltaBarsModuleCrewBQ::UpdateBars() {
    StartCoroutine(UpdateElementsRoutine());
}

// The whole refresh happens before the yield and nothing follows it, so several routines started
// in one frame merely repeat the same work. The yield has to stay: without it the function would
// not be a coroutine.
engine::Routine DeltaBarsModuleCrewBQ::UpdateElementsRoutine() {
    if (HangarInitialized()) {
        std::vector<Parameter> parameters;
        for (const auto& [parameter, bar] : bars_All)
            parameters.push_back(parameter);
        // The mask has no kit bits, so the kit lists may be empty.
        maxParams = MaxStats(Bit(ShopItemType::Vehicle) | Bit(ShopItemType::Module), parameters, {}, {});
        UpdateModuleBars();
    }
    co_yield nullptr;
}

bool DeltaBarsModuleCrewBQ::SetupCrewParams(int32_t crewId) {
    // Cleared before the checks, so a crew missing from the catalogue does not leave the gains of
    // the previous one behind.
    crewParams.clear();
    if (!GameData::crewInfos)
        return false;
    auto crew = GameData::crewInfos->find(crewId);
    if (crew == GameData::crewInfos->end())
        return false;
    const CrewUpgrades* owned = nullptr;
    if (ProfileInfo::crewUpgrades)
        if (auto entry = ProfileInfo::crewUpgrades->find(crewId); entry != ProfileInfo::crewUpgrades->end())
            owned = &entry->second;
    // An owned crew is previewed at its next level, one that is not owned at level 1.
    crewParams = crewFinalGains(crew->second, owned ? owned->NextLevel() : 1);
    return true;
}

void DeltaBarsModuleCrewBQ::UpdateModuleBars() {
    const int32_t crewId = crewInViewId();
    const UserVehicle* vehicle = InstalledOwnedVehicle();
    if (!vehicle || !SetupCrewParams(crewId))
        return;
    const CrewUpgrades* installed = ProfileInfo::InstalledCrewUpgrades();
    // True only if the crew in view is the installed one and has no level left. Both sides of the
    // bar then show the value with the crew, so no difference appears.
    const bool maximal = installed && installed->crewId == crewId && installed->IsCrewUpgradedMaximally();
    const Parameters real = DeltaBarsModule::realParameters(*vehicle, true, true, false);
    const Parameters& base = vehicle->Info()->baseParams;
    const int32_t group = vehicle->Info()->vehicleGroup;
    for (const auto& [parameter, bar] : bars_All) {
        if (!bar)
            continue;
        const float gain = crewParams.contains(parameter) ? crewParams.at(parameter) : 0.0F;
        // A parameter the crew does not improve hides its bar. The bar has to be switched on again
        // below, because an earlier crew may have hidden it.
        if (gain <= 0) {
            bar->gameObject()->SetActive(false);
            continue;
        }
        bar->gameObject()->SetActive(true);
        // The gain is a factor on the base value alone, and what the real value adds to the base
        // is kept unscaled. With a base of 100, a real value of 130 and a gain of 1.2, the result
        // is 100 * 1.2 + (130 - 100) = 150, not 156.
        const float withCrew =
            Value(base, parameter) * gain + (Value(real, parameter) - Value(base, parameter));
        const float max = MaxParamOf(maxParams, parameter, group);
        DeltaBarsModule::FillParameterDelta(bar.get(), max, max, maximal ? withCrew : Value(real, parameter),
                                            withCrew);
    }
}
