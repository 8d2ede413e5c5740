/*
 * Takes the player from the hangar into a battle room and back, and looks after the room while
 * this client is its master. BattleEntering fixes the vehicle and crew and loads the map; there
 * StartRoutine connects, the room list leads to a join, and the join starts OwnFirstSpawn, which
 * settles the team, reports the battle and sends the spawn call. Event handlers and callbacks set
 * matchedTeam, joinFailed and battleOptionsReceived, and the coroutines poll them between waits.
 * Once returningToHangar is set, no new room is chosen and failed joins are not retried.
 */
#include "game/battle/GameManager.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/Asset.h"
#include "game/net/bundles/AssetBundleManager.h"

#include <cmath>
#include <stdexcept>

#include "engine/app/Application.h"
#include "engine/app/SystemInfo.h"
#include "engine/base/ClientState.h"
#include "engine/base/Connection.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/rooms/RoomClient.h"
#include "engine/rooms/RoomInfo.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/roomviews/RoomViews.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/BattleController.h"
#include "game/battle/base/BattleAnalytics.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/IMatchMaker.h"
#include "game/battle/base/InventoryPanels.h"
#include "game/battle/base/PhotonPropertyKey.h"
#include "game/battle/base/TankData.h"
#include "game/battle/matchmaking/MatchMaker.h"
#include "game/battle/matchmaking/RoomCountryInfo.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/chat/PlatoonsController.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/StringFormat.h"
#include "game/data/Clan.h"
#include "game/data/CrewInfo.h"
#include "game/data/CrewUpgrades.h"
#include "game/data/GameData.h"
#include "game/data/ProfileInfo.h"
#include "game/data/UserCrew.h"
#include "game/data/UserVehicle.h"
#include "game/data/VehicleUpgrades.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpManager.h"
#include "game/net/loading/HalvoSplashScreen.h"
#include "game/services/GPGSWrapper.h"
#include "game/services/Loading.h"
#include "game/services/ThirdPartyAdsManager.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

ENGINE_REGISTER_COMPONENT(GameManager, "GameManager");

namespace Key = Halvo::Constants::PhotonPropertyKey;

namespace {

// Filled by Awake with the manager of a battle scene. Loading scenes and balancesOnly components
// leave it alone, so the static getters need their fallback values.
constexpr core::InstanceSlot<GameManager> instance{};
GameManager::State& S() {
    return engine::Live<GameManager::State>();
}

engine::rooms::RoomClient* Client() {
    return Dispatcher::RoomClient();
}

// The result points into the client's own list and may not outlive a change of that list, so look
// the room up again after every wait.
const engine::rooms::RoomInfo* FindListedRoom(const std::string& name) {
    auto* client = Client();
    if (!client)
        return nullptr;
    for (const engine::rooms::RoomInfo& room : client->RoomList()) {
        if (room.Name() == name)
            return &room;
    }
    return nullptr;
}

double ServiceTime() {
    auto* client = Client();
    return client ? client->ServiceTime() : 0.0;
}

std::string ActiveSceneName() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

// Compares by prefix, so a scene whose name merely begins with the loading scene's name counts as
// well.
bool ActiveSceneIsLoading() {
    return ActiveSceneName().starts_with(GameManager::LOADING_SCENE_NAME);
}

void LogPlayersInRoom() {
    auto* client = Client();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    if (!room)
        return;
    std::string names;
    for (const engine::rooms::Player& player : room->Players()) {
        if (!names.empty())
            names += ", ";
        // Nicknames are text chosen by other players, so each is escaped before it joins the log
        // line.
        names += engine::Debug::Escape(player.NickName());
    }
    engine::Debug::Log("[GameManager] Players in room: " + names);
}

// The consumables and then the super weapons taken into battle, a later id replacing an equal one. Slots
// that no hangar panel has filled in this process are filled from the profile as the panels would.
std::map<int, int> MergedLoadout() {
    if (!ConsumablesInventoryPanel::inventoryList())
        ConsumablesInventoryPanel::FillFromProfile();
    if (!SuperWeaponsInventoryPanel::inventoryList())
        SuperWeaponsInventoryPanel::FillFromProfile();
    std::map<int, int> loadout = ConsumablesInventoryPanel::GetBattleInventoryDic();
    for (const auto& [id, count] : SuperWeaponsInventoryPanel::GetSuperWeaponsInventoryDic())
        loadout[id] = count;
    return loadout;
}

}  // namespace

const std::map<Interface, std::string>& GameManager::photonIds() {
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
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
    return instance;
}

double GameManager::MyJoinRoomTime() {
    return instance ? instance->myJoinRoomTime : -1;
}

// -1 is also what the manager holds when the master found no place, and -2 stands while the answer
// is awaited. A caller cannot tell from -1 alone whether a manager exists.
int32_t GameManager::MatchedTeam() {
    return instance ? instance->matchedTeam : -1;
}

bool GameManager::BattleOptionsReceived() {
    return instance && instance->battleOptionsReceived;
}

// The string goes to the connection as its version. With divideMobilePlayers set, mobile players
// get a trailing "m" and so connect under a different version from everyone else.
std::string GameManager::PhotonRoomVersion() {
    std::string version = std::string(PHOTON_ROOM_VERSION) + Http::Manager::PhotonPostfix();
    if (GameData::divideMobilePlayers && engine::Application::isMobilePlatform())
        version += "m";
    return version;
}

std::string GameManager::CurrentResourcesFolder() {
    return GetResourceFolderForGame(GameData::CurInterface());
}

std::shared_ptr<AssetBundles::AssetBundleLoadAssetOperation> GameManager::LoadBattleTemplateAsync(
    const std::string& name) {
    return BattleRegistry::LoadBattleTemplateAsync(name);
}

std::string GameManager::GetResourceFolderForGame(Interface game) {
    return std::string(engine::EnumName(game));
}

std::string GameManager::PrefabNamePrefix() {
    return BattleRegistry::PrefabNamePrefix();
}

GameManager::MapId GameManager::CurrentMap() {
    // Works because BattleEntering loads a map under its enum name. A scene whose name is no
    // MapId, such as a hangar, gives LoadingScene instead of failing.
    return engine::EnumParse<MapId>(ActiveSceneName()).value_or(MapId::LoadingScene);
}

float GameManager::MissileAimingDuration() {
    return BattleValues::MissileAimingDuration();
}

// Sets up the connection mode, the statistics, the vehicle and the crew before asking for the
// scene, since the manager in the battle scene reads them from there on.
void GameManager::BattleEntering(int32_t mapId, ExtraBindings extraBindings) {
    if (auto* client = Client()) {
        // The service goes offline only from a closed connection.
        if (ProfileInfo::IsBattleTutorial() && !client->OfflineMode())
            client->Disconnect();
        client->SetOfflineMode(ProfileInfo::IsBattleTutorial());
    }
    // ReturnToHangar leaves this true. Carried into a new battle, it would make the room list
    // handler do nothing and block the next return.
    S().returningToHangar = false;
    Dispatcher::Send<EventId::WentToBattle>();
    BattleStatisticsManager::ResetBattleStats();

    const CrewUpgrades* crew = nullptr;
    // Declared outside the branch so that the tutorial's crew still exists when SetMainVehicle
    // copies from the pointer.
    std::optional<CrewUpgrades> tutorialCrew;
    if (GameData::isCrewsEnabled) {
        if (ProfileInfo::IsBattleTutorial())
            crew = &tutorialCrew.emplace(1);
        else
            crew = ProfileInfo::InstalledCrewUpgrades();
    }
    SetMainVehicle(GetVehicleForBattle(), crew);

    HalvoSplashScreen::SetActive(true, true);
    HalvoSplashScreen::SetActiveWaitingIndicator(true);
    ProfileInfo::SaveToServer();

    const auto map = static_cast<MapId>(mapId);
    // The battle loads only once the advert before it has closed.
    auto load = std::make_shared<decltype(extraBindings)>(std::move(extraBindings));
    ThirdPartyAdsManager::Show(AdsShowingMode::BeforeBattle, [map, load] {
        engine::Debug::Log("[Ads] the battle " + std::string(engine::EnumName(map)) + " loads");
        // The bindings are moved out here, so the callback is good for a single run.
        Loading::LoadScene(std::string(engine::EnumName(map)), std::move(*load));
    });
}

// In the tutorial the vehicle comes from GameData rather than the profile. Elsewhere the installed
// upgrades are copied into a new object, so the vehicle does not share the profile's own.
UserVehicle GameManager::GetVehicleForBattle() {
    if (!ProfileInfo::IsBattleTutorial()) {
        const VehicleUpgrades* installed = ProfileInfo::InstalledVehicleUpgrades();
        return UserVehicle(ProfileInfo::InstalledVehicle(),
                           installed ? std::make_shared<VehicleUpgrades>(*installed) : nullptr);
    }
    const int32_t vehicleId = GameData::CurrentTutorialVehicleId();
    std::shared_ptr<VehicleUpgrades> upgrades;
    if (GameData::IsGame(Game::GrimHammer)) {
        // When no full set exists for the vehicle, the pointer stays null, which is also what the
        // other titles pass.
        if (std::optional<VehicleUpgrades> full = VehicleUpgrades::GetFullModuleUpgrades(vehicleId))
            upgrades = std::make_shared<VehicleUpgrades>(std::move(*full));
        UserVehicle vehicle(vehicleId, std::move(upgrades));
        vehicle.Upgrades().SetCamouflageById(GameData::CurrentTutorialCamoId());
        return vehicle;
    }
    UserVehicle vehicle(vehicleId, nullptr);
    if (GameData::IsGame(Game::BeastQuarrels))
        vehicle.Upgrades().SetDecorationsById(GameData::CurrentTutorialVehicleDecorations());
    return vehicle;
}

// Stores copies of everything later steps need: NewTankData reads the parameters and looks, the
// matchmaker gets the vehicle group, and the spawn call carries the prefab names. It therefore has
// to run before a room is chosen. A vehicle without info gets an empty prefab name and group 0.
void GameManager::SetMainVehicle(const UserVehicle& vehicle, const CrewUpgrades* crew) {
    vehicleUpgrades = std::make_shared<VehicleUpgrades>(vehicle.Upgrades());
    const VehicleInfo* info = vehicle.Info();
    vehiclePrefabName = info ? info->PrefabNameBattle() : std::string();
    mainVehicleId = vehicle.Id();
    vehicleGroup = info ? info->vehicleGroup : 0;
    const auto parameters =
        crew ? UserCrew(crew->crewId, *crew).GetRealParameters(vehicle, false, false, false, false)
             : vehicle.GetRealParameters(false, false, false);
    mainVehicleParameters = {parameters.begin(), parameters.end()};
    if (crew) {
        const CrewInfo* crewInfo = nullptr;
        if (GameData::crewInfos) {
            auto found = GameData::crewInfos->find(crew->crewId);
            crewInfo = found == GameData::crewInfos->end() ? nullptr : &found->second;
        }
        // A crew id without an entry in crewInfos gives an empty prefab name, while its upgrades
        // are still kept and still shape the parameters above.
        crewPrefabName = crewInfo ? crewInfo->PrefabNameBattle() : std::string();
        crewUpgrades = std::make_shared<CrewUpgrades>(*crew);
    } else {
        // Both crew fields are emptied, or a battle without a crew would go on with the crew of
        // the battle before.
        crewPrefabName->clear();
        crewUpgrades.live().reset();
    }
    mainVehicleCamouflageId = vehicleUpgrades->CamouflageId();
    mainVehicleDecalId = vehicleUpgrades->DecalId();
}

void GameManager::ReturnToHangar() {
    // A failed link and the player's own exit can both ask for the return; the hangar loads once.
    if (S().returningToHangar)
        return;
    S().returningToHangar = true;
    engine::Debug::Log("!!! EXIT BATTLE !!!");
    HalvoSplashScreen::SetActiveWaitingIndicator(false);
    Loading::LoadScene(GameData::HangarSceneName(), {});
}

void GameManager::Inject(engine::di::Container& container) {
    // Either lookup may find nothing. The code tests both pointers before using them: without a
    // matchmaker no room is chosen and no team request is answered, and without platoons the
    // player's platoon property is left out.
    matchMaker = container.TryResolve<Matchmaking::IMatchMaker>();
    platoonsController = container.TryResolve<HV::Platoons::PlatoonsController>();
}

// There are three outcomes: a loading scene gets nothing, a balancesOnly component listens for
// money changes alone, and any other manager also becomes the instance and takes the room events.
void GameManager::Awake() {
    if (ActiveSceneIsLoading())
        return;
    Dispatcher::Subscribe<EventId::ProfileMoneyChange, &GameManager::OnProfileMoneyChange>(this);
    moneySubscribed = true;
    if (balancesOnly)
        return;
    instance.Take(this);
    Subscribe();
}

void GameManager::Start() {
    if (!balancesOnly)
        StartCoroutine(StartRoutine());
}

void GameManager::Fields(engine::FieldVisitor& f) {
    f("balancesOnly", balancesOnly);
}

void GameManager::OnDestroy() {
    // The two flags make the teardown match whatever Awake set up, since it may have stopped at
    // any of its early exits.
    if (moneySubscribed)
        Dispatcher::Unsubscribe<EventId::ProfileMoneyChange, &GameManager::OnProfileMoneyChange>(this);
    moneySubscribed = false;
    Unsubscribe();
    instance.Release(this);
}

// The payload carries the gold total first, the silver total second.
void GameManager::OnProfileMoneyChange(EventInfo_II& info) {
    GPGSWrapper::LogBalanceChange(info.int2, info.int1);
}

// Every handler added here needs its counterpart in Unsubscribe; otherwise the dispatcher would
// still hold a manager that has been destroyed.
void GameManager::Subscribe() {
    subscribed = true;
    Dispatcher::Subscribe<EventId::BeforeReconnecting, &GameManager::OnBeforeReconnecting>(this);
    Dispatcher::Subscribe<EventId::FirstRequestToMaster, &GameManager::OnFirstRequestToMaster>(this);
    Dispatcher::Subscribe<EventId::NowImMaster, &GameManager::OnNowImMaster>(this, 2);
    Dispatcher::Subscribe<EventId::PhotonRoomListReceived, &GameManager::OnRoomListReceived>(this);
    Dispatcher::Subscribe<EventId::PhotonJoinedRoom, &GameManager::OnJoinedRoom>(this);
    Dispatcher::Subscribe<EventId::JoinRoomFailed, &GameManager::OnJoinRoomFailed>(this);
    Dispatcher::Subscribe<EventId::TakeYourTeamId, &GameManager::OnTakeYourTeamId>(this);
    Dispatcher::Subscribe<EventId::TankLeftTheGame, &GameManager::OnTeamMembersChanged>(this);
    Dispatcher::Subscribe<EventId::TankJoinedBattle, &GameManager::OnTeamMembersChanged>(this);
    Dispatcher::Subscribe<EventId::NewPlayerConnected, &GameManager::OnPlayersChanged>(this);
    Dispatcher::Subscribe<EventId::PlayerDisconnected, &GameManager::OnPlayersChanged>(this);
}

void GameManager::Unsubscribe() {
    // Managers that never subscribed also reach this through OnDestroy, and a second call finds
    // the flag cleared and does nothing.
    if (!subscribed)
        return;
    subscribed = false;
    Dispatcher::Unsubscribe<EventId::BeforeReconnecting, &GameManager::OnBeforeReconnecting>(this);
    Dispatcher::Unsubscribe<EventId::FirstRequestToMaster, &GameManager::OnFirstRequestToMaster>(this);
    Dispatcher::Unsubscribe<EventId::NowImMaster, &GameManager::OnNowImMaster>(this);
    Dispatcher::Unsubscribe<EventId::PhotonRoomListReceived, &GameManager::OnRoomListReceived>(this);
    Dispatcher::Unsubscribe<EventId::PhotonJoinedRoom, &GameManager::OnJoinedRoom>(this);
    Dispatcher::Unsubscribe<EventId::JoinRoomFailed, &GameManager::OnJoinRoomFailed>(this);
    Dispatcher::Unsubscribe<EventId::TakeYourTeamId, &GameManager::OnTakeYourTeamId>(this);
    Dispatcher::Unsubscribe<EventId::TankLeftTheGame, &GameManager::OnTeamMembersChanged>(this);
    Dispatcher::Unsubscribe<EventId::TankJoinedBattle, &GameManager::OnTeamMembersChanged>(this);
    Dispatcher::Unsubscribe<EventId::NewPlayerConnected, &GameManager::OnPlayersChanged>(this);
    Dispatcher::Unsubscribe<EventId::PlayerDisconnected, &GameManager::OnPlayersChanged>(this);
}

engine::Routine GameManager::StartRoutine() {
    if (ActiveSceneIsLoading() || GameData::IsHangarScene())
        co_return;
    mapId = static_cast<int32_t>(CurrentMap());
    if (auto* reporter = Http::Manager::BattleServer())
        reporter->PrepareToBattle();
    // The connection waits for the controller because OnJoinedRoom starts the spawn only if a
    // BattleController exists; a join that came earlier would leave the player in the room without
    // a vehicle.
    co_yield engine::WaitUntil(
        [] { return BattleController::Instance() && BattleController::Instance()->IsReady(); });
    ConnectToPhoton();
    // A device that is not hand-held can afford a stiffer solve of the battle's contacts.
    if (engine::SystemInfo::deviceType() != engine::DeviceType::Handheld)
        engine::Physics::SetDefaultSolverIterations(24);
    if (hangarReceivedRoomList()) {
        // The list the hangar had comes only once per connection.
        engine::Debug::LogError("Обновление списка комнат получено в ангаре.");
        if (auto* client = Client()) {
            for (const engine::rooms::RoomInfo& room : client->RoomList())
                engine::Debug::Log("Found room: " + room.ToString());
        }
        // Stands in for the event the hangar used up, so OnRoomListReceived runs in this scene
        // too. If ConnectToPhoton has already sent it from the lobby and a room was chosen,
        // roomChosen ends the repeat early.
        Dispatcher::Send<EventId::PhotonRoomListReceived>();
    }
}

// Leads to a room list from whatever state the client is in. Offline, it creates a room at once;
// unconnected, it connects and joins the lobby later; connected but outside, it joins the lobby;
// already in the lobby, it sends the list event itself, as no join will bring one.
void GameManager::ConnectToPhoton() {
    auto* client = Client();
    if (!client)
        return;
    client->SetNickName(ProfileInfo::PlayerName());
    if (client->OfflineMode()) {
        // BattleEntering turned offline mode on for the tutorial. There is no list to choose from,
        // so the room is made directly, for one player.
        Matchmaking::MatchMaker::CreateRoom(static_cast<MapId>(GameData::GetTutorialMapId()), 1);
        return;
    }
    if (!client->IsConnected()) {
        if (!client->ConnectToBestRegion(PhotonRoomVersion())) {
            engine::Debug::LogError("Photon connection failed!");
            return;
        }
        // The room list comes from the lobby; the battle's guard takes the connection there itself.
        S().lobbyAfterConnect = client->OnConnectedToMaster().Add([] {
            auto* connected = Client();
            // The state is tested again because the callback runs later, when the client may
            // already have entered a room or the lobby by another path.
            if (connected && !Disconnect::BattleConnectManager::Instance() && !connected->InRoom() &&
                !connected->InLobby())
                connected->JoinLobby();
            // Drops the subscription after its first call, so a later connection does not trigger
            // this lobby join again.
            S().lobbyAfterConnect.Disconnect();
        });
        return;
    }
    if (!client->InRoom() && !client->InLobby())
        client->JoinLobby();
    else if (client->InLobby())
        Dispatcher::Send<EventId::PhotonRoomListReceived>();
}

void GameManager::OnRoomListReceived(EventInfo_SimpleEvent&) {
    auto* guard = Disconnect::BattleConnectManager::Instance();
    // Only a first connection is turned away. On a reconnect the player may still be registered in
    // the battle, and that must not stop the way back into it.
    if (BattleRegistry::PlayerInBattle() && (!guard || guard->FirstConnect())) {
        BattleController::EndBattle(BattleController::EndBattleCause::AlreadyInBattle);
        return;
    }
    auto* client = Client();
    if (!client || client->InRoom() || roomChosen || S().returningToHangar)
        return;
    client->FetchServerTimestamp();
    // A reconnect goes back to the room it lost if that room is still listed; otherwise the choice
    // falls to the matchmaker below.
    if (guard && !guard->LastRoomName().empty() && FindListedRoom(guard->LastRoomName())) {
        roomChosen = true;
        JoinRoom(guard->LastRoomName());
        return;
    }
    if (!matchMaker) {
        engine::Debug::LogError("[GameManager] No matchmaker was given to the battle.");
        BattleController::ExitToHangar(false);
        return;
    }
    // Every change of a listed room brings a new list; one choice is made per connection.
    roomChosen = true;
    std::optional<std::string> room;
    if (!matchMaker->PreviousRoom()) {
        int playersCount = 0;
        room = matchMaker->SelectNewRoom(static_cast<MapId>(mapId), true, playersCount, vehicleGroup);
        // Zero players ends the handler with neither a join nor an exit. The test has to come
        // before the one on room, which would take a missing name for a failure and go back to the
        // hangar.
        if (playersCount == 0)
            return;
    } else {
        room = matchMaker->SelectExistingRoom(*matchMaker->PreviousRoom());
    }
    if (room)
        JoinRoom(*room);
    else
        BattleController::ExitToHangar(false);
}

void GameManager::JoinRoom(const std::string& roomName) {
    if (roomName.empty())
        return;
    StartCoroutine(JoinRoomRoutine(roomName, 1));
}

// The name is taken by value because the routine is suspended across frames and outlives the
// caller's string, for example the local one in OnRoomListReceived. One call makes one attempt; a
// retry is a new routine with the next number.
engine::Routine GameManager::JoinRoomRoutine(std::string roomName, int attempt) {
    const engine::rooms::RoomInfo* listed = FindListedRoom(roomName);
    // A listed but closed room is waited for like a missing one, as a creator opens its room only
    // when its battle start has been accepted. With a limit of 3, the lookups happen at 0, 1 and 2
    // seconds before the routine gives up.
    for (int lookups = 1; !listed || !listed->IsOpen(); ++lookups) {
        if (lookups >= JOIN_LOOKUP_LIMIT || S().returningToHangar) {
            LeaveForJoinFailure(roomName);
            co_return;
        }
        co_yield engine::WaitForSeconds(1.0f);
        // Fetched anew because the list may have been replaced during the wait, which would leave
        // the old pointer dangling.
        listed = FindListedRoom(roomName);
    }
    auto* client = Client();
    if (!client || !client->JoinRoom(roomName)) {
        joinFailed = true;
    } else {
        co_yield engine::WaitWhile([] {
            auto* c = Client();
            return c && c->State() == engine::rooms::ClientState::Joining;
        });
    }
    // Leaving the Joining state does not prove success, so the room itself is checked. A
    // connection lost during the join lands here too, even if no failure event came.
    if (joinFailed || !Client() || !Client()->InRoom()) {
        // Cleared before the retry, which would otherwise read this attempt's failure as its own.
        joinFailed = false;
        if (attempt >= MAX_JOIN_ATTEMPTS || S().returningToHangar) {
            LeaveForJoinFailure(roomName);
            co_return;
        }
        // The retry starts again at the lookup, so the room must once more be listed and open. If
        // MAX_JOIN_ATTEMPTS were 3, attempts 1 and 2 would come here and attempt 3 would leave.
        StartCoroutine(JoinRoomRoutine(roomName, attempt + 1));
        co_return;
    }
    BattleAnalytics::ReportJoinedBattle(CurrentMap());
}

void GameManager::LeaveForJoinFailure(const std::string& roomName) {
    engine::Debug::LogWarning(
        core::Format("[GameManager] Could not join room '{0}'; back to the hangar.", roomName));
    // Tested before the message, so a player who is already on the way out does not get a
    // connection error as well.
    if (S().returningToHangar)
        return;
    MessageBox::Show(MessageBox::Type::Info, Localizer::GetText(CONNECTION_ERROR_KEY),
                     [](MessageBox::Answer) {});
    ReturnToHangar();
}

void GameManager::OnJoinRoomFailed(EventInfo_SimpleEvent&) {
    // Just records the failure; JoinRoomRoutine reads it after its wait and decides between
    // another attempt and the hangar.
    joinFailed = true;
}

void GameManager::OnJoinedRoom(EventInfo_SimpleEvent&) {
    auto* client = Client();
    if (!client)
        return;
    client->FetchServerTimestamp();
    // The starting point for the elapsed time that OwnFirstSpawn later hands to StartTimer.
    myJoinRoomTime = client->ServiceTime();
    if (const engine::rooms::Room* room = client->CurrentRoom()) {
        const engine::rooms::Value* map = room->CustomProperties().Find(std::string(Key::MAP_ID));
        const std::string mapName =
            map && map->IsInt() ? engine::EnumName(static_cast<MapId>(map->AsInt())) : std::string("unknown");
        engine::Debug::Log(
            core::Format("[GameManager] Joined room '{0}' on map {1}.", room->Name(), mapName));
    }
    LogPlayersInRoom();
    auto* guard = Disconnect::BattleConnectManager::Instance();
    // The inventory is filled on the first connection only. A reconnect keeps the existing one, so
    // items already used do not come back.
    if (!guard || guard->FirstConnect())
        BattleRegistry::BattleInventory() = MergedLoadout();
    // Only a battle scene spawns the vehicle; elsewhere (the hangar) the join is all.
    if (BattleController::Instance())
        StartCoroutine(OwnFirstSpawn());
}

void GameManager::OnPlayersChanged(EventInfo_I&) {
    LogPlayersInRoom();
}

// Builds the record from the profile and from what SetMainVehicle stored. The player's actor
// number and team are not settled yet; OwnFirstSpawn writes them in later.
std::optional<TankData> GameManager::NewTankData() {
    try {
        TankData data(ProfileInfo::PlayerName(), ProfileInfo::Level(), ProfileInfo::CountryCode(),
                      ProfileInfo::IsNewbie(), SocialPlatform::Undefined, std::string(),
                      mainVehicleParameters, mainVehicleCamouflageId, mainVehicleDecalId, 0,
                      ProfileInfo::isHideMyFlag, ProfileInfo::profileId, ProfileInfo::IsPlayerVIP(),
                      ProfileInfo::Clan() ? ProfileInfo::Clan()->name : std::string(), 0, 0, 1.0f);
        if (vehicleUpgrades)
            data.decorData = DecorData::GetDecorData(vehicleUpgrades->ownedDecorations);
        if (crewUpgrades)
            data.crewData = CrewData(*crewUpgrades);
        return data;
    } catch (const std::out_of_range&) {
        // The exception ends here as an empty result, which OwnFirstSpawn treats like a failed
        // join: it warns the player and returns to the hangar.
        engine::Debug::LogError(core::Format(
            "[GameManager] Vehicle {0} lacks a fighting value; it cannot enter the battle.", mainVehicleId));
        return std::nullopt;
    }
}

// Runs after each join, and its order matters. The team must be settled before the report, which
// carries it, and before the spawn point, which is picked by it. The spawn call comes last, when
// the record is complete.
engine::Routine GameManager::OwnFirstSpawn() {
    auto* guard = Disconnect::BattleConnectManager::Instance();
    const bool firstConnect = !guard || guard->FirstConnect();
    // A reconnect carries on with the record the guard kept, and builds a new one only if the
    // guard has none.
    std::optional<TankData> data =
        firstConnect || !guard->MyLastTankData() ? NewTankData() : guard->MyLastTankData();
    auto* client = Client();
    if (!data || !client || !client->InRoom()) {
        LeaveForJoinFailure(client && client->CurrentRoom() ? client->CurrentRoom()->Name() : std::string());
        co_return;
    }
    // Written even into a reused record, because the room assigns the actor number at the join and
    // a rejoin can bring another.
    data->playerId = client->LocalPlayer().ActorNumber();

    if (Disconnect::BattleConnectManager::IsMasterClient())
        co_yield engine::WaitForNextFrame{};
    // On a reconnect the guard's last statistics go out again; without them the score, deaths and
    // kills would be published as 0.
    SetPlayerProperties(*data,
                        firstConnect || !guard->MyLastPlayerStat() ? nullptr : &*guard->MyLastPlayerStat());

    BattleController* controller = BattleController::Instance();
    // Without teams nobody has to be asked, so team 0 is taken at once. A client that is not the
    // master then gives the vehicles already in the room time to appear.
    if (!controller || !controller->IsTeamMode()) {
        matchedTeam = 0;
        if (!Disconnect::BattleConnectManager::IsMasterClient())
            co_yield WaitForRoomVehicles();
    } else {
        // -2 means that no answer has come, as distinct from -1 for no place and from teams 0 and
        // 1. It is set before the request goes out so that it cannot overwrite an answer.
        matchedTeam = -2;
        EventInfo_U request(engine::rooms::Array{engine::rooms::Value::Custom(TankData::TYPE_CODE, *data)});
        Dispatcher::Send<EventId::FirstRequestToMaster>(request, Dispatcher::EventTargetType::ToMaster);
        const float requested = engine::Time::time();
        // OnTakeYourTeamId changes matchedTeam while this loop sleeps. An answer of 1 ends the
        // loop, -1 disconnects at once, and -2 waits on until MAX_ENTER_ROOM_WAITING seconds have
        // passed.
        while (matchedTeam < 0) {
            std::string cause;
            if (matchedTeam == -1)
                cause = "NoPlaceInRoomForPlayer";
            else if (engine::Time::time() - requested >= MAX_ENTER_ROOM_WAITING)
                cause = "NoResponseFromMaster";
            if (!cause.empty()) {
                DisconnectFor(cause);
                if (guard)
                    guard->ForcedDisconnect(&GameManager::ReturnToHangar);
                else
                    ReturnToHangar();
                co_return;
            }
            co_yield engine::WaitForNextFrame{};
        }
    }

    if (!ProfileInfo::IsBattleTutorial()) {
        // A reconnect continues a battle that was already reported, so it sends no second report;
        // the wait below ends at once if the earlier start set battleOptionsReceived.
        if (firstConnect)
            StartBattleReport(GameData::isBotsEnabled);
        // A refused start leaves the room, which ends the wait as well.
        co_yield engine::WaitUntil([this] {
            auto* c = Client();
            return battleOptionsReceived || !c || !c->InRoom();
        });
        if (firstConnect && battleOptionsReceived) {
            if (auto* reporter = Http::Manager::BattleServer())
                reporter->StartTimer(static_cast<int32_t>(ServiceTime() - myJoinRoomTime));
        }
    }
    data->teamId = matchedTeam;

    // The waits above can end because the room is gone, so the client is fetched and checked
    // again. Unlike LeaveForJoinFailure, this path returns to the hangar only once the player
    // answers the message.
    client = Client();
    if (!client || !client->InRoom()) {
        MessageBox::Show(MessageBox::Type::Info, Localizer::GetText(CONNECTION_ERROR_KEY),
                         [](MessageBox::Answer) { ReturnToHangar(); });
        co_return;
    }

    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    // A first spawn, or a reconnect for which the guard asks a respawn, uses the team's spawn
    // points; any other reconnect resumes at the last known place. If no point is found, position
    // keeps its default and rotation stays the identity.
    if (firstConnect || !guard || guard->RespawnAfterReconnect() || guard->LastRoomName().empty()) {
        engine::Transform* point = nullptr;
        if (SpawnPoints* points = SpawnPoints::Instance()) {
            if (controller) {
                if (auto bounds = controller->VehicleBounds(vehiclePrefabName))
                    point = points->GetRandomPointByBounds(data->teamId, *bounds, true);
            }
            // The fallback when the controller or the vehicle's bounds are missing, or when no
            // point came back for those bounds.
            if (!point)
                point = points->GetRandomPoint(data->teamId);
        }
        if (point) {
            position = point->position();
            rotation = point->rotation();
        }
    } else {
        position = guard->MyLastPosition();
        rotation = guard->MyLastRotation();
    }
    // Ships float upright at the sea's level; every other vehicle starts as its point stands, a plane in
    // the air.
    if (GameData::IsGame(Game::DeepReign)) {
        position.y = 0;
        // Keeps the heading and drops the other two angles: 10, 90, 5 becomes 0, 90, 0.
        rotation = engine::Quaternion::Euler(0, rotation.eulerAngles().y, 0);
    }

    auto* views = engine::rooms::RoomViews::Current();
    engine::rooms::NetworkView* view = controller ? controller->PhotonView() : nullptr;
    if (!views || !view) {
        engine::Debug::LogError("[GameManager] The battle has no view to spawn the vehicle through.");
        co_return;
    }
    VehicleSpawnCall call;
    call.vehiclePrefabName = vehiclePrefabName;
    call.crewPrefabName = crewPrefabName;
    call.spawnPosition = position;
    call.spawnRotation = rotation;
    call.playerPhotonId = views->AllocateViewId();
    // The call gets its own copy of the record, taken after the team and actor number were filled
    // in.
    call.vehicleData = std::make_shared<TankData>(*data);
    call.superWeaponId = SuperWeaponsInventoryPanel::GetFirstWeaponId();
    call.vehicleId = mainVehicleId;
    // AllBuffered runs the call on every client in the room, this one included, and again for
    // players who join later, so they get the vehicle too.
    view->RPC(VehicleSpawnCall::METHOD, engine::rooms::RpcTarget::AllBuffered, call.ToArgs());
}

engine::Routine GameManager::WaitForRoomVehicles() {
    auto missing = [] {
        auto* client = Client();
        const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
        auto* vehicles = BattleRegistry::AllVehicles();
        // Without a room or a registry there is nothing to compare, so nothing counts as missing
        // and the loop ends.
        if (!room || !vehicles)
            return false;
        int bots = 0;
        if (const engine::rooms::Value* count = room->CustomProperties().Find(std::string(Key::BOT_COUNT));
            count && count->IsInt())
            bots = count->AsInt();
        // The one subtracted is this player's own vehicle, which has not spawned yet: with 3
        // players and 2 bots, 4 vehicles are expected.
        return static_cast<int>(vehicles->size()) < room->PlayerCount() + bots - 1;
    };
    // The limit keeps a vehicle that never appears from holding up the spawn for good. Five waits
    // and the unconditional one after them make about six seconds at most, plus a physics step.
    for (int checks = 1; missing() && checks <= 5; ++checks)
        co_yield engine::WaitForSeconds(1.0f);
    co_yield engine::WaitForSeconds(1.0f);
    co_yield engine::WaitForFixedUpdate{};
}

// Publishes the fighting values and the score as properties of the local player, which other
// clients in the room can read. The keys are therefore shared between clients and cannot be
// renamed on one side alone. Null stats mean a fresh start with zeros.
void GameManager::SetPlayerProperties(const TankData& data, const PlayerStat* stats) {
    auto* client = Client();
    if (!client)
        return;
    engine::rooms::StringTable properties;
    properties.Set("hl", engine::rooms::Value(data.armor));
    properties.Set("mar", engine::rooms::Value(data.maxArmor));
    properties.Set("at", engine::rooms::Value(data.attack));
    properties.Set("ra", engine::rooms::Value(data.rocketAttack));
    properties.Set("sp", engine::rooms::Value(data.speed));
    properties.Set("rf", engine::rooms::Value(data.rof));
    properties.Set("ir", engine::rooms::Value(data.flareRof));
    properties.Set("sc", engine::rooms::Value(stats ? stats->score : 0));
    properties.Set("dt", engine::rooms::Value(stats ? stats->deaths : 0));
    properties.Set("kl", engine::rooms::Value(stats ? stats->kills : 0));
    // Name and flag setting travel in one string: the name Rook with the flag hidden gives "Rook,
    // True".
    properties.Set("st", engine::rooms::Value(data.playerName + ", " + (data.hideMyFlag ? "True" : "False")));
    properties.Set("rg", engine::rooms::Value(data.regeneration));
    properties.Set("sh", engine::rooms::Value(data.shield));
    properties.Set("tdr", engine::rooms::Value(data.takenDamageRatio));
    properties.Set(std::string(Key::ACCOUNT), engine::rooms::Value(ProfileInfo::Account()));
    // The key is set only when there are ids, so its absence means no platoon.
    if (const std::optional<std::string> platoons =
            platoonsController ? platoonsController->MyPlatoonIds() : std::nullopt)
        properties.Set(std::string(Key::PLATOON_ID), engine::rooms::Value(*platoons));
    client->SetLocalPlayerProperties(properties);
}

// The master's half of the team request. Where no answer is sent, the requester's loop in
// OwnFirstSpawn runs into its time limit and leaves with NoResponseFromMaster.
void GameManager::OnFirstRequestToMaster(EventInfo_U& info) {
    if (!Disconnect::BattleConnectManager::IsMasterClient() || !matchMaker)
        return;
    // Null when the event carries nothing, or when its first object is not a TankData.
    const TankData* requester = info.objects.empty() ? nullptr : info.objects[0].GetCustom<TankData>();
    const int sender = Dispatcher::Sender();
    if (!requester || sender <= 0) {
        engine::Debug::LogWarning(
            "[GameManager] A team request without a battle record or sender is dropped.");
        return;
    }
    EventInfo_I answer(matchMaker->GetTeamForNewPlayer(*requester));
    // The answer goes to the actor the server says sent the request, whatever the record claims.
    Dispatcher::Send<EventId::TakeYourTeamId>(answer, Dispatcher::EventTargetType::ToSpecific, sender);
}

void GameManager::OnTakeYourTeamId(EventInfo_I& info) {
    auto* client = Client();
    const auto master = client && client->InRoom() ? client->MasterClient() : std::nullopt;
    // Any actor can send this event, so only one whose sender is the current master may set the
    // team.
    if (!master || Dispatcher::Sender() != master->ActorNumber()) {
        engine::Debug::LogWarning(
            core::Format("[GameManager] A team id from actor {0}, who is not the master, is dropped.",
                         Dispatcher::Sender()));
        return;
    }
    // -1, 0 and 1 pass. Accepting -2 would put the waiting mark back, and a team of 2 or more
    // would end the wait with a team that does not exist.
    if (info.int1 < -1 || info.int1 > 1) {
        engine::Debug::LogWarning(
            core::Format("[GameManager] The master's team id {0} is dropped.", info.int1));
        return;
    }
    matchedTeam = info.int1;
}

// Handles both ways of becoming master. With bool1 set this client created the room, so it stamps
// the creation time and is remembered as the creator; without it, it took over a running room and
// CheckRoomAge has to read the stamp from the room.
void GameManager::OnNowImMaster(EventInfo_B& info) {
    auto* client = Client();
    if (!client || !client->InRoom())
        return;
    if (info.bool1) {
        // OnBattleStarted reads this later to decide whether this client opens the room.
        isRoomCreator = true;
        engine::rooms::StringTable created;
        created.Set(std::string(Key::CREATION_TIME), engine::rooms::Value(client->ServiceTime()));
        client->SetRoomProperties(created);
    }
    StartCoroutine(CheckRoomAge(info.bool1 ? std::optional<double>(client->ServiceTime()) : std::nullopt));
}

bool GameManager::IsRoomTooOld(double elapsedSeconds) {
    // The lifetime is in minutes: for 10, an age of 600 seconds is still accepted and 601 is too
    // old. A negative age means that the stamp lies ahead of the clock and cannot be used, so the
    // room counts as too old.
    return elapsedSeconds < 0 || elapsedSeconds > static_cast<double>(GameData::BattleRoomLifetime()) * 60.0;
}

// Looks at the room's age once a second for as long as this client is master, then hides and
// closes the room to new players. Rooms that are already hidden are left as they are.
engine::Routine GameManager::CheckRoomAge(std::optional<double> stamped) {
    auto* client = Client();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    if (!room || !room->IsVisible())
        co_return;
    // The creator's own stamp reaches its view of the room only with the next service.
    std::optional<double> created = stamped;
    if (!created) {
        const engine::rooms::Value* ct = room->CustomProperties().Find(std::string(Key::CREATION_TIME));
        if (ct && ct->IsDouble())
            created = ct->AsDouble();
    }
    // Without a stamp the age cannot be known, so the room is left open.
    if (!created)
        co_return;
    while (true) {
        // Whoever becomes master next starts a check of its own from OnNowImMaster, so this one
        // stops.
        if (!Disconnect::BattleConnectManager::IsMasterClient())
            co_return;
        if (IsRoomTooOld(ServiceTime() - *created)) {
            Client()->SetRoomVisible(false);
            Client()->SetRoomOpen(false);
            co_return;
        }
        co_yield engine::WaitForSeconds(1.0f);
    }
}

// Keeps the player counts in the room's country info in step with the teams. Only the master
// writes them, so that several clients do not overwrite one another.
void GameManager::OnTeamMembersChanged(EventInfo_I&) {
    auto* client = Client();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    if (!room || !Disconnect::BattleConnectManager::IsMasterClient())
        return;
    const engine::rooms::Value* countries = room->CustomProperties().Find(std::string(Key::COUNTRY_INFO));
    if (!countries || !countries->IsArray())
        return;
    const Matchmaking::MatchMaker::TeamCounts counts = Matchmaking::MatchMaker::CountTeamMembers(false);
    // The property is replaced as a whole, so the array is copied, changed and sent back; elements
    // that are not RoomCountryInfo go back as they were.
    engine::rooms::Array updated = *countries->Get<engine::rooms::Array>();
    for (std::size_t team = 0; team < updated.size() && team < 2; ++team) {
        const auto* entry = updated[team].GetCustom<Matchmaking::RoomCountryInfo>();
        if (!entry)
            continue;
        Matchmaking::RoomCountryInfo info = *entry;
        info.players = counts[team];
        updated[team] = engine::rooms::Value::Custom(Matchmaking::RoomCountryInfo::TYPE_CODE, info);
    }
    engine::rooms::StringTable change;
    change.Set(std::string(Key::COUNTRY_INFO), engine::rooms::Value(std::move(updated)));
    client->SetRoomProperties(change);
}

void GameManager::OnBeforeReconnecting(EventInfo_SimpleEvent&) {
    // Ends any join, spawn or age check still waiting, since they belong to the connection that
    // was lost. Clearing roomChosen then lets the next room list lead to a join; left set, the
    // list would be ignored.
    StopAllCoroutines();
    roomChosen = false;
}

void GameManager::StartBattleReport(bool roomWasFulled) {
    auto* reporter = Http::Manager::BattleServer();
    auto* client = Client();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    if (!reporter || !room || !vehicleUpgrades) {
        engine::Debug::LogError(
            "[GameManager] The battle start cannot be reported without room and vehicle.");
        // Handled as a refused start, so the failure takes the same path as a refusal from the
        // server.
        OnBattleStarted(false);
        return;
    }
    Http::BattleServer::Room facts;
    facts.name = room->Name();
    facts.maxPlayers = room->MaxPlayers();
    facts.isOpen = room->IsOpen();
    facts.isVisible = room->IsVisible();
    facts.summary = room->ToStringFull();
    auto intProperty = [&](std::string_view key) {
        const engine::rooms::Value* value = room->CustomProperties().Find(std::string(key));
        // A property that is absent or not an integer is reported as 0.
        return value && value->IsInt() ? value->AsInt() : 0;
    };
    facts.mapId = intProperty(Key::MAP_ID);
    facts.level = intProperty(Key::ROOM_LEVEL);
    facts.mode = intProperty(Key::GAME_MODE);
    facts.matchedTeam = matchedTeam;
    reporter->StartBattle(facts, *vehicleUpgrades, mainVehicleParameters, BattleRegistry::BattleInventory(),
                          isRoomCreator, roomWasFulled,
                          Http::BattleServer::ResultCallback::Bind(this, &GameManager::OnBattleStarted));
}

void GameManager::OnBattleStarted(bool success) {
    battleOptionsReceived = success;
    if (!success) {
        // Leaving the room is what ends the wait in OwnFirstSpawn, as battleOptionsReceived stays
        // false.
        if (auto* guard = Disconnect::BattleConnectManager::Instance())
            guard->ForcedDisconnect();
        return;
    }
    // The creator opens the room only now, after its own start was accepted; JoinRoomRoutine on
    // other clients keeps looking until a room is open.
    if (isRoomCreator) {
        if (auto* client = Client())
            client->SetRoomOpen(true);
    }
}

// Reports and announces the cause but does not itself leave the room; the caller does that next.
void GameManager::DisconnectFor(const std::string& cause) {
    Http::Manager::ReportStats(
        "battle", "disconnect",
        {{"tankId", std::to_string(ProfileInfo::InstalledVehicle())}, {"cause", cause}});
    EventInfo_S info(cause);
    Dispatcher::Send<EventId::PhotonDisconnectWithCause>(info);
}
