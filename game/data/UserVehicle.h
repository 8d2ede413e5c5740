#pragma once

#include <cstdint>
#include <memory>

#include "game/data/VehicleInfo.h"
#include "game/data/fwd.h"

// A vehicle of the player with its owned state and its real parameters: the catalogue's base raised by the
// module levels, the camouflage and the decal. The state is shared with the profile's owned-vehicle map,
// so a change made through either shows in both; the stored parameters are those of construction.
class UserVehicle {
public:
    using Parameters = VehicleInfo::Parameters;

    // Without a state the vehicle gets a default one: every module at level 0, nothing awaited, no
    // camouflage or decal.
    UserVehicle(int32_t id, std::shared_ptr<VehicleUpgrades> upgrades);

    int32_t Id() const { return id; }
    VehicleUpgrades& Upgrades() const { return *upgrades; }
    // A null state becomes the default one; the stored parameters stay.
    void SetUpgrades(std::shared_ptr<VehicleUpgrades> value);
    // The catalogue entry; null when the catalogue lacks the vehicle.
    const VehicleInfo* Info() const;

    // The stored real parameters; 0 for a vehicle missing from the catalogue.
    float Armor() const { return Stored(VehicleInfo::VehicleParameter::Armor); }
    float Damage() const { return Stored(VehicleInfo::VehicleParameter::Damage); }
    float RocketDamage() const { return Stored(VehicleInfo::VehicleParameter::RocketDamage); }
    float Speed() const { return Stored(VehicleInfo::VehicleParameter::Speed); }
    float RoF() const { return Stored(VehicleInfo::VehicleParameter::RoF); }
    float FlareRoF() const { return Stored(VehicleInfo::VehicleParameter::IRCMRoF); }

    // Computed now from the current state; empty for a vehicle missing from the catalogue.
    Parameters GetRealParameters(bool ignoreCamo, bool ignoreDecal, bool ignoreModule) const;
    int32_t GetModuleLevel(ModuleType type) const;
    // With that module type at that level in place of the installed one; camouflage and decal left out.
    Parameters GetParameters(ModuleType type, int32_t level) const;
    // With a candidate camouflage (Pattern) or decal (Decal) in place of the installed one.
    Parameters GetParametersWithBodykit(int32_t bodykitId, ShopItemType kind) const;

    // In the order Armor, Cannon, Engine, Reloader, Tracks.
    void ApplyModules(Parameters& parameters) const;
    // The gains of one level; levels above the gain list use its last entry, with an error.
    void ApplyModule(Parameters& parameters, ModuleType type, int32_t level, bool add) const;
    // Body-kit gains are fractions of the base value, whatever the modules added.
    void ApplyBodykitEffect(Parameters& parameters, const BodykitData& bodykit) const;

    friend bool operator==(const UserVehicle& a, const UserVehicle& b) { return a.id == b.id; }

private:
    float Stored(VehicleInfo::VehicleParameter parameter) const;

    int32_t id;
    std::shared_ptr<VehicleUpgrades> upgrades;
    Parameters parameters;
};
