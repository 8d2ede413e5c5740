#pragma once

#include "engine/object/Script.h"

namespace HVAppMetrica {

// The mobile-analytics service's wrapper, made with the project context from its template.
class AppMetricaWrapper : public engine::Script {};

}  // namespace HVAppMetrica
