#pragma once

#include "game/battle/vehicles/VehicleSpawn.h"

class TankBotController;

// A bot tank's spawn: after the vehicle's, its brain and its loadout.
class TankBotSpawn : public VehicleSpawn {
public:
    explicit TankBotSpawn(TankBotController& bot);

protected:
    engine::Routine Routine() override;

private:
    TankBotController& bot;
};
