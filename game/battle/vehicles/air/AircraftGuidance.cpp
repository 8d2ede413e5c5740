/*
 * Chooses an aircraft's target, runs the missile lock-on and fires guns and missiles. Aiming keeps
 * or replaces the target, and a new one sends TargetAimed, whose handler restarts the lock-on
 * routine. A complete lock lets the fire button through to UseSecondaryWeapon, which only sends an
 * event; the launch itself happens in the handler of that event, after its contents are checked.
 * Shells arrive from the pool through callbacks, so a shot may finish after its aircraft is gone,
 * and a shell that cannot be used goes back to the pool.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/anim/Animation.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Physics.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/battle/vehicles/air/AircraftController.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/GameData.h"
#include "game/data/NonConsumableInfo.h"
#include "game/effects/EffectPoolDispatcher.h"

namespace {

constexpr float NEAR_ONE = 0.000001F;
// Below this the lead solver has no real root.
constexpr float MIN_DISCRIMINANT = 0.1F;
// The reciprocal of the longest time to intercept the solver takes.
constexpr float MIN_INTERCEPT_RATE = 0.0001F;
// The guided-missile battle item, whose record sets a launched missile's flight.
constexpr int GUIDED_MISSILE_ITEM = 2;
// How far from a target's aim bounds an announced aim point may lie, in sizes of the bounds; and the least
// reach, for a target without bounds.
constexpr float AIM_POINT_REACH = 2;
constexpr float MIN_AIM_POINT_REACH = 1;

// The guidance routines clamp progress to 1, so the tolerance covers rounding and not an
// overshoot.
bool Complete(float progress) {
    return std::fabs(progress - 1) < NEAR_ONE;
}

// Guards the cast of a number taken from an event. It relies on Usual being the lowest value of
// the enumeration, Drone the highest, and no gaps lying between them.
bool IsKnownShellType(int value) {
    return value >= static_cast<int>(GunShellInfo::ShellType::Usual) &&
           value <= static_cast<int>(GunShellInfo::ShellType::Drone);
}

// Gives null when there is no registry, when the player is not in it, and when the entry no longer
// holds a vehicle, so callers have a single case to test.
VehicleController* RegisteredVehicle(int playerId) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return nullptr;
    const auto found = vehicles->find(playerId);
    return found == vehicles->end() ? nullptr : found->second.get();
}

// The aim point, in the target's frame, lies on the target or near it: within twice its aim bounds (its
// body's bounds when it has no aim colliders) around their centre.
bool IsNearTarget(const VehicleController& target, engine::Vector3 aimPointLocalToTarget) {
    const engine::Vector3 world = target.transform()->TransformPoint(aimPointLocalToTarget);
    engine::Vector3 centre = target.transform()->TransformPoint(target.boundsBody.center());
    // Half the diagonal of the bounds: a box of 10 by 2 by 8 has extents (5, 1, 4) and a radius of
    // about 6.5, which accepts aim points up to 13 from the centre.
    float radius = target.boundsBody.extents().magnitude();
    if (const std::optional<engine::Bounds> aimBounds = target.GetEntireAimBounds()) {
        centre = aimBounds->center();
        radius = aimBounds->extents().magnitude();
    }
    return engine::Vector3::Distance(world, centre) <=
           std::max(radius * AIM_POINT_REACH, MIN_AIM_POINT_REACH);
}

// The battle screen is there: the lock-on runs only with it.
bool HasBattleScreen() {
    return GameData::battleGui().has_value();
}

}  // namespace

// Asks the radar hook at each call, so the searches take the value once and pass it along.
float AircraftController::MaxAimDistance() const {
    return VehicleLinks::radarVisibleDistance() / AIM_DISTANCE_FACTOR;
}

bool AircraftController::TargetCanBeCaptured(VehicleController* vehicle, float& bestSqrDistance) const {
    return TargetCanBeCaptured(vehicle, bestSqrDistance, MaxAimDistance());
}

// Applies its tests from the cheapest to the ray cast. bestSqrDistance goes both ways: it is the
// limit to beat and, on success alone, becomes this vehicle's squared distance. A refused vehicle
// leaves it as it was, so one variable can be carried through a whole search.
bool AircraftController::TargetCanBeCaptured(VehicleController* vehicle, float& bestSqrDistance,
                                             float reach) const {
    if (vehicle == nullptr || vehicle == this || !vehicle->IsAvailable())
        return false;
    const engine::Vector3 from = transform()->position();
    const engine::Vector3 d = vehicle->transform()->position() - from;
    const float distance = d.magnitude();
    const float sqrDistance = distance * distance;
    // Most vehicles lie beyond the reach or the best so far, which costs less to tell than a friend.
    if (distance > reach || sqrDistance > bestSqrDistance || AreFriends(vehicle, this))
        return false;
    const engine::Vector3 direction = d.normalized();
    // Both vectors have length 1, so the product is the cosine of the angle off the gun's line; a
    // larger minimum means a narrower cone.
    if (engine::Vector3::Dot(ShotPoint()->forward(), direction) < minAimAngleCos)
        return false;
    engine::RaycastHit hit;
    // A ray that meets nothing counts as a clear view. If it meets something, that must be this
    // very vehicle; terrain or another vehicle in between refuses the target.
    if (engine::Physics::Raycast(from, direction, hit, distance, HitMask())) {
        VehicleController* hitVehicle = nullptr;
        if (!TryGetHitTarget(hit, hitVehicle) || hitVehicle != vehicle)
            return false;
    }
    bestSqrDistance = sqrDistance;
    return true;
}

// Each accepted vehicle lowers the limit for those after it, so the last one accepted is the
// nearest. At equal distance the later one wins. The refused vehicle is one the caller has already
// tested, and passing it over saves a second ray cast.
VehicleController* AircraftController::NearestCapturable(float& bestSqrDistance, float reach,
                                                         const VehicleController* refused) const {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    if (vehicles == nullptr)
        return nullptr;
    VehicleController* nearest = nullptr;
    for (const auto& [playerId, vehicle] : *vehicles)
        if (vehicle.get() != refused && TargetCanBeCaptured(vehicle.get(), bestSqrDistance, reach))
            nearest = vehicle.get();
    return nearest;
}

// Searches without touching the current target, so a copy can use it to lead its shots.
VehicleController* AircraftController::GetPossibleTarget() const {
    float best = sqrMaxAimDistance;
    return NearestCapturable(best, MaxAimDistance(), nullptr);
}

void AircraftController::Aiming() {
    float best = sqrMaxAimDistance;
    VehicleController* current = Target();
    // Nothing the search asks changes the reach, and a refused target is refused again at any lower best.
    const float reach = MaxAimDistance();
    // The current target stays the target while it can be captured, even with a nearer one about.
    VehicleController* aimed =
        TargetCanBeCaptured(current, best, reach) ? current : NearestCapturable(best, reach, current);
    if (aimed == nullptr) {
        ResetGunsight();
        return;
    }
    // Set on each pass, also for an unchanged target, so that the aim follows a moving vehicle.
    SetAimPoint(AimPointInfo(aimed->transform()->position(), aimed));
    SetTargetPosition(aimed->transform()->position());
    const AimingHooks& hooks = AimingHooks::Current();
    // Whichever search succeeded has left the squared distance of the aimed vehicle in best, hence
    // the root.
    if (!IsBot() && hooks.showGunSightForWorld)
        hooks.showGunSightForWorld(TargetPosition(), std::sqrt(best));
    // An unchanged target ends here. Announcing it again would restart the lock-on at each pass,
    // and the progress would never reach 1.
    if (aimed == current)
        return;
    if (current != nullptr)
        ResetGunsight();
    // The old target is dropped first, so the event and the mark below concern the new one alone.
    SetTarget(aimed);
    if (!IsBot() && hooks.setMarked)
        hooks.setMarked(*aimed, true);
    EventInfo_IIB info(PlayerId(), aimed->PlayerId(), true);
    Dispatcher::Send<EventId::TargetAimed>(info);
}

bool AircraftController::IsRequirePrimaryFire() {
    if (!TargetAimed() || isWindowOnScreen())
        return false;
    const float reach = MaxAimDistance();
    // Compares squares to save a root: at a reach of 100, a point 80 away gives 6400 against
    // 10000.
    return (AimPoint().point - transform()->position()).sqrMagnitude() < reach * reach;
}

// The shot is registered at once and not when the shell arrives, so the gun's rate holds however
// long the pool takes. A shot that fails later has still used up its turn.
bool AircraftController::PrimaryFire() {
    Weapon* gun = GetWeapon(DefaultShellType());
    if (gun == nullptr || !gun->IsReady())
        return false;
    gun->RegisterShot();
    DoPrimaryFireAsync();
    return true;
}

void AircraftController::DoPrimaryFireAsync() {
    if (shootEffectPoints.empty()) {
        engine::Debug::LogError(core::Format(
            "[AircraftController] {0} has no shot point: the shot is not fired.", gameObject()->name()));
        return;
    }
    // The callback may run after the aircraft is destroyed. The reference then yields null, and
    // the shell goes back to the pool instead of being lost.
    engine::Ref<AircraftController> self(this);
    ShellPoolManager::GetShell(primaryShellInfo.shellPrefabName, [self](Shell* shell) {
        if (shell == nullptr)
            return;
        if (AircraftController* aircraft = self.get())
            aircraft->FirePrimaryShell(*shell);
        else
            ShellPoolManager::ReturnToPool(*shell);
    });
}

void AircraftController::FirePrimaryShell(Shell& shell) {
    if (engine::Animation* animation = shootAnimation.get())
        animation->Play();
    // Several shots may wait for their shells at once: the point is taken as each one arrives.
    const int count = static_cast<int>(shootEffectPoints.size());
    // Keeps a stored index usable whatever the length of the list. The points then take turns:
    // with two of them the index runs 0, 1, 0.
    const int index = std::clamp(currentShotPointIndex, 0, count - 1);
    currentShotPointIndex = (index + 1) % count;
    engine::Transform* point = shootEffectPoints[static_cast<std::size_t>(index)].get();
    if (point == nullptr) {
        engine::Debug::LogError("[AircraftController] A shot point is missing: the shot is not fired.");
        // The shell was already handed over, so this early exit has to return it. The index has
        // moved on, so the next shot tries the next point.
        ShellPoolManager::ReturnToPool(shell);
        return;
    }
    // The owner leads its locked target. A copy looks for a likely target itself, so its bullets
    // may take a slightly different course.
    engine::Vector3 direction =
        IsMine() ? GetLocalShotDirection(*point, shell) : GetCloneShotDirection(*point, shell);
    // Without a lead the bullet flies where the gun points.
    if (direction == engine::Vector3::zero())
        direction = point->forward();
    // Needs a direction that is not zero, which the fallback to the gun's forward provides when no
    // intercept was found.
    const engine::Quaternion rotation = engine::Quaternion::LookRotation(direction, engine::Vector3::up());
    const engine::Vector3 position = point->position();
    if (shotPrefab)
        EffectPoolDispatcher::GetFromPool(shotPrefab.get(), position, point->rotation(), true, point, false);
    continuousFire = primaryShellInfo.continuousFire;
    shell.SetOwnerSpeed(std::fabs(currentSpeed));
    shell.SetPositionAndRotation(position, rotation);
    // The -1 stands where a missile passes its target's id: a bullet has none.
    shell.Activate(*this, Attack(), HitMask(), -1, GunShellInfo::ShellType::Usual);
    PlayShotSound(shell, position);
}

void AircraftController::PlayShotSound(const Shell& shell, engine::Vector3 position) {
    const SoundsCollectionData* sounds = shell.SoundsCD();
    if (sounds == nullptr)
        return;
    SoundEventsKit kit = sounds->Kit(SoundsCollectionEnum::Shot);
    // A kit without a default event stays silent, and no player is requested for it.
    if (kit.Auto(SoundEventsEnum::Default, Halvo::ObjectEnum::Unknown, 0).IsNotEmpty())
        AudioDispatcher::Player3d(position).Play(kit, engine::Time::time());
}

// Uses the position stored by Aiming, together with the target's velocity at this moment.
engine::Vector3 AircraftController::GetLocalShotDirection(const engine::Transform& shotPoint,
                                                          const Shell& shell) const {
    const VehicleController* target = Target();
    if (target == nullptr)
        return shotPoint.forward();
    return CalculateShotDirection(TargetPosition(), target->Velocity(), shotPoint.position(), shell.speed);
}

// Reads the position from the target found here, as the stored one belongs to the owner's aiming.
engine::Vector3 AircraftController::GetCloneShotDirection(const engine::Transform& shotPoint,
                                                          const Shell& shell) const {
    const VehicleController* target = GetPossibleTarget();
    if (target == nullptr)
        return shotPoint.forward();
    return CalculateShotDirection(target->transform()->position(), target->Velocity(), shotPoint.position(),
                                  shell.speed);
}

// Finds where to shoot so that shell and target meet. With u = 1 / time, the shell's velocity is d
// * u + targetVelocity, and its length must equal shellSpeed, which gives dd * u^2 + 2 * dv * u +
// (v^2 - s^2) = 0. For a target 100 ahead moving sideways at 30 and a shell of speed 50, the
// discriminant is 16,000,000, u is 4000 / 10000 = 0.4, the time 2.5 s and the result (40, 30), of
// length 50.
engine::Vector3 AircraftController::CalculateShotDirection(engine::Vector3 targetPosition,
                                                           engine::Vector3 targetVelocity,
                                                           engine::Vector3 shotPosition, float shellSpeed) {
    const engine::Vector3 d = targetPosition - shotPosition;
    const float dv = engine::Vector3::Dot(d, targetVelocity);
    const float dd = d.sqrMagnitude();
    const float discriminant = dv * dv - (targetVelocity.sqrMagnitude() - shellSpeed * shellSpeed) * dd;
    // Also catches a target at the muzzle itself: d is then zero, the discriminant is 0, and the
    // divisions by dd below are never reached.
    if (discriminant < MIN_DISCRIMINANT) {
        engine::Debug::LogError(SHELL_TOO_SLOW);
        return engine::Vector3::zero();
    }
    // u is the reciprocal of the time to intercept; the later root is the larger one.
    const float root = std::sqrt(discriminant);
    const float u1 = (-dv - root) / dd;
    const float u2 = (root - dv) / dd;
    // A negative rate is a meeting in the past, and one below 0.0001 lies more than 10,000 seconds
    // ahead. The zero vector tells the caller to shoot straight.
    if (u1 < MIN_INTERCEPT_RATE && u2 < MIN_INTERCEPT_RATE) {
        engine::Debug::LogError(SHELL_CANNOT_REACH);
        return engine::Vector3::zero();
    }
    // The larger rate is the shorter time, so the earliest meeting is taken.
    return d * std::max(u1, u2) + targetVelocity;
}

void AircraftController::OnTargetAimed(EventInfo_IIB& info) {
    // The event names the aiming player, so targets picked by other vehicles must not restart this
    // aircraft's lock.
    if (!IsMine() || !data || info.int1 != data->playerId)
        return;
    RestartGuidance();
}

void AircraftController::RestartGuidance() {
    // One lock-on is restarted and the other keeps its progress; which one depends on whether the
    // super weapon is in use.
    if (VehicleLinks::isSuperWeaponUse())
        RestartSuperWeaponGuidance();
    else
        RestartRocketGuidance();
}

// Brings the missile lock back to zero, and starts it again if there is a target. It runs on a new
// target and after each accepted launch. On a copy it returns at once.
void AircraftController::RestartRocketGuidance() {
    if (!IsMine() || !HasBattleScreen())
        return;
    MissileAimProgress = 0;
    // A bot owned by this player passes the ownership test too, but the lock bar belongs to the
    // player alone.
    if (!IsBot())
        VehicleLinks::setLockProgress(0);
    // A routine left running would add to the same progress as the new one, and the lock would
    // complete in about half the time.
    if (missileGuidanceRoutine) {
        StopCoroutine(missileGuidanceRoutine);
        missileGuidanceRoutine = {};
    }
    // Sent on each restart, so listeners drop a lock that was complete, also when no new target
    // follows.
    EventInfo_IB cleared(PlayerId(), false);
    Dispatcher::Send<EventId::SACLOSAimed>(cleared);
    if (IsAvailable() && TargetAimed())
        missileGuidanceRoutine = StartCoroutine(MissileGuidance());
}

// Works as the missile's restart does, with its own progress, routine and event. The displayed
// lock progress is shared by both.
void AircraftController::RestartSuperWeaponGuidance() {
    if (!IsMine() || !HasBattleScreen())
        return;
    SuperWeaponAimProgress = 0;
    if (!IsBot())
        VehicleLinks::setLockProgress(0);
    if (superWeaponGuidanceRoutine) {
        StopCoroutine(superWeaponGuidanceRoutine);
        superWeaponGuidanceRoutine = {};
    }
    EventInfo_IB cleared(PlayerId(), false);
    Dispatcher::Send<EventId::SuperWeaponAimed>(cleared);
    if (IsAvailable() && TargetAimed())
        superWeaponGuidanceRoutine = StartCoroutine(SuperWeaponGuidance());
}

// Adds the frame's share of the aiming time: with 4 s and frames of 0.02 s that is 0.005, so 200
// frames fill it. The duration is read anew each frame, so a change takes effect in the middle of
// a lock.
engine::Routine AircraftController::MissileGuidance() {
    while (MissileAimProgress < 1) {
        MissileAimProgress =
            engine::Mathf::Clamp01(MissileAimProgress + engine::Time::deltaTime() / MissileAimingDuration());
        if (!IsBot())
            VehicleLinks::setLockProgress(MissileAimProgress);
        co_yield nullptr;
    }
    // Reached one frame after the progress hits 1, because the loop yields once more.
    // IsAimedSACLOSMissile already answers true in that frame.
    EventInfo_IB locked(PlayerId(), true);
    Dispatcher::Send<EventId::SACLOSAimed>(locked);
}

engine::Routine AircraftController::SuperWeaponGuidance() {
    while (SuperWeaponAimProgress < 1) {
        SuperWeaponAimProgress = engine::Mathf::Clamp01(
            SuperWeaponAimProgress + engine::Time::deltaTime() / SuperWeaponAimingDuration());
        if (!IsBot())
            VehicleLinks::setLockProgress(SuperWeaponAimProgress);
        co_yield nullptr;
    }
    EventInfo_IB locked(PlayerId(), true);
    Dispatcher::Send<EventId::SuperWeaponAimed>(locked);
}

float AircraftController::MissileAimingDuration() const {
    return BattleValues::MissileAimingDuration();
}

// The item's capture time comes on top of the minimum; without a shown item the minimum alone
// applies, so the divisor of the routine is never taken from a missing record.
float AircraftController::SuperWeaponAimingDuration() const {
    const ConsumableInfo* shown = VehicleLinks::superWeaponButtonInfo();
    return shown != nullptr ? shown->captureTime + MIN_SUPER_WEAPON_AIMING_DURATION
                            : MIN_SUPER_WEAPON_AIMING_DURATION;
}

bool AircraftController::IsAimedSACLOSMissile() const {
    return Complete(MissileAimProgress);
}

bool AircraftController::IsSuperWeaponAimed() const {
    return Complete(SuperWeaponAimProgress);
}

bool AircraftController::FireButtonPressed() {
    const VehicleControls* input = controls();
    if (input == nullptr)
        return false;
    // Set by the last shell fired. With continuous fire a held button counts in each frame,
    // otherwise only the frame of the press does.
    if (continuousFire)
        return input->GetButton("Fire Primary") || input->GetButton("Launch Flare");
    return input->GetButtonDown("Fire Primary") || input->GetButtonDown("Launch Flare");
}

bool AircraftController::IsRequireSecondaryFire() {
    // A complete lock does not expire by itself, so the press may come at any time until a restart
    // clears the progress.
    return IsAimedSACLOSMissile() && FireButtonPressed() && !isWindowOnScreen();
}

bool AircraftController::IsRequireSuperWeaponFire() {
    return IsSuperWeaponAimed() && FireButtonPressed() && !isWindowOnScreen();
}

// Launches nothing here. The event goes to all, this aircraft included, and the handler does the
// launching, so the owner and the copies run the same path.
void AircraftController::UseSecondaryWeapon(GunShellInfo::ShellType shellType) {
    const VehicleController* target = Target();
    if (!data || target == nullptr)
        return;
    MarkActivity("Use secondary weapon");
    // The aim point travels in the target's own frame, so it stays on the same part of the target
    // even where that target stands or faces a little differently.
    EventInfo_IIIV info(data->playerId, static_cast<int>(shellType), target->PlayerId(),
                        AimPointLocalToTarget());
    Dispatcher::Send<EventId::SecondaryWeaponUsed>(info, Dispatcher::EventTargetType::ToAll);
}

// Checks what an event claims before anything acts on it: its sender, the shell kind, the weapon,
// the target and the aim point. The handler relies on the weapon test, as it uses the result of
// GetWeapon without asking again.
bool AircraftController::IsAcceptableLaunch(const EventInfo_IIIV& info) const {
    if (!FromOwner("A missile launch"))
        return false;
    const VehicleController* target = RegisteredVehicle(info.int3);
    // The order matters: the kind is checked before the cast, and the target is known to exist
    // before its bounds are asked for.
    if (IsKnownShellType(info.int2) &&
        GetWeapon(static_cast<GunShellInfo::ShellType>(info.int2)) != nullptr && target != nullptr &&
        BattleValues::IsFinite(info.vector) && IsNearTarget(*target, info.vector))
        return true;
    engine::Debug::LogWarning(core::Format(
        "A missile launch of vehicle {0} of shell kind {1} at target {2} and an unusable point is ignored.",
        PlayerId(), info.int2, info.int3));
    return false;
}

void AircraftController::OnSecondaryWeaponUsed(EventInfo_IIIV& info) {
    if (!data || info.int1 != data->playerId || !IsAcceptableLaunch(info))
        return;
    const auto shellType = static_cast<GunShellInfo::ShellType>(info.int2);
    // A missile still reloading stays in its rack; the lock stays complete, so the owner asks again.
    if (shellType == GunShellInfo::ShellType::Missile_SACLOS && !GetWeapon(shellType)->IsReady())
        return;
    // Clears the lock before firing, so the next missile needs a full lock-on of its own.
    RestartRocketGuidance();
    SecondaryFire(shellType, info.int3, info.vector);
}

void AircraftController::SecondaryFire(GunShellInfo::ShellType shellType, int targetId,
                                       engine::Vector3 aimPointLocalToTarget) {
    MarkActivity("Secondary fire");
    // The button shows the reload of the player's own aircraft, so copies and bots leave it alone.
    if (IsMain())
        simulateFireButtonReloading(shellType);
    // Registered before the shell is requested, so a second launch event meets a weapon that
    // already counts this shot.
    if (Weapon* weapon = GetWeapon(shellType))
        weapon->RegisterShot();
    DoSecondaryFireAsync(shellType, targetId, aimPointLocalToTarget);
}

void AircraftController::DoSecondaryFireAsync(GunShellInfo::ShellType shellType, int targetId,
                                              engine::Vector3 aimPointLocalToTarget) {
    if (rocketLaunchPoints.empty()) {
        engine::Debug::LogError(
            core::Format("[AircraftController] {0} has no missile launch point: the missile is not launched.",
                         gameObject()->name()));
        return;
    }
    const int count = static_cast<int>(rocketLaunchPoints.size());
    // Unlike the gun, a missile takes its point before the shell is requested, so the callback has
    // to hold on to that point. The clamp and the wrap work as for the gun's points.
    const int index = std::clamp(currentRocketLaunchPointIndex, 0, count - 1);
    currentRocketLaunchPointIndex = (index + 1) % count;
    engine::Transform* point = rocketLaunchPoints[static_cast<std::size_t>(index)].get();
    if (point == nullptr) {
        engine::Debug::LogError(
            "[AircraftController] A missile launch point is missing: the missile is not launched.");
        return;
    }
    const engine::Vector3 position = point->position();
    // Points the missile at the aim point when this aircraft has a target. Without one it leaves
    // along the launcher, and the target id passed on still names its goal.
    const engine::Quaternion rotation =
        TargetAimed()
            ? engine::Quaternion::LookRotation((AimPoint().point - position).normalized(), point->up())
            : point->rotation();
    const GunShellInfo shellInfo = GunShellInfo::GetShellInfoForType(shellType);
    // Aircraft and launch point are held by separate references, since either may be gone when the
    // shell arrives. The shell info is copied into the callback and outlives this call.
    engine::Ref<AircraftController> self(this);
    engine::Ref<engine::Transform> at(point);
    ShellPoolManager::GetShell(
        shellInfo.shellPrefabName, position, rotation,
        [self, at, shellInfo, shellType, targetId, aimPointLocalToTarget](Shell* shell) {
            if (shell == nullptr)
                return;
            AircraftController* aircraft = self.get();
            engine::Transform* launcher = at.get();
            if (aircraft == nullptr || launcher == nullptr) {
                ShellPoolManager::ReturnToPool(*shell);
                return;
            }
            if (engine::Animation* animation = aircraft->shootAnimation.get())
                animation->Play();
            if (aircraft->shotPrefab)
                EffectPoolDispatcher::GetFromPool(aircraft->shotPrefab.get(), launcher->position(),
                                                  launcher->rotation(), true, launcher, false);
            aircraft->continuousFire = shellInfo.continuousFire;
            // The launcher's position is read again: the aircraft has flown on since the shell was
            // requested.
            aircraft->LaunchSecondaryShell(*shell, launcher->position(), shellType, targetId,
                                           aimPointLocalToTarget);
        });
}

void AircraftController::LaunchSecondaryShell(Shell& shell, engine::Vector3 launchPosition,
                                              GunShellInfo::ShellType shellType, int targetId,
                                              engine::Vector3 aimPointLocalToTarget) {
    const NonConsumableInfo* guided = nullptr;
    // The catalogue may be absent or may lack the item; both leave guided null and lead to the
    // fallback.
    if (const auto& infos = GameData::nonConsumableInfos) {
        const auto found = infos->find(GUIDED_MISSILE_ITEM);
        guided = found != infos->end() ? &found->second : nullptr;
    }
    if (guided != nullptr) {
        // The missile's speed adds to the aircraft's: 150 flown and 300 from the item make 450.
        // The absolute value keeps a negative speed from slowing it.
        shell.SetOwnerSpeed(std::fabs(currentSpeed) + guided->flightSpeed);
        shell.maxDistance = guided->flightDistance;
    } else {
        engine::Debug::LogWarning(
            "[AircraftController] The catalogue has no guided missile: the missile flies on its template.");
        // Without the item the missile gets the aircraft's speed alone, and its maximum distance
        // is left as it is.
        shell.SetOwnerSpeed(std::fabs(currentSpeed));
    }
    // Before the activation, which takes the missile's first aim from it: a pooled missile keeps its last.
    shell.SetAimPoint(aimPointLocalToTarget);
    shell.Activate(*this, RocketAttack(), HitMask(), targetId, shellType);
    PlayShotSound(shell, launchPosition);
}

void AircraftController::SubscribeGuidance(bool on) {
    // Makes repeated calls harmless: the handler is registered at most once, so a launch event
    // does not reach the same aircraft twice.
    if (on == guidanceSubscribed)
        return;
    guidanceSubscribed = on;
    if (on)
        Dispatcher::Subscribe<EventId::SecondaryWeaponUsed, &AircraftController::OnSecondaryWeaponUsed>(
            this, EVENT_PRIORITY);
    else
        Dispatcher::Unsubscribe<EventId::SecondaryWeaponUsed, &AircraftController::OnSecondaryWeaponUsed>(
            this);
}

void AircraftController::OnDestroy() {
    // Done before the base class tears down, so the dispatcher holds no pointer to a destroyed
    // aircraft.
    SubscribeGuidance(false);
    FlightController::OnDestroy();
}
