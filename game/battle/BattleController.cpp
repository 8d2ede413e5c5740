#include "game/battle/BattleController.h"

#include "engine/base/ClientState.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/VehicleController.h"

ENGINE_REGISTER_COMPONENT(BattleController, "BattleController");

struct BattleController::State {
    BattleController* instance = nullptr;
    std::optional<VehicleRegistry> allVehicles;
    std::optional<VehicleDataRegistry> vehicleData;
    std::map<int, int> battleInventory;
    engine::Ref<VehicleController> myVehicle;
    int myPlayerId = -1;
    int myPlayerTeamId = 0;
    bool playerInBattle = false;
    int playerLayer = 0;
    int parallelWorldLayer = 0;
    int terrainMask = 0;
    std::optional<int> commonVehicleMask;
    bool normalDisconnect = false;
};

namespace {
const bool stateRegistered = engine::RegisterClientState<BattleController::State>();
BattleController::State& state() {
    return engine::Live<BattleController::State>();
}
}  // namespace

BattleController* BattleController::Instance() {
    return state().instance;
}
VehicleController* BattleController::MyVehicle() {
    return state().instance ? state().myVehicle.get() : nullptr;
}
int BattleController::MyPlayerId() {
    return state().instance ? state().myPlayerId : -1;
}
int BattleController::MyPlayerTeamId() {
    return state().instance ? state().myPlayerTeamId : 0;
}
bool BattleController::PlayerInBattle() {
    return state().playerInBattle;
}
int BattleController::HitMask() {
    return state().instance ? state().instance->hitMask : 0;
}
int BattleController::TerrainLayerMask() {
    return state().terrainMask;
}
int BattleController::PlayerLayer() {
    return state().playerLayer;
}
int BattleController::ParallelWorldLayer() {
    return state().parallelWorldLayer;
}
int BattleController::CommonVehicleMask() {
    return state().commonVehicleMask.value_or(0);
}
BattleController::VehicleRegistry* BattleController::AllVehicles() {
    return state().allVehicles ? &*state().allVehicles : nullptr;
}
BattleController::VehicleDataRegistry* BattleController::VehicleData() {
    return state().vehicleData ? &*state().vehicleData : nullptr;
}
std::map<int, int>& BattleController::BattleInventory() {
    return state().battleInventory;
}
bool BattleController::NormalDisconnect() {
    return state().normalDisconnect;
}

engine::rooms::NetworkView* BattleController::PhotonView() const {
    return nullptr;
}
std::optional<engine::Bounds> BattleController::VehicleBounds(const std::string&) const {
    return std::nullopt;
}
const engine::Template* BattleController::VehicleTemplate(const std::string&) const {
    return nullptr;
}
std::vector<int> BattleController::GetVehiclesIdList(VehiclesSet) const {
    return {};
}
void BattleController::OnPlayerPropertiesChanged(int, const engine::rooms::StringTable&) {}
void BattleController::OnRoomPropertiesChanged(const engine::rooms::StringTable&) {}
void BattleController::ForgetPlayerData(int) {}
void BattleController::OnPhotonEvent(std::uint8_t, const engine::rooms::Value&, int) {}
bool BattleController::VehicleSpawn(const engine::rooms::Array&) {
    return false;
}
void BattleController::BattleItemSpawn(const std::string&, engine::Vector3, engine::Quaternion, int,
                                       engine::rooms::Array) {}
void BattleController::SetMainVehicle(VehicleController*) {}
void BattleController::AddCrew(VehicleController*, const std::string&) {}
void BattleController::ShowRoomInfo() const {}
void BattleController::ShowRoomCountryInfo() const {}
void BattleController::ExitToHangar(bool) {}
void BattleController::Awake() {}
void BattleController::Start() {}
void BattleController::OnDestroy() {}
