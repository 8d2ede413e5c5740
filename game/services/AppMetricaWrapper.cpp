#include "game/services/AppMetricaWrapper.h"

#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(HVAppMetrica::AppMetricaWrapper, "HVAppMetrica.AppMetricaWrapper");
