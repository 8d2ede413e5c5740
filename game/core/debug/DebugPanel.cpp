/*
 * Gathers debug lines in the one panel that holds a shared slot: Awake claims the slot, the static
 * Log appends through it, and OnDestroy releases it.
 */
#include "game/core/debug/DebugPanel.h"

#include "engine/base/Debug.h"
#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/debug/DT.h"

ENGINE_REGISTER_COMPONENT(DebugPanel, "DebugPanel");

void DebugPanel::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
}

void DebugPanel::Awake() {
    // A panel that does not get the slot stops here and leaves its wrapper as it was.
    if (!instance.Take(this, core::SecondInstance::Yields))
        return;
    if (wrapper)
        wrapper->SetActive(DT::useDebugPanelForLogging);
}

void DebugPanel::OnDestroy() {
    instance.Release(this);
}

void DebugPanel::Log(const std::string& message) {
    // Log is static and may run before a panel has woken, so the slot is checked first.
    if (!instance) {
        engine::Debug::LogError("Instance = NULL. Cant Log to DebugPanel!");
        return;
    }
    instance->listLog.push_back(message);
}

void DebugPanel::Toggle() {
    if (wrapper)
        wrapper->SetActive(!wrapper->activeSelf());
}

bool DebugPanel::IsShown() const {
    return wrapper && wrapper->activeSelf();
}
