#pragma once

#include <cstdint>
#include <memory>

#include "game/data/fwd.h"

// A vehicle of the player with its owned state. The state is shared with the profile's owned-vehicle map,
// so a change made through either shows in both.
class UserVehicle {
public:
    // Without a state the vehicle gets a default one: every module at level 0, nothing awaited, no
    // camouflage or decal.
    UserVehicle(int32_t id, std::shared_ptr<VehicleUpgrades> upgrades);

    int32_t Id() const { return id; }
    VehicleUpgrades& Upgrades() const { return *upgrades; }
    // A null state becomes the default one.
    void SetUpgrades(std::shared_ptr<VehicleUpgrades> value);
    // The catalogue entry; null when the catalogue lacks the vehicle.
    const VehicleInfo* Info() const;

    friend bool operator==(const UserVehicle& a, const UserVehicle& b) { return a.id == b.id; }

private:
    int32_t id;
    std::shared_ptr<VehicleUpgrades> upgrades;
};
