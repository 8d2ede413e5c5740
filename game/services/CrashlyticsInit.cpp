#include "game/services/CrashlyticsInit.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(CrashlyticsInit, "CrashlyticsInit");
