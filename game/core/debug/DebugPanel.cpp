#include "game/core/debug/DebugPanel.h"

#include "engine/base/Debug.h"
#include "engine/base/ClientState.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/core/debug/DT.h"

ENGINE_REGISTER_COMPONENT(DebugPanel, "DebugPanel");

struct DebugPanel::State {
    DebugPanel* instance = nullptr;
};

namespace {
const bool stateRegistered = engine::RegisterClientState<DebugPanel::State>();
}  // namespace

decltype(DebugPanel::instance) DebugPanel::instance{&DebugPanel::State::instance};

void DebugPanel::Fields(engine::FieldVisitor& f) {
    f("wrapper", wrapper);
}

void DebugPanel::Awake() {
    if (instance)
        return;
    instance = this;
    if (wrapper)
        wrapper->SetActive(DT::useDebugPanelForLogging);
}

void DebugPanel::OnDestroy() {
    if (instance == this)
        instance = nullptr;
}

void DebugPanel::Log(const std::string& message) {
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
