/*
 * Registers the untyped visualizer as a component under its own name.
 */
#include "game/ui/StateVisualizer.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(StateVisualizer, "StateVisualizer");
