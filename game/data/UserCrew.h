#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "game/data/CrewUpgrades.h"
#include "game/data/VehicleInfo.h"
#include "game/data/fwd.h"

// An owned crew as a vehicle takes it: its gains scale the vehicle's parameters.
class UserCrew {
public:
    using Gains = std::map<VehicleInfo::VehicleParameter, float>;

    // Without a state the crew is at level 1 with nothing in training.
    UserCrew(int32_t id, std::optional<CrewUpgrades> upgrades);

    int32_t Id() const { return id; }
    void SetId(int32_t value) { id = value; }
    const CrewUpgrades& Upgrades() const { return upgrades; }
    void SetUpgrades(CrewUpgrades value) { upgrades = std::move(value); }
    // Null when the catalogue lacks the crew.
    const CrewInfo* Info() const;

    // The vehicle's base, camouflage and decal parameters scaled by the crew's final gains above 0, then
    // the module gains added; a crew missing from the catalogue scales nothing.
    VehicleInfo::Parameters GetRealParameters(const UserVehicle& vehicle, bool ignoreCamo, bool ignoreDecal,
                                              bool ignoreGains, bool ignoreModule) const;

    // Armor, Damage, Speed and RoF.
    static Gains FinalGains(const CrewInfo& crew, int32_t level);
    // The base gain, times the level's gain when that is above 0; 0 for a base gain of 0 or less. A level
    // without a slot in the table leaves the base gain.
    static float FinalGain(VehicleInfo::VehicleParameter parameter, const CrewInfo& crew, int32_t level);

private:
    int32_t id;
    CrewUpgrades upgrades;
};
