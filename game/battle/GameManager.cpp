#include "game/battle/GameManager.h"

#include "engine/base/ClientState.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/bus/EventInfo.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/VehicleUpgrades.h"

ENGINE_REGISTER_COMPONENT(GameManager, "GameManager");

struct GameManager::State {
    GameManager* instance = nullptr;
    std::string vehiclePrefabName;
    int32_t mainVehicleId = 0;
    int32_t vehicleGroup = 0;
    std::shared_ptr<VehicleUpgrades> vehicleUpgrades;
    std::map<VehicleInfo::VehicleParameter, float> mainVehicleParameters;
    int32_t mainVehicleCamouflageId = 0;
    int32_t mainVehicleDecalId = 0;
    std::string crewPrefabName;
    std::shared_ptr<CrewUpgrades> crewUpgrades;
};

namespace {
const bool stateRegistered = engine::RegisterClientState<GameManager::State>();
GameManager::State& S() {
    return engine::LiveState<GameManager::State>::live;
}
}  // namespace

decltype(GameManager::vehiclePrefabName) GameManager::vehiclePrefabName =
    engine::LiveState<GameManager::State>::live.vehiclePrefabName;
decltype(GameManager::mainVehicleId) GameManager::mainVehicleId =
    engine::LiveState<GameManager::State>::live.mainVehicleId;
decltype(GameManager::vehicleGroup) GameManager::vehicleGroup =
    engine::LiveState<GameManager::State>::live.vehicleGroup;
decltype(GameManager::vehicleUpgrades) GameManager::vehicleUpgrades =
    engine::LiveState<GameManager::State>::live.vehicleUpgrades;
decltype(GameManager::mainVehicleParameters) GameManager::mainVehicleParameters =
    engine::LiveState<GameManager::State>::live.mainVehicleParameters;
decltype(GameManager::mainVehicleCamouflageId) GameManager::mainVehicleCamouflageId =
    engine::LiveState<GameManager::State>::live.mainVehicleCamouflageId;
decltype(GameManager::mainVehicleDecalId) GameManager::mainVehicleDecalId =
    engine::LiveState<GameManager::State>::live.mainVehicleDecalId;
decltype(GameManager::crewPrefabName) GameManager::crewPrefabName =
    engine::LiveState<GameManager::State>::live.crewPrefabName;
decltype(GameManager::crewUpgrades) GameManager::crewUpgrades =
    engine::LiveState<GameManager::State>::live.crewUpgrades;

const std::map<Interface, std::string>& GameManager::photonIds() {
    static const std::map<Interface, std::string> ids = {
        {Interface::CinderVale, "0a0a0a01-b1b1-4c01-9d01-e0e0e0e0e001"},
        {Interface::NovaRidge, "0a0a0a02-b1b1-4c02-9d02-e0e0e0e0e002"},
        {Interface::JollyGrove, "0a0a0a03-b1b1-4c03-9d03-e0e0e0e0e003"},
        {Interface::OrbitLynx, "0a0a0a04-b1b1-4c04-9d04-e0e0e0e0e004"},
        {Interface::RumbleDash, "0a0a0a05-b1b1-4c05-9d05-e0e0e0e0e005"},
        {Interface::CloudDuelist, "0a0a0a06-b1b1-4c06-9d06-e0e0e0e0e006"},
        {Interface::RotorQuarrel, "0a0a0a08-b1b1-4c08-9d08-e0e0e0e0e008"},
        {Interface::Velmora, "0a0a0a09-b1b1-4c09-9d09-e0e0e0e0e009"},
        {Interface::GrimHammer, "0a0a0a10-b1b1-4c10-9d10-e0e0e0e0e010"},
        {Interface::SkyLancer, "0a0a0a07-b1b1-4c07-9d07-e0e0e0e0e007"},
        {Interface::DeepReign, "0a0a0a11-b1b1-4c11-9d11-e0e0e0e0e011"},
        {Interface::BeastQuarrels, "0a0a0a12-b1b1-4c12-9d12-e0e0e0e0e012"},
        {Interface::HoverLance, "0a0a0a08-b1b1-4c08-9d08-e0e0e0e0e008"},
    };
    return ids;
}

GameManager* GameManager::Instance() {
    return S().instance;
}
double GameManager::MyJoinRoomTime() {
    return S().instance ? S().instance->myJoinRoomTime : -1;
}
int32_t GameManager::MatchedTeam() {
    return S().instance ? S().instance->matchedTeam : -1;
}
bool GameManager::BattleOptionsReceived() {
    return S().instance && S().instance->battleOptionsReceived;
}
std::string GameManager::PhotonRoomVersion() {
    return std::string(PHOTON_ROOM_VERSION);
}
std::string GameManager::CurrentResourcesFolder() {
    return {};
}
std::string GameManager::GetResourceFolderForGame(Interface) {
    return {};
}
std::string GameManager::PrefabNamePrefix() {
    return {};
}
GameManager::MapId GameManager::CurrentMap() {
    return MapId::LoadingScene;
}
float GameManager::MissileAimingDuration() {
    return missileAimingDuration;
}
void GameManager::BattleEntering(int32_t, ExtraBindings) {}
void GameManager::ReturnToHangar() {}
void GameManager::SetMainVehicle(const UserVehicle&, const CrewUpgrades*) {}
void GameManager::ConnectToPhoton() {}
void GameManager::JoinRoom(const std::string&) {}
void GameManager::SetPlayerProperties(const TankData&) {}
void GameManager::StartBattleReport(bool) {}
void GameManager::DisconnectFor(const std::string&) {}
void GameManager::Inject(engine::di::Container&) {}
void GameManager::Awake() {}
void GameManager::Start() {}
void GameManager::OnDestroy() {}
