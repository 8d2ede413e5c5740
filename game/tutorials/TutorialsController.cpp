/*
 * Registers TutorialsController with the engine's component registry under its name.
 */
#include "game/tutorials/TutorialsController.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(TutorialsController, "TutorialsController");
