/*
 * Registers both notifier components by name with the engine's component registry.
 */
#include "game/ui/StateNotifiers.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(StateActiveChangeNotifier, "StateActiveChangeNotifier");
ENGINE_REGISTER_COMPONENT(StateEventSender, "StateEventSender");
