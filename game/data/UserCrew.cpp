/*
 * Turns a vehicle's parameters into those it has with a crew. GetRealParameters takes the
 * vehicle's figures without modules, multiplies them by what FinalGains yields for the crew's
 * level, and adds the module gains last. The crew is looked up in the shared GameData catalogue at
 * each call, so a changed id takes effect at once.
 */
#include "game/data/UserCrew.h"

#include <utility>

#include "game/data/CrewInfo.h"
#include "game/data/GameData.h"
#include "game/data/UserVehicle.h"

UserCrew::UserCrew(int32_t id, std::optional<CrewUpgrades> upgrades)
    : id(id), upgrades(upgrades ? std::move(*upgrades) : CrewUpgrades(id)) {}

const CrewInfo* UserCrew::Info() const {
    if (!GameData::crewInfos)
        return nullptr;
    auto found = GameData::crewInfos->find(id);
    return found == GameData::crewInfos->end() ? nullptr : &found->second;
}

VehicleInfo::Parameters UserCrew::GetRealParameters(const UserVehicle& vehicle, bool ignoreCamo,
                                                    bool ignoreDecal, bool ignoreGains,
                                                    bool ignoreModule) const {
    // Modules wait until after the scaling: Armor 100 with a crew gain of 1.2 and a module gain of
    // 20 gives 140, not 144.
    VehicleInfo::Parameters parameters = vehicle.GetRealParameters(ignoreCamo, ignoreDecal, true);
    const CrewInfo* crew = Info();
    if (!ignoreGains && crew != nullptr) {
        for (const auto& [parameter, gain] : FinalGains(*crew, upgrades.Level())) {
            // FinalGain reports 0 for no gain, and multiplying by that would wipe the parameter
            // out.
            if (!(gain > 0))
                continue;
            for (auto& [name, value] : parameters)
                if (name == parameter)
                    value *= gain;
        }
    }
    if (!ignoreModule)
        vehicle.ApplyModules(parameters);
    return parameters;
}

UserCrew::Gains UserCrew::FinalGains(const CrewInfo& crew, int32_t level) {
    Gains gains;
    for (const auto& [parameter, base] : crew.baseParams)
        gains[parameter] = FinalGain(parameter, crew, level);
    return gains;
}

float UserCrew::FinalGain(VehicleInfo::VehicleParameter parameter, const CrewInfo& crew, int32_t level) {
    auto base = crew.baseParams.find(parameter);
    if (base == crew.baseParams.end() || !(base->second > 0))
        return 0;
    float gain = 0;
    // The level is the index itself, so level 0 reads the first slot; a slot may be empty.
    if (crew.gains && level >= 0 && static_cast<std::size_t>(level) < crew.gains->size())
        if (const auto& slot = (*crew.gains)[level])
            if (auto found = slot->parametersGains.find(parameter); found != slot->parametersGains.end())
                gain = found->second;
    return gain > 0 ? base->second * gain : base->second;
}
