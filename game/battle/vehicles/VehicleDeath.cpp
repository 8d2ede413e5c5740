/*
 * Carries a vehicle through its death and back into battle. Messages about a death count only from
 * this client or the vehicle's owner; an accepted one leads to Explode, which ends availability
 * and then treats the owner's vehicle and a clone differently. A respawn starts with the choice of
 * a spawn point and goes out as a room call, and the state is reset only in the handler set by
 * RegisterRespawnCall, on each client that receives it. The rest serves the explosion's looks and
 * sound, the player's own sight and the start of a bot.
 */
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rooms/RoomClient.h"
#include "engine/roomviews/NetworkView.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/effects/EffectPoolDispatcher.h"

namespace {

// A dead clone ignores the stream's availability this long, so a state sent before the death cannot
// bring it back.
constexpr float AVAILABILITY_LOCK_SECONDS = 1;
// The bot's brain steers a body much heavier than the template's, so that rams do not toss it.
constexpr float BOT_MASS_FACTOR = 100;
// Position, rotation and restoreLife, in the order MakeRespawn sends them. A new argument has to
// be added at both ends, as a call of another length is dropped.
constexpr std::size_t RESPAWN_ARGS = 3;

}  // namespace

// Sender 0 marks a message sent locally. The actor number is compared only inside a room, where it
// identifies this client.
bool VehicleController::FromThisClient(int sender) {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    return sender == 0 ||
           (client != nullptr && client->InRoom() && sender == client->LocalActorNumber());
}

bool VehicleController::MayTellItsDeath(int sender) const {
    return FromThisClient(sender) || sender == OwnerId();
}

// Gives the victim only if both it and the killer are registered and the sender may tell of the
// death. Unknown ids end quietly in null; `warn` affects the log line alone, not the answer.
VehicleController* VehicleController::AcceptedKillVictim(const EventInfo_III& info, int sender, bool warn) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return nullptr;
    auto known = [vehicles](int playerId) -> VehicleController* {
        auto entry = vehicles->find(playerId);
        return entry == vehicles->end() ? nullptr : entry->second.get();
    };
    VehicleController* victim = known(info.int1);
    if (victim == nullptr || known(info.int2) == nullptr)
        return nullptr;
    if (victim->MayTellItsDeath(sender))
        return victim;
    if (warn)
        engine::Debug::LogWarning(core::Format(
            "[BattleController] Dropped TankKilled of vehicle {0} from actor {1}, who does not own it.",
            info.int1, sender));
    return nullptr;
}

// Availability serves as the guard: a second call for the same death finds it false and does
// nothing, so effects and sound do not repeat.
void VehicleController::Explode() {
    if (!isAvailable)
        return;
    if (VehicleLinks::battleCamera() != nullptr) {
        PlayExplosionEffect();
        PlayExplosionSound();
    }
    SetIsAvailable(false);
    engine::Debug::Log(core::Format("Vehicle_{0} exploded.", PlayerId()));
    // A clone takes its availability from its owner's stream and so needs the lock. Only the
    // owner's copy goes on to clear effects and reload its guns, which are then ready for the next
    // life.
    if (!IsMine()) {
        LockAvailabilityAsync();
        return;
    }
    CancelAllEffects();
    for (auto& [type, weapon] : weapons)
        weapon.InstantReload();
}

// Every vehicle that listens gets this message, so the id is compared first; otherwise each of
// them would warn about a death that is not its own.
void VehicleController::OnVehicleExploded(EventInfo_I& info) {
    if (info.int1 != PlayerId())
        return;
    const int sender = Dispatcher::Sender();
    if (!MayTellItsDeath(sender)) {
        engine::Debug::LogWarning(core::Format(
            "[VehicleController] Dropped VehicleExploded of vehicle {0} from actor {1}, who does not own it.",
            info.int1, sender));
        return;
    }
    Explode();
}

void VehicleController::LockAvailabilityAsync() {
    // A lock still running is stopped first. After deaths 0.6 s apart the old timer would
    // otherwise lift the new lock after only 0.4 s.
    if (availabilityLock)
        StopCoroutine(availabilityLock);
    availabilityLock = {};
    isLockedAvailability = true;
    if (gameObject()->activeInHierarchy())
        availabilityLock = StartCoroutine(LockAvailability());
}

engine::Routine VehicleController::LockAvailability() {
    // Counts real time, so a changed game speed does not shorten or stretch the lock.
    co_yield engine::WaitForSecondsRealtime(AVAILABILITY_LOCK_SECONDS);
    isLockedAvailability = false;
}

// Moves nothing itself: it picks a point for the vehicle's team and hands it to the overload that
// calls the room. Without a point it warns and the vehicle stays as it is.
void VehicleController::MakeRespawn(bool restoreLife, bool /*firstTime*/) {
    SpawnPoints* points = SpawnPoints::Instance();
    engine::Vector3 position;
    engine::Quaternion rotation;
    if (points == nullptr || !data || !points->GetRandomPoint(*this, data->teamId, position, rotation)) {
        engine::Debug::LogWarning(
            core::Format("[VehicleController] No spawn point to respawn vehicle {0} at.", PlayerId()));
        return;
    }
    MakeRespawn(position, rotation, restoreLife);
}

// Differs from the unforced version only in asking GetRandomPointForced; a failure ends the same
// way.
void VehicleController::MakeRespawnForced(bool restoreLife) {
    SpawnPoints* points = SpawnPoints::Instance();
    engine::Vector3 position;
    engine::Quaternion rotation;
    if (points == nullptr || !data ||
        !points->GetRandomPointForced(*this, data->teamId, position, rotation)) {
        engine::Debug::LogWarning(
            core::Format("[VehicleController] No spawn point to respawn vehicle {0} at.", PlayerId()));
        return;
    }
    MakeRespawn(position, rotation, restoreLife);
}

// The target includes this client, so the caller's own copy also respawns through the registered
// handler and must not be respawned separately. Without a network view nothing happens.
void VehicleController::MakeRespawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) {
    if (engine::rooms::NetworkView* view = photonView.get())
        view->RPC(RESPAWN_METHOD, engine::rooms::RpcTarget::All,
                  {BattleValues::FromVector3(position), BattleValues::FromQuaternion(rotation), restoreLife});
}

void VehicleController::RegisterRespawnCall() {
    engine::rooms::NetworkView* view = photonView.get();
    if (view == nullptr)
        return;
    // The handler can be called after the vehicle is destroyed, so it holds a Ref and checks it
    // instead of capturing `this`.
    engine::Ref<VehicleController> self(this);
    view->RegisterRpc(
        RESPAWN_METHOD, [self](const engine::rooms::Array& args, const engine::rooms::MessageInfo& info) {
            VehicleController* vehicle = self.get();
            if (vehicle == nullptr)
                return;
            if (info.Sender != 0 && info.Sender != vehicle->OwnerId()) {
                engine::Debug::LogWarning(core::Format(
                    "[VehicleController] Dropped Respawn of vehicle {0} from actor {1}, who does not own it.",
                    vehicle->PlayerId(), info.Sender));
                return;
            }
            // A wrong length leaves both values empty, and the test below then stops before it
            // reads args[2], so a short call is never read past its end.
            auto position = args.size() == RESPAWN_ARGS ? BattleValues::ToVector3(args[0]) : std::nullopt;
            auto rotation = args.size() == RESPAWN_ARGS ? BattleValues::ToQuaternion(args[1]) : std::nullopt;
            if (!position || !rotation || !args[2].IsBool()) {
                engine::Debug::LogWarning("[VehicleController] Dropped a Respawn call of another layout.");
                return;
            }
            vehicle->Respawn(*position, *rotation, args[2].AsBool());
        });
}

void VehicleController::Respawn(engine::Vector3 position, engine::Quaternion rotation, bool restoreLife) {
    if (!m_isInitialized || !data)
        return;
    if (restoreLife) {
        SetArmor(MaxArmor());
        SetArmor();
    }
    // Sent even when life is not restored, so listeners get the current hit points after every
    // respawn.
    EventInfo_II health(PlayerId(), Armor());
    Dispatcher::Send<EventId::TankHealthChanged>(health);
    const bool mine = IsMine();
    // Only the owner places the vehicle and makes it available; the other clients leave both
    // untouched here.
    if (mine)
        transform()->SetPositionAndRotation(position, rotation);
    if (engine::Transform* ownTurret = Turret())
        ownTurret->SetLocalRotation(engine::Quaternion::identity());
    // The remembered turret angle and velocity belong to the old life and are cleared along with
    // the turret's rotation, so nothing from before the death is carried over.
    lastTurretLocalRotationY = 0;
    correctVelocity = engine::Vector3::zero();
    if (mine)
        SetIsAvailable(true);
    engine::Debug::Log(core::Format("Vehicle_{0} respawned.", PlayerId()));
    // Goes out after the reset, so handlers on the owner's client already find the vehicle in
    // place and available.
    EventInfo_I respawned(PlayerId());
    Dispatcher::Send<EventId::TankRespawned>(respawned);
    if (IsMain()) {
        RemoveAllItems();
        Dispatcher::Send<EventId::MyTankRespawned>();
        AudioDispatcher::PlayClipAtPosition(respawnSound.get(), transform()->position(), transform());
    }
}

// Empties the item list and its cells together, so that no cell is left for an item that is gone.
void VehicleController::RemoveAllItems() {
    items.clear();
    VehicleLinks::removeAllItemsCells();
}

void VehicleController::PlayExplosionEffect() {
    const engine::Transform* camera = VehicleLinks::battleCamera();
    if (camera == nullptr || !explosionPrefab)
        return;
    const engine::Vector3 position = transform()->position();
    // The effect is turned from the vehicle towards the camera, so it faces the viewer wherever
    // the ship lies.
    EffectPoolDispatcher::GetFromPool(explosionPrefab.get(), position,
                                      engine::Quaternion::LookRotation(camera->position() - position));
}

void VehicleController::PlayExplosionSound() {
    if (!gameObject()->activeInHierarchy())
        return;
    // The player's own explosion sounds at the camera, any other at the vehicle. With no camera
    // the player's own stays silent.
    engine::Transform* at = IsMain() ? VehicleLinks::battleCamera() : transform();
    if (at != nullptr)
        AudioDispatcher::PlayClipAtPosition(explosionSound.get(), at->position(), at);
}

void VehicleController::DoShellExplosionAsync(GunShellInfo::ShellType shellType, engine::Vector3 position) {
    // The shell may be handed over later, when the vehicle is already gone, so the callback keeps
    // a Ref and its own copy of the position.
    engine::Ref<VehicleController> self(this);
    ShellPoolManager::GetShell(GunShellInfo::GetShellInfoForType(shellType).shellPrefabName,
                               engine::Vector3::zero(), engine::Quaternion::identity(),
                               [self, position](Shell* shell) {
                                   if (shell == nullptr)
                                       return;
                                   // A shell reused from the pool may still be marked as exploded,
                                   // so the mark is cleared before it explodes again.
                                   shell->SetExploded(false);
                                   shell->Explosion(position, true, self.get());
                               });
}

// Reacts only to this vehicle's own death: it leaves the zoom and resets the gunsight, while the
// deaths of others do not disturb the player's aim.
void VehicleController::OnTankKilledForMain(EventInfo_III& info) {
    if (info.int1 != PlayerId())
        return;
    EventInfo_B zoom(false);
    Dispatcher::Send<EventId::ZoomStateChanged>(zoom);
    ResetGunsight();
}

void VehicleController::ReanimateBot() {
    if (engine::Rigidbody* body = cachedRigidbody.get()) {
        // Taken once: a hand-over runs this again and must not weigh the body down twice.
        if (!templateMass)
            templateMass = body->mass();
        // Always computed from the stored mass: a template of 5 gives 500 on every run, whereas
        // multiplying the current mass would make it 50000 on the second.
        body->SetMass(*templateMass * BOT_MASS_FACTOR);
    }
    if (botAI != nullptr)
        botAI->StartBot();
}
