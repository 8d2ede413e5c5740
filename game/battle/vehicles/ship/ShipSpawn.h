#pragma once

#include "game/battle/vehicles/VehicleSpawn.h"

class ShipController;

// The ship's spawn: after the base's, the main ship's gear marks, the view as a new ship has it, the
// auto-aiming choice and, for a player's ship, its announced arrival.
class ShipSpawn : public VehicleSpawn {
public:
    explicit ShipSpawn(ShipController& ship);

protected:
    engine::Routine Routine() override;

private:
    ShipController& ship;
};
