#pragma once

#include "game/battle/vehicles/ship/ShipSpawn.h"

class ShipBotController;

// A bot ship's spawn: after the ship's, its brain, its loadout and its arrival.
class ShipBotSpawn : public ShipSpawn {
public:
    explicit ShipBotSpawn(ShipBotController& bot);

protected:
    engine::Routine Routine() override;

private:
    ShipBotController& bot;
};
