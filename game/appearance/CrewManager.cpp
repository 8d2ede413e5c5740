#include "game/appearance/CrewManager.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(CrewManager, "CrewManager");
