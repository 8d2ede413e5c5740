/*
 * Keeps at most one BattleTutorial in the client state: Awake claims the slot, Instance reads it
 * and OnDestroy frees it.
 */
#include "game/tutorials/BattleTutorial.h"

#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(BattleTutorial, "BattleTutorial");

struct BattleTutorial::State {
    BattleTutorial* instance = nullptr;
};

namespace {
const bool stateRegistered = engine::RegisterClientState<BattleTutorial::State>();
BattleTutorial*& instance() {
    return engine::Live<BattleTutorial::State>().instance;
}
}  // namespace

BattleTutorial* BattleTutorial::Instance() {
    return instance();
}

void BattleTutorial::Awake() {
    if (instance() != nullptr && instance() != this) {
        engine::Debug::LogError("BattleTutorial: a second instance destroys itself.");
        Destroy(this);
        return;
    }
    instance() = this;
}

void BattleTutorial::OnDestroy() {
    // A rejected duplicate comes through here too; the check stops it from clearing the first
    // one's slot.
    if (instance() == this)
        instance() = nullptr;
}
