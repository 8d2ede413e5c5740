#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/ClientState.h"
#include "engine/di/Container.h"
#include "engine/di/SceneLoader.h"
#include "engine/object/Script.h"
#include "engine/routine/Routine.h"

namespace AssetBundles {
class AssetBundleLoadAssetOperation;
}
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/MapId.h"
#include "game/data/Titles.h"
#include "game/data/VehicleInfo.h"
#include "game/data/fwd.h"

class PlayerStat;
class TankData;
class CrewUpgrades;

namespace Matchmaking {
class IMatchMaker;
}
namespace HV::Platoons {
class PlatoonsController;
}

// The way between the hangar and a running battle. The static part takes the player into the battle scene
// with the chosen vehicle and crew and back to the hangar; the component in the battle scene connects to the
// room service, lets the matchmaker choose or create a room, joins it, gets a team from the master, reports
// the battle's start to the game server and spawns the local vehicle in the room.
class GameManager : public engine::Script, public engine::di::Injectable {
public:
    // This client's share of the statics below.
    struct State {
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
        // Set once the way back to the hangar has started, so that nothing of the battle is started again.
        bool returningToHangar = false;
        engine::ScopedConnection lobbyAfterConnect;
    };
    using MapId = ::MapId;
    using ExtraBindings = engine::di::SceneLoader::ExtraBindings;

    static constexpr std::string_view PHOTON_ROOM_VERSION = "v9.11";
    static constexpr std::string_view LOADING_SCENE_NAME = "LoadingScene";
    static constexpr float MAX_ENTER_ROOM_WAITING = 6.0f;
    static constexpr float CRIT_DAMAGE_RATIO = 1.31f;
    static constexpr float NORM_DAMAGE_RATIO = 0.71f;
    // How many times a join of one room is asked for after the service refused it; then the player goes back
    // to the hangar.
    static constexpr int MAX_JOIN_ATTEMPTS = 5;
    // How many times, a second apart, a room is looked for in the list until it is listed open.
    static constexpr int JOIN_LOOKUP_LIMIT = 30;
    // The localisation key of the message shown when the battle cannot be entered.
    static constexpr std::string_view CONNECTION_ERROR_KEY = "NTPConnectionError";

    // The room service's application id of each title.
    static const std::map<Interface, std::string>& photonIds();

    // Whether the hangar's map selection already had the room list of the connection the battle goes on with.
    static inline core::Hook<bool()> hangarReceivedRoomList{"GameManager::hangarReceivedRoomList"};

    // The vehicle and crew chosen for the battle; they survive the scene change into the battle.
    static constexpr auto vehiclePrefabName = engine::LiveField{&State::vehiclePrefabName};
    static constexpr auto mainVehicleId = engine::LiveField{&State::mainVehicleId};
    static constexpr auto vehicleGroup = engine::LiveField{&State::vehicleGroup};
    static constexpr auto vehicleUpgrades = engine::LiveField{&State::vehicleUpgrades};
    static constexpr auto mainVehicleParameters = engine::LiveField{&State::mainVehicleParameters};
    static constexpr auto mainVehicleCamouflageId = engine::LiveField{&State::mainVehicleCamouflageId};
    static constexpr auto mainVehicleDecalId = engine::LiveField{&State::mainVehicleDecalId};
    static constexpr auto crewPrefabName = engine::LiveField{&State::crewPrefabName};
    static constexpr auto crewUpgrades = engine::LiveField{&State::crewUpgrades};

    // The component of the active scene; none in a loading scene.
    static GameManager* Instance();
    static double MyJoinRoomTime();
    static int32_t MatchedTeam();
    static bool BattleOptionsReceived();

    // The version the room service matches clients by: the base, the chosen server's postfix, and "m" for
    // mobile players when they are kept apart.
    static std::string PhotonRoomVersion();
    static std::string CurrentResourcesFolder();
    // Loads a battle object's template (a bonus, a battle item) from the title's vehicles bundle.
    static std::shared_ptr<AssetBundles::AssetBundleLoadAssetOperation> LoadBattleTemplateAsync(
        const std::string& name);
    static std::string GetResourceFolderForGame(Interface game);
    static std::string PrefabNamePrefix();
    static MapId CurrentMap();
    static float MissileAimingDuration();
    // Whether the master closes a room of that age (seconds): younger than nothing or older than its
    // lifetime.
    static bool IsRoomTooOld(double elapsedSeconds);

    // Enters a battle on the map; the bindings (the chosen matchmaker) go to the battle scene's container.
    static void BattleEntering(int32_t mapId, ExtraBindings extraBindings);
    // The installed vehicle with its upgrades; in the battle tutorial the tutorial vehicle, fully upgraded
    // with the tutorial camouflage in the wheeled title and with the tutorial decorations in the animal one.
    static UserVehicle GetVehicleForBattle();
    static void ReturnToHangar();
    // Keeps the vehicle and its upgrades, and with a crew its template and upgrades, for the battle.
    static void SetMainVehicle(const UserVehicle& vehicle, const CrewUpgrades* crew);

    Matchmaking::IMatchMaker* MatchMaker() const { return matchMaker; }
    bool IsRoomCreator() const { return isRoomCreator; }
    int32_t MapIdOfBattle() const { return mapId; }

    // Connects to the room service, from the battle and from the hangar's map selection alike.
    static void ConnectToPhoton();
    // Joins the named room once it is listed open; an empty name does nothing.
    void JoinRoom(const std::string& roomName);
    // The totals carry over from the row kept across a reconnect; none starts them at 0.
    void SetPlayerProperties(const TankData& data, const PlayerStat* stats = nullptr);
    void StartBattleReport(bool roomWasFulled);
    void DisconnectFor(const std::string& cause);

    void Inject(engine::di::Container& container) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    // The hangar's copy only reports the balance changes: the rooms are the battle's.
    bool balancesOnly = false;

private:
    engine::Routine StartRoutine();
    engine::Routine JoinRoomRoutine(std::string roomName, int attempt);
    engine::Routine OwnFirstSpawn();
    engine::Routine WaitForRoomVehicles();
    engine::Routine CheckRoomAge(std::optional<double> stamped);
    std::optional<TankData> NewTankData();
    void LeaveForJoinFailure(const std::string& roomName);
    void OnBattleStarted(bool success);
    void Subscribe();
    void Unsubscribe();

    void OnBeforeReconnecting(EventInfo_SimpleEvent& info);
    void OnProfileMoneyChange(EventInfo_II& info);
    void OnFirstRequestToMaster(EventInfo_U& info);
    void OnNowImMaster(EventInfo_B& info);
    void OnRoomListReceived(EventInfo_SimpleEvent& info);
    void OnJoinedRoom(EventInfo_SimpleEvent& info);
    void OnJoinRoomFailed(EventInfo_SimpleEvent& info);
    void OnTakeYourTeamId(EventInfo_I& info);
    void OnTeamMembersChanged(EventInfo_I& info);
    void OnPlayersChanged(EventInfo_I& info);

    Matchmaking::IMatchMaker* matchMaker = nullptr;
    HV::Platoons::PlatoonsController* platoonsController = nullptr;
    bool isRoomCreator = false;
    bool joinFailed = false;
    bool battleOptionsReceived = false;
    int32_t matchedTeam = -1;
    double myJoinRoomTime = -1;
    int32_t mapId = 0;
    bool subscribed = false;
    bool moneySubscribed = false;
    bool roomChosen = false;
};
