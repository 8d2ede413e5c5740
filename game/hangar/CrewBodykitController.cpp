/*
 * Registers CrewBodykitController under its own name with the component registry.
 */
#include "game/hangar/CrewBodykitController.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(CrewBodykitController, "CrewBodykitController");
