/*
 * Keeps the state of the running battle in one object per client and hands it out through static
 * getters. Open stores the controller, its host and the hit mask; Close drops the controller, the
 * vehicle tables and the own player. The host and reconnect pointers are raw and not owned, so
 * each is paired with a reference to an engine object, and its getter gives the pointer only while
 * that object lives.
 */
#include "game/battle/base/BattleRegistry.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/base/ClientState.h"
#include "engine/base/EnumNames.h"
#include "engine/object/LayerMask.h"
#include "engine/rooms/RoomClient.h"
#include "game/core/bus/Dispatcher.h"
#include "game/data/GameData.h"
#include "game/net/bundles/AssetBundleManager.h"

BattleRegistry::State& BattleRegistry::Current() {
    return engine::Live<State>();
}

void BattleRegistry::Open(engine::Object* controller, BattleHost* host, int hitMask) {
    State& s = Current();
    s.controller = controller;
    s.host = host;
    s.hitMask = hitMask;
}

// Layers, masks, team id, the accomplished flag and the connection keeper stay as they were. Team
// id and hit mask still read as 0 afterwards, since their getters ask IsOpen first.
void BattleRegistry::Close() {
    State& s = Current();
    s.controller = {};
    s.host = nullptr;
    s.vehicleData.reset();
    s.allVehicles.reset();
    s.gameStat.reset();
    s.battleInventory.clear();
    s.playerInBattle = false;
    s.myPlayerId = -1;
    s.myVehicle = {};
}

// The reference reads as null once the controller is destroyed, so the battle counts as closed
// even when Close was not called.
bool BattleRegistry::IsOpen() {
    return Current().controller.get() != nullptr;
}

bool BattleRegistry::BattleAccomplished() {
    return Current().battleAccomplished;
}

void BattleRegistry::SetBattleAccomplished(bool value) {
    Current().battleAccomplished = value;
}

BattleHost* BattleRegistry::Host() {
    return IsOpen() ? Current().host : nullptr;
}

void BattleRegistry::SetReconnect(engine::Object* keeper, BattleReconnect* reconnect) {
    State& s = Current();
    s.connectionKeeper = keeper;
    s.reconnect = reconnect;
}

// Liveness hangs on the keeper and not on the controller, so this keeps answering after Close.
BattleReconnect* BattleRegistry::Reconnect() {
    const State& s = Current();
    return s.connectionKeeper.get() != nullptr ? s.reconnect : nullptr;
}

engine::Ref<VehicleController> BattleRegistry::MyVehicle() {
    return IsOpen() ? Current().myVehicle : engine::Ref<VehicleController>{};
}
int BattleRegistry::MyPlayerId() {
    return IsOpen() ? Current().myPlayerId : -1;
}
int BattleRegistry::MyPlayerTeamId() {
    return IsOpen() ? Current().myPlayerTeamId : 0;
}
bool BattleRegistry::PlayerInBattle() {
    return Current().playerInBattle;
}
int BattleRegistry::HitMask() {
    return IsOpen() ? Current().hitMask : 0;
}
int BattleRegistry::TerrainLayerMask() {
    return Current().terrainMask;
}
int BattleRegistry::PlayerLayer() {
    return Current().playerLayer;
}
int BattleRegistry::ParallelWorldLayer() {
    return Current().parallelWorldLayer;
}

// Close does not reset the cached mask, so the layer names are looked up once for the life of the
// state.
int BattleRegistry::CommonVehicleMask() {
    State& s = Current();
    if (!s.commonVehicleMask)
        s.commonVehicleMask = engine::LayerMask::GetMask({"Player", "Enemy", "Friend", "Bot1", "Bot2", "Bot3",
                                                          "Bot4", "Bot5", "Bot6", "Bot7", "Bot8", "Bot9"});
    return *s.commonVehicleMask;
}

// The pointer leads into the optional itself: Close destroys the table, so fetch it again rather
// than keep it.
BattleRegistry::VehicleRegistry* BattleRegistry::AllVehicles() {
    State& s = Current();
    return s.allVehicles ? &*s.allVehicles : nullptr;
}
BattleRegistry::VehicleDataRegistry* BattleRegistry::VehicleData() {
    State& s = Current();
    return s.vehicleData ? &*s.vehicleData : nullptr;
}
BattleRegistry::GameStatRegistry* BattleRegistry::GameStat() {
    State& s = Current();
    return s.gameStat ? &*s.gameStat : nullptr;
}
std::map<int, int>& BattleRegistry::BattleInventory() {
    return Current().battleInventory;
}

bool BattleRegistry::IsMasterClient() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    return client && client->IsConnected() && client->InRoom() && client->IsMasterClient();
}

std::string BattleRegistry::PrefabNamePrefix() {
    return GameData::IsGame(Game::OrbitLynx) ? "OL_" : "";
}

std::shared_ptr<AssetBundles::AssetBundleLoadAssetOperation> BattleRegistry::LoadBattleTemplateAsync(
    const std::string& name) {
    std::string bundle = std::string(engine::EnumName(GameData::CurInterface())) + "/vehicles";
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char. An
    // interface named Abc gives the bundle abc/vehicles.
    std::transform(bundle.begin(), bundle.end(), bundle.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return AssetBundles::AssetBundleManager::LoadAssetAsync(bundle, name,
                                                            engine::AssetType::Of<engine::Template>());
}
