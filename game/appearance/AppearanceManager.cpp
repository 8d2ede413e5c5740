#include "game/appearance/AppearanceManager.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(AppearanceManager, "AppearanceManager");
