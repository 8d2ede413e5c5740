/*
 * Reports an object's path as an engine error from OnEnable and OnDisable, which also run when a
 * parent is switched or the component itself is disabled.
 */
#include "game/core/debug/LogGameObjectStateChange.h"

#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/tools/MiscTools.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(LogGameObjectStateChange, "LogGameObjectStateChange");

void LogGameObjectStateChange::OnEnable() {
    engine::Debug::LogError(core::Format("{0} OnEnable", MiscTools::GetGameObjectPath(*gameObject())));
}

void LogGameObjectStateChange::OnDisable() {
    engine::Debug::LogError(core::Format("{0} OnDisable", MiscTools::GetGameObjectPath(*gameObject())));
}
