#include "game/hangar/HangarController.h"

#include "engine/base/ClientState.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(HangarController, "HangarController");

struct HangarController::State {
    bool firstEnter = true;
    HangarController* instance = nullptr;
};

decltype(HangarController::FirstEnter) HangarController::FirstEnter =
    engine::LiveState<HangarController::State>::live.firstEnter;
decltype(HangarController::instance) HangarController::instance =
    engine::LiveState<HangarController::State>::live.instance;
namespace {
const bool stateRegistered = engine::RegisterClientState<HangarController::State>();
}

void HangarController::Awake() {
    instance = this;
}

void HangarController::OnDestroy() {
    if (instance == this)
        instance = nullptr;
    FirstEnter = false;
}
