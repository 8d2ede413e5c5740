/*
 * Runs one battle on this client, from loading the vehicle templates to the return to the hangar.
 * Awake claims the single instance, opens the shared registry and hooks up the bus, the raw room
 * events and the property changes; Start then loads vehicles and after them crews, and only then
 * is the controller ready. Spawn messages are checked for layout and sender before anything is
 * instantiated, and the first vehicle owned by this client becomes the main one. Update counts the
 * battle's time on the room service's clock and ends the battle when it is used up. Both the end
 * and an early exit leave the room through BattleConnectManager when it exists, and go on in a
 * callback. The static functions share the registry, the State values and the instance, so these
 * must be set up before use and are taken down in OnDestroy.
 */
#include "game/battle/BattleController.h"

#include <exception>

#include <utility>

#include <limits>

#include <cmath>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/assets/ParsedDocuments.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/ClientState.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRecord.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/Fields.h"
#include "engine/ui/UICamera.h"
#include "game/audio/MusicBox.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/GameManager.h"
#include "game/battle/HighPingDetector.h"
#include "game/battle/base/BattleRoom.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/Map.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/MapNavMesh.h"
#include "game/battle/base/RoomEvents.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/bots/BotSettings.h"
#include "game/battle/vehicles/BotSpawnEvent.h"
#include "game/battle/rules/BattleRulesLinks.h"
#include "game/battle/rules/BonusDispatcher.h"
#include "game/battle/rules/GoldRush.h"
#include "game/battle/stats/BattleStatisticsManager.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/battle/stats/ScoreCounter.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/controls/input/Input.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/debug/DT.h"
#include "game/core/json/Json.h"
#include "game/core/tasks/InstanceSlot.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VehicleUpgrades.h"
#include "game/net/BattleServer.h"
#include "game/net/HttpManager.h"
#include "game/net/bundles/AssetBundleManager.h"
#include "game/services/CrashlyticsInit.h"
#include "game/ui/Localizer.h"
#include "game/ui/MessageBox.h"

ENGINE_REGISTER_COMPONENT(BattleController, "BattleController");

// Values that the static functions need as well as the instance, reached through state(). Awake
// resets them for a new battle, except lastRoomTime, which keeps the last clock reading; a field
// added here needs its own reset there.
struct BattleController::State {
    // Set by EndBattle, and by ExitToHangar to whether that exit is a normal one.
    bool normalDisconnect = false;
    // The end of this battle went to the game server already.
    bool endReported = false;
    // The player left this battle before its end, and the statistics were told.
    bool fledReported = false;
    // In seconds. It is infinite in the training battle, so no elapsed time can reach it.
    float battleDuration = 0;
    // The room service's clock as last read while connected; the exit's check runs after the disconnect.
    double lastRoomTime = 0;
    // Filled by RememberBonus and emptied at the next respawn of this client's vehicle, whether or
    // not the bonuses could be applied.
    std::vector<BattleController::AfterRespawnBonus> afterRespawnBonuses;
    // Why this battle ended; none while it runs.
    std::optional<BattleController::EndBattleCause> endCause;
    // Vehicles in the room when the battle ended.
    std::size_t vehiclesAtEnd = 0;
};

using engine::rooms::Array;
using engine::rooms::StringTable;
using engine::rooms::Value;

namespace {

constexpr core::InstanceSlot<BattleController> instance{};
BattleController::State& state() {
    return engine::Live<BattleController::State>();
}
BattleRegistry::State& registry() {
    return BattleRegistry::Current();
}

// Lower numbers hear an event first: a handler at 3 runs after the camera's at 2. Handlers that
// must come sooner pass 1 or 2 themselves.
constexpr int EVENT_PRIORITY = 3;
// The place of a player removed for inactivity.
constexpr int32_t INACTIVITY_RANK = 101;
// Room properties of bots are named with this prefix, then the property, then the bot's id;
// OnPhotonCustomRoomPropertiesChanged takes them apart.
constexpr std::string_view BOT_KEY_PREFIX = "bt";
constexpr std::string_view NOT_IN_DICTIONARY =
    "The given prefab name key '{0}' was not present in the dictionary.";

engine::rooms::RoomClient* Client() {
    return Dispatcher::RoomClient();
}

using BattleRoom::FromThisClient;
using BattleRoom::LocalActor;
using BattleRoom::MasterActor;

// An empty name, or a catalogue that is not there yet, matches nothing, so item spawns are refused
// until the consumables are known.
bool IsConsumableTemplate(const std::string& prefabName) {
    if (prefabName.empty() || !GameData::consumableInfos)
        return false;
    return std::any_of(GameData::consumableInfos->begin(), GameData::consumableInfos->end(),
                       [&prefabName](const auto& entry) {
                           // The cast gives null for entries of another type, which are passed
                           // over.
                           const auto* info = dynamic_cast<const ConsumableInfo*>(entry.second.get());
                           return info && info->prefabName == prefabName;
                       });
}

// A player's item comes from that player; a bot's from the master, or replayed from the global cache of a
// master who has since left (only the server stamps a sender, so a player in the room cannot pose as one).
bool RunsItemOwner(int sender, int ownerId) {
    if (FromThisClient(sender))
        return true;
    // For a player's item the owner id is compared directly with the sender's actor number.
    if (!BotDispatcher::IsBotId(ownerId))
        return ownerId == sender;
    if (sender == MasterActor())
        return true;
    const engine::rooms::RoomClient* client = Client();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    // The sender has to be absent from a known room. Without a room nothing can be checked and the
    // answer is no.
    return room != nullptr && room->GetPlayer(sender) == nullptr;
}

// The global cache that a joiner is given: what actors who came before it and have since left had raised.
// Whatever else such an actor raised reached this client while it was still in the room.
bool ReplayedFromDepartedActor(int sender) {
    const engine::rooms::RoomClient* client = Client();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    // If this client is actor 5, an event from actor 3 counts once 3 has left the room, while one
    // from actor 7 never does, because 7 joined later and was seen live.
    return room != nullptr && sender > 0 && sender < LocalActor() && room->GetPlayer(sender) == nullptr;
}

// Gives 0 without a connection; spawns still go ahead with that timestamp.
std::int32_t ServerTimestamp() {
    const engine::rooms::RoomClient* client = Client();
    return client && client->IsConnected() ? client->ServerTimestamp() : 0;
}

// The room service's clock in seconds; the last reading once the link is gone.
double RoomTime() {
    const engine::rooms::RoomClient* client = Client();
    // A reading of zero or less is ignored and the previous one stays, so the clock does not fall
    // back to 0 when the link drops.
    if (client && client->IsConnected() && client->ServiceTime() > 0)
        state().lastRoomTime = client->ServiceTime();
    return state().lastRoomTime;
}

// Accepts only an array of exactly three entries; anything else gives the default vector. An entry
// that is not a number leaves its own axis at the default, so [1, "a", 3] still sets x and z.
engine::Vector3 ReadVector(const core::JsonNode& fields, const char* name) {
    auto found = fields.find(name);
    if (found == fields.end() || !found->is_array() || found->size() != 3)
        return {};
    engine::Vector3 v;
    float* axes[] = {&v.x, &v.y, &v.z};
    for (std::size_t i = 0; i < 3; ++i)
        if ((*found)[i].is_number())
            *axes[i] = (*found)[i].get<float>();
    return v;
}

// The vehicle kinds whose templates carry the base's fields.
constexpr std::array<std::string_view, 22> VEHICLE_KINDS{
    "VehicleController",   "ShipController",        "ShipBotController",    "TankControllerVM",
    "TankBotControllerVM", "TankControllerGH",      "TankBotControllerGH",  "TankControllerNR",
    "TankBotControllerNR", "TankControllerJG",      "TankBotControllerJG",  "TankControllerCV",
    "TankBotControllerCV", "CarController",         "TankControllerBQ",     "TankBotControllerBQ",
    "AircraftController",  "AircraftBotController", "HelicopterController", "HelicopterBotController",
    "SpaceshipController", "SpaceshipBotController"};

// The body bounds of a template whose root carries a vehicle component; none for any other template.
std::optional<engine::Bounds> VehicleBodyOf(const engine::Template& vehicleTemplate) {
    // Looks into the parsed document without instantiating the template. The tree has to stay
    // alive as long as the references taken from it below are used.
    const engine::ParsedDocuments::Tree tree = engine::ParsedDocuments::Of(vehicleTemplate.document());
    if (!tree || !tree->is_object())
        return std::nullopt;
    const core::JsonNode& document = *tree;
    auto components = document.find("components");
    if (components == document.end() || !components->is_array())
        return std::nullopt;
    // The first component of a known vehicle kind decides; later ones are not looked at.
    for (const core::JsonNode& component : *components) {
        if (!component.is_object())
            continue;
        auto type = component.find("type");
        if (type == component.end() || !type->is_string() ||
            std::find(VEHICLE_KINDS.begin(), VEHICLE_KINDS.end(), type->get<std::string>()) ==
                VEHICLE_KINDS.end())
            continue;
        // A vehicle without a field object still counts as a vehicle and gets default bounds.
        // Returning nothing here would keep it out of the template table, and it could not be
        // spawned.
        auto fields = component.find("fields");
        if (fields == component.end() || !fields->is_object())
            return engine::Bounds();
        return engine::Bounds(ReadVector(*fields, "boundsBodyCenter"), ReadVector(*fields, "boundsBodySize"));
    }
    return std::nullopt;
}

// The value is the new total, not an increment. For the score, the team receives the difference: a
// row at 120 that is told 150 adds 30 to the team. Any key other than "sc" and "kl" is written as
// deaths, so callers must pass only the three known keys.
void ApplyTotal(PlayerStat& row, const std::string& key, std::int32_t value) {
    // The team's part must be worked out before the row is overwritten, as it needs the old score.
    // A row below zero passes nothing on to its team. The subtraction is done in 64 bits and
    // clamped, because a very low total minus a positive score would not fit in 32.
    if (key == "sc") {
        if (row.score >= 0)
            ScoreCounter::RecalcTeamScore(
                row.teamId, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                std::int64_t{value} - row.score, std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max())));
        row.score = value;
    } else if (key == "kl") {
        row.kills = value;
    } else {
        row.deaths = value;
    }
}

// The gold rush's room entries; false for any other key. A peer's pot is bounded to what a pot can hold.
bool ApplyGoldRush(const std::string& key, const Value& value) {
    // A known key with a value of the wrong type is left unapplied but still answers true, so the
    // caller does not go on to read it as a bot's property.
    if (key == "stake") {
        if (value.IsInt())
            GoldRush::SetTotalStake(std::clamp(value.AsInt(), 0, GoldRush::MAX_AWARD));
    } else if (key == "goldLeader") {
        if (value.IsInt()) {
            GoldRush::SetLeader(value.AsInt());
            if (BattleRulesLinks::statTableOnScreen())
                BattleRulesLinks::refreshStatTable();
        }
    } else if (key == "awardPermission") {
        if (value.IsBool())
            GoldRush::SetAwardPermission(value.AsBool());
    } else {
        return false;
    }
    return true;
}

// Null when the content is something other than a table; the event handlers carry that null into
// their layout checks.
const StringTable* TableOf(const Value& content) {
    return content.Get<StringTable>();
}

const Value* Entry(const StringTable& table, const char* key) {
    return table.Find(key);
}

}  // namespace

BattleController* BattleController::Instance() {
    return instance;
}
VehicleController* BattleController::MyVehicle() {
    return BattleRegistry::MyVehicle();
}
int BattleController::MyPlayerId() {
    return BattleRegistry::MyPlayerId();
}
int BattleController::MyPlayerTeamId() {
    return BattleRegistry::MyPlayerTeamId();
}
bool BattleController::PlayerInBattle() {
    return BattleRegistry::PlayerInBattle();
}
int BattleController::HitMask() {
    return BattleRegistry::HitMask();
}
int BattleController::TerrainLayerMask() {
    return BattleRegistry::TerrainLayerMask();
}
int BattleController::PlayerLayer() {
    return BattleRegistry::PlayerLayer();
}
int BattleController::ParallelWorldLayer() {
    return BattleRegistry::ParallelWorldLayer();
}
int BattleController::CommonVehicleMask() {
    return BattleRegistry::CommonVehicleMask();
}
BattleController::VehicleRegistry* BattleController::AllVehicles() {
    return BattleRegistry::AllVehicles();
}
BattleController::VehicleDataRegistry* BattleController::VehicleData() {
    return BattleRegistry::VehicleData();
}
BattleController::GameStatRegistry* BattleController::GameStat() {
    return BattleRegistry::GameStat();
}
engine::AudioClip* BattleController::BonusGetSound() {
    return instance ? instance->bonusGetSound.get() : nullptr;
}
std::map<int, int>& BattleController::BattleInventory() {
    return BattleRegistry::BattleInventory();
}
bool BattleController::NormalDisconnect() {
    return state().normalDisconnect;
}

engine::rooms::NetworkView* BattleController::PhotonView() const {
    return photonView.get();
}

// Empty for an unknown name and for every name until the vehicles bundle has been read.
std::optional<engine::Bounds> BattleController::VehicleBounds(const std::string& prefabName) const {
    auto found = m_bounds_vehicles.find(prefabName);
    return found == m_bounds_vehicles.end() ? std::nullopt : std::optional(found->second);
}

// The template is not owned here; null means that the bundle held no vehicle of this name or has
// not been read yet.
const engine::Template* BattleController::VehicleTemplate(const std::string& prefabName) const {
    auto found = m_vehicles.find(prefabName);
    return found == m_vehicles.end() ? nullptr : found->second;
}

void BattleController::Awake() {
    // A second controller in the scene returns before isPrimary is set. Start, Update,
    // OnApplicationPause and OnDestroy test that flag, so the loser neither loads anything nor
    // tears down the registry of the battle that runs.
    if (!instance.Take(this, core::SecondInstance::Yields))
        return;
    isPrimary = true;
    State& s = state();
    isReady = false;
    battleMode = GameData::Mode();
    const int hitMask = engine::LayerMask::GetMask({"Default", "Terrain", "Water", "Player", "Enemy",
                                                    "Friend", "Bot1", "Bot2", "Bot3", "Bot4", "Bot5", "Bot6",
                                                    "Bot7", "Bot8", "Bot9", "CritZone"});
    // Has to come before the writes through registry() below, which go to the current registry.
    BattleRegistry::Open(this, this, hitMask);
    Disconnect::BattleConnectManager::AddPhotonMessageTarget(*this);
    registry().myPlayerId = -1;
    registry().myVehicle = nullptr;
    registry().playerInBattle = false;
    s.normalDisconnect = false;
    s.endReported = false;
    s.fledReported = false;
    // With an infinite duration the remaining time is infinite too: the offer to prolong stays
    // hidden and TimeRemaining gives the largest int32.
    s.battleDuration =
        ProfileInfo::IsBattleTutorial() ? std::numeric_limits<float>::infinity() : GameData::BattleDuration();
    s.afterRespawnBonuses.clear();
    s.endCause.reset();
    s.vehiclesAtEnd = 0;
    currentProlongPrice = GameData::ProlongationPrice();
    // Gives this battle empty tables. The accessors return a pointer that callers test for null,
    // since without an open battle there are no tables.
    registry().allVehicles.emplace();
    registry().vehicleData.emplace();
    registry().gameStat.emplace();
    registry().terrainMask = engine::LayerMask::GetMask({"Terrain"});
    photonView = gameObject()->GetComponent<engine::rooms::NetworkView>();
    registry().parallelWorldLayer = engine::LayerMask::NameToLayer("ParallelWorld");
    registry().playerLayer = engine::LayerMask::NameToLayer("Player");
    if (engine::rooms::NetworkView* view = photonView.get()) {
        view->RegisterRpc(VehicleSpawnCall::METHOD,
                          [this](const Array& args, const engine::rooms::MessageInfo& info) {
                              // The thousands of a view id name its owner: view 3001 gives 3001 /
                              // 1000 = 3, so it is refused when it comes from actor 4. A sender of
                              // 0 skips this comparison.
                              auto call = VehicleSpawnCall::Parse(args);
                              // A player spawns only its own vehicle: the view id it names must be one of its
                              // own.
                              if (call && info.Sender != 0 && call->playerPhotonId / 1000 != info.Sender) {
                                  engine::Debug::LogWarning(
                                      core::Format("[BattleController] Dropped VehicleSpawn of view {0} from "
                                                   "actor {1}, who does not own it.",
                                                   call->playerPhotonId, info.Sender));
                                  return;
                              }
                              if (!call || !VehicleSpawn(args))
                                  engine::Debug::LogWarning(
                                      "[BattleController] Dropped a VehicleSpawn call of another layout.");
                          });
    } else {
        DT::LogError("There is no photon view on Battle Controller. Disabled.");
    }
    VehicleEffect::Init();
    Subscribe(true);
    // The connection is kept in roomEvents, and the handler captures this; OnDestroy replaces that
    // member so that no room event reaches a destroyed controller.
    roomEvents = RoomEvents::AddEventHandler([this](std::uint8_t code, const Value& content, int sender) {
        OnPhotonEvent(code, content, sender);
    });
    if (GameData::IsGoldRushEnabled())
        GoldRush::ActivateForBattle();
    else
        GoldRush::Disactivate();
}

void BattleController::Start() {
    if (!isPrimary)
        return;
    // Starts the drawing counts anew, so that the totals EndBattle logs belong to this battle.
    engine::RenderRecord::Restart();
    LoadAllVehicles();
    AddBattleTutorialComponent();
}

void BattleController::AddBattleTutorialComponent() {
    if (!ProfileInfo::IsBattleTutorial() || !battleHudRoot)
        return;
    AssetBundles::AssetBundleManager::LoadGameAssetAsync<engine::Template>(
        "tutorials", "BattleTutorial", this, [](engine::Template* tutorialTemplate) {
            // The template arrives later, and the battle screen may be gone by then, so its root
            // is asked for again instead of being captured.
            engine::Transform* hud = battleHudRoot();
            if (!tutorialTemplate || !hud) {
                engine::Debug::LogWarning("[BattleController] The training battle has no tutorial: " +
                                          std::string(tutorialTemplate ? "no battle screen" : "no template"));
                return;
            }
            if (engine::GameObject* tutorial = engine::Instantiate(tutorialTemplate, hud))
                tutorial->SetName("BattleTutorial");
        });
}

// First link of the loading chain: vehicles, then the navigation mesh, then crews, and isReady at
// the end. The callback may run in a later frame, so nothing here can be relied on when the call
// returns.
void BattleController::LoadAllVehicles() {
    AssetBundles::AssetBundleManager::LoadAllGameAssetsAsync<engine::Template>(
        "vehicles", this, [this](std::vector<engine::Template*> templates) {
            for (const engine::Template* vehicleTemplate : templates) {
                // Templates of the bundle that are not vehicles give no body and are skipped.
                auto body = vehicleTemplate ? VehicleBodyOf(*vehicleTemplate) : std::nullopt;
                if (!body)
                    continue;
                // Both tables use the template's name as key and are filled together, so a name
                // known to one is known to the other. A repeated name replaces the earlier entry.
                m_vehicles[vehicleTemplate->name()] = vehicleTemplate;
                m_bounds_vehicles[vehicleTemplate->name()] = *body;
            }
            // Without a single vehicle the chain stops here and isReady stays false.
            if (m_vehicles.empty()) {
                engine::Debug::LogError(
                    "[BattleController] The bundle 'vehicles' holds no vehicle template.");
                return;
            }
            BotSettings::AssetLoading();
            // The map's navigation mesh, once per map load, for the widest ship now known.
            if (const Map* map = Map::Instance(); map && map->gameObject()->scene())
                MapNavMesh::Build(*map->gameObject()->scene(), m_bounds_vehicles);
            LoadCrews();
        });
}

// Without crews the controller is ready at once. Otherwise it is ready when the bundle has
// answered, even if that brought no crew; AddCrew then logs the missing name.
void BattleController::LoadCrews() {
    if (!GameDataOptions::isCrewsEnabled) {
        isReady = true;
        return;
    }
    AssetBundles::AssetBundleManager::LoadAllGameAssetsAsync<engine::Template>(
        "crews", this, [this](std::vector<engine::Template*> templates) {
            for (const engine::Template* crewTemplate : templates)
                if (crewTemplate != nullptr)
                    m_crews[crewTemplate->name()] = crewTemplate;
            isReady = true;
        });
}

// Answers only the two sets without bots; for any other set the list is empty.
std::vector<int> BattleController::GetVehiclesIdList(VehiclesSet setId) const {
    std::vector<int> ids;
    if (setId != VehiclesSet::AllExcludeBots && setId != VehiclesSet::AllInDeathMatchOrYourTeamExcludeBots)
        return ids;
    const VehicleRegistry* vehicles = AllVehicles();
    if (vehicles == nullptr)
        return ids;
    const VehicleController* mine = MyVehicle();
    // In a deathmatch both sets give the same list. In a team battle the second one keeps vehicles
    // of the own team, and a vehicle whose record is unknown on either side is left out, so
    // without an own vehicle the list is empty.
    const bool ownTeamOnly = setId == VehiclesSet::AllInDeathMatchOrYourTeamExcludeBots && IsTeamMode();
    for (const auto& [id, ref] : *vehicles) {
        const VehicleController* vehicle = ref.get();
        if (vehicle == nullptr || vehicle->IsBot())
            continue;
        if (ownTeamOnly &&
            (mine == nullptr || !mine->data || !vehicle->data || vehicle->data->teamId != mine->data->teamId))
            continue;
        ids.push_back(id);
    }
    return ids;
}

// The three tables share the player's id as key and are trimmed together; an entry left in one of
// them would describe a player the others no longer know.
void BattleController::ForgetPlayerData(int playerId) {
    if (VehicleRegistry* vehicles = AllVehicles())
        vehicles->erase(playerId);
    if (VehicleDataRegistry* records = VehicleData())
        records->erase(playerId);
    if (GameStatRegistry* rows = GameStat())
        rows->erase(playerId);
}

// False means only that the arguments have another layout. A missing template is logged further
// down, and the call still answers true.
bool BattleController::VehicleSpawn(const Array& args) {
    auto call = VehicleSpawnCall::Parse(args);
    if (!call)
        return false;
    auto record = InstantiationDataPlayer::Create(call->vehicleData, call->superWeaponId, call->vehicleId);
    VehicleSpawnAsync(*call, record->GetObjectArray());
    return true;
}

// Creates the object and numbers its view, but tells the vehicle nothing yet; the callers add the
// instantiation data. Gives null for an unknown name or a template that lacks a vehicle component
// or a network view.
VehicleController* BattleController::CreateVehicle(const std::string& prefabName, engine::Vector3 position,
                                                   engine::Quaternion rotation, int viewId) {
    const engine::Template* vehicleTemplate = VehicleTemplate(prefabName);
    if (vehicleTemplate == nullptr) {
        engine::Debug::LogError(core::Format(NOT_IN_DICTIONARY, prefabName));
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(vehicleTemplate, position, rotation);
    VehicleController* vehicle = object ? object->GetComponent<VehicleController>() : nullptr;
    engine::rooms::NetworkView* view = object ? object->GetComponent<engine::rooms::NetworkView>() : nullptr;
    if (vehicle == nullptr || view == nullptr) {
        engine::Debug::LogError(
            core::Format("[BattleController] The vehicle template '{0}' has no network view.", prefabName));
        // The half-usable object is removed, so a failed spawn leaves nothing in the scene.
        if (object != nullptr)
            engine::Object::Destroy(object);
        return nullptr;
    }
    view->SetViewID(viewId);
    return vehicle;
}

void BattleController::VehicleSpawnAsync(const VehicleSpawnCall& call, const Array& instantiationData) {
    VehicleController* vehicle =
        CreateVehicle(call.vehiclePrefabName, call.spawnPosition, call.spawnRotation, call.playerPhotonId);
    if (vehicle == nullptr)
        return;
    // The routine started at the end goes on over later frames, in which the vehicle may be
    // destroyed; it therefore gets this reference instead of the raw pointer.
    engine::Ref<VehicleController> alive(vehicle);
    vehicle->gameObject()->SetName("Vehicle_" + std::to_string(call.playerPhotonId));
    AddCrew(vehicle, call.crewPrefabName);
    engine::rooms::NetworkView* view = vehicle->PhotonView();
    // The data goes onto the view before OnPhotonInstantiate, which is handed that same view.
    view->SetInstantiationData(instantiationData);
    // A vehicle that refuses its data gets no follow-up routine and so cannot become the main one.
    // Past this line vehicle->data is used without a test.
    if (!vehicle->OnPhotonInstantiate({0, ServerTimestamp(), view}))
        return;
    // The player's name is a peer's text.
    engine::Debug::Log(core::Format("[BattleController] Spawned {0} ({1}).", vehicle->gameObject()->name(),
                                    engine::Debug::Escape(vehicle->data->playerName)));
    StartCoroutine(AfterVehicleSpawn(alive));
}

engine::Routine BattleController::AfterVehicleSpawn(engine::Ref<VehicleController> vehicle) {
    if (vehicle)
        co_yield vehicle->SpawnTask();
    // Everything is tested again after the wait. Only a vehicle owned by this client goes on, and
    // only while there is no main vehicle yet.
    if (!vehicle || registry().myVehicle || !vehicle->PhotonView() || !vehicle->PhotonView()->IsMine())
        co_return;
    // The main vehicle is set before the event goes out, so that listeners of MainTankAppeared
    // find MyVehicle() and the player ids filled in.
    SetMainVehicle(vehicle.get());
    Dispatcher::Send<EventId::MainTankAppeared>();
    ShellPoolManager::PreloadShells();
}

// Works as VehicleSpawnAsync does, but also marks the view as created at run time with its own
// instantiation id, and names the object after the bot.
void BattleController::BotSpawnAsync(const std::string& vehiclePrefabName, const std::string& crewPrefabName,
                                     const std::string& botName, engine::Vector3 position,
                                     engine::Quaternion rotation, int botPhotonId,
                                     const Array& instantiationData) {
    VehicleController* vehicle = CreateVehicle(vehiclePrefabName, position, rotation, botPhotonId);
    if (vehicle == nullptr)
        return;
    engine::Ref<VehicleController> alive(vehicle);
    engine::rooms::NetworkView* view = vehicle->PhotonView();
    view->SetInstantiationId(botPhotonId);
    view->SetRuntimeInstantiated(true);
    vehicle->gameObject()->SetName(botName);
    AddCrew(vehicle, crewPrefabName);
    view->SetInstantiationData(instantiationData);
    if (!vehicle->OnPhotonInstantiate({0, ServerTimestamp(), view}))
        return;
    engine::Debug::Log(core::Format("[BattleController] Spawned {0}.", engine::Debug::Escape(botName)));
    StartCoroutine(AfterBotSpawn(alive, position, rotation));
}

engine::Routine BattleController::AfterBotSpawn(engine::Ref<VehicleController> vehicle,
                                                engine::Vector3 position, engine::Quaternion rotation) {
    if (vehicle)
        co_yield vehicle->SpawnTask();
    // Only the client that runs the bot places it; the others stop after the spawn task.
    if (vehicle && vehicle->IsMine())
        vehicle->MakeRespawn(position, rotation, true);
}

// Does nothing when crews are turned off or no crew is named. A name missing from the table is
// logged, and the vehicle goes on without a crew.
void BattleController::AddCrew(VehicleController* vehicle, const std::string& crewPrefabName) {
    if (vehicle == nullptr || !GameDataOptions::isCrewsEnabled || crewPrefabName.empty())
        return;
    engine::Transform* parent = vehicle->CrewParent();
    auto found = m_crews.find(crewPrefabName);
    if (found == m_crews.end()) {
        engine::Debug::LogError(core::Format(NOT_IN_DICTIONARY, crewPrefabName));
        return;
    }
    engine::GameObject* crew = engine::Instantiate(found->second, parent);
    if (crew != nullptr) {
        // Reset after the crew was attached, so that it sits exactly at the parent's origin and
        // turns with it.
        crew->transform()->SetLocalPosition(engine::Vector3());
        crew->transform()->SetLocalRotation(engine::Quaternion::identity());
    }
}

// Ignored while a main vehicle exists. OnBeforeReconnecting clears that entry, which lets the
// vehicle spawned after a rejoin take the role again.
void BattleController::SetMainVehicle(VehicleController* vehicle) {
    if (vehicle == nullptr || registry().myVehicle || !vehicle->data)
        return;
    registry().myVehicle = vehicle;
    registry().myPlayerId = vehicle->data->playerId;
    registry().myPlayerTeamId = vehicle->data->teamId;
    registry().playerInBattle = true;
    MusicBox::Play();
    // The animal title's top strip shows neither the nickname nor the balances.
    if (!GameData::IsGame(Game::BeastQuarrels))
        BattleRulesLinks::showOwnPlayer(vehicle->data->playerName, ProfileInfo::Gold(),
                                        ProfileInfo::Silver());
    // A hangar list may have left the interface on one finger; a battle is played with several.
    engine::ui::UICamera::SetMultiTouchEnabled(true);
}

// Each handler checks the layout and the sender by itself, since the content comes straight from
// the room. Codes not listed here are left alone.
void BattleController::OnPhotonEvent(std::uint8_t eventCode, const Value& content, int senderId) {
    switch (static_cast<BattleEvent>(eventCode)) {
        case BattleEvent::BotSpawn:
            OnBotSpawnEvent(content, senderId);
            break;
        case BattleEvent::BonusSpawn:
            OnBonusSpawnEvent(content, senderId);
            break;
        case BattleEvent::BattleItemSpawn:
            OnBattleItemSpawnEvent(content, senderId);
            break;
        default:
            break;
    }
}

void BattleController::OnBotSpawnEvent(const Value& content, int senderId) {
    const StringTable* table = TableOf(content);
    const Value* viewId = table ? Entry(*table, "botPhotonId") : nullptr;
    const Value* dataValue = table ? Entry(*table, "data") : nullptr;
    // The removal form only trims the room's cache.
    if (viewId != nullptr && dataValue == nullptr && table->Size() == 1)
        return;
    // Bots are the master's to spawn; a master who has left still speaks through the room's global cache.
    if (senderId != 0 && senderId != MasterActor() && !ReplayedFromDepartedActor(senderId)) {
        engine::Debug::LogWarning(core::Format(
            "[BattleController] Dropped a bot spawn from actor {0}, who is not the master.", senderId));
        return;
    }
    // The entries are, in order: template name, vehicle record, behaviour, a double, an int,
    // position, rotation and the crew's name. The last may be missing, and then the list is one
    // entry shorter.
    const Array* data = dataValue ? dataValue->Get<Array>() : nullptr;
    const bool crews = GameDataOptions::isCrewsEnabled;
    const Value* crew = data && data->size() == BotSpawnEvent::DATA_LENGTH ? &(*data)[7] : nullptr;
    // The kinds of the entries are settled here, before any of them is read as a string, an int or
    // a double below. A crew entry may also be null.
    if (viewId == nullptr || !viewId->IsInt() || data == nullptr ||
        data->size() < BotSpawnEvent::DATA_LENGTH - 1 || data->size() > BotSpawnEvent::DATA_LENGTH ||
        !(*data)[0].IsString() || !(*data)[2].IsInt() || !(*data)[3].IsDouble() || !(*data)[4].IsInt() ||
        (crew && !crew->IsString() && !crew->IsNull())) {
        engine::Debug::LogError("[BattleController] A bot spawn event of another layout; nothing spawned.");
        return;
    }
    auto position = BattleValues::ToVector3((*data)[5]);
    auto rotation = BattleValues::ToQuaternion((*data)[6]);
    const engine::rooms::CustomValue* custom = (*data)[1].Get<engine::rooms::CustomValue>();
    // The type code is compared before the object is taken as a TankData, so a custom value of
    // another kind gives null and is refused below.
    const TankData* record =
        custom && custom->code == TankData::TYPE_CODE ? custom->object.Get<TankData>() : nullptr;
    const std::int32_t behaviour = (*data)[2].AsInt();
    // The behaviour must lie between the first and the last known one before the number is turned
    // into the enum, which is also used for the bot's name.
    if (!position || !rotation || record == nullptr ||
        behaviour < static_cast<std::int32_t>(BotBehaviours::Target) ||
        behaviour > static_cast<std::int32_t>(BotBehaviours::Tutorial)) {
        engine::Debug::LogError("[BattleController] A bot spawn event of another layout; nothing spawned.");
        return;
    }
    const auto botBehaviour = static_cast<BotBehaviours>(behaviour);
    // A record with player id 12 gives a name of the form "type_12_behaviour (bot)".
    const std::string botName = core::Format("{0}_{1}_{2} (bot)", GameData::CurrentVehicleTypeString(),
                                             record->playerId, engine::EnumName(botBehaviour));
    // The record is copied, so the bot has its own and does not share the one inside the event's
    // content.
    auto bot = InstantiationDataBot::Create(std::make_shared<TankData>(*record), botBehaviour,
                                            (*data)[3].AsDouble(), 0, (*data)[4].AsInt());
    // The crew's name is passed on only when crews are enabled; otherwise it is empty and AddCrew
    // returns at once.
    BotSpawnAsync((*data)[0].AsString(), crews && crew && crew->IsString() ? crew->AsString() : std::string(),
                  botName, *position, *rotation, viewId->AsInt(), bot->GetObjectArray());
}

void BattleController::OnBonusSpawnEvent(const Value& content, int senderId) {
    const StringTable* table = TableOf(content);
    const Value* viewId = table ? Entry(*table, "bonusPhotonId") : nullptr;
    const Value* dataValue = table ? Entry(*table, "data") : nullptr;
    // The removal form, which only trims the room's cache, carries no data.
    if (viewId != nullptr && dataValue == nullptr)
        return;
    // Stricter than for bots: a bonus replayed from a master who has since left is refused.
    if (senderId != 0 && senderId != MasterActor()) {
        engine::Debug::LogWarning(core::Format(
            "[BattleController] Dropped a bonus spawn from actor {0}, who is not the master.", senderId));
        return;
    }
    const Array* data = dataValue ? dataValue->Get<Array>() : nullptr;
    const engine::rooms::CustomValue* custom =
        data && data->size() >= 4 ? (*data)[3].Get<engine::rooms::CustomValue>() : nullptr;
    const BonusItem::BonusInfo* info = custom && custom->code == BonusItem::BonusInfo::TYPE_CODE
                                           ? custom->object.Get<BonusItem::BonusInfo>()
                                           : nullptr;
    auto position = data && data->size() >= 4 ? BattleValues::ToVector3((*data)[1]) : std::nullopt;
    // A list with fewer than four entries has left info null, so the test of info comes before the
    // indexing and protects it. The order of these conditions therefore matters.
    if (viewId == nullptr || !viewId->IsInt() || info == nullptr || !(*data)[0].IsString() || !position ||
        !(*data)[2].IsBool()) {
        engine::Debug::LogError("[BattleController] A bonus spawn event of another layout; nothing spawned.");
        return;
    }
    // Without a dispatcher in the battle the bonus is passed over silently.
    if (BonusDispatcher* dispatcher = BonusDispatcher::Instance())
        dispatcher->BonusSpawn((*data)[0].AsString(), *position, viewId->AsInt(), (*data)[2].AsBool(), *info);
}

void BattleController::OnBattleItemSpawnEvent(const Value& content, int senderId) {
    const StringTable* table = TableOf(content);
    const Value* prefabName = table ? Entry(*table, "prefabName") : nullptr;
    const Value* photonId = table ? Entry(*table, "photonId") : nullptr;
    const Value* data = table ? Entry(*table, "data") : nullptr;
    // The position and the rotation are optional until the check below, so a missing entry and one
    // of the wrong kind are refused in the same place.
    auto position = table && Entry(*table, "position") ? BattleValues::ToVector3(*Entry(*table, "position"))
                                                       : std::nullopt;
    auto rotation = table && Entry(*table, "rotation")
                        ? BattleValues::ToQuaternion(*Entry(*table, "rotation"))
                        : std::nullopt;
    // The data may be absent or null, in which case the item is spawned with an empty list; any
    // other kind except an array is refused.
    if (prefabName == nullptr || !prefabName->IsString() || photonId == nullptr || !photonId->IsInt() ||
        !position || !rotation || (data != nullptr && !data->IsArray() && !data->IsNull())) {
        engine::Debug::LogError(
            "[BattleController] A battle item spawn event of another layout; nothing spawned.");
        return;
    }
    // Only template names from the consumables catalogue are passed on to the loader.
    if (!IsConsumableTemplate(prefabName->AsString())) {
        engine::Debug::LogWarning(core::Format(
            "[BattleController] Dropped a battle item spawn of '{0}', which is no consumable's template.",
            prefabName->AsString()));
        return;
    }
    const Array* record = data ? data->Get<Array>() : nullptr;
    // The first entry of the data names the owner. When it is missing or not an int, the owner
    // counts as 0 in the check below.
    const int ownerId = record && !record->empty() && (*record)[0].IsInt() ? (*record)[0].AsInt() : 0;
    if (!RunsItemOwner(senderId, ownerId)) {
        engine::Debug::LogWarning(
            core::Format("[BattleController] Dropped a battle item spawn for owner {0} from actor {1}, who "
                         "does not run it.",
                         ownerId, senderId));
        return;
    }
    BattleItemSpawn(prefabName->AsString(), *position, *rotation, photonId->AsInt(),
                    data && data->IsArray() ? *data->Get<Array>() : Array{});
}

void BattleController::BattleItemSpawn(const std::string& prefabName, engine::Vector3 position,
                                       engine::Quaternion rotation, int photonViewId, Array data) {
    StartCoroutine(BattleItemSpawnRoutine(prefabName, position, rotation, photonViewId, std::move(data)));
}

// The arguments are taken by value because the routine is suspended while the template loads;
// references would outlive the caller's variables.
engine::Routine BattleController::BattleItemSpawnRoutine(std::string prefabName, engine::Vector3 position,
                                                         engine::Quaternion rotation, int photonViewId,
                                                         Array data) {
    auto operation = GameManager::LoadBattleTemplateAsync(prefabName);
    if (!operation)
        co_return;
    // From here on the battle may have changed, so the asset is fetched only after the wait.
    co_yield operation->Wait();
    const engine::Template* itemTemplate = operation->GetAsset<engine::Template>();
    if (itemTemplate == nullptr) {
        // A catalogue may name an item the bundles do not hold yet; the use is spent and the slot reloads.
        engine::Debug::LogWarning(core::Format(
            "[BattleController] The bundles hold no template '{0}' of a battle item; nothing spawned.",
            prefabName));
        co_return;
    }
    engine::GameObject* object = engine::Instantiate(itemTemplate, position, rotation);
    engine::rooms::NetworkView* view = object ? object->GetComponent<engine::rooms::NetworkView>() : nullptr;
    if (view == nullptr) {
        engine::Debug::LogError(
            core::Format("[BattleController] The battle item '{0}' has no network view.", prefabName));
        // An item without a view cannot be addressed by the room's calls, so the object is removed
        // again.
        if (object != nullptr)
            engine::Object::Destroy(object);
        co_return;
    }
    // The next wait may span frames in which the item is destroyed, so only this reference is used
    // after it.
    engine::Ref<engine::rooms::NetworkView> alive(view);
    view->SetViewID(photonViewId);
    view->SetInstantiationId(photonViewId);
    view->SetRuntimeInstantiated(true);
    // Also ends when the view has been destroyed; waiting for HasAwoken alone would then go on
    // without end.
    co_yield engine::WaitUntil([alive] { return !alive || alive->HasAwoken(); });
    if (!alive)
        co_return;
    // Has to come before the loop, so that the components told of the instantiation find the data
    // on their view.
    alive->SetInstantiationData(std::move(data));
    const engine::rooms::MessageInfo info{0, ServerTimestamp(), alive.get()};
    for (engine::rooms::IOnInstantiate* item :
         alive->gameObject()->GetComponents<engine::rooms::IOnInstantiate>())
        item->OnNetworkInstantiate(info);
}

// Sorts the changed room entries by name: gold rush first, then the last master's id, then bot
// properties. Bots have no player entry in the room, so their properties arrive here, are
// collected per bot and then take the same path as those of a player.
void BattleController::OnPhotonCustomRoomPropertiesChanged(const StringTable& changed) {
    std::map<int, StringTable> bots;
    for (const auto& [key, value] : changed) {
        // Entries with a null value change nothing here.
        if (value.IsNull())
            continue;
        if (ApplyGoldRush(key, value))
            continue;
        // Written by a master on its way out, in ExitToHangar; the guard keeps it for a later
        // reconnect.
        if (key == "lm") {
            if (value.IsInt() && Disconnect::BattleConnectManager::Instance())
                Disconnect::BattleConnectManager::Instance()->SetLastMasterId(value.AsInt());
            continue;
        }
        if (!key.starts_with(BOT_KEY_PREFIX))
            continue;
        // For the key "bthl12" the digits start at index 4: the property is "hl" and the bot is
        // 12.
        const std::size_t digits = key.find_first_of("0123456789");
        int botId = 0;
        const char* end = key.data() + key.size();
        if (digits == std::string::npos ||
            std::from_chars(key.data() + digits, end, botId) != std::from_chars_result{end, std::errc{}}) {
            // Reached when there are no digits, when something follows them as in "bthl12x", or
            // when the number does not fit an int.
            engine::Debug::LogError("Incorrect bot playedId");
            continue;
        }
        // Collected first, so that each bot is handled once with all its changes together.
        bots[botId].Set(key.substr(BOT_KEY_PREFIX.size(), digits - BOT_KEY_PREFIX.size()), value);
    }
    if (bots.empty())
        return;
    for (const auto& [botId, properties] : bots)
        OnPlayerPropertiesChanged(botId, properties);
    // Sent once, after all bots are up to date, and only when some bot's property changed.
    Dispatcher::Send<EventId::PhotonRoomCustomPropertiesChanged>();
}

void BattleController::OnPhotonPlayerPropertiesChanged(const engine::rooms::Player& player,
                                                       const StringTable& changed) {
    OnPlayerPropertiesChanged(player.ActorNumber(), changed);
}

// Shared by players and bots. Each entry is applied only when its value has the expected kind; an
// unknown key or another kind is passed over without a message. Changes for a vehicle that is not
// registered, or has no record yet, are dropped.
void BattleController::OnPlayerPropertiesChanged(int playerId, const StringTable& properties) {
    const VehicleRegistry* vehicles = AllVehicles();
    // Without a registry the iterator is a placeholder, and the next line tests the registry
    // first, so it is not compared.
    auto entry = vehicles ? vehicles->find(playerId) : VehicleRegistry::const_iterator();
    VehicleController* vehicle = vehicles && entry != vehicles->end() ? entry->second.get() : nullptr;
    if (vehicle == nullptr || !vehicle->data)
        return;
    TankData& record = *vehicle->data;
    // Remembers the row whose totals changed, so that score, kills and deaths arriving together
    // give a single log line.
    const PlayerStat* totalsChanged = nullptr;
    for (const auto& [key, value] : properties) {
        if (key == "hl" && value.IsInt()) {
            // The vehicle is updated before the event, so listeners that ask it for its armor see
            // the new value.
            vehicle->SetArmor(value.AsInt());
            EventInfo_II health(playerId, value.AsInt());
            Dispatcher::Send<EventId::TankHealthChanged>(health);
        } else if (key == "mar" && value.IsInt()) {
            vehicle->SetMaxArmor(value.AsInt());
        } else if (key == "at" && value.IsInt()) {
            record.attack = value.AsInt();
        } else if (key == "ra" && value.IsInt()) {
            record.rocketAttack = value.AsInt();
        } else if (key == "sp" && value.IsFloat()) {
            vehicle->SetMaxSpeedPure(value.AsFloat());
        } else if (key == "rf" && value.IsFloat()) {
            vehicle->SetROF(value.AsFloat());
        } else if (key == "ir" && value.IsFloat()) {
            vehicle->SetFlareROF(value.AsFloat());
        } else if (key == "rg" && value.IsInt()) {
            // Only the client that runs the vehicle takes the regeneration over.
            if (vehicle->IsMine())
                vehicle->SetRegeneration(value.AsInt());
        } else if (key == "sh" && value.IsInt()) {
            vehicle->SetShield(value.AsInt());
        } else if (key == "tdr" && value.IsFloat()) {
            vehicle->SetTakenDamageRatio(value.AsFloat());
        } else if ((key == "sc" || key == "kl" || key == "dt") && value.IsInt()) {
            if (PlayerStat* row = vehicle->Statistics()) {
                ApplyTotal(*row, key, value.AsInt());
                totalsChanged = row;
            }
        } else if (key == "st" && value.IsString() && !value.AsString().empty()) {
            // The nickname may itself hold ", ": the flag is what follows the last one.
            const std::string& text = value.AsString();
            // "Red, Fox, True" splits at the second comma: the name is "Red, Fox" and the flag
            // "True". Without a ", " the whole text is the name and the flag setting becomes
            // false.
            const std::size_t split = text.rfind(", ");
            // The view points into the text of the property, which outlives this branch.
            std::string_view flag =
                split == std::string::npos ? std::string_view() : std::string_view(text).substr(split + 2);
            while (!flag.empty() && flag.front() == ' ')
                flag.remove_prefix(1);
            while (!flag.empty() && flag.back() == ' ')
                flag.remove_suffix(1);
            record.playerName = split == std::string::npos ? text : text.substr(0, split);
            record.hideMyFlag = flag == "True";
            // The score row keeps its own copy of the name, so it has to be changed along with the
            // record.
            if (PlayerStat* row = vehicle->Statistics())
                row->playerName = record.playerName;
            EventInfo_I flagInfo(playerId);
            Dispatcher::Send<EventId::FlagSettingsChanged>(flagInfo);
        }
    }
    if (totalsChanged != nullptr)
        engine::Debug::Log(core::Format("Vehicle_{0} score {1}, kills {2}, deaths {3}; team scores {4}:{5}",
                                        playerId, totalsChanged->score, totalsChanged->kills,
                                        totalsChanged->deaths, ScoreCounter::FriendTeamScore(),
                                        ScoreCounter::EnemyTeamScore()));
}

// The two branches must list the same events and handlers. One that is subscribed but not taken
// off again would still be registered for a controller that has been destroyed.
void BattleController::Subscribe(bool on) {
    if (on) {
        Dispatcher::Subscribe<EventId::BeforeReconnecting, &BattleController::OnBeforeReconnecting>(this, 3);
        Dispatcher::Subscribe<EventId::TankLeftTheGame, &BattleController::OnTankLeftTheGame>(this, 2);
        // After the camera (2) has noted the killer: a ship's death presentation ends as it explodes.
        Dispatcher::Subscribe<EventId::TankKilled, &BattleController::OnTankKilled>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::HelicopterKilled, &BattleController::OnHelicopterKilled>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankRespawned, &BattleController::OnTankRespawned>(this, 1);
        Dispatcher::Subscribe<EventId::DeathAnimationDone, &BattleController::OnDeathAnimationDone>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::GoldAcquired, &BattleController::OnGoldAcquired>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::ShellEffect, &BattleController::OnShellEffect>(this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankEffectRequest, &BattleController::OnVehicleEffectRequest>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankEffectApply, &BattleController::OnVehicleEffectApply>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankEffectCancelled, &BattleController::OnVehicleEffectCancelled>(
            this, EVENT_PRIORITY);
        // At 2, ahead of the listeners that count bonuses, because OnItemTaken may cancel the
        // event for the priorities after it.
        Dispatcher::Subscribe<EventId::ItemTaken, &BattleController::OnItemTaken>(this, 2);
        Dispatcher::Subscribe<EventId::TroubleDisconnect, &BattleController::OnTroubleDisconnect>(this);
        Dispatcher::Subscribe<EventId::PlayerFled, &BattleController::OnPlayerFled>(this);
        Dispatcher::Subscribe<EventId::MainTankAppeared, &BattleController::OnMainTankAppeared>(
            this, EVENT_PRIORITY);
        Dispatcher::Subscribe<EventId::TankJoinedBattle, &BattleController::OnTankJoinedBattle>(
            this, EVENT_PRIORITY);
    } else {
        Dispatcher::Unsubscribe<EventId::BeforeReconnecting, &BattleController::OnBeforeReconnecting>(this);
        Dispatcher::Unsubscribe<EventId::TankLeftTheGame, &BattleController::OnTankLeftTheGame>(this);
        Dispatcher::Unsubscribe<EventId::TankKilled, &BattleController::OnTankKilled>(this);
        Dispatcher::Unsubscribe<EventId::HelicopterKilled, &BattleController::OnHelicopterKilled>(this);
        Dispatcher::Unsubscribe<EventId::TankRespawned, &BattleController::OnTankRespawned>(this);
        Dispatcher::Unsubscribe<EventId::DeathAnimationDone, &BattleController::OnDeathAnimationDone>(this);
        Dispatcher::Unsubscribe<EventId::GoldAcquired, &BattleController::OnGoldAcquired>(this);
        Dispatcher::Unsubscribe<EventId::ShellEffect, &BattleController::OnShellEffect>(this);
        Dispatcher::Unsubscribe<EventId::TankEffectRequest, &BattleController::OnVehicleEffectRequest>(this);
        Dispatcher::Unsubscribe<EventId::TankEffectApply, &BattleController::OnVehicleEffectApply>(this);
        Dispatcher::Unsubscribe<EventId::TankEffectCancelled, &BattleController::OnVehicleEffectCancelled>(
            this);
        Dispatcher::Unsubscribe<EventId::ItemTaken, &BattleController::OnItemTaken>(this);
        Dispatcher::Unsubscribe<EventId::TroubleDisconnect, &BattleController::OnTroubleDisconnect>(this);
        Dispatcher::Unsubscribe<EventId::PlayerFled, &BattleController::OnPlayerFled>(this);
        Dispatcher::Unsubscribe<EventId::MainTankAppeared, &BattleController::OnMainTankAppeared>(this);
        Dispatcher::Unsubscribe<EventId::TankJoinedBattle, &BattleController::OnTankJoinedBattle>(this);
    }
}

namespace {
// Null for an unknown id as well as for a vehicle that was destroyed but is still listed, so
// callers need one test only.
VehicleController* Registered(int playerId) {
    const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
    if (vehicles == nullptr)
        return nullptr;
    auto entry = vehicles->find(playerId);
    return entry == vehicles->end() ? nullptr : entry->second.get();
}

// Counts any live vehicle the actor owns, so a master that runs only bots also passes.
bool RunsAVehicle(int actor) {
    const BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
    if (vehicles == nullptr)
        return false;
    return std::any_of(vehicles->begin(), vehicles->end(), [actor](const auto& entry) {
        return entry.second && entry.second->OwnerId() == actor;
    });
}
}  // namespace

void BattleController::OnBeforeReconnecting(EventInfo_SimpleEvent&) {
    if (registry().allVehicles) {
        // The ships of the lost room go with it; the rejoined room spawns every ship again.
        for (const auto& [id, vehicle] : *registry().allVehicles)
            if (vehicle)
                engine::Object::Destroy(vehicle->gameObject());
        // Cleared after the loop, since entries must not be removed while it walks the table.
        registry().allVehicles->clear();
    }
    if (registry().vehicleData)
        registry().vehicleData->clear();
    // Loads and spawns still under way belong to the lost room. A pending battle item, for
    // example, would otherwise still be placed after the rejoin.
    StopAllCoroutines();
    CancelInvoke();
    registry().playerInBattle = false;
    // Empties the role of the main vehicle; while it is filled, SetMainVehicle ignores the vehicle
    // of the rejoined room.
    registry().myVehicle = nullptr;
}

void BattleController::OnPlayerFled(EventInfo_SimpleEvent&) {
    // The same event from another player must not mark this client as having fled.
    if (FromThisClient(Dispatcher::Sender()))
        state().fledReported = true;
}

void BattleController::OnTroubleDisconnect(EventInfo_SimpleEvent&) {
    registry().playerInBattle = false;
    MessageBox::Show(MessageBox::Type::Info, Localizer::GetText("PhotonDisconnect"));
    // Marked before the report goes out, so that DisconnectAndShowContinue does not send a second
    // end with another cause.
    state().endReported = true;
    // The way back starts when the server has answered, whatever the answer says, or at once when
    // there is no reporter. The exit is not a normal one, so it neither counts as a flight nor
    // reports the end again.
    auto leave = [](bool) { ExitToHangar(false); };
    if (Http::BattleServer* reporter = Http::Manager::BattleServer())
        reporter->EndBattle(std::string(Disconnect::BattleConnectManager::FAILURE_DISCONNECT_CAUSE), leave);
    else
        leave(false);
}

void BattleController::OnTankLeftTheGame(EventInfo_I& info) {
    const VehicleRegistry* vehicles = AllVehicles();
    if (vehicles == nullptr || !vehicles->contains(info.int1))
        return;
    // Taken before ForgetPlayerData erases the entry, which is the only place the vehicle is
    // looked up from.
    engine::Ref<VehicleController> vehicle = vehicles->at(info.int1);
    ForgetPlayerData(info.int1);
    // Exploded after it was forgotten, so code that runs during the explosion no longer finds the
    // player in the tables.
    if (vehicle)
        vehicle->Explode();
}

// Explodes the victim on each client that accepts the message and leaves the counting to
// CountKill. Only the client whose own vehicle died goes on to the respawn countdown.
void BattleController::OnTankKilled(EventInfo_III& info) {
    // In these two games the explosion and the count come apart: TankKilled explodes the vehicle,
    // and HelicopterKilled counts the kill.
    if (GameData::IsGame(Game::RotorQuarrel | Game::HoverLance)) {
        OnVehicleKilledRQL(info);
        return;
    }
    VehicleController* victim = VehicleController::AcceptedKillVictim(info, Dispatcher::Sender(), true);
    VehicleController* attacker = Registered(info.int2);
    // A victim that is no longer available is not killed a second time, so a repeated message
    // changes nothing.
    if (victim == nullptr || attacker == nullptr || !victim->IsAvailable())
        return;
    engine::Debug::Log(core::Format("Vehicle_{0} killed by Vehicle_{1}", info.int1, info.int2));
    // Explode runs other code that may destroy either vehicle, so both are tested again before
    // they are dereferenced.
    engine::Ref<VehicleController> victimAlive(victim);
    engine::Ref<VehicleController> attackerAlive(attacker);
    // The vehicle's wreck tells when the death presentation is over.
    victim->Explode();
    if (victimAlive && attackerAlive)
        CountKill(*victim, *attacker);
    if (!victimAlive || victim != MyVehicle())
        return;
    StartRespawnCountdown();
    // The score table and the camera wait for the end of the death's presentation: without one it is over.
    if (!hasDeathPresentation(*victim))
        Dispatcher::Send<EventId::DeathAnimationDone>();
}

void BattleController::OnVehicleKilledRQL(EventInfo_III& info) {
    VehicleController* victim = Registered(info.int1);
    // No killer is needed here, as this path only explodes the vehicle and counts nothing.
    if (victim == nullptr || !victim->IsAvailable())
        return;
    const int sender = Dispatcher::Sender();
    if (!victim->MayTellItsDeath(sender)) {
        engine::Debug::LogWarning(core::Format(
            "[BattleController] Dropped TankKilled of vehicle {0} from actor {1}, who does not own it.",
            info.int1, sender));
        return;
    }
    engine::Ref<VehicleController> victimAlive(victim);
    victim->Explode();
    // The reference is tested before the pointer is compared, because the explosion may have
    // destroyed the vehicle.
    if (!victimAlive || victim != MyVehicle())
        return;
    // The score table comes up right away here, while the other games wait for DeathAnimationDone.
    StartRespawnCountdown();
    BattleRulesLinks::showStatTable(BattleRulesLinks::TableState::AfterDeath, {});
}

void BattleController::OnHelicopterKilled(EventInfo_IIV& info) {
    VehicleController* victim = Registered(info.int1);
    VehicleController* attacker = Registered(info.int2);
    if (victim == nullptr || attacker == nullptr || !victim->IsAvailable())
        return;
    const int sender = Dispatcher::Sender();
    // The vector of the message must be finite as well; a message with a NaN or infinite component
    // is dropped whole, and the kill is not counted.
    if (!victim->MayTellItsDeath(sender) || !BattleValues::IsFinite(info.vector)) {
        engine::Debug::LogWarning(core::Format(
            "[BattleController] Dropped HelicopterKilled of vehicle {0} from actor {1}.", info.int1, sender));
        return;
    }
    engine::Debug::Log(core::Format("Vehicle_{0} shot down by Vehicle_{1}", info.int1, info.int2));
    CountKill(*victim, *attacker);
}

// Each side is written by the client that runs it. If actor 2 runs the victim and actor 3 the
// killer, client 2 enters the death, client 3 enters the kill and the score, and all others only
// receive the new totals. When one client runs both, it does both halves.
void BattleController::CountKill(VehicleController& victim, VehicleController& attacker) {
    engine::Ref<VehicleController> victimAlive(&victim);
    engine::Ref<VehicleController> attackerAlive(&attacker);
    if (victim.IsMine())
        VictimSide(victim, attacker);
    // The victim's half calls out to other code, so both vehicles are checked again before the
    // second half.
    if (victimAlive && attackerAlive && attacker.IsMine())
        AttackerSide(victim, attacker);
}

void BattleController::StartRespawnCountdown() {
    // The countdown may finish after this battle has gone, so it holds a reference to test and not
    // this.
    respawnCountdown([battle = engine::Ref<BattleController>(this)] {
        if (BattleController* alive = battle.get())
            alive->AfterCountdown();
    });
}

void BattleController::VictimSide(VehicleController& victim, const VehicleController& attacker) {
    // Entered for the bots this client runs, too; what follows concerns the player's own vehicle
    // only.
    BattleRulesLinks::deathInto(victim, 1);
    if (&victim != MyVehicle())
        return;
    // Kept for AttackerSide, which compares the next victims with it to recognise a revenge.
    lastOffender = attacker.PlayerId();
    if (Http::BattleServer* reporter = Http::Manager::BattleServer())
        reporter->Death(attacker.data ? attacker.data->profileId : 0);
}

void BattleController::AttackerSide(const VehicleController& victim, VehicleController& attacker) {
    // Destroying oneself or a friend earns no kill, no score and no report.
    if (&victim == &attacker || VehicleController::AreFriends(&victim, &attacker))
        return;
    // Used three times below, so the server, the score row and the event are given the same
    // amount.
    const int32_t experience = BattleRulesLinks::experienceBonusAmount(victim, attacker, true);
    if (!attacker.IsBot())
        if (Http::BattleServer* reporter = Http::Manager::BattleServer())
            reporter->Kill(victim.data ? victim.data->profileId : 0, experience);
    // Kills and score are entered for bots too; the server above and the events below concern only
    // players.
    BattleRulesLinks::killInto(attacker, 1);
    BattleRulesLinks::scoreInto(attacker, experience);
    if (attacker.IsBot() || &attacker != MyVehicle())
        return;
    if (!ProfileInfo::IsBattleTutorial()) {
        if (victim.PlayerId() == lastOffender) {
            // Cleared, so that one death can be avenged once; a further kill of the same player
            // gives no second RevengeDone.
            lastOffender = 0;
            EventInfo_I revenge(victim.PlayerId());
            Dispatcher::Send<EventId::RevengeDone>(revenge);
        }
        if (!GameData::IsGame(Game::BeastQuarrels) && BattleRulesLinks::hasScoreRow(victim.PlayerId()))
            BattleRulesLinks::showNotice("Kill", 0, {victim.data ? victim.data->playerName : std::string()});
    }
    EventInfo_I acquired(experience);
    Dispatcher::Send<EventId::ExperienceAcquired>(acquired);
}

void BattleController::OnDeathAnimationDone(EventInfo_SimpleEvent&) {
    BattleRulesLinks::showStatTable(BattleRulesLinks::TableState::AfterDeath, {});
}

void BattleController::OnTankRespawned(EventInfo_I& info) {
    // The event tells of every vehicle; the table and the remembered bonuses concern only this
    // client's own.
    if (info.int1 != MyPlayerId())
        return;
    BattleRulesLinks::hideStatTable();
    VehicleController* mine = MyVehicle();
    // Taken out of the state before the vehicle is tested, so the bonuses are used up by this
    // respawn even when there is no vehicle to receive them.
    std::vector<AfterRespawnBonus> bonuses = std::exchange(state().afterRespawnBonuses, {});
    if (mine == nullptr)
        return;
    for (const AfterRespawnBonus& bonus : bonuses) {
        const bool reload = bonus.type == BonusItem::BonusType::Reload;
        const bool attack = bonus.type == BonusItem::BonusType::Attack;
        // Only these two kinds are turned into effects; any other remembered kind is dropped here.
        if (!reload && !attack)
            continue;
        // A reload bonus multiplies the rate of fire by 2, an attack bonus the attack by 1.5: an
        // attack of 100 becomes 150. The effect starts at the present room time, not at the moment
        // the bonus was remembered.
        const VehicleEffect effect(
            -1, reload ? VehicleEffect::ParameterType::RoF : VehicleEffect::ParameterType::Attack,
            VehicleEffect::ModifierType::Product, reload ? 2.0F : 1.5F, 30, RoomTime(), bonus.type,
            reload ? IECellIcons::IEIcon::Bonus_ROF : IECellIcons::IEIcon::Bonus_Attack, -1);
        mine->ApplyEffect(effect);
    }
}

void BattleController::RememberBonus(BonusItem::BonusType bonusType, int price) {
    state().afterRespawnBonuses.push_back({bonusType, price});
}

const std::vector<BattleController::AfterRespawnBonus>& BattleController::AfterRespawnBonuses() {
    return state().afterRespawnBonuses;
}

// New gold may make the offer affordable after it was passed over, so it is weighed again, unless
// it is on the screen already.
void BattleController::OnGoldAcquired(EventInfo_I&) {
    if (!BattleRulesLinks::criticalTimeOnScreen())
        mayShowCriticalTime = CanPayProlongation();
}

bool BattleController::CanPayProlongation() const {
    return ProfileInfo::CanBuy(ProfileInfo::Price::Gold(currentProlongPrice));
}

void BattleController::HideCriticalTime() {
    BattleRulesLinks::showCriticalTime(false, 0, true);
}

// Prolongs by moving the elapsed time back; the duration itself stays. With 590 of 600 seconds
// gone and an addition of 60, the elapsed time becomes 530 and 70 seconds are left.
void BattleController::ProlongGameForMoney() {
    const int paid = currentProlongPrice;
    // Each prolongation makes the next one dearer, cut to a whole number: at a ratio of 1.5 a
    // price of 15 gives 22.5 and so 22.
    currentProlongPrice =
        core::TruncateToInt32(static_cast<float>(paid) * GameData::ProlongationIncreaseRatio());
    timeInBattleUnity -= GameData::ProlongTimeAddition();
    timeInBattlePhoton -= GameData::ProlongTimeAddition();
    HideCriticalTime();
    // Asked after the price was raised, because the check uses the price of the next prolongation.
    mayShowCriticalTime = CanPayProlongation();
    // Half of the price just paid goes into the gold rush, rounded down: 15 gives 7. This needs
    // the old price, which is why it was kept in paid.
    BattleRulesLinks::goldRushStake(paid / 2);
    Dispatcher::Send<EventId::GameProlonged>();
}

void BattleController::ProlongGameForFree(float addTime) {
    const Disconnect::BattleConnectManager* guard = Disconnect::BattleConnectManager::Instance();
    // The clocks move only during the first connection; after a reconnect just the offer is hidden
    // and weighed again.
    if (!guard || guard->FirstConnect()) {
        // Kept within 0 and 10000: with 20 seconds elapsed and 60 to add, the clock stops at 0 and
        // not at -40.
        timeInBattleUnity = std::clamp(timeInBattleUnity - addTime, 0.0F, 10000.0F);
        timeInBattlePhoton = std::clamp(timeInBattlePhoton - addTime, 0.0F, 10000.0F);
    }
    HideCriticalTime();
    mayShowCriticalTime = CanPayProlongation();
    Dispatcher::Send<EventId::GameProlonged>();
}

void BattleController::EndBattleForInactivity() {
    EndBattle(EndBattleCause::Inactivity);
}

void BattleController::ScoreInto(VehicleController& vehicle, std::int32_t amount) {
    BattleRulesLinks::scoreInto(vehicle, amount);
}

std::int32_t BattleController::GoldRushStake() const {
    return GoldRush::TotalStake();
}

bool BattleController::BattleOptionsReceived() const {
    return GameManager::BattleOptionsReceived();
}

MapId BattleController::CurrentMap() const {
    return GameManager::CurrentMap();
}

engine::Vector3 BattleController::MapCenterPos() const {
    return Map::MapCenterPos();
}

namespace {
// A map without the collider gives no bounds, instead of empty ones that every position would lie
// outside of.
std::optional<engine::Bounds> BoundsOf(const engine::Collider* collider) {
    return collider != nullptr ? std::optional<engine::Bounds>(collider->bounds()) : std::nullopt;
}
}  // namespace

std::optional<engine::Bounds> BattleController::OutOfMapWarningBounds() const {
    return BoundsOf(Map::OutOfMapWarningCol());
}

std::optional<engine::Bounds> BattleController::OutOfMapBounds() const {
    return BoundsOf(Map::OutOfMapCol());
}

std::optional<engine::Bounds> BattleController::OutOfMapRespawnBounds() const {
    return BoundsOf(Map::OutOfMapRespawnCol());
}

Matchmaking::IMatchMaker* BattleController::MatchMaker() const {
    const GameManager* manager = GameManager::Instance();
    return manager ? manager->MatchMaker() : nullptr;
}

void BattleController::PermitGoldRushAward() {
    GoldRush::SetAwardPermission(true);
}

void BattleController::ShowStatTable() {
    using State = BattleRulesLinks::TableState;
    const bool onScreen = BattleRulesLinks::statTableOnScreen();
    const State table = BattleRulesLinks::statTableState();
    // A table shown for the battle's end, a pending exit or a death is left alone; only the one
    // opened by choice is toggled.
    if (onScreen && (table == State::BattleEnd || table == State::ExitWaiting || table == State::AfterDeath))
        return;
    if (onScreen)
        BattleRulesLinks::hideStatTable();
    else
        BattleRulesLinks::showStatTable(State::Quit, {});
}

void BattleController::BackAction() {
    if (!Halvo::Input::GetButtonDown("Back"))
        return;
    // One press does one thing: it closes the settings, else the chat commands, and only with
    // neither open does it bring up the quit table. The table needs an own vehicle.
    if (BattleRulesLinks::battleSettingsOnScreen())
        BattleRulesLinks::closeBattleSettings();
    else if (BattleRulesLinks::chatCommandsOnScreen())
        BattleRulesLinks::hideChatCommands();
    else if (!BattleRulesLinks::statTableOnScreen() && MyVehicle())
        BattleRulesLinks::showStatTable(BattleRulesLinks::TableState::Quit, {});
}

// Shows the offer to buy more time once the remaining time has fallen to the limit of the game
// data, and takes it down in the last three seconds. It runs every frame, so a flag decides
// whether there is anything left to offer.
void BattleController::ProlongationOffer() {
    const float remaining = state().battleDuration - timeInBattlePhoton;
    const bool mine = MyVehicle() != nullptr;
    if (remaining < 3 && mine && BattleRulesLinks::criticalTimeOnScreen()) {
        HideCriticalTime();
        return;
    }
    // In a training battle the remaining time is infinite, so this always returns before an offer.
    if (!mine || !mayShowCriticalTime || !GameData::IsProlongTimeEnabled() ||
        remaining > GameData::ProlongTimeShow() ||
        BattleRulesLinks::statTableState() == BattleRulesLinks::TableState::ExitWaiting)
        return;
    if (CanPayProlongation() && !MyVehicle()->DoubleExperience())
        BattleRulesLinks::showCriticalTime(true, currentProlongPrice, true);
    // Cleared even when the offer was not shown, so it is weighed once per approach to the end.
    // New gold or a prolongation sets the flag again.
    mayShowCriticalTime = false;
}

void BattleController::AfterCountdown() {
    VehicleController* mine = MyVehicle();
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    // The link may have dropped during the countdown; then there is no respawn here.
    if (mine != nullptr && client != nullptr && client->IsConnected())
        mine->MakeRespawn(true, false);
}

void BattleController::OnShellEffect(EventInfo_IE& info) {
    if (info.effect && info.int1 == MyPlayerId())
        if (VehicleController* mine = MyVehicle())
            mine->ApplyEffect(*info.effect);
}

// Runs on the client that owns the target. It gives the effect its id and start time and sends it
// on to everyone as TankEffectApply, so all clients know the effect by the same id and can cancel
// it by that.
void BattleController::OnVehicleEffectRequest(EventInfo_IE& info) {
    VehicleController* vehicle = Registered(info.int1);
    if (vehicle == nullptr || !info.effect || !vehicle->IsMine())
        return;
    // The payload names no source; an effect's source is always some vehicle, so its sender runs one.
    const int sender = Dispatcher::Sender();
    if (!FromThisClient(sender) && !RunsAVehicle(sender)) {
        engine::Debug::LogWarning(
            core::Format("[BattleController] Dropped an effect request for vehicle {0} from actor {1}, who "
                         "runs no vehicle.",
                         info.int1, sender));
        return;
    }
    // A copy is stamped, so the effect in the request's payload stays as it came.
    auto effect = std::make_shared<VehicleEffect>(*info.effect);
    effect->SetStartTime(RoomTime());
    effect->SetId(VehicleEffect::GetNewId());
    EventInfo_IE apply(info.int1, effect);
    Dispatcher::Send<EventId::TankEffectApply>(apply, Dispatcher::EventTargetType::ToAll);
}

void BattleController::OnVehicleEffectApply(EventInfo_IE& info) {
    VehicleController* vehicle = Registered(info.int1);
    if (vehicle == nullptr || !info.effect)
        return;
    const int sender = Dispatcher::Sender();
    // Fits the request's path, where the owner of the vehicle is the one who sends the effect to
    // all.
    if (!FromThisClient(sender) && sender != vehicle->OwnerId()) {
        engine::Debug::LogWarning(core::Format(
            "[BattleController] Dropped an effect on vehicle {0} from actor {1}, who does not own it.",
            info.int1, sender));
        return;
    }
    // The cell appears only when the vehicle took the effect on, and only for the main vehicle.
    if (vehicle->FixateEffect(*info.effect) && vehicle->IsMain())
        VehicleLinks::addEffectCell(info.effect->UI_Id(), info.effect->IconName());
}

void BattleController::OnVehicleEffectCancelled(EventInfo_II& info) {
    VehicleController* vehicle = Registered(info.int1);
    if (vehicle == nullptr)
        return;
    // The cell has to be looked up before TakeEffectAway, as its id is read from the effect that
    // is about to go.
    if (vehicle->IsMain())
        if (auto cancelled = vehicle->Effects().find(info.int2); cancelled != vehicle->Effects().end())
            VehicleLinks::removeEffectCell(cancelled->second.UI_Id());
    vehicle->TakeEffectAway(info.int2);
}

void BattleController::OnItemTaken(EventInfo_IIII& info) {
    const auto type = static_cast<BonusItem::BonusType>(info.int1);
    VehicleController* taker = Registered(info.int3);
    if (taker == nullptr) {
        engine::Debug::LogWarning(
            core::Format("Got network event TakeBonus with type '{0}' but vehicle not registered. Maybe "
                         "still initializing!",
                         engine::EnumName(type)));
        return;
    }
    // The master arbitrates every pick-up; otherwise only the taker's own client speaks for it.
    const int sender = Dispatcher::Sender();
    // Three senders may speak for a pick-up: this client itself, the master and the owner of the
    // vehicle that took it.
    if (!FromThisClient(sender) && sender != MasterActor() && sender != taker->OwnerId()) {
        engine::Debug::LogWarning(core::Format(
            "[BattleController] Dropped a bonus for vehicle {0} from actor {1}, who may not give it.",
            info.int3, sender));
        // Nor may the battle's report and statistics, which hear the event after this handler, count it.
        info.CancelForNextPriority();
        return;
    }
    if (info.int2 < 0 || info.int2 > MAX_TAKEN_AMOUNT) {
        engine::Debug::LogWarning(core::Format(
            "[BattleController] Dropped a bonus of {0} for vehicle {1} from actor {2}: out of 0..{3}.",
            info.int2, info.int3, sender, MAX_TAKEN_AMOUNT));
        // As above, the listeners after this priority must not count an amount that was not given.
        info.CancelForNextPriority();
        return;
    }
    taker->TakeBonus(type, info.int2);
}

// Gathers what the server is told of the battle. Without a controller, a vehicle or a connection
// the fields concerned keep their defaults, so it can be called at any stage of the end.
Http::BattleServer::BattleFacts BattleController::ReportedFacts() {
    Http::BattleServer::BattleFacts facts;
    facts.myPlayerId = MyPlayerId();
    if (const BattleController* controller = instance) {
        facts.timeInBattle = controller->timeInBattleUnity;
        facts.timeInBattlePhoton = controller->timeInBattlePhoton;
    }
    if (const VehicleController* vehicle = MyVehicle()) {
        facts.armor = vehicle->Armor();
        facts.odometer = vehicle->Odometer();
    }
    // Copied first, because the entries about the end of the battle are overwritten further down.
    for (const auto& [name, value] : BattleStatisticsManager::BattleStats())
        facts.counters[name] = value;
    facts.place = BattleStatisticsManager::MyVehicleRank();
    facts.isEnoughPlayers = BattleStatisticsManager::IsEnoughPlayers();
    facts.friendTeamScore = ScoreCounter::FriendTeamScore();
    facts.enemyTeamScore = ScoreCounter::EnemyTeamScore();
    if (const engine::rooms::RoomClient* client = Dispatcher::RoomClient(); client && client->IsConnected())
        facts.ping = client->LastRoundTripTime();
    // What the battle itself knows of its end, whatever the statistics counted by then.
    if (const std::optional<EndBattleCause> cause = state().endCause) {
        // Only an end by time counts as a proper one; inactivity and a long pause give 0.
        facts.counters["ProperEndBattle"] = *cause == EndBattleCause::Timeouted ? 1 : 0;
        facts.counters["PhotonDisconnect"] = 0;
        // The count was taken when the battle ended. Players who left afterwards therefore do not
        // turn a fair battle into one without enough players.
        facts.isEnoughPlayers = facts.isEnoughPlayers || state().vehiclesAtEnd > 1;
        if (*cause == EndBattleCause::Inactivity)
            facts.place = INACTIVITY_RANK;
    }
    return facts;
}

void BattleController::ExitToHangar(bool normalExit) {
    if (instance == nullptr)
        return;
    // Leaving a battle that still runs is a flight, whichever way the player leaves (the score table's exit
    // announced it already); the statistics rank the player for it before the end goes to the server.
    if (normalExit && !instance->isBattleFinished && !std::exchange(state().fledReported, true))
        Dispatcher::Send<EventId::PlayerFled>();
    BattleRulesLinks::setOtherBattleStats();
    // Sent while this client is still in the room; after the leave below it would reach no one.
    EventInfo_I exploded(MyPlayerId());
    Dispatcher::Send<EventId::VehicleExploded>(exploded, Dispatcher::EventTargetType::ToAll);
    Dispatcher::Send<EventId::OnExitToHangar>();
    state().normalDisconnect = normalExit;
    // A leaving master writes its player id into the room, where the others pass it to their
    // guard. It must happen before the disconnect, as the property can be set only from inside the
    // room.
    if (normalExit && Disconnect::BattleConnectManager::IsMasterClient())
        if (engine::rooms::RoomClient* client = Client())
            client->SetRoomProperties(StringTable{{"lm", static_cast<std::int32_t>(MyPlayerId())}});
    // The flag lets the end be reported once per battle: an exit from the end table finds it set
    // already and sends nothing.
    if (normalExit && !state().endReported) {
        state().endReported = true;
        if (Http::BattleServer* reporter = Http::Manager::BattleServer())
            reporter->EndBattle(std::string(Disconnect::BattleConnectManager::NORMAL_DISCONNECT_CAUSE));
    }
    // May run some seconds later, when the controller can be gone, so the instance is read anew
    // and not captured.
    auto afterDisconnect = [] {
        const BattleController* controller = instance;
        // RoomTime() gives the last reading now that the link is down. The tolerance of 0.1 lets a
        // battle due at 1000.0 count as accomplished at 999.95.
        registry().battleAccomplished =
            controller && MyVehicle() && RoomTime() >= controller->battleAccomplishedTime - 0.1;
        GameManager::ReturnToHangar();
    };
    const engine::rooms::RoomClient* client = Client();
    Disconnect::BattleConnectManager* guard = Disconnect::BattleConnectManager::Instance();
    // Without a link there is no one to announce the leave to, so the return starts at once.
    if (guard != nullptr && client != nullptr && client->IsConnected())
        guard->ForcedDisconnect(afterDisconnect);
    else
        afterDisconnect();
}

// No battle at all counts as finished.
bool BattleController::IsBattleFinished() {
    return instance == nullptr || instance->isBattleFinished;
}

bool BattleController::BattleAccomplished() {
    return registry().battleAccomplished;
}

void BattleController::SetBattleAccomplished(bool value) {
    registry().battleAccomplished = value;
}

float BattleController::BattleDuration() {
    return state().battleDuration;
}

int32_t BattleController::TimeRemaining() const {
    return SecondsLeft(state().battleDuration, timeInBattlePhoton);
}

// Rounds to whole seconds, halves to the even number: 12.5 gives 12 and 13.5 gives 14. A battle
// past its time gives a negative number, as 600 - 605 gives -5. The range is tested before the
// cast, since casting NaN or an out-of-range double to an int is undefined.
int32_t BattleController::SecondsLeft(double duration, double elapsed) {
    const double left = core::RoundHalfToEven(duration - elapsed);
    if (std::isnan(left) || left < static_cast<double>(std::numeric_limits<int32_t>::min()))
        return 0;
    if (left > static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(left);
}

// A previous reading of 0 means there is none yet, and a jump beyond the limit counts as no time
// at all. With a limit of 60, going from 100 to 100.5 gives 0.5, and going from 100 to 200 gives
// 0.
double BattleController::PhotonDelta(double previous, double now, double limit) {
    return previous > 0 && std::abs(now - previous) <= limit ? now - previous : 0.0;
}

float BattleController::DeltaTimePhoton() {
    const double now = RoomTime();
    const double delta = PhotonDelta(previousPhotonTime, now, GameData::reconnectTimeout);
    // Moved on even when the jump was not counted, so the next frame measures from here and the
    // gap is not met again.
    previousPhotonTime = now;
    return static_cast<float>(delta);
}

void BattleController::Update() {
    if (!isPrimary || !perFrameEnabled)
        return;
    BackAction();
    const Disconnect::BattleConnectManager* guard = Disconnect::BattleConnectManager::Instance();
    // Both clocks stand still outside the InBattle state and until roomWasFulled is set, so a
    // reconnect does not use up battle time.
    if (guard && guard->InBattle() && roomWasFulled) {
        timeInBattleUnity += engine::Time::deltaTime();
        timeInBattlePhoton += DeltaTimePhoton();
    } else {
        // Keeps the last reading current while the clocks stand still; otherwise the whole wait
        // could be added in the first counted frame.
        previousPhotonTime = RoomTime();
    }
    if (!ProfileInfo::IsBattleTutorial() && timeInBattlePhoton >= state().battleDuration &&
        registry().playerInBattle) {
        // Turned off before the end is started, so that a later frame cannot end the battle again.
        perFrameEnabled = false;
        EndBattle(EndBattleCause::Timeouted);
        return;
    }
    ProlongationOffer();
}

void BattleController::OnMainTankAppeared(EventInfo_SimpleEvent&) {
    const Disconnect::BattleConnectManager* guard = Disconnect::BattleConnectManager::Instance();
    const bool firstConnect = !guard || guard->FirstConnect();
    myCreationTime = RoomTime();
    // Set only at the first connection. A vehicle that appears after a reconnect must not push the
    // planned end further back.
    if (firstConnect)
        battleAccomplishedTime = myCreationTime + state().battleDuration;
    registry().battleAccomplished = false;
    ProfileInfo::SetWasInBattle(true);
    // What follows happens once per battle, so a reconnect does not count as another battle of the
    // vehicle.
    if (!firstConnect)
        return;
    roomWasFulled = true;
    setStatusText("");
    if (VehicleUpgrades* upgrades = ProfileInfo::InstalledVehicleUpgrades())
        ++upgrades->battlesCount;
    // From now on a long pause of the application may end the battle; before this
    // OnApplicationPause changes nothing.
    isCanBattleEndByPause = true;
}

void BattleController::OnTankJoinedBattle(EventInfo_I&) {
    if (BattleRulesLinks::statTableOnScreen())
        BattleRulesLinks::refreshStatTable();
    // Only the first join that finds an own vehicle goes on, as the flag is set right after.
    if (roomWasFulled || !MyVehicle())
        return;
    roomWasFulled = true;
    const engine::rooms::RoomClient* client = Client();
    // The timer is told how long the player has waited: with a room clock of 130 and a join at 100
    // it gets 30.
    if (Http::BattleServer* reporter = Http::Manager::BattleServer(); reporter && client)
        reporter->StartTimer(static_cast<int32_t>(RoomTime() - GameManager::MyJoinRoomTime()));
    setStatusText("");
}

// Ends the battle in a fixed order: tell the room, record the cause, raise BattleEnd, then leave
// and show the end table. The messages to all must go out before the leave, and the state must be
// set before BattleEnd, because listeners may read it.
void BattleController::EndBattle(EndBattleCause cause) {
    BattleController* controller = instance;
    if (controller == nullptr)
        return;
    engine::Debug::Log(
        core::Format("<color=yellow>End battle! Cause = {0}; </color>", engine::EnumName(cause)));
    if (controller->isPrimary) {
        const engine::RenderCounts drawn = engine::RenderRecord::Total();
        engine::Debug::Log(
            core::Format("[Render] The battle drew {0} effect frames, {1} decals, {2} cloud "
                         "systems, {3} shadow planes, {4} detail objects at graphics level {5}, and "
                         "blob shadows on {6} meshes",
                         drawn[engine::RenderKind::Effect], drawn[engine::RenderKind::Decal],
                         drawn[engine::RenderKind::Ambience], drawn[engine::RenderKind::ShadowPlane],
                         drawn[engine::RenderKind::Detail], engine::QualitySettings::GetQualityLevel(),
                         drawn[engine::RenderKind::BlobShadow]));
    }
    if (VehicleController* mine = MyVehicle()) {
        EventInfo_I exploded(MyPlayerId());
        Dispatcher::Send<EventId::VehicleExploded>(exploded, Dispatcher::EventTargetType::ToAll);
        // The vehicle is made unavailable, so kill messages that still arrive for it are ignored.
        mine->SetIsAvailable(false);
    }
    registry().playerInBattle = false;
    controller->perFrameEnabled = false;
    state().normalDisconnect = true;
    BattleRulesLinks::setBattleStat("PhotonDisconnect", 0);
    controller->HideCriticalTime();
    // The cause and the number of vehicles are kept for ReportedFacts, which is needed when the
    // room has been left and the table may have emptied.
    state().endCause = cause;
    if (const VehicleRegistry* vehicles = AllVehicles())
        state().vehiclesAtEnd = vehicles->size();
    EventInfo_I me(MyPlayerId());
    if (cause == EndBattleCause::Inactivity) {
        BattleRulesLinks::setMyVehicleRank(INACTIVITY_RANK);
        Dispatcher::Send<EventId::PlayerKickout>(me, Dispatcher::EventTargetType::ToAll);
    } else if (cause == EndBattleCause::Timeouted) {
        registry().battleAccomplished = true;
        Dispatcher::Send<EventId::TankOutOfTime>(me, Dispatcher::EventTargetType::ToAll);
    }
    // Set before BattleEnd is sent, so that IsBattleFinished() is already true for its listeners,
    // and so that the later exit is not taken for a flight.
    controller->isBattleFinished = true;
    EventInfo_I ended(static_cast<int32_t>(cause));
    Dispatcher::Send<EventId::BattleEnd>(ended);
    BattleRulesLinks::setOtherBattleStats();
    // Holds the id and not a pointer: the guard may wait up to three seconds for the master, and
    // the controller may be destroyed meanwhile. The lookup then finds nothing, and the
    // continuation does nothing.
    auto continuation = [id = controller->Id()] {
        if (auto* alive = dynamic_cast<BattleController*>(engine::ObjectTable::Find(id)))
            alive->DisconnectAndShowContinue();
    };
    if (Disconnect::BattleConnectManager* guard = Disconnect::BattleConnectManager::Instance())
        guard->ForcedDisconnect(continuation);
    else
        continuation();
}

// Second half of EndBattle, run when the room has been left. It shows the final table and reports
// the end unless that was done already.
void BattleController::DisconnectAndShowContinue() {
    try {
        using Table = BattleRulesLinks::TableState;
        // Empty when there are no statistics; the table is then shown without rows.
        const std::optional<std::vector<int32_t>> sorted = BattleRulesLinks::allVehiclesStatsSorted();
        BattleRulesLinks::showStatTable(
            Table::BattleEnd, sorted ? BattleRulesLinks::OneRowPerPlayer(*sorted) : std::vector<int32_t>());
        if (!state().endReported) {
            state().endReported = true;
            if (Http::BattleServer* reporter = Http::Manager::BattleServer())
                reporter->EndBattle(std::string(Disconnect::BattleConnectManager::NORMAL_DISCONNECT_CAUSE));
        }
        BattleRulesLinks::returnCameraToStart();
        perFrameEnabled = false;
        // The end table's exit leads back; without a table the player goes back at once.
        if (BattleRulesLinks::statTableState() != Table::BattleEnd)
            ExitToHangar(true);
    } catch (const std::exception& error) {
        // A failure in the end table must not keep the player in a finished battle, so it is
        // logged and the way back is taken directly.
        CrashlyticsInit::Log("[BattleController] DisconnectAndShow_Continue", error);
        ExitToHangar(false);
    }
}

void BattleController::OnApplicationPause(bool paused) {
    if (!isPrimary)
        return;
    engine::Debug::Log(core::Format("<color=yellow>Paused = {0}; </color>", paused ? "True" : "False"));
    // Before the player's first vehicle has appeared a pause has no effect on the battle.
    if (!isCanBattleEndByPause)
        return;
    const engine::rooms::RoomClient* client = Client();
    // A connection that is kept alive in the background survives the pause, so no pause is timed.
    if (GameData::AllowBackgroundConnection() && client && client->BackgroundTimeout() > 0.1f)
        return;
    if (paused) {
        // Done on the way into the pause, while this client still runs and can reach the room.
        HighPingDetector::ForceSwitchMasterFromMe();
        pausedAt = engine::Time::realtimeSinceStartupAsDouble();
        return;
    }
    // The pause timer's observable result: a pause of the full time ends the battle as the application
    // runs again, a shorter one is cancelled by the resume.
    const std::optional<double> since = std::exchange(pausedAt, std::nullopt);
    // Empty when no start of a pause was noted. The exchange above has cleared the time, so one
    // pause can end the battle only once, and a battle already finished is not ended again.
    if (since && !isBattleFinished &&
        engine::Time::realtimeSinceStartupAsDouble() - *since >= PAUSE_END_SECONDS)
        EndBattle(EndBattleCause::ApplicationPaused);
}

void BattleController::Fields(engine::FieldVisitor& f) {
    f("bonusGetSound", bonusGetSound);
}

// Undoes what Awake set up; a controller that yielded to another one owns none of it and returns
// at once.
void BattleController::OnDestroy() {
    if (!isPrimary)
        return;
    engine::Debug::Log("BattleController.OnDestroy. Now MyVehicle is NULL...");
    MusicBox::Stop();
    instance.Reset();
    BattleRegistry::Close();
    ShellPoolManager::ClearAllPools();
    // Takes the handlers off the bus, and the next line does the same for the raw room events;
    // both point to this object.
    Subscribe(false);
    roomEvents = engine::ScopedConnection();
    GoldRush::Disactivate();
    // Forgets every registered target, not only this one, so other battle code must register again
    // for the next battle.
    Disconnect::BattleConnectManager::ClearPhotonMessageTargets();
}
