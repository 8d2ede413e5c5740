/*
 * Makes both state visualizers known to the component registry under their class names.
 */
#include "game/ui/PlayerStateVisualizer.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(PlayerStateVisualizer, "PlayerStateVisualizer");
ENGINE_REGISTER_COMPONENT(ClanStateVisualizer, "ClanStateVisualizer");
