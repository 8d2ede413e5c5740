/*
 * Fires a timed burst from a gun mounted on its owner. OnInstantiate reads the duration, mounts
 * the gun, starts the end timer and subscribes to the bus; from then on Update calls Shoot
 * whenever the delay has run out. Shoot fixes direction and power at once, but the shell arrives
 * through a pool callback that hands it to ActivateShell. The timer and the owner's death both end
 * in Shutdown, which logs the hits and damage that OnDamageApplied has tallied and asks for the
 * gun's removal.
 */
#include "game/battle/vehicles/weapons/MachineGun.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/BattleItemRemoval.h"
#include "game/battle/vehicles/weapons/MountedItem.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/collections/CollectionExtensions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(MachineGun, "MachineGun");

namespace {

constexpr const char* SHUTDOWN_CALL = "Shutdown";
constexpr float SHOT_VOLUME = 1.1F;

float Now() {
    return engine::Time::time();
}

}  // namespace

void MachineGun::Awake() {
    BattleItemRemoval::Listen(*this);
}

void MachineGun::Fields(engine::FieldVisitor& f) {
    f("shellPrefabName", shellPrefabName);
    f("firstShotSounds", firstShotSounds);
    f("moreShotSounds", moreShotSounds);
    f("shotEffect", shotEffect);
    f("shotDelay", shotDelay);
}

// The order matters: StartShooting hands `duration` to its timer, so the parameters come first, or
// the burst would be timed with 0. Both early returns leave the gun idle and unsubscribed.
void MachineGun::OnInstantiate(double timestamp) {
    SuperWeapon::OnInstantiate(timestamp);
    if (!IsSetUp())
        return;
    if (!owner) {
        MountedItem::RemoveOwnerless(*this, "[MachineGun] No owner to carry the gun; the item is removed.");
        return;
    }
    ApplyParameters();
    SetPosition();
    StartShooting();
    Subscribe(true);
}

void MachineGun::ApplyParameters() {
    duration = consumableInfo->duration;
}

void MachineGun::SetPosition() {
    if (!owner)
        return;
    shotPoint = MountedItem::ShotPoint(*owner);
    MountedItem::Mount(*transform(), shotPoint.get());
}

// The first shot waits out one full delay, 0.25 s by default, as the reload time is set before any
// shell is fired.
void MachineGun::StartShooting() {
    isShooting = true;
    SetNextShotTime();
    Invoke(
        SHUTDOWN_CALL, [this] { Shutdown(); }, duration);
}

bool MachineGun::IsReloaded() const {
    return Now() > nextShotTime;
}

// Counts from the current time, not from the moment the shot was due, so a slow frame is not made
// up for: due at 10.00 but fired at 10.10, the next shot comes after 10.35.
void MachineGun::SetNextShotTime() {
    nextShotTime = Now() + shotDelay;
}

void MachineGun::Update() {
    if (isShooting && IsReloaded())
        Shoot();
}

// Used for ships that are not this client's main one. A target less than the owner's MaxShootAngle
// off the bow is shot at directly, otherwise the shell goes straight ahead: with a limit of 30
// degrees, one at 20 is aimed at and one at 40 is not.
engine::Vector3 MachineGun::GetCloneShotDirection() const {
    const engine::Vector3 forward = transform()->forward();
    const VehicleController* aimed = target.get();
    if (aimed == nullptr || !owner)
        return forward;
    const engine::Vector3 toTarget = (aimed->transform()->position() - transform()->position()).normalized();
    return engine::Vector3::Angle(toTarget, forward) < owner->MaxShootAngle() ? toTarget : forward;
}

void MachineGun::Shoot() {
    VehicleController* shooter = owner.get();
    if (shooter == nullptr)
        return;
    ++shotCount;
    const engine::Vector3 position = transform()->position();
    // The count has already been raised, so shots 1 to 3 draw from the first list and shot 4
    // onwards from the second.
    const auto& sounds = shotCount <= FIRST_SHOTS_AMOUNT ? firstShotSounds : moreShotSounds;
    lastShotSound = CollectionExtensions::GetRandomItemOrDefault(sounds);
    // Taken now and captured below, so a shell delivered late still carries the power of the
    // moment it was fired.
    const int power = CalcPower(nullptr);
    engine::Vector3 direction = transform()->forward();
    if (!shooter->IsMain())
        direction = GetCloneShotDirection();
    else if (shooter->TargetAimed())
        direction = (shooter->TargetPosition() - position).normalized();
    // Set before the pool is asked: if it waited for the callback, a slow template load would let
    // Update fire again every frame.
    SetNextShotTime();
    const engine::Quaternion rotation = engine::Quaternion::LookRotation(direction);
    // The pool may answer only after a template load: by then the gun or its owner may be gone.
    ShellPoolManager::GetShell(
        shellPrefabName, position, rotation,
        [alive = engine::Ref<MachineGun>(this), power, position, rotation](Shell* shell) {
            if (shell == nullptr)
                return;
            if (!alive || !alive->owner) {
                shell->Disactivate();
                return;
            }
            alive->ActivateShell(*shell, power, position, rotation);
        });
}

// Needs a live owner, which the pool callback checks just before calling.
void MachineGun::ActivateShell(Shell& shell, int power, engine::Vector3 position,
                               engine::Quaternion rotation) {
    VehicleController& shooter = *owner;
    // Passes the speed without its sign, so a ship reversing at -5 gives 5.
    shell.SetOwnerSpeed(std::fabs(shooter.CurrentSpeed()));
    shell.Activate(shooter, power, shooter.HitMask(), -1, SHELL_TYPE);
    if (shotEffect)
        EffectPoolDispatcher::GetFromPool(shotEffect.get(), position, rotation, true, shotPoint.get());
    if (engine::AudioSource* source = AudioDispatcher::PlayClipAtPosition(lastShotSound.get(), position))
        source->SetVolume(SHOT_VOLUME);
}

// Can be reached twice, by timer and by death. Cancelling the pending call and the `shutDown` flag
// keep the burst to one log line and one removal request.
void MachineGun::Shutdown() {
    isShooting = false;
    CancelInvoke();
    if (shutDown)
        return;
    shutDown = true;
    engine::Debug::Log(core::Format("[MachineGun] Burst of {0} shots from player {1}: {2} hits, {3} damage.",
                                    shotCount, instantiationData ? instantiationData->OwnerId : 0, hits,
                                    damageDealt));
    BattleItemRemoval::RemoveFromRoom(*this);
}

// Reacts on the owning client alone; other copies go on until their own timer or the gun's
// removal.
void MachineGun::OnTankKilled(EventInfo_III& info) {
    if (owner && info.int1 == owner->PlayerId() && BattleItemRemoval::IsOwnedHere(*this))
        Shutdown();
}

// Reads damage, attacker and shell type from slots 1 to 3 and ignores shorter or differently typed
// payloads. A payload with 12 in slot 1 adds one hit and 12 damage, provided the other two match
// this owner and shell type.
void MachineGun::OnDamageApplied(EventInfo_U& info) {
    const engine::rooms::Array& items = info.objects;
    if (!owner || items.size() < 4 || !items[1].IsInt() || !items[2].IsInt() || !items[3].IsInt())
        return;
    if (items[2].AsInt() != owner->PlayerId() || items[3].AsInt() != static_cast<int>(SHELL_TYPE))
        return;
    ++hits;
    damageDealt += items[1].AsInt();
}

// Repeating the same value does nothing, so OnDestroy may unsubscribe a gun that never got as far
// as subscribing.
void MachineGun::Subscribe(bool on) {
    if (on == subscribed)
        return;
    subscribed = on;
    if (on) {
        Dispatcher::Subscribe<EventId::TankKilled, &MachineGun::OnTankKilled>(this, TANK_KILLED_PRIORITY);
        Dispatcher::Subscribe<EventId::TankDamageApplied, &MachineGun::OnDamageApplied>(this);
    } else {
        Dispatcher::Unsubscribe<EventId::TankKilled, &MachineGun::OnTankKilled>(this);
        Dispatcher::Unsubscribe<EventId::TankDamageApplied, &MachineGun::OnDamageApplied>(this);
    }
}

void MachineGun::OnDestroy() {
    // The dispatcher was given `this`, so the handlers must go before the object does.
    Subscribe(false);
    if (!BattleItemRemoval::IsOwnedHere(*this)) {
        isShooting = false;
        CancelInvoke();
    }
}
