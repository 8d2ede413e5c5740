/*
 * Keeps the component pointer in per-client state, so Instance() reads the copy of whichever
 * client is live, while both point lookups answer null and a caller must be ready for no spawn
 * transform.
 */
#include "game/battle/SpawnPoints.h"

#include "engine/base/ClientState.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(SpawnPoints, "SpawnPoints");

struct SpawnPoints::State {
    SpawnPoints* instance = nullptr;
};

namespace {
const bool stateRegistered = engine::RegisterClientState<SpawnPoints::State>();
}  // namespace

SpawnPoints* SpawnPoints::Instance() {
    return engine::Live<SpawnPoints::State>().instance;
}
engine::Transform* SpawnPoints::GetRandomPoint(int) {
    return nullptr;
}
engine::Transform* SpawnPoints::GetRandomPointByBounds(int, const engine::Bounds&, bool) {
    return nullptr;
}
void SpawnPoints::Awake() {}
void SpawnPoints::OnDestroy() {}
