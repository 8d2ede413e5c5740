#pragma once

#include "game/battle/vehicles/ground/TankSpawn.h"

class TankBotController;

// A bot tank's spawn: after the tank's, its brain and its loadout.
class TankBotSpawn : public TankSpawn {
public:
    explicit TankBotSpawn(TankBotController& bot);

protected:
    engine::Routine Routine() override;

private:
    TankBotController& bot;
};
