#include "game/battle/vehicles/ground/TankControllerBQ.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(TankControllerBQ, "TankControllerBQ");
