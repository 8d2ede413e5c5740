#pragma once

#include "game/battle/vehicles/VehicleSpawn.h"

class TankController;

// The tank's spawn: after the base's, the body's smoothed pose, the shared ground layer, the shot
// animation, the body's bound points, the wheels and whether an explosion leaves a burn mark.
class TankSpawn : public VehicleSpawn {
public:
    explicit TankSpawn(TankController& tank);

protected:
    engine::Routine Routine() override;

private:
    TankController& tank;
};
