/*
 * Brings a networked object into the battle as a vehicle and takes it out again.
 * OnPhotonInstantiate does the immediate part: it reads the record, fills the battle's tables,
 * sets keys and membership and starts Joining. Joining waits for Routine, which spreads the
 * heavier set-up over several frames and sets m_isInitialized at its end. ApplyAvailability
 * carries the isAvailable flag over to physics, navigation, sound and the indicator. OnDestroy
 * stops a running set-up, withdraws what was registered with other systems and tells them the
 * vehicle has left.
 */
#include <any>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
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
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/BattleHost.h"
#include "game/battle/base/BattleReconnect.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/PhotonPropertyKey.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/BotPlaces.h"
#include "game/battle/vehicles/BotSpawnEvent.h"
#include "game/battle/vehicles/PlayerStat.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/VehicleHealth.h"
#include "game/battle/vehicles/VehicleSpawn.h"
#include "game/battle/vehicles/VehicleStream.h"
#include "game/battle/vehicles/VehicleWeapons.h"
#include "game/battle/vehicles/aiming/AimingController.h"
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

constexpr const char* MY_ODOMETER = "MyOdometer";
// Caps how fast physics pushes overlapping bodies apart, so a vehicle that appears inside another
// is not flung away.
constexpr float MAX_DEPENETRATION_VELOCITY = 5;
constexpr float SPAWN_SETTLE_SECONDS = 2;
// A profile id, "@" and the longest issuer a client takes from its server.
constexpr std::size_t MAX_ACCOUNT_BYTES = 96;

// The bot form is tried first and the player form is the fallback. The type returned here later
// decides isBot through AsBot(), and null, when neither form fits, makes OnPhotonInstantiate
// refuse the spawn.
std::shared_ptr<InstantiationDataPlayer> ParseRecord(const engine::rooms::Array& rawData) {
    if (auto bot = InstantiationDataBase::Parse<InstantiationDataBot>(rawData))
        return bot;
    return InstantiationDataBase::Parse<InstantiationDataPlayer>(rawData);
}

void WarnReplaced(const char* table, int playerId) {
    engine::Debug::LogError(
        core::Format(std::string("[VehicleController] Vehicle with ID '{0}' already exist in ") + table +
                         ". Replace with new one!",
                     playerId));
}

// The local player's vehicle after a reconnect goes on with the row the guard kept.
std::shared_ptr<PlayerStat> MakeStatistics(const TankData& record, bool isBot, bool isMain) {
    const BattleReconnect* guard = BattleRegistry::Reconnect();
    if (isMain && guard != nullptr && !guard->FirstConnect() && guard->MyLastPlayerStat()) {
        // This is a copy, so the live row can change without touching the one the guard holds.
        // Team and player id come from the new record, since a rejoin can bring different ones;
        // the other fields carry over.
        auto kept = std::make_shared<PlayerStat>(*guard->MyLastPlayerStat());
        kept->teamId = record.teamId;
        kept->playerId = record.playerId;
        return kept;
    }
    // A hidden flag is blanked when the row is made, so whoever shows the row has no country to
    // reveal.
    auto row =
        std::make_shared<PlayerStat>(record.playerId, record.teamId, record.playerLevel, record.playerName,
                                     record.hideMyFlag ? std::string() : record.country, record.vip,
                                     record.profileId, record.clanName, isBot);
    row->account = record.account;
    return row;
}

// What the owner of a player's view published as its account; empty when it named none.
std::string PublishedAccount(int actor) {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    const engine::rooms::Player* owner = room ? room->GetPlayer(actor) : nullptr;
    if (owner == nullptr)
        return {};
    const engine::rooms::Value* value =
        owner->CustomProperties().Find(std::string(Halvo::Constants::PhotonPropertyKey::ACCOUNT));
    // A value that is not a string, or is longer than the limit, counts as no account at all and
    // is not cut short: 96 bytes pass, 97 give an empty string.
    return value && value->IsString() && value->AsString().size() <= MAX_ACCOUNT_BYTES ? value->AsString()
                                                                                       : std::string();
}

}  // namespace

// Returns false when there is no view, no battle tables or no readable record, and nothing has
// been registered by then. The checks run before the tables are touched, so a refused vehicle
// leaves no entry behind.
bool VehicleSpawn::OnPhotonInstantiate(const engine::rooms::MessageInfo& info) {
    vehicle.RefreshRenderers();
    vehicle.cachedRigidbody = vehicle.gameObject()->GetComponent<engine::Rigidbody>();
    if (info.View != nullptr)
        vehicle.photonView = info.View;
    engine::rooms::NetworkView* view = vehicle.photonView.get();
    BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    BattleRegistry::VehicleDataRegistry* records = BattleRegistry::VehicleData();
    if (view == nullptr || vehicles == nullptr || records == nullptr) {
        engine::Debug::LogError("[VehicleController] No network view or no battle to spawn the vehicle in.");
        return false;
    }
    vehicle.instantiationData = ParseRecord(view->InstantiationData());
    if (!vehicle.instantiationData) {
        engine::Debug::LogError(
            core::Format("[VehicleController] Vehicle '{0}' has no valid instantiation vehicle.data.",
                         vehicle.gameObject()->name()));
        return false;
    }
    vehicle.isBot = vehicle.instantiationData->AsBot() != nullptr;
    // Answers cached before the view and the record were known are dropped here, ahead of the
    // first IsMine and IsMain calls below.
    vehicle.cachedIsMine = {};
    vehicle.cachedIsMain = {};
    // A player keeps the record this client already holds for it (a spawn after a reconnect); a bot's view
    // names no owner actor.
    auto known = vehicle.isBot ? records->end() : records->find(view->OwnerActorNr());
    // A reused record is the very object already in the table, which is why the pointer comparison
    // further down raises no warning for a reconnect. An entry holding null falls back to the
    // record just parsed.
    vehicle.data =
        known != records->end() && known->second ? known->second : vehicle.instantiationData->VehicleData();
    // The actor number replaces whatever id a player's record carried, and the account comes from
    // the local profile or the owner's published property. Both must be set before the
    // duplicate-account check and before the tables are keyed by playerId. A bot keeps the id from
    // its record.
    if (!vehicle.isBot) {
        vehicle.data->playerId = view->OwnerActorNr();
        vehicle.data->account =
            vehicle.IsMine() ? ProfileInfo::Account() : PublishedAccount(vehicle.data->playerId);
    }
    vehicle.id = vehicle.instantiationData->VehicleId();
    if (engine::Rigidbody* body = vehicle.cachedRigidbody.get()) {
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
        body->SetMaxDepenetrationVelocity(MAX_DEPENETRATION_VELOCITY);
    }
    vehicle.CollectBoundColliders();
    // Only the owning client corrects the spawn point. The position stored for the local player's
    // vehicle is read afterwards, so it includes that correction.
    if (vehicle.IsMine())
        vehicle.transform()->SetPosition(SpawnPoints::GetCorrectPosition(vehicle, nullptr));
    if (vehicle.IsMain())
        vehicle.storedVehiclePosition = vehicle.transform()->position();
    vehicle.SetIsAvailable(false);
    vehicle.SetTarget(nullptr);

    // Bots and records without a profile (0) share no one's profile; another server's player may have the
    // same profile vehicle.id.
    if (!vehicle.IsMine() && !vehicle.isBot && vehicle.data->profileId != 0 &&
        ProfileInfo::IsOwnAccount(vehicle.data->account, vehicle.data->profileId) &&
        !engine::Application::isDevelopmentBuild()) {
        Http::Manager::ReportStats("battle", "playerWithSameIdAlreadyConnected",
                                   {{"tankId", std::to_string(ProfileInfo::currentVehicle)}});
        if (BattleReconnect* manager = BattleRegistry::Reconnect())
            manager->ForcedDisconnect();
        // Returns true although the vehicle is in no table and no coroutine runs: the view was
        // valid, but this client has been told to leave the battle.
        return true;
    }

    const int playerId = vehicle.data->playerId;
    vehicle.statistics = MakeStatistics(*vehicle.data, vehicle.isBot, vehicle.IsMain());
    // The registry and the vehicle share one row, so counts that CheckAllBotStats writes later
    // show up in both.
    if (BattleRegistry::GameStatRegistry* rows = BattleRegistry::GameStat())
        rows->insert_or_assign(playerId, vehicle.statistics);
    // A second vehicle with the same id is logged and then takes the place of the first; the
    // newest one wins.
    if (vehicles->contains(playerId))
        WarnReplaced("allVehicles", playerId);
    vehicles->insert_or_assign(playerId, engine::Ref<VehicleController>(&vehicle));
    if (BattleRegistry::IsMasterClient() && !vehicle.IsMine())
        BotPlaces::ReserveForTeamsCountReduce(vehicle.data->teamId);
    if (records->contains(playerId) && records->at(playerId) != vehicle.data)
        WarnReplaced("vehicleData", playerId);
    records->insert_or_assign(playerId, vehicle.data);
    // Keys come after the id is settled, because a bot's keys end with it. Membership follows and
    // needs the data assigned above.
    vehicle.SetPropertyKeys();
    vehicle.SetMembership();
    view->AddObserved(vehicle.StreamPart());
    spawnTask = vehicle.StartCoroutine(Joining());
    return true;
}

// Routine catches its own exceptions and also returns early when the vehicle is gone, so its end
// alone proves nothing. m_isInitialized is what shows that the set-up ran through, and without it
// no joining is announced.
engine::Routine VehicleSpawn::Joining() {
    co_yield Routine();
    // The ship and the animal announce their own joining, each from its own set-up. A bot joins after its
    // brain has come, which the kind's routine gives it, so the announcement waits for the whole routine.
    if (SpawnGone() || !vehicle.m_isInitialized || GameData::IsGame(Game::DeepReign | Game::BeastQuarrels))
        co_return;
    EventInfo_I joined(vehicle.data->playerId);
    Dispatcher::Send<EventId::TankJoinedBattle>(joined);
}

// Asked after the waits in Routine and Joining, because the vehicle can be destroyed during any of
// them. OnDestroy sets the flag, and the next check ends the coroutine.
bool VehicleSpawn::SpawnGone() const {
    return vehicle.m_isDestroyed || vehicle.gameObject() == nullptr;
}

// Works in stages with a wait between them, and later stages rely on earlier ones. An exception
// abandons the remaining stages and leaves m_isInitialized as it was.
engine::Routine VehicleSpawn::Routine() {
    // A fault of one vehicle's set-up is this vehicle's; the battle goes on without it.
    try {
        co_yield nullptr;
        if (SpawnGone())
            co_return;
        vehicle.SetSuperWeaponInfo(ConsumableInfo::GetInfo(vehicle.instantiationData->SuperWeaponId()));
        if (!GameData::IsGame(Game::DeepReign))
            TakeBodyMesh();
        if (const BattleReconnect* manager = BattleRegistry::Reconnect()) {
            std::any stored;
            // The type is checked first because any_cast throws on a mismatch, which would end the
            // whole set-up. A missing value or one of another type leaves the odometer alone.
            if (manager->GetStoredValue(MY_ODOMETER, stored) && stored.type() == typeid(float))
                vehicle.odometer = std::any_cast<float>(stored);
        }
        // The limit is given in degrees and kept as a cosine: 60 degrees becomes 0.5. The cosine
        // falls as the angle grows, so a wider limit is a smaller number.
        vehicle.SetMaxShootAngleCos(std::cos(vehicle.MaxShootAngle() * std::numbers::pi_v<float> / 180.0F));
        vehicle.primaryShellInfo = GunShellInfo::UsualShell();
        vehicle.secondaryShellInfo = GunShellInfo::UsualShell();
        SetNavMeshObstacle();
        // The target pose starts at the spawned one, including the owner's correction, instead of
        // at default values.
        vehicle.correctPosition = vehicle.transform()->position();
        vehicle.correctRotation = vehicle.transform()->rotation();
        if (engine::GameObject* bumper = vehicle.Bumper())
            bumper->SetLayer(engine::LayerMask::NameToLayer(Layer::TANK_BUMPER));

        co_yield nullptr;
        if (SpawnGone())
            co_return;
        vehicle.Subscriptions();
        const engine::Transform* indicatorPoint = vehicle.IndicatorPoint();
        vehicle.indicatorDelta =
            indicatorPoint ? indicatorPoint->localPosition() : vehicle.IndicatorDeltaOffset();
        // emplace does not overwrite an existing key, so the map is emptied first to make sure
        // these weapons are the ones kept.
        vehicle.weapons.clear();
        vehicle.weapons.emplace(GunShellInfo::ShellType::Usual,
                                Weapon(vehicle, GunShellInfo::ShellType::Usual));
        if (!GameData::IsGame(Game::DeepReign)) {
            vehicle.weapons.emplace(GunShellInfo::ShellType::Missile_SACLOS,
                                    Weapon(vehicle, GunShellInfo::ShellType::Missile_SACLOS));
            vehicle.weapons.emplace(GunShellInfo::ShellType::Flare,
                                    Weapon(vehicle, GunShellInfo::ShellType::Flare));
        }
        for (auto& [type, weapon] : vehicle.weapons)
            weapon.InstantReload();

        co_yield nullptr;
        if (SpawnGone())
            co_return;
        if (vehicle.IsMain()) {
            const BattleReconnect* manager = BattleRegistry::Reconnect();
            // Armour is filled to the maximum on a first connection only; a missing guard counts
            // as one. After a reconnect this step is skipped, so returning to the battle does not
            // repair the vehicle.
            if (manager == nullptr || manager->FirstConnect()) {
                vehicle.SetArmor(vehicle.MaxArmor());
                vehicle.SetArmor();
            }
            const engine::Transform* end = vehicle.CameraEndPoint();
            const engine::Transform* forCamera = vehicle.ForCam();
            // A unit vector from the camera's place to its end point. A difference of (0, 3, -4)
            // has length 5 and becomes (0, 0.6, -0.8). Both positions are local, so the two
            // transforms need a common parent for the direction to mean anything.
            if (end != nullptr && forCamera != nullptr)
                vehicle.SetCameraTranslationAxis(
                    (end->localPosition() - forCamera->localPosition()).normalized());
            vehicle.InitConsumables(BattleRegistry::BattleInventory());
        }
        if (vehicle.ShotPoint() == nullptr)
            engine::Debug::LogWarning(core::Format("Shot point is null! {0}", vehicle.gameObject()->name()));
        // A vehicle without vehicle.renderers keeps its visibility: there is nothing to read it from.
        if (!vehicle.renderers.empty() && vehicle.renderers.front())
            vehicle.visible = vehicle.renderers.front()->enabled();
        bodykitController = VehicleLinks::bodykitVehicleId(*vehicle.gameObject(), vehicle.id);

        co_yield nullptr;
        // Counted in real time, so a changed time scale neither stretches nor shortens it.
        co_yield engine::WaitForSecondsRealtime(SPAWN_SETTLE_SECONDS);
        if (SpawnGone())
            co_return;
        if (bodykitController) {
            // A null task means there is nothing to load, and the condition below then holds at
            // once. The closure owns a share of the task, which keeps it alive during the wait.
            std::shared_ptr<Settings::MaterialsTask> loading =
                VehicleLinks::bodykitSpecialObjectsLoading(*vehicle.gameObject());
            // Named: g++ 12 releases a capturing closure made inside a co_yield once too often.
            auto loaded = [loading] { return !loading || loading->Done(); };
            co_yield engine::WaitUntil(loaded);
            if (SpawnGone())
                co_return;
        }
        // The list was first gathered at instantiation. It is gathered again because body kit
        // objects may have arrived during the waits.
        vehicle.RefreshRenderers();
        // The source is shared between the swap and the stored closure, so OnDestroy can cancel
        // the swap while this coroutine is still waiting for it.
        auto cts = std::make_shared<Settings::CancellationSource>();
        cancelMaterialsChanging = [cts] { cts->Cancel(); };
        // The swap announces the materials (150) a frame after it ends, also after a cancel.
        auto swap = QualityManager::BattleVehicleMaterialsChanging(
            vehicle.gameObject(), vehicle.data->playerId,
            static_cast<GraphicsLevel>(Settings::GraphicsLevel()), cts);
        auto swapped = [swap] { return swap->Done(); };
        co_yield engine::WaitUntil(swapped);
        // A failed swap goes to the catch below, so the vehicle gets no indicator and never counts
        // as initialized. A cancelled one is not a fault and falls through to the check for a
        // destroyed vehicle.
        if (swap->status == Settings::MaterialsTask::Status::Faulted)
            throw std::runtime_error("the material swap failed: " + swap->error);
        if (SpawnGone())
            co_return;
        if (vehicle.IsMain() || GameData::IsGame(Game::DeepReign)) {
            // A sound collection supplies the sources where there is one; otherwise engine and
            // turret get separate sources. ApplyAvailability makes the matching choice when it
            // starts or stops the engine sound.
            if (vehicle.SoundsCD() != nullptr) {
                vehicle.InitStaticAudioSources();
            } else {
                vehicle.SetEngineAudio();
                vehicle.SetTurretAudio();
            }
        }
        // The animal title marks the player's own vehicle too.
        if (!vehicle.IsMain() || GameData::IsGame(Game::BeastQuarrels)) {
            indicator = VehicleLinks::addIndicator(vehicle);
            if (indicator)
                VehicleLinks::redrawIndicatorHealthBar(vehicle.data->playerId, vehicle.data->maxArmor);
        }

        co_yield nullptr;
        if (SpawnGone())
            co_return;
        if (vehicle.isBot) {
            if (const InstantiationDataBot* bot = vehicle.instantiationData->AsBot())
                vehicle.kickBotAt = bot->KickBotAt();
            // The bot's owner publishes the starting values and the other clients read what the
            // room holds. A client that joins late therefore shows the bot's current score and
            // health.
            if (vehicle.IsMine()) {
                vehicle.SetStartBotProperties();
            } else {
                vehicle.CheckAllBotStats();
                vehicle.TryGetBotParams();
            }
        } else {
            FillVehicleData();
        }
        // Regeneration runs on the owning client alone, so the same armour is not restored by
        // several clients at once.
        if (vehicle.IsMine())
            vehicle.HealthPart().RestartRegeneration();
        vehicle.SetPrimaryFireIsOn(true);
        vehicle.SetSecondaryFireIsOn(true);

        co_yield nullptr;
        if (SpawnGone())
            co_return;
        vehicle.m_isInitialized = true;
        // Only the local player's vehicle is made available here, and only after it has been
        // lifted off an occupied spawn point. For the others this routine leaves the unavailable
        // state set at instantiation.
        if (vehicle.IsMain()) {
            if (SpawnPoints::CorrectPointForSafeSpawn(*vehicle.transform()))
                engine::Debug::LogWarning("Танк " + vehicle.gameObject()->name() +
                                          " пришлось поднять над точкой спауна, т.к. она уже была занята");
            vehicle.SetIsAvailable(true);
        }
    } catch (const std::exception& e) {
        engine::Debug::LogError(core::Format("[VehicleController] The spawn of '{0}' failed: {1}",
                                             vehicle.gameObject()->name(), engine::Debug::Escape(e.what())));
    }
}

// Feeds the owner's current properties through the host's handler for property changes, so values
// published before this vehicle was ready are applied too. If the owner has already left the room,
// nothing happens.
void VehicleSpawn::FillVehicleData() {
    BattleHost* battle = BattleRegistry::Host();
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const engine::rooms::Room* room = client ? client->CurrentRoom() : nullptr;
    const engine::rooms::NetworkView* view = vehicle.photonView.get();
    if (battle == nullptr || room == nullptr || view == nullptr)
        return;
    if (const engine::rooms::Player* owner = room->GetPlayer(view->OwnerActorNr()))
        battle->OnPlayerPropertiesChanged(owner->ActorNumber(), owner->CustomProperties());
}

void VehicleSpawn::ApplyAvailability() {
    vehicle.SetIsInParallelWorld(!vehicle.isAvailable);
    vehicle.isExploded = !vehicle.isAvailable;
    if (engine::NavMeshObstacle* obstacle = selfObstacle.get())
        obstacle->SetEnabled(vehicle.isAvailable);
    if (engine::Rigidbody* body = vehicle.cachedRigidbody.get()) {
        // Physics drives the body only when the vehicle is both owned here and available; in the
        // other three combinations it is kinematic.
        const bool kinematic = !vehicle.IsMine() || !vehicle.isAvailable;
        if (kinematic) {
            // The continuous dynamic mode is given up before the body turns kinematic, and in the
            // other branch taken up only after it stops being so. The body thus never holds both
            // settings at once on the way.
            body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
            body->SetIsKinematic(true);
        } else {
            body->SetIsKinematic(false);
            body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
        }
    }
    if (vehicle.data) {
        EventInfo_II changed(vehicle.data->playerId, vehicle.isAvailable ? 1 : 0);
        Dispatcher::Send<EventId::TankAvailabilityChanged>(changed);
    }
    if (SoundsCollectionData::Contains(vehicle.SoundsCD(), {SoundsCollectionEnum::Engine}) &&
        vehicle.audioSources.contains(SoundsCollectionEnum::Engine)) {
        if (vehicle.isAvailable)
            vehicle.AudioSourcesPlay(SoundsCollectionEnum::Engine, true);
        else
            vehicle.AudioSourcesStop(SoundsCollectionEnum::Engine, true);
    } else if (engine::AudioSource* engineSource = vehicle.engineAudio.get()) {
        // The isPlaying test keeps a repeated call from restarting the clip from its beginning.
        if (vehicle.isAvailable && !engineSource->isPlaying())
            engineSource->Play();
        else if (!vehicle.isAvailable && engineSource->isPlaying())
            engineSource->Stop();
    }
    // The turret sound is silenced here but not started again when the vehicle becomes available.
    if (engine::AudioSource* turretSource = vehicle.turretAudio.get();
        turretSource && !vehicle.isAvailable && turretSource->isPlaying())
        turretSource->Stop();
    if (indicator && vehicle.data)
        VehicleLinks::setIndicatorHidden(vehicle.data->playerId, !vehicle.isAvailable);
}

engine::NavMeshObstacle* VehicleSpawn::SelfObstacle() const {
    return selfObstacle.get();
}

void VehicleSpawn::TakeBodyMesh() {
    engine::Transform* meshTransform = vehicle.BodyMeshTransform();
    if (meshTransform == nullptr)
        return;
    // A body drawn from a document carries its mesh's box on its renderer rather than in a mesh.
    std::optional<engine::Bounds> bounds;
    // The first mesh found supplies the bounds and later ones are passed over, so several meshes
    // are not merged into one box. Inactive children are searched too.
    for (const engine::MeshFilter* filter : meshTransform->GetComponentsInChildren<engine::MeshFilter>(true))
        if (const engine::Mesh* mesh = filter->sharedMesh(); mesh != nullptr && !bounds)
            bounds = mesh->bounds;
    if (!bounds)
        if (const auto* renderer = meshTransform->GetComponentInChildren<engine::MeshRenderer>(true))
            bounds = renderer->meshBounds();
    if (!bounds)
        return;
    // The spawn distance is twice the diagonal of the box: a size of (2, 1, 2) has a diagonal of 3
    // and gives 6. Without bounds the method has already returned and both values stay unchanged.
    vehicle.SetBodyMeshBounds(*bounds);
    vehicle.SetMinDistanceToVehicleWhenSpawn(GameData::IsGame(Game::BeastQuarrels)
                                                 ? BQ_MIN_DISTANCE_TO_VEHICLE_WHEN_SPAWN
                                                 : 2 * bounds->size().magnitude());
}

void VehicleSpawn::SetNavMeshObstacle() {
    // Stored before the early return, so ApplyAvailability can switch the obstacle even when there
    // is no bumper to size it by.
    selfObstacle = vehicle.gameObject()->GetComponent<engine::NavMeshObstacle>();
    engine::NavMeshObstacle* obstacle = selfObstacle.get();
    const engine::GameObject* bumper = vehicle.Bumper();
    if (obstacle == nullptr || bumper == nullptr)
        return;
    if (const auto* box = bumper->GetComponent<engine::BoxCollider>())
        obstacle->SetSize(box->size());
    // The obstacle's centre is in the vehicle's local space. For an unrotated, unscaled vehicle at
    // (10, 0, 5), a bumper at (10, 1, 7) gives (0, 1, 2). It is set even when the bumper has no
    // box collider to take a size from.
    obstacle->SetCenter(vehicle.transform()->InverseTransformPoint(bumper->transform()->position()));
}

void VehicleSpawn::OnDestroy() {
    // Set first, so that a set-up still waiting stops at its next SpawnGone check.
    vehicle.m_isDestroyed = true;
    if (vehicle.data && vehicle.data->playerId == BattleRegistry::MyPlayerId()) {
        // The distance is handed to the reconnect guard, where Routine of a later spawn picks it
        // up under the same key.
        if (BattleReconnect* manager = BattleRegistry::Reconnect())
            manager->StoreValue(MY_ODOMETER, vehicle.odometer);
    }
    if (indicator && vehicle.data) {
        // Cleared before the removal, so a later ApplyAvailability does not address an indicator
        // that no longer exists.
        indicator = false;
        VehicleLinks::removeIndicator(vehicle.data->playerId);
    }
    vehicle.Unsubscriptions();
    if (engine::rooms::NetworkView* view = vehicle.photonView.get())
        view->RemoveObserved(vehicle.StreamPart());
    if (vehicle.isBot && vehicle.data) {
        BotSpawnEvent::RaiseRemoval(vehicle);
        // Other vehicles drop this layer from their enemy masks in OnOffLayerInTeamMask, which
        // needs the team and the layer, so the event goes out while data and ownLayer are still
        // there.
        EventInfo_II left(vehicle.data->teamId, vehicle.ownLayer);
        Dispatcher::Send<EventId::OffLayerInTeamMask>(left);
        EventInfo_I outOfTime(vehicle.data->playerId);
        Dispatcher::Send<EventId::TankOutOfTime>(outOfTime);
    }
    vehicle.aimingController.reset();
    if (vehicle.data) {
        EventInfo_I leftGame(vehicle.data->playerId);
        Dispatcher::Send<EventId::TankLeftTheGame>(leftGame);
    }
    // Set only once the material swap has begun, hence the test. It is emptied after use so the
    // cancel is not sent twice.
    if (cancelMaterialsChanging) {
        cancelMaterialsChanging();
        cancelMaterialsChanging = nullptr;
    }
    vehicle.gameObject()->SetActive(false);
}
