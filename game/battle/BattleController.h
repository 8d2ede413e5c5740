#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/fwd.h"
#include "engine/audio/fwd.h"
#include "engine/base/Connection.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/rooms/Value.h"
#include "engine/routine/Routine.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/base/BattleHost.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/fwd.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/bus/fwd.h"
#include "game/core/tools/Hook.h"
#include "game/data/GameData.h"
#include "game/data/OrderedMap.h"
#include "game/net/BattleServer.h"

namespace engine::rooms {
class NetworkView;
struct MessageInfo;
}  // namespace engine::rooms

class PlayerStat;
class VehicleController;

// The battle scene's one controller: the registry of every vehicle in the room with its battle record,
// the vehicle and crew templates of the title, and the spawning of every vehicle on every client (players
// from the buffered remote call "VehicleSpawn", bots from room event 2, battle items from room event 4).
// It applies room and player property changes to the registered vehicles and relays effects, taken
// bonuses and leaving players. The statics keep their documented values while no battle runs.
class BattleController : public engine::Script, public Disconnect::IPhotonMessageTarget, public BattleHost {
public:
    // This client's share of the statics below.
    struct State;

    using BattleEvent = BattleRegistry::BattleEvent;
    enum class VehiclesSet : std::int32_t { AllExcludeBots = 0, AllInDeathMatchOrYourTeamExcludeBots = 1 };
    enum class EndBattleCause : std::int32_t {
        Timeouted = 0,
        Manually = 1,
        Inactivity = 2,
        ApplicationPaused = 3,
        AlreadyInBattle = 4,
        FinishedTutorial = 5,
    };
    friend constexpr auto EnumNameTable(EndBattleCause) {
        using enum EndBattleCause;
        return std::to_array<engine::EnumEntry<EndBattleCause>>({{Timeouted, "Timeouted"},
                                                                 {Manually, "Manually"},
                                                                 {Inactivity, "Inactivity"},
                                                                 {ApplicationPaused, "ApplicationPaused"},
                                                                 {AlreadyInBattle, "AlreadyInBattle"},
                                                                 {FinishedTutorial, "FinishedTutorial"}});
    }
    // A bonus bought in the score table while the vehicle was sunk, applied at the next respawn.
    struct AfterRespawnBonus {
        BonusItem::BonusType type = BonusItem::BonusType::None;
        int price = 0;
    };
    // A pause at least this long ends the battle when the application runs again.
    static constexpr double PAUSE_END_SECONDS = 2.0;
    // The most a taken bonus may pay: far above any pick-up's amount or gold-rush pot.
    static constexpr int MAX_TAKEN_AMOUNT = 1000000;

    using VehicleRegistry = BattleRegistry::VehicleRegistry;
    using VehicleDataRegistry = BattleRegistry::VehicleDataRegistry;
    using GameStatRegistry = BattleRegistry::GameStatRegistry;

    static BattleController* Instance();
    // The statics below read the battle's registry.
    // The local player's vehicle; null without a controller or before the main vehicle appeared.
    static VehicleController* MyVehicle();
    static int MyPlayerId();
    static int MyPlayerTeamId();
    static bool PlayerInBattle();
    static int HitMask();
    static int TerrainLayerMask();
    static int PlayerLayer();
    static int ParallelWorldLayer();
    // Computed on first use and kept for the rest of the process.
    static int CommonVehicleMask();
    static bool CheckPlayersCount() { return BattleRegistry::CheckPlayersCount(); }

    // Absent while no controller is awake (and after it is destroyed).
    static VehicleRegistry* AllVehicles();
    static VehicleDataRegistry* VehicleData();
    static GameStatRegistry* GameStat();
    // The clip of a bonus taken, set in the scene; null without a controller.
    static engine::AudioClip* BonusGetSound();
    // Consumable counts by consumable id for this battle.
    static std::map<int, int>& BattleInventory();

    GameData::GameMode BattleMode() const { return battleMode; }
    bool IsTeamMode() const { return battleMode == GameData::GameMode::Team; }
    engine::rooms::NetworkView* PhotonView() const;
    // True once the vehicle and crew templates are loaded.
    bool IsReady() const { return isReady; }
    // Body bounds of a vehicle template by template name; none when the template is unknown.
    std::optional<engine::Bounds> VehicleBounds(const std::string& prefabName) const override;
    // A loaded vehicle template by name; null when unknown.
    const engine::Template* VehicleTemplate(const std::string& prefabName) const;

    std::vector<int> GetVehiclesIdList(VehiclesSet setId) const;
    void OnPlayerPropertiesChanged(int playerId, const engine::rooms::StringTable& properties) override;
    void OnPhotonCustomRoomPropertiesChanged(const engine::rooms::StringTable& changed) override;
    void OnPhotonPlayerPropertiesChanged(const engine::rooms::Player& player,
                                         const engine::rooms::StringTable& changed) override;
    static void ForgetPlayerData(int playerId);
    // The raised-event handler of the room: bots (2), bonuses (3) and battle items (4); other codes are
    // ignored.
    void OnPhotonEvent(std::uint8_t eventCode, const engine::rooms::Value& content, int senderId);
    // The receiving side of "VehicleSpawn" (VehicleSpawnCall); false when the arguments do not hold its
    // layout.
    bool VehicleSpawn(const engine::rooms::Array& args);
    void BattleItemSpawn(const std::string& prefabName, engine::Vector3 position, engine::Quaternion rotation,
                         int photonViewId, engine::rooms::Array data);
    void SetMainVehicle(VehicleController* vehicle);
    void AddCrew(VehicleController* vehicle, const std::string& crewPrefabName);

    // Leaves the battle for the hangar; nothing without a controller.
    static void ExitToHangar(bool normalExit);
    // Ends this client's battle (each client ends its own, on its own clock); nothing without a controller.
    static void EndBattle(EndBattleCause cause);
    // True without a controller.
    static bool IsBattleFinished();
    // The local player stayed to the end of the battle.
    static bool BattleAccomplished();
    static void SetBattleAccomplished(bool value);
    static float BattleDuration();

    // The battle clock: by frame time, and by the room service's clock (the one that ends the battle).
    float TimeInBattleUnity() const { return timeInBattleUnity; }
    float TimeInBattlePhoton() const override { return timeInBattlePhoton; }
    // Whole seconds left, rounded half to even and bounded to the 32-bit range.
    int32_t TimeRemaining() const override;
    static int32_t SecondsLeft(double duration, double elapsed);
    // The clock's step from the previous reading; none before a first reading or across a jump longer
    // than `limit`, so that a reconnect adds no battle time.
    static double PhotonDelta(double previous, double now, double limit);
    bool RoomWasFulled() const { return roomWasFulled; }
    // What the battle's reports tell the game server of this battle: the own player and vehicle, the battle
    // clock and the room service's ping; the statistics and the score table add theirs once they exist.
    static Http::BattleServer::BattleFacts ReportedFacts();
    // Whether the exit that left the battle was a normal one.
    static bool NormalDisconnect();

    // Prolongation: the price of the next paid one; a bought one applied (both clocks back by the options'
    // addition, the next price raised, half the paid price staked in the gold rush); a free one, which
    // moves the clocks only before any reconnect.
    int CurrentProlongPrice() const { return currentProlongPrice; }
    void ProlongGameForMoney();
    void ProlongGameForFree(float addTime) override;
    bool Finished() const override { return isBattleFinished; }
    void EndBattleForInactivity() override;
    void ScoreInto(VehicleController& vehicle, std::int32_t amount) override;
    std::int32_t GoldRushStake() const override;
    bool BattleOptionsReceived() const override;
    MapId CurrentMap() const override;
    Matchmaking::IMatchMaker* MatchMaker() const override;
    engine::Script* RoutineHost() override { return this; }
    engine::Vector3 MapCenterPos() const override;
    std::optional<engine::Bounds> OutOfMapWarningBounds() const override;
    std::optional<engine::Bounds> OutOfMapBounds() const override;
    std::optional<engine::Bounds> OutOfMapRespawnBounds() const override;
    void PermitGoldRushAward() override;
    // Queues a bonus bought while sunk; applied, in purchase order, when the own vehicle respawns.
    static void RememberBonus(BonusItem::BonusType bonusType, int price);
    static const std::vector<AfterRespawnBonus>& AfterRespawnBonuses();
    // The score-table button: hides the table or shows it to quit, except in the table's own states.
    void ShowStatTable();
    // The player id of the last one who sank the own vehicle; 0 once avenged.
    int LastOffender() const { return lastOffender; }

    // The battle screen's status line; an empty text hides it. Without a battle screen there is none to set.
    static inline core::Hook<void(const std::string& text)> setStatusText{"BattleController::setStatusText",
                                                                          [](const std::string&) {}};
    // The score table's respawn countdown, shown once the player's ship is sunk: `ended` is called when it
    // runs out, natural or hastened.
    static inline core::Hook<void(std::function<void()> ended)> respawnCountdown{
        "BattleController::respawnCountdown"};
    // Whether the vehicle shows its own death and tells when that is over; unconnected, every vehicle does.
    static inline core::Hook<bool(const VehicleController& vehicle)> hasDeathPresentation{
        "BattleController::hasDeathPresentation", [](const VehicleController&) { return true; }};
    // The battle screen's root, under which a training battle places its tutorial; unconnected, no tutorial
    // is placed.
    static inline core::Hook<engine::Transform*()> battleHudRoot{"BattleController::battleHudRoot"};
    // The countdown's end: the player's ship comes back while the room link holds.
    void AfterCountdown();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    void Fields(engine::FieldVisitor& f) override;

    engine::Ref<engine::AudioClip> bonusGetSound;

private:
    void LoadAllVehicles();
    void LoadCrews();
    // In a training battle, the tutorial's template of the bundle "tutorials" under the battle screen.
    void AddBattleTutorialComponent();
    // Creates a vehicle from a loaded template; null, with an error, when it cannot.
    VehicleController* CreateVehicle(const std::string& prefabName, engine::Vector3 position,
                                     engine::Quaternion rotation, int viewId);
    void VehicleSpawnAsync(const VehicleSpawnCall& call, const engine::rooms::Array& instantiationData);
    void BotSpawnAsync(const std::string& vehiclePrefabName, const std::string& crewPrefabName,
                       const std::string& botName, engine::Vector3 position, engine::Quaternion rotation,
                       int botPhotonId, const engine::rooms::Array& instantiationData);
    // The battle takes a vehicle as its own, and places a bot, once the vehicle's spawn is done.
    engine::Routine AfterVehicleSpawn(engine::Ref<VehicleController> vehicle);
    engine::Routine AfterBotSpawn(engine::Ref<VehicleController> vehicle, engine::Vector3 position,
                                  engine::Quaternion rotation);
    engine::Routine BattleItemSpawnRoutine(std::string prefabName, engine::Vector3 position,
                                           engine::Quaternion rotation, int photonViewId,
                                           engine::rooms::Array data);
    void OnBotSpawnEvent(const engine::rooms::Value& content, int senderId);
    void OnBonusSpawnEvent(const engine::rooms::Value& content, int senderId);
    // Only a consumable's template, for an owner whom the sender runs.
    void OnBattleItemSpawnEvent(const engine::rooms::Value& content, int senderId);
    void Subscribe(bool on);

    void OnBeforeReconnecting(EventInfo_SimpleEvent&);
    // The guard could not keep the battle: the player is told, the end goes to the server as a failure
    // and the player leaves once the server took it.
    void OnTroubleDisconnect(EventInfo_SimpleEvent&);
    void OnPlayerFled(EventInfo_SimpleEvent&);
    void OnTankLeftTheGame(EventInfo_I& info);
    // Explodes the victim on every client, on the word of the victim's owner. In the helicopter titles the
    // contact that ends a crash does only that; the shooting down, told as the crash starts, is what the
    // score counts.
    void OnTankKilled(EventInfo_III& info);
    void OnVehicleKilledRQL(EventInfo_III& info);
    void OnHelicopterKilled(EventInfo_IIV& info);
    // The victim's and the attacker's shares of a kill, each on the client that owns it.
    void CountKill(VehicleController& victim, VehicleController& attacker);
    void StartRespawnCountdown();
    void OnMainTankAppeared(EventInfo_SimpleEvent& info);
    void OnGoldAcquired(EventInfo_I& info);
    void OnDeathAnimationDone(EventInfo_SimpleEvent& info);
    void OnTankRespawned(EventInfo_I& info);
    void VictimSide(VehicleController& victim, const VehicleController& attacker);
    void AttackerSide(const VehicleController& victim, VehicleController& attacker);
    void BackAction();
    void ProlongationOffer();
    void HideCriticalTime();
    bool CanPayProlongation() const;
    void OnTankJoinedBattle(EventInfo_I& info);
    // The room service's clock since the last frame; a jump longer than the reconnect time-out counts 0.
    float DeltaTimePhoton();
    // After the end: the end reported, then the way back.
    void DisconnectAndShowContinue();
    void OnShellEffect(EventInfo_IE& info);
    void OnVehicleEffectRequest(EventInfo_IE& info);
    void OnVehicleEffectApply(EventInfo_IE& info);
    void OnVehicleEffectCancelled(EventInfo_II& info);
    void OnItemTaken(EventInfo_IIII& info);

    bool isReady = false;
    bool isPrimary = false;
    bool perFrameEnabled = true;
    float timeInBattleUnity = 0;
    float timeInBattlePhoton = 0;
    // Kept in double: the service's clock runs far past the range where a float resolves a frame.
    double previousPhotonTime = -1;
    bool roomWasFulled = false;
    double myCreationTime = -1;
    double battleAccomplishedTime = 0;
    bool isBattleFinished = false;
    bool isCanBattleEndByPause = false;
    int currentProlongPrice = 0;
    bool mayShowCriticalTime = true;
    int lastOffender = 0;
    // Real time at which the application was paused while the pause may end the battle.
    std::optional<double> pausedAt;
    GameData::GameMode battleMode = GameData::GameMode::Unknown;
    engine::Ref<engine::rooms::NetworkView> photonView;
    // Loaded bundles stay loaded for the life of the process, so their templates do too.
    std::map<std::string, const engine::Template*> m_vehicles;
    std::map<std::string, const engine::Template*> m_crews;
    std::map<std::string, engine::Bounds> m_bounds_vehicles;
    engine::ScopedConnection roomEvents;
};
