/*
 * Computes a vehicle's parameters from the GameData catalogues and its owned state.
 * GetRealParameters copies the catalogue base, adds a flat gain for each installed module, then a
 * share of the base for the camouflage and the decal. The two preview methods build on it: one
 * swaps a module level, the other a body kit. The constructor keeps one result for the plain
 * getters, while the other methods compute afresh from the shared state.
 */
#include "game/data/UserVehicle.h"

#include <utility>

#include "engine/base/Debug.h"
#include "game/core/text/StringFormat.h"
#include "game/data/BodykitData.h"
#include "game/data/GameData.h"
#include "game/data/ModuleData.h"
#include "game/data/OrderedMap.h"
#include "game/data/VehicleUpgrades.h"

namespace {

using Parameter = VehicleInfo::VehicleParameter;

// A module type outside this list adds nothing to the real parameters, whatever its level.
constexpr ModuleType appliedModules[] = {ModuleType::Armor, ModuleType::Cannon, ModuleType::Engine,
                                         ModuleType::Reloader, ModuleType::Tracks};

// The methods dereference the state without a check, so a null one is replaced before it is
// stored.
std::shared_ptr<VehicleUpgrades> StateOrDefault(int32_t id, std::shared_ptr<VehicleUpgrades> upgrades) {
    if (upgrades)
        return upgrades;
    return std::make_shared<VehicleUpgrades>(id, 0, std::nullopt, ModuleType::None, 0, 0, 0);
}

// A parameter the map does not hold (None, Count) takes no gain.
float* Find(VehicleInfo::Parameters& parameters, Parameter parameter) {
    for (auto& [key, value] : parameters) {
        if (key == parameter)
            return &value;
    }
    return nullptr;
}

float ValueOf(const VehicleInfo::Parameters& parameters, Parameter parameter) {
    for (const auto& [key, value] : parameters) {
        if (key == parameter)
            return value;
    }
    return 0;
}

// The result points into the catalogue, so it is good only while that entry stays there.
template <class Map>
const typename Map::mapped_type* Entry(const Map& catalogue, int32_t key) {
    auto found = catalogue.find(key);
    return found == catalogue.end() ? nullptr : &found->second;
}

void AddGain(VehicleInfo::Parameters& parameters, Parameter parameter, float gain) {
    if (parameter == Parameter::None)
        return;
    if (float* value = Find(parameters, parameter))
        *value += gain;
}

}  // namespace

// The last initializer already reads the id and the state, so the parameters member must stay
// declared after both. The vehicle catalogue has to exist by then too.
UserVehicle::UserVehicle(int32_t id, std::shared_ptr<VehicleUpgrades> upgrades)
    : id(id),
      upgrades(StateOrDefault(id, std::move(upgrades))),
      parameters(GetRealParameters(false, false, false)) {}

void UserVehicle::SetUpgrades(std::shared_ptr<VehicleUpgrades> value) {
    upgrades = StateOrDefault(id, std::move(value));
}

const VehicleInfo* UserVehicle::Info() const {
    auto info = GameData::vehicleInfos->find(id);
    return info == GameData::vehicleInfos->end() ? nullptr : &info->second;
}

float UserVehicle::Stored(Parameter parameter) const {
    return ValueOf(parameters, parameter);
}

UserVehicle::Parameters UserVehicle::GetRealParameters(bool ignoreCamo, bool ignoreDecal,
                                                       bool ignoreModule) const {
    const VehicleInfo* info = Info();
    if (info == nullptr)
        return {};
    // A copy, since the gains are added in place and the catalogue entry serves every vehicle of
    // this id.
    Parameters real = info->baseParams;
    if (!ignoreModule)
        ApplyModules(real);
    if (!ignoreCamo) {
        if (const PatternData* camouflage = Entry(GameData::patternInfos.live(), upgrades->CamouflageId()))
            ApplyBodykitEffect(real, *camouflage);
    }
    if (!ignoreDecal) {
        if (const DecalData* decal = Entry(GameData::decalInfos.live(), upgrades->DecalId()))
            ApplyBodykitEffect(real, *decal);
    }
    return real;
}

int32_t UserVehicle::GetModuleLevel(ModuleType type) const {
    return upgrades->GetModuleLevel(type);
}

// Takes the installed level's gain out, then adds the candidate's, leaving the other modules
// alone. Armor 100 with 10 installed and a candidate of 20 goes 110, 100, 120. A level below 1
// shows the vehicle without that module.
UserVehicle::Parameters UserVehicle::GetParameters(ModuleType type, int32_t level) const {
    Parameters result = GetRealParameters(true, true, false);
    ApplyModule(result, type, GetModuleLevel(type), false);
    ApplyModule(result, type, level, true);
    return result;
}

// An id missing from the catalogue gives the vehicle without a kit of that kind. For any other
// kind nothing is left out or added, so both installed kits count.
UserVehicle::Parameters UserVehicle::GetParametersWithBodykit(int32_t bodykitId, ShopItemType kind) const {
    Parameters result = GetRealParameters(kind == ShopItemType::Pattern, kind == ShopItemType::Decal, false);
    const BodykitData* bodykit = nullptr;
    if (kind == ShopItemType::Pattern)
        bodykit = Entry(GameData::patternInfos.live(), bodykitId);
    else if (kind == ShopItemType::Decal)
        bodykit = Entry(GameData::decalInfos.live(), bodykitId);
    if (bodykit != nullptr)
        ApplyBodykitEffect(result, *bodykit);
    return result;
}

void UserVehicle::ApplyModules(Parameters& result) const {
    for (ModuleType type : appliedModules)
        ApplyModule(result, type, GetModuleLevel(type), true);
}

void UserVehicle::ApplyModule(Parameters& result, ModuleType type, int32_t level, bool add) const {
    if (level < 1)
        return;
    const VehicleInfo* info = Info();
    // A module without a catalogue entry returns here, ahead of the error line below.
    auto module = GameData::moduleInfos->find(type);
    if (info == nullptr || module == GameData::moduleInfos->end())
        return;
    auto gains = info->moduleUpgrades.find(type);
    const std::size_t count = gains == info->moduleUpgrades.end() ? 0 : gains->second.size();
    if (count < static_cast<std::size_t>(level)) {
        engine::Debug::LogError(core::Format("{0} moduleUpgrades[{1}].Count {2} is less than {3}",
                                             info->vehicleName, type, count, level));
        level = static_cast<int32_t>(count);
    }
    // Checked again because an empty or absent gain list has just lowered the level to 0, and
    // there is no entry to read.
    if (level < 1)
        return;
    // An entry holds the whole gain of its level, not a step over the one before: with gains 10
    // and 20, level 2 adds 20, not 30.
    const VehicleInfo::ModuleUpgrade& gain = gains->second[level - 1];
    const float sign = add ? 1.0F : -1.0F;
    AddGain(result, module->second.primaryParameter, sign * gain.primaryGain);
    AddGain(result, module->second.secondaryParameter, sign * gain.secondaryGain);
}

void UserVehicle::ApplyBodykitEffect(Parameters& result, const BodykitData& bodykit) const {
    const VehicleInfo* info = Info();
    if (info == nullptr)
        return;
    // The share is taken from the catalogue base, not from the running result, so camouflage and
    // decal do not compound: base 100, modules 20 and a kit of 0.1 give 130, not 132.
    for (const auto& [parameter, gain] : bodykit.parameters)
        AddGain(result, parameter, gain * ValueOf(info->baseParams, parameter));
}
