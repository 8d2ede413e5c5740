#include "game/net/loading/ScreenplaysSwitcher.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ScreenplaysSwitcher, "ScreenplaysSwitcher");

void ScreenplaysSwitcher::ScreenplaysOff() {}
