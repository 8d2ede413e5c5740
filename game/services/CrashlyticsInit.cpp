#include "game/services/CrashlyticsInit.h"

#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(CrashlyticsInit, "CrashlyticsInit");

void CrashlyticsInit::Log(const std::string& message, const std::string& error) {
    engine::Debug::LogWarning("[Crashlytics] " + message + " | non-fatal: " + error);
}
