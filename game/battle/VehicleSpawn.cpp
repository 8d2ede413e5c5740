/*
 * Takes a networked vehicle into the battle and out again. OnPhotonInstantiate does the part that
 * cannot wait: it reads the instantiation data, picks the record, enters the vehicle in the
 * battle's registries under its player id and starts SpawnRoutine. That coroutine spreads the rest
 * over many frames and sets m_isInitialized in its last stage; until then Update skips the
 * vehicle. The vehicle may be destroyed during a pause, so the routine asks SpawnGone before it
 * goes on with a new stage. ApplyAvailability brings physics, obstacle, sounds and indicator in
 * line with isAvailable, and OnDestroy takes back the subscriptions, the observed stream, the
 * indicator and a running material swap.
 */
#include <any>
#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/app/Application.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Renderer.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "game/battle/BattleConnectManager.h"
#include "game/battle/BattleController.h"
#include "game/battle/BotDispatcher.h"
#include "game/battle/InstantiationData.h"
#include "game/battle/PhotonPropertyKey.h"
#include "game/battle/SpawnPoints.h"
#include "game/battle/TankData.h"
#include "game/battle/VehicleController.h"
#include "game/battle/VehicleHealth.h"
#include "game/battle/VehicleLinks.h"
#include "game/battle/VehicleStream.h"
#include "game/battle/aiming/AimingController.h"
#include "game/battle/bots/BotSpawnEvent.h"
#include "game/battle/stats/PlayerStat.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/data/GameDataOptions.h"
#include "game/data/Layer.h"
#include "game/data/ProfileInfo.h"
#include "game/effects/QualityManager.h"
#include "game/net/HttpManager.h"
#include "game/ui/Settings.h"

namespace {

using Halvo::Constants::Layer;

// The key that carries the odometer from one vehicle of the local player to the next: OnDestroy
// stores under it and SpawnRoutine reads it back.
constexpr const char* MY_ODOMETER = "MyOdometer";
constexpr float MAX_DEPENETRATION_VELOCITY = 5;
// Waited in real time, so a changed time scale does not stretch or shorten it.
constexpr float SPAWN_SETTLE_SECONDS = 2;
// A profile id, "@" and the longest issuer a client takes from its server.
constexpr std::size_t MAX_ACCOUNT_BYTES = 96;

// The bot form is tried first, and whether the result answers AsBot() decides isBot for the rest
// of the vehicle's life. Null means that neither form fitted, and the spawn stops there.
std::shared_ptr<InstantiationDataPlayer> ParseRecord(const engine::rooms::Array& rawData) {
    if (auto bot = InstantiationDataBase::Parse<InstantiationDataBot>(rawData))
        return bot;
    return InstantiationDataBase::Parse<InstantiationDataPlayer>(rawData);
}

// Only reports; the caller does the replacing, so this has to run before insert_or_assign
// overwrites the old entry. The table name becomes part of the format string, so it must not
// contain braces.
void WarnReplaced(const char* table, int playerId) {
    engine::Debug::LogError(
        core::Format(std::string("[VehicleController] Vehicle with ID '{0}' already exist in ") + table +
                         ". Replace with new one!",
                     playerId));
}

// The local player's vehicle after a reconnect goes on with the row the guard kept.
std::shared_ptr<PlayerStat> MakeStatistics(const TankData& record, bool isBot, bool isMain) {
    const auto* guard = Disconnect::BattleConnectManager::Instance();
    if (isMain && guard != nullptr && !guard->FirstConnect() && guard->MyLastPlayerStat()) {
        // A copy, so the guard's own row stays as it was. Team and player id come from the new
        // record, because the room may have given the player another number since; everything else
        // is carried over.
        auto kept = std::make_shared<PlayerStat>(*guard->MyLastPlayerStat());
        kept->teamId = record.teamId;
        kept->playerId = record.playerId;
        return kept;
    }
    auto row =
        std::make_shared<PlayerStat>(record.playerId, record.teamId, record.playerLevel, record.playerName,
                                     record.hideMyFlag ? std::string() : record.country, record.vip,
                                     record.profileId, record.clanName, isBot);
    row->account = record.account;
    return row;
}

// What the owner of a player's view published as its account; empty when it named none.
std::string PublishedAccount(int actor) {
    // The chain may end at any link: no client, not in a room, or an owner who has already left.
    // Each of these gives the empty account.
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    const engine::rooms::Player* owner = room ? room->GetPlayer(actor) : nullptr;
    if (owner == nullptr)
        return {};
    const engine::rooms::Value* value =
        owner->CustomProperties().Find(std::string(Halvo::Constants::PhotonPropertyKey::ACCOUNT));
    // An account that is too long counts as none instead of being cut, since a cut one could name
    // somebody else. 96 bytes pass, 97 give the empty string.
    return value && value->IsString() && value->AsString().size() <= MAX_ACCOUNT_BYTES ? value->AsString()
                                                                                       : std::string();
}

}  // namespace

// False means that the vehicle was entered in no registry. True does not promise the opposite: the
// branch that disconnects this client also returns true, before anything is registered.
bool VehicleController::OnPhotonInstantiate(const engine::rooms::MessageInfo& info) {
    RefreshRenderers();
    cachedRigidbody = gameObject()->GetComponent<engine::Rigidbody>();
    // A message without a view leaves photonView as it was, so the null check below is made on
    // whichever view the vehicle ends up with.
    if (info.View != nullptr)
        photonView = info.View;
    engine::rooms::NetworkView* view = photonView.get();
    BattleController::VehicleRegistry* vehicles = BattleController::AllVehicles();
    BattleController::VehicleDataRegistry* records = BattleController::VehicleData();
    if (view == nullptr || vehicles == nullptr || records == nullptr) {
        engine::Debug::LogError("[VehicleController] No network view or no battle to spawn the vehicle in.");
        return false;
    }
    instantiationData = ParseRecord(view->InstantiationData());
    if (!instantiationData) {
        engine::Debug::LogError(core::Format(
            "[VehicleController] Vehicle '{0}' has no valid instantiation data.", gameObject()->name()));
        return false;
    }
    isBot = instantiationData->AsBot() != nullptr;
    // Emptied after the view and isBot are set and before IsMine() and IsMain() are asked below,
    // so that no answer from an earlier state is carried over.
    cachedIsMine = {};
    cachedIsMain = {};
    // A player keeps the record this client already holds for it (a spawn after a reconnect); a bot's view
    // names no owner actor.
    auto known = isBot ? records->end() : records->find(view->OwnerActorNr());
    // An entry that exists but holds null falls back to the instantiation data too. A known record
    // is shared with the registry, not copied, so the id and account written next show there as
    // well.
    data = known != records->end() && known->second ? known->second : instantiationData->VehicleData();
    if (!isBot) {
        // The view's owner decides the player's id, whatever number the instantiation data
        // brought. For a bot both the id and the account stay as the data has them.
        data->playerId = view->OwnerActorNr();
        data->account = IsMine() ? ProfileInfo::Account() : PublishedAccount(data->playerId);
    }
    id = instantiationData->VehicleId();
    if (engine::Rigidbody* body = cachedRigidbody.get()) {
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
        body->SetMaxDepenetrationVelocity(MAX_DEPENETRATION_VELOCITY);
    }
    CollectBoundColliders();
    // Only the owner corrects the spawn place; a clone is moved to the positions its owner sends.
    if (IsMine())
        transform()->SetPosition(SpawnPoints::GetCorrectPosition(*this, nullptr));
    // Taken after the correction above. Taken before it, the shift to the corrected place would be
    // counted by the odometer as distance driven.
    if (IsMain())
        storedVehiclePosition = transform()->position();
    // Every vehicle starts unavailable. The main one is switched on at the end of SpawnRoutine, a
    // clone when its owner's newest state says so.
    SetIsAvailable(false);
    SetTarget(nullptr);

    // Bots and records without a profile (0) share no one's profile; another server's player may have the
    // same profile id.
    if (!IsMine() && !isBot && data->profileId != 0 &&
        ProfileInfo::IsOwnAccount(data->account, data->profileId) &&
        !engine::Application::isDevelopmentBuild()) {
        Http::Manager::ReportStats("battle", "playerWithSameIdAlreadyConnected",
                                   {{"tankId", std::to_string(ProfileInfo::currentVehicle)}});
        if (Disconnect::BattleConnectManager* manager = Disconnect::BattleConnectManager::Instance())
            manager->ForcedDisconnect();
        // Leaves before the registries are touched and before SpawnRoutine is started, as this
        // client is on its way out of the battle.
        return true;
    }

    const int playerId = data->playerId;
    statistics = MakeStatistics(*data, isBot, IsMain());
    // The same row object is held by the vehicle and by the registry, so a change through either
    // is seen by both.
    if (BattleController::GameStatRegistry* rows = BattleController::GameStat())
        rows->insert_or_assign(playerId, statistics);
    if (vehicles->contains(playerId))
        WarnReplaced("allVehicles", playerId);
    vehicles->insert_or_assign(playerId, engine::Ref<VehicleController>(this));
    if (Disconnect::BattleConnectManager::IsMasterClient() && !IsMine())
        BotDispatcher::ReserveForTeamsCountReduce(data->teamId);
    // Compares the pointers, not the contents. A player whose known record was reused above finds
    // the very same object here and causes no warning; a different object under the same id does.
    if (records->contains(playerId) && records->at(playerId) != data)
        WarnReplaced("vehicleData", playerId);
    records->insert_or_assign(playerId, data);
    SetPropertyKeys();
    SetMembership();
    // Paired with RemoveObserved in OnDestroy.
    view->AddObserved(*stream);
    spawnTask = StartCoroutine(SpawnRoutine());
    return true;
}

// True once OnDestroy has run or the game object is gone. SpawnRoutine must ask this after a pause
// and before it touches any component.
bool VehicleController::SpawnGone() const {
    return m_isDestroyed || gameObject() == nullptr;
}

// Each co_yield nullptr ends a stage and lets a frame pass, which keeps the set-up from landing in
// one frame. Objects such as the connect manager are fetched anew in the stage that needs them
// instead of being held across a pause. An exception ends the routine in the catch below; if it
// comes before the last stage, m_isInitialized stays unset and Update goes on skipping the
// vehicle.
engine::Routine VehicleController::SpawnRoutine() {
    // A fault of one vehicle's set-up is this vehicle's; the battle goes on without it.
    try {
        co_yield nullptr;
        if (SpawnGone())
            co_return;
        SetSuperWeaponInfo(ConsumableInfo::GetInfo(instantiationData->SuperWeaponId()));
        if (auto* manager = Disconnect::BattleConnectManager::Instance()) {
            std::any stored;
            // The type is tested first because any_cast throws on a mismatch, and that would give
            // up the whole set-up for the sake of a mileage figure.
            if (manager->GetStoredValue(MY_ODOMETER, stored) && stored.type() == typeid(float))
                odometer = std::any_cast<float>(stored);
        }
        // Degrees become a cosine once, here, so later angle tests can compare cosines directly. A
        // limit of 60 degrees gives 0.5, and a smaller angle has a larger cosine.
        SetMaxShootAngleCos(std::cos(MaxShootAngle() * std::numbers::pi_v<float> / 180.0F));
        primaryShellInfo = GunShellInfo::UsualShell();
        secondaryShellInfo = GunShellInfo::UsualShell();
        SetNavMeshObstacle();
        // The stream's Read functions leave these two untouched when an item is missing or
        // malformed, so they need a sensible start: the place where the vehicle stands.
        correctPosition = transform()->position();
        correctRotation = transform()->rotation();
        if (engine::GameObject* bumper = Bumper())
            bumper->SetLayer(engine::LayerMask::NameToLayer(Layer::TANK_BUMPER));

        co_yield nullptr;
        if (SpawnGone())
            co_return;
        Subscriptions();
        // Cleared first because emplace would keep a Usual weapon that is already there.
        weapons.clear();
        weapons.emplace(GunShellInfo::ShellType::Usual, Weapon(*this, GunShellInfo::ShellType::Usual));
        for (auto& [type, weapon] : weapons)
            weapon.InstantReload();

        co_yield nullptr;
        if (SpawnGone())
            co_return;
        if (IsMain()) {
            const Disconnect::BattleConnectManager* manager = Disconnect::BattleConnectManager::Instance();
            // Armor is filled only on a first connect, so that a reconnect does not repair the
            // vehicle. Without a manager the connect counts as the first.
            if (manager == nullptr || manager->FirstConnect()) {
                SetArmor(MaxArmor());
                SetArmor();
            }
            const engine::Transform* end = CameraEndPoint();
            const engine::Transform* forCamera = ForCam();
            // The unit direction from the ForCam point to the end point, in local coordinates.
            // From (0, 1, 0) to (0, 4, -4) the difference is (0, 3, -4) with length 5, so the axis
            // is (0, 0.6, -0.8).
            if (end != nullptr && forCamera != nullptr)
                SetCameraTranslationAxis((end->localPosition() - forCamera->localPosition()).normalized());
            InitConsumables(BattleController::BattleInventory());
        }
        if (ShotPoint() == nullptr)
            engine::Debug::LogWarning(core::Format("Shot point is null! {0}", gameObject()->name()));
        // A vehicle without renderers keeps its visibility: there is nothing to read it from.
        if (!renderers.empty() && renderers.front())
            visible = renderers.front()->enabled();
        bodykitController = VehicleLinks::bodykitVehicleId(*gameObject(), id);

        co_yield nullptr;
        co_yield engine::WaitForSecondsRealtime(SPAWN_SETTLE_SECONDS);
        if (SpawnGone())
            co_return;
        if (bodykitController) {
            // The body kit's objects load on their own schedule, and the material swap has to wait
            // for them or it would miss their renderers. A null task counts as loaded.
            std::shared_ptr<Settings::MaterialsTask> loading =
                VehicleLinks::bodykitSpecialObjectsLoading(*gameObject());
            // Named: g++ 12 releases a capturing closure made inside a co_yield once too often.
            auto loaded = [loading] { return !loading || loading->Done(); };
            co_yield engine::WaitUntil(loaded);
            if (SpawnGone())
                co_return;
        }
        // The list made in OnPhotonInstantiate may be out of date by now, as the body kit can have
        // brought renderers of its own.
        RefreshRenderers();
        auto cts = std::make_shared<Settings::CancellationSource>();
        // The closure shares ownership of the source, so OnDestroy can still cancel the swap after
        // this routine and its locals are gone.
        cancelMaterialsChanging = [cts] { cts->Cancel(); };
        auto swap = QualityManager::MaterialsSetting(
            gameObject(), static_cast<GraphicsLevel>(Settings::GraphicsLevel()), cts,
            QualityManager::RENDERER_CHANGES_PER_FRAME_VEHICLE_BATTLE);
        auto swapped = [swap] { return swap->Done(); };
        co_yield engine::WaitUntil(swapped);
        // Done() also ends the wait for a swap that failed. A fault is turned into an exception
        // and ends the set-up in the catch below, while a cancelled swap goes on to the next
        // check.
        if (swap->status == Settings::MaterialsTask::Status::Faulted)
            throw std::runtime_error("the material swap failed: " + swap->error);
        co_yield nullptr;
        if (SpawnGone())
            co_return;
        // Also after a cancelled swap: the materials the vehicle has are final either way.
        EventInfo_I materialsChanged(data->playerId);
        Dispatcher::Send<EventId::BattleVehicleMaterialsChanged>(materialsChanged);
        SetEngineAudio();
        SetTurretAudio();
        // Only vehicles other than the main one get an indicator. The flag records whether one was
        // really added, and the later hide and remove calls depend on it.
        if (!IsMain()) {
            indicator = VehicleLinks::addIndicator(*this);
            if (indicator)
                VehicleLinks::redrawIndicatorHealthBar(data->playerId, data->maxArmor);
        }

        co_yield nullptr;
        if (SpawnGone())
            co_return;
        // For a bot, the client that owns it sets the start properties and the others try to get
        // them. A player's values come from the properties its owner published in the room.
        if (isBot) {
            if (const InstantiationDataBot* bot = instantiationData->AsBot())
                kickBotAt = bot->KickBotAt();
            if (IsMine())
                SetStartBotProperties();
            else
                TryGetBotParams();
        } else {
            FillVehicleData();
        }
        if (IsMine())
            HealthPart().RestartRegeneration();
        SetPrimaryFireIsOn(true);
        SetSecondaryFireIsOn(true);

        co_yield nullptr;
        if (SpawnGone())
            co_return;
        // Set before the vehicle is made available, because Update ignores a vehicle without it.
        m_isInitialized = true;
        if (IsMain()) {
            // At least SPAWN_SETTLE_SECONDS have passed since the vehicle was placed, so another
            // one may stand there now. True means that this vehicle had to be lifted above the
            // point. This comes before SetIsAvailable(true), so the body is not released into an
            // overlap.
            if (SpawnPoints::CorrectPointForSafeSpawn(*transform()))
                engine::Debug::LogWarning("Танк " + gameObject()->name() +
                                          " пришлось поднять над точкой спауна, т.к. она уже была занята");
            SetIsAvailable(true);
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(core::Format("[VehicleController] The spawn of '{0}' failed: {1}",
                                             gameObject()->name(), engine::Debug::Escape(e.what())));
    }
}

// Rebuilds the list from nothing, so a repeated call leaves no duplicates. The argument true
// includes inactive children, so parts that are hidden now are in the list as well.
void VehicleController::RefreshRenderers() {
    renderers.clear();
    for (engine::Renderer* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
        renderers.emplace_back(renderer);
}

// Replays the owner's current properties as if they had just changed, because they may have been
// set before this vehicle existed to receive them. Without a battle, room, view or owner it does
// nothing.
void VehicleController::FillVehicleData() {
    BattleController* battle = BattleController::Instance();
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    const engine::rooms::NetworkView* view = photonView.get();
    if (battle == nullptr || room == nullptr || view == nullptr)
        return;
    if (const engine::rooms::Player* owner = room->GetPlayer(view->OwnerActorNr()))
        battle->OnPlayerPropertiesChanged(owner->ActorNumber(), owner->CustomProperties());
}

// The flag makes a second call harmless, where handlers would otherwise be added twice. After
// OnDestroy it refuses, so a late stage of the set-up cannot tie a dead vehicle to the bus.
void VehicleController::Subscriptions() {
    if (m_isDestroyed || subscribed)
        return;
    subscribed = true;
    Dispatcher::Subscribe<EventId::TargetAimed, &VehicleController::OnTargetAimed>(this);
    Dispatcher::Subscribe<EventId::TankTakesDamage, &VehicleController::OnVehicleTakesDamage>(this, 2);
    Dispatcher::Subscribe<EventId::NowImMaster, &VehicleController::OnIamMaster>(this);
    Dispatcher::Subscribe<EventId::NewLayerInTeamMask, &VehicleController::OnNewLayerInTeamMask>(this);
    Dispatcher::Subscribe<EventId::OffLayerInTeamMask, &VehicleController::OnOffLayerInTeamMask>(this);
    Dispatcher::Subscribe<EventId::ShellHit, &VehicleController::OnShellHit>(this);
    Dispatcher::Subscribe<EventId::BattleSettingsSubmited, &VehicleController::OnBattleSettingsSubmited>(
        this);
    Dispatcher::Subscribe<EventId::MainTankAppeared, &VehicleController::OnMainTankAppeared>(this);
    Dispatcher::Subscribe<EventId::VehicleExploded, &VehicleController::OnVehicleExploded>(this);
    Dispatcher::Subscribe<EventId::SwitchMasterFromMe, &VehicleController::OnSwitchMasterFromMe>(this);
    // These three concern the local player alone: the reconnect, the kills and the loss of a
    // target that leaves.
    if (IsMain()) {
        Dispatcher::Subscribe<EventId::BeforeReconnecting, &VehicleController::OnReconnect>(this);
        Dispatcher::Subscribe<EventId::TankKilled, &VehicleController::OnTankKilledForMain>(this);
        Dispatcher::Subscribe<EventId::TankLeftTheGame, &VehicleController::OnVehLeavesForMain>(this);
    }
}

// Mirrors Subscriptions, and a handler added there needs its line here, or the bus would go on
// calling a destroyed vehicle. The main-only handlers are removed without asking IsMain(), so the
// result does not depend on its answer at this late point.
void VehicleController::Unsubscriptions() {
    subscribed = false;
    Dispatcher::Unsubscribe<EventId::TargetAimed, &VehicleController::OnTargetAimed>(this);
    Dispatcher::Unsubscribe<EventId::TankTakesDamage, &VehicleController::OnVehicleTakesDamage>(this);
    Dispatcher::Unsubscribe<EventId::NowImMaster, &VehicleController::OnIamMaster>(this);
    Dispatcher::Unsubscribe<EventId::NewLayerInTeamMask, &VehicleController::OnNewLayerInTeamMask>(this);
    Dispatcher::Unsubscribe<EventId::OffLayerInTeamMask, &VehicleController::OnOffLayerInTeamMask>(this);
    Dispatcher::Unsubscribe<EventId::ShellHit, &VehicleController::OnShellHit>(this);
    Dispatcher::Unsubscribe<EventId::BattleSettingsSubmited, &VehicleController::OnBattleSettingsSubmited>(
        this);
    Dispatcher::Unsubscribe<EventId::MainTankAppeared, &VehicleController::OnMainTankAppeared>(this);
    Dispatcher::Unsubscribe<EventId::VehicleExploded, &VehicleController::OnVehicleExploded>(this);
    Dispatcher::Unsubscribe<EventId::SwitchMasterFromMe, &VehicleController::OnSwitchMasterFromMe>(this);
    Dispatcher::Unsubscribe<EventId::BeforeReconnecting, &VehicleController::OnReconnect>(this);
    Dispatcher::Unsubscribe<EventId::TankKilled, &VehicleController::OnTankKilledForMain>(this);
    Dispatcher::Unsubscribe<EventId::TankLeftTheGame, &VehicleController::OnVehLeavesForMain>(this);
}

// Derives everything from isAvailable and data, so it can be called again at any time; the sounds
// are switched only when their state differs. isExploded is the exact opposite of isAvailable, and
// MoveClone reads it to place a clone directly instead of interpolating.
void VehicleController::ApplyAvailability() {
    SetIsInParallelWorld(!isAvailable);
    isExploded = !isAvailable;
    if (engine::NavMeshObstacle* obstacle = selfObstacle.get())
        obstacle->SetEnabled(isAvailable);
    if (engine::Rigidbody* body = cachedRigidbody.get()) {
        // Physics drives the body only for an available vehicle of this client. A clone is always
        // kinematic, since its place comes from the stream.
        const bool kinematic = !IsMine() || !isAvailable;
        if (kinematic) {
            // The two branches work in opposite order on purpose: speculative mode is set before
            // the body turns kinematic, and dynamic mode only after it has stopped being so.
            // ContinuousDynamic is thus never set on a kinematic body here.
            body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
            body->SetIsKinematic(true);
        } else {
            body->SetIsKinematic(false);
            body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
        }
    }
    if (data) {
        EventInfo_II changed(data->playerId, isAvailable ? 1 : 0);
        Dispatcher::Send<EventId::TankAvailabilityChanged>(changed);
    }
    if (engine::AudioSource* engineSource = engineAudio.get()) {
        if (isAvailable && !engineSource->isPlaying())
            engineSource->Play();
        else if (!isAvailable && engineSource->isPlaying())
            engineSource->Stop();
    }
    // Unlike the engine sound, the turret's is only stopped here; becoming available does not
    // start it.
    if (engine::AudioSource* turretSource = turretAudio.get();
        turretSource && !isAvailable && turretSource->isPlaying())
        turretSource->Stop();
    if (indicator && data)
        VehicleLinks::setIndicatorHidden(data->playerId, !isAvailable);
}

engine::NavMeshObstacle* VehicleController::SelfObstacle() const {
    return selfObstacle.get();
}

// Fits the navigation obstacle to the bumper. Without a box collider the obstacle keeps its size
// but is still centred on the bumper.
void VehicleController::SetNavMeshObstacle() {
    selfObstacle = gameObject()->GetComponent<engine::NavMeshObstacle>();
    engine::NavMeshObstacle* obstacle = selfObstacle.get();
    const engine::GameObject* bumper = Bumper();
    if (obstacle == nullptr || bumper == nullptr)
        return;
    if (const auto* box = bumper->GetComponent<engine::BoxCollider>())
        obstacle->SetSize(box->size());
    // The centre is wanted in the vehicle's own space. For an unrotated, unscaled vehicle at (10,
    // 0, 5) and a bumper at (10, 1, 6) it is (0, 1, 1).
    obstacle->SetCenter(transform()->InverseTransformPoint(bumper->transform()->position()));
}

void VehicleController::OnDestroy() {
    // Set first, so that a waiting SpawnRoutine stops and Subscriptions refuses, whatever the
    // events sent below set off.
    m_isDestroyed = true;
    if (data && data->playerId == BattleController::MyPlayerId()) {
        if (auto* manager = Disconnect::BattleConnectManager::Instance())
            manager->StoreValue(MY_ODOMETER, odometer);
    }
    if (indicator && data) {
        // Cleared along with the indicator, so ApplyAvailability no longer tries to hide one that
        // is gone.
        indicator = false;
        VehicleLinks::removeIndicator(data->playerId);
    }
    // Done before the events below are sent, so the vehicle does not react to the news of its own
    // departure.
    Unsubscriptions();
    if (engine::rooms::NetworkView* view = photonView.get())
        view->RemoveObserved(*stream);
    // A bot first gives back its layer in the team mask and reports TankOutOfTime; the
    // TankLeftTheGame further down is sent for players and bots alike.
    if (isBot && data) {
        BotSpawnEvent::RaiseRemoval(*this);
        EventInfo_II left(data->teamId, ownLayer);
        Dispatcher::Send<EventId::OffLayerInTeamMask>(left);
        EventInfo_I outOfTime(data->playerId);
        Dispatcher::Send<EventId::TankOutOfTime>(outOfTime);
    }
    aimingController.reset();
    if (data) {
        EventInfo_I leftGame(data->playerId);
        Dispatcher::Send<EventId::TankLeftTheGame>(leftGame);
    }
    // A swap may still be working on this object's renderers. The function is dropped after use,
    // so it runs once at most.
    if (cancelMaterialsChanging) {
        cancelMaterialsChanging();
        cancelMaterialsChanging = nullptr;
    }
    gameObject()->SetActive(false);
}

void VehicleController::MarkActivity(std::string_view /*cause*/) {
    // Only the main vehicle's clock runs: a clock at zero needs no question, and a steering ship asks
    // every step.
    if (inactivityTime != 0 && IsMain())
        inactivityTime = 0;
}

void VehicleController::OnReconnect(EventInfo_SimpleEvent&) {
    CancelAllEffects();
}

// int1 is the player id that OnDestroy sends with TankLeftTheGame. The gunsight is reset only when
// that player is the current target, so other departures do not disturb the aim.
void VehicleController::OnVehLeavesForMain(EventInfo_I& info) {
    const VehicleController* current = Target();
    if (current != nullptr && current->data && current->data->playerId == info.int1)
        ResetGunsight();
}
