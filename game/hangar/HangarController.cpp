#include "game/hangar/HangarController.h"

#include "engine/base/ClientState.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/data/GameData.h"
#include "game/services/Loading.h"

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

// A hangar reached before the server's data (a scene change that skipped start-up) sends the client back
// through the loading scene and is never this process's first hangar.
void HangarController::Awake() {
    if (!GameData::ServerDataReceived()) {
        Loading::GotoLoadingScene();
        return;
    }
    instance = this;
}

void HangarController::OnDestroy() {
    if (instance != this)
        return;
    instance = nullptr;
    FirstEnter = false;
}

namespace {
struct ShopLockState {
    bool isWaitingForSaving = false;
    bool isObjectStillNotLoad = false;
};
const bool shopLockRegistered = engine::RegisterClientState<ShopLockState>();
}  // namespace

decltype(HangarController::isWaitingForSaving) HangarController::isWaitingForSaving =
    engine::LiveState<ShopLockState>::live.isWaitingForSaving;
decltype(HangarController::isObjectStillNotLoad) HangarController::isObjectStillNotLoad =
    engine::LiveState<ShopLockState>::live.isObjectStillNotLoad;
