#include "game/battle/BattleConnectManager.h"

#include "engine/base/ClientState.h"
#include "engine/rooms/RoomClient.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/bus/Dispatcher.h"

ENGINE_REGISTER_COMPONENT(Disconnect::BattleConnectManager, "Disconnect.BattleConnectManager");

namespace Disconnect {

struct BattleConnectManager::State {
    BattleConnectManager* instance = nullptr;
};

namespace {
const bool stateRegistered = engine::RegisterClientState<BattleConnectManager::State>();
BattleConnectManager::State& S() {
    return engine::LiveState<BattleConnectManager::State>::live;
}
}  // namespace

BattleConnectManager* BattleConnectManager::Instance() {
    return S().instance;
}

bool BattleConnectManager::IsMasterClient() {
    auto* client = Dispatcher::RoomClient();
    return client && client->IsConnected() && client->InRoom() && client->IsMasterClient();
}

void BattleConnectManager::AddPhotonMessageTarget(IPhotonMessageTarget&) {}
void BattleConnectManager::RemovePhotonMessageTarget(IPhotonMessageTarget&) {}
void BattleConnectManager::ClearPhotonMessageTargets() {}
int BattleConnectManager::GetNextMasterId() {
    return -1;
}
void BattleConnectManager::ToHangar(const std::string&) {}
std::optional<PlayerDisconnectInfo> BattleConnectManager::GetDisconnectInfoForPlayer(int32_t) const {
    return {};
}
void BattleConnectManager::ForcedDisconnect(std::function<void()>) {}
void BattleConnectManager::Awake() {
    S().instance = this;
}
void BattleConnectManager::OnDestroy() {
    if (S().instance == this)
        S().instance = nullptr;
}
void BattleConnectManager::OnApplicationQuit() {
    state = CatcherState::ForcedDisconnect;
}

}  // namespace Disconnect
