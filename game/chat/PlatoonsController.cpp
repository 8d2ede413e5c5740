#include "game/chat/PlatoonsController.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(HV::Platoons::PlatoonsController, "HV.Platoons.PlatoonsController");
