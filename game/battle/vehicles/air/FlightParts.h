#pragma once

#include "game/battle/vehicles/VehicleDamage.h"
#include "game/battle/vehicles/VehicleSpawn.h"
#include "game/battle/vehicles/VehicleWeapons.h"

class FlightController;

// Only the machine gun heats: a shot adds the vehicle's heat per shot, and it cools by its cooling speed.
class FlightWeapons : public VehicleWeapons {
public:
    explicit FlightWeapons(FlightController& flight);
    float GetHeating(GunShellInfo::ShellType shellType) const override;
    float GetCooling(GunShellInfo::ShellType shellType) const override;

private:
    FlightController& flight;
};

// A flying vehicle takes neither critical hits nor a random share: the attack, a newbie's taken-damage
// ratio and the normal damage ratio, rounded up.
class FlightDamage : public VehicleDamage {
public:
    explicit FlightDamage(FlightController& flight);
    int CalcDamage(int attack, bool critHit) override;
};

// After the base's spawn: the respawn and burst handlers on every copy, and on the local player's own
// vehicle the quality handler, the speed model's acceleration, the turn limit and the out-of-map check.
class FlightSpawn : public VehicleSpawn {
public:
    explicit FlightSpawn(FlightController& flight);

protected:
    engine::Routine Routine() override;

private:
    FlightController& flight;
};
