/*
 * Fires a helicopter's gun, guided missiles and flares, and picks its target. Each frame
 * UpdateWeapons reads the local player's input, fires the gun directly and announces the shot;
 * other clients' copies replay it when the burst flag is set. Missiles and flares take another
 * path: UseSecondaryWeapon only announces a launch, and OnSecondaryWeaponUsed checks the record
 * and creates the shell, on the owner's client as well. Aiming keeps the target and aim point that
 * both paths read. Shells arrive through pool callbacks, so what they need is captured or looked
 * up again on arrival.
 */
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Debug.h"
#include "engine/base/EnumNames.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Renderer.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/rooms/RoomClient.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/VehicleWeapons.h"
#include "game/battle/vehicles/aiming/AimingHooks.h"
#include "game/battle/vehicles/air/HelicopterController.h"
#include "game/battle/vehicles/weapons/BattleConsumable.h"
#include "game/battle/vehicles/weapons/SACLOSMissile.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/controls/input/InputWrapper.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/core/tools/MiscTools.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/ProfileInfo.h"
#include "game/effects/EffectPoolDispatcher.h"
#include "game/ui/Settings.h"

namespace {

using ShellType = GunShellInfo::ShellType;

constexpr const char* SHELL_PREFIX = "Shell_";
constexpr const char* USE_CONSUMABLE_ACTIONS[] = {"Use Consumable 1", "Use Consumable 2", "Use Consumable 3"};
// UseSecondaryWeapon writes these items and ReadLaunch reads them by position, so the count, order
// and types must change in both together.
constexpr std::size_t LAUNCH_ITEMS = 7;
// A launch told later than this after (or before) this client's room time is not believed.
constexpr double LAUNCH_TIME_TOLERANCE = 60;

// The room service's time; 0 outside a room.
double RoomTime() {
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    return client != nullptr && client->IsConnected() ? client->ServiceTime() : 0.0;
}

// A draw of the battle's seeded generator in [-limit, limit]: the spread decides hits.
float Spread(float limit) {
    // A draw of 0.75 becomes 0.5, which with a limit of 3 gives 1.5. Each call advances the
    // battle's generator, so adding or removing one shifts the draws that follow.
    return static_cast<float>(MiscTools::random->NextDouble() * 2 - 1) * limit;
}

// The shell type a consumable's template stands for: its name without "Shell_", exactly; only templates the
// shell pool preloads count.
std::optional<ShellType> ShellTypeOfTemplate(const std::string& prefabName) {
    // "Shell_Flare" passes when the pool knows it and yields ShellType::Flare from the remaining
    // "Flare"; a name without the prefix yields nothing.
    if (prefabName.empty() || !ShellPoolManager::ContainsShell(prefabName) ||
        !prefabName.starts_with(SHELL_PREFIX))
        return std::nullopt;
    return engine::EnumParse<ShellType>(
        std::string_view(prefabName).substr(std::char_traits<char>::length(SHELL_PREFIX)));
}

// Weapon::IsReady may announce an overheat, which a readiness query must still be allowed to do.
bool WeaponReady(const HelicopterController& helicopter, ShellType shellType) {
    Weapon* weapon = const_cast<HelicopterController&>(helicopter).GetWeapon(shellType);
    return weapon != nullptr && weapon->IsReady();
}

bool KnownShellType(int value) {
    // An int from a message can be cast to the enum whatever its value, so the test is whether the
    // enum has a name for it.
    return !engine::FindEnumName(static_cast<ShellType>(value)).empty();
}

// The target a peer names: a registered vehicle, or -1 for none.
bool KnownTarget(int targetId) {
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    // While there is no registry, "no target" is the one accepted value.
    return targetId == -1 || (vehicles != nullptr && vehicles->contains(targetId));
}

// The launch record of a peer, its seven items each of its type.
struct Launch {
    int playerId = 0;
    int shellType = 0;
    int targetId = -1;
    int consumableId = -1;
    float speed = 0;
    int shellId = 0;
    double time = 0;
};

std::optional<Launch> ReadLaunch(const EventInfo_U& info) {
    const auto& items = info.objects;
    // Count and types are checked before any item is read, so a malformed record gives an empty
    // result instead of a misread value.
    if (items.size() != LAUNCH_ITEMS || !items[0].IsInt() || !items[1].IsInt() || !items[2].IsInt() ||
        !items[3].IsInt() || !items[4].IsFloat() || !items[5].IsInt() || !items[6].IsDouble())
        return std::nullopt;
    return Launch{items[0].AsInt(),   items[1].AsInt(), items[2].AsInt(),   items[3].AsInt(),
                  items[4].AsFloat(), items[5].AsInt(), items[6].AsDouble()};
}

// Only the helicopter's owner (the master for a bot) tells of its shots and launches.
bool ToldByOwner(const HelicopterController& helicopter, const char* what) {
    const int sender = Dispatcher::Sender();
    // The client running the helicopter also accepts its own messages, even where its sender
    // number differs from the owner's id.
    if (sender == helicopter.OwnerId() || (helicopter.IsMine() && VehicleController::FromThisClient(sender)))
        return true;
    engine::Debug::LogWarning(
        core::Format("{0} of helicopter {1} told by actor {2}, not its owner {3}, is ignored.", what,
                     helicopter.PlayerId(), sender, helicopter.OwnerId()));
    return false;
}

// A launch as its owner could have sent it: a known kind at a registered target or none, a speed the
// helicopter can fly, a time near this client's, and a missile id that is the owner's own.
bool LaunchBelievable(const HelicopterController& helicopter, const Launch& launch) {
    // The speed must be tested for being finite on its own: comparisons with NaN are false, so the
    // range tests alone would let it through. With a top speed of 50 the limit is 101.
    if (!KnownShellType(launch.shellType) || !KnownTarget(launch.targetId) || !std::isfinite(launch.speed) ||
        launch.speed < 0 || launch.speed > helicopter.MaxSpeed() * 2 + 1 || !std::isfinite(launch.time))
        return false;
    // Outside a room RoomTime gives 0 and there is nothing to compare with, so the tolerance test
    // is left out.
    const double now = RoomTime();
    if (now > 0 && std::fabs(launch.time - now) > LAUNCH_TIME_TOLERANCE)
        return false;
    // UseSecondaryWeapon composes an id for SACLOS missiles alone and sends 0 for the other kinds.
    if (static_cast<ShellType>(launch.shellType) != ShellType::Missile_SACLOS)
        return launch.shellId == 0;
    const std::string prefix = std::to_string(helicopter.PlayerId()) + std::to_string(launch.shellType);
    const std::string text = std::to_string(launch.shellId);
    // For player 12 and type 7 the prefix is "127": id 1273 passes as the third launch, while 127
    // itself fails because the launch number is absent. This must follow the way GetNewShellID
    // builds ids.
    return text.size() > prefix.size() && text.starts_with(prefix);
}

}  // namespace

bool HelicopterController::AutoShooting() {
    return ProfileInfo::isAutoShooting;
}

bool HelicopterController::IsRequirePrimaryFire() {
    if (!PrimaryFireIsOn() || isWindowOnScreen() || IsBot())
        return false;
    // With automatic shooting an aimed target is enough to fire; otherwise the player has to hold
    // the button.
    return AutoShooting() ? TargetAimed() : FireButtonPressed();
}

bool HelicopterController::IsRequireSecondaryFire() {
    // A missile shares the primary fire button with the gun, so it needs an aimed target and a
    // ready missile before the button is even read.
    if (!TargetAimed() || !PrimaryFireIsOn() || isWindowOnScreen() || IsBot() || !IsMissileReady())
        return false;
    const VehicleControls* input = controls();
    if (input == nullptr)
        return false;
    return input->GetButton("Fire Primary") ||
           (ProfileInfo::isFireOnDoubleTap && input->GetButtonDown("Double Tap"));
}

bool HelicopterController::FlareButtonPressed() const {
    const VehicleControls* input = controls();
    return input != nullptr && input->GetButtonDown("Launch Flare");
}

bool HelicopterController::SecondaryFireButtonPressed() const {
    const VehicleControls* input = controls();
    return input != nullptr && input->GetButton("Launch Rocket");
}

bool HelicopterController::IsRequireFlareLaunch() {
    // The flare button is not enough by itself: the input wrapper must report it as well, or a
    // SACLOS missile must be on its way, or the battle tutorial must be running.
    const bool asked = InputWrapper::GetButtonDown("Launch Flare", 3) || IsTargetOfSACLOS() ||
                       ProfileInfo::IsBattleTutorial();
    return asked && FlareButtonPressed() && !isWindowOnScreen() && WeaponReady(*this, ShellType::Flare);
}

bool HelicopterController::IsMissileReady() const {
    // A super weapon takes the place of the ordinary missile, and both its slot and the ATGW
    // weapon must then be ready. UpdateWeapons makes the same choice when it fires.
    if (SuperWeaponInfo() != nullptr) {
        const BattleConsumable* superWeapon = SuperWeaponBC();
        return superWeapon != nullptr && superWeapon->ReadyForUse() &&
               WeaponReady(*this, ShellType::Missile_ATGW);
    }
    return WeaponReady(*this, ShellType::Missile_SACLOS);
}

bool HelicopterController::IsAnyFlareReady() const {
    for (const auto& [id, slot] : consumables)
        if (slot != nullptr && slot->PrefabName() == "Shell_Flare" && slot->Amount() > 0 &&
            slot->ReadyForUse())
            return true;
    return false;
}

// Shell types not listed here throw, so a new helicopter weapon needs its own case. The ATGW rate
// is worked out in InitConsumables, which has to run before it is asked for.
float HelicopterController::GetROF(GunShellInfo::ShellType shellType) const {
    switch (shellType) {
        case ShellType::Usual:
        case ShellType::Flare:
            return FlareROF();
        case ShellType::Missile_SACLOS:
            return ROF();
        case ShellType::Missile_ATGW:
            return missileATGWROF;
        default:
            throw std::out_of_range("shellType");
    }
}

void HelicopterController::UpdateWeapons() {
    const bool main = IsMain();
    // This comes before the crash return below; otherwise a helicopter that starts crashing while
    // it fires would keep its looping shot sound.
    if (main && (!IsRequirePrimaryFire() || IsCrashing())) {
        engine::AudioSource* shooting = shootingAudio.get();
        if (shooting != nullptr && shooting->isPlaying()) {
            shooting->Stop();
            AudioDispatcher::PlayClipAtPosition(shootingEndSound.get(), transform()->position());
        }
    }
    if (IsCrashing())
        return;
    if (!main) {
        // Bots run their own frame update; every other copy fires once per shot its owner told.
        if (!IsMine() && Burst())
            PrimaryFire();
        return;
    }
    // The victim is stored before firing because the shell callback reads it from this field.
    currentVictimId = TargetId();
    // PrimaryFire clears the burst flag on its way, so a successful shot is announced here and
    // each announcement stands for one shot. While the gun reloads PrimaryFire returns false, and
    // a burst still marked is ended even though the button is held.
    if (IsRequirePrimaryFire() && PrimaryFire()) {
        if (!Burst())
            StartBurst();
    } else if (Burst()) {
        StopBurst();
    }
    if (IsRequireSecondaryFire()) {
        if (SuperWeaponInfo() != nullptr) {
            // The super weapon is spent through its consumable slot and OnConsumableUsed turns
            // that use into a launch, whereas the ordinary missile is launched directly with -1
            // for "no consumable".
            if (BattleConsumable* superWeapon = SuperWeaponBC())
                superWeapon->Use();
        } else {
            UseSecondaryWeapon(ShellType::Missile_SACLOS, -1);
        }
    }
    if (IsRequireFlareLaunch())
        UseSecondaryWeapon(ShellType::Flare, -1);
    if (const VehicleControls* input = controls())
        for (int index = 0; index < static_cast<int>(std::size(USE_CONSUMABLE_ACTIONS)); ++index)
            if (input->GetButtonDown(USE_CONSUMABLE_ACTIONS[index]))
                UseConsumableByIndex(index);
    // An action may add another: the ones present at the start of the frame run.
    const std::size_t count = InvokeOnUpdate.size();
    // The second bound keeps the index valid if an action shortens the list.
    for (std::size_t i = 0; i < count && i < InvokeOnUpdate.size(); ++i)
        InvokeOnUpdate[i]();
}

// Returns true once a shell has been requested from the pool, which may deliver it later. False
// means that the gun was not ready or that no usable shot point exists.
bool HelicopterController::PrimaryFire() {
    MarkActivity("");
    const bool owner = IsMine();
    Weapon* gun = GetWeapon(DefaultShellType());
    // Readiness is the owner's decision. A copy fires whenever it is told to, since a reload timed
    // on its own clock could swallow a shot that the owner did fire.
    if (owner && (gun == nullptr || !gun->IsReady()))
        return false;
    // Cleared ahead of the returns below, so a copy whose shot points are missing uses up its
    // ticket instead of trying again, and logging an error, every frame.
    SetBurst(false);
    if (gun != nullptr)
        gun->RegisterShot();
    if (shootEffectPoints.empty()) {
        engine::Debug::LogError(core::Format(
            "[HelicopterController] {0} has no shot point: the shot is not fired.", gameObject()->name()));
        return false;
    }
    const int count = static_cast<int>(shootEffectPoints.size());
    // The shots go round the muzzles: with three points the order is 0, 1, 2, 0. The clamp keeps
    // an index left over from a longer list inside the present one.
    const int index = std::clamp(currentShotPointIndex, 0, count - 1);
    currentShotPointIndex = (index + 1) % count;
    engine::Transform* point = shootEffectPoints[static_cast<std::size_t>(index)].get();
    if (point == nullptr) {
        engine::Debug::LogError("[HelicopterController] A shot point is missing: the shot is not fired.");
        return false;
    }
    if (!owner) {
        // A copy shoots straight along its muzzle and takes no draw from the battle's generator;
        // the spread is applied on the owner's side alone.
        FireGunShellAsync(point, point->rotation());
        return true;
    }
    if (IsMain() && simulateFireButtonReloading)
        simulateFireButtonReloading(DefaultShellType());
    const engine::Vector3 euler = point->eulerAngles();
    const float x = euler.x + Spread(AIM_MAX_INACCURACY_ANGLE);
    const float y = euler.y + Spread(AIM_MAX_INACCURACY_ANGLE);
    const float z = euler.z + Spread(AIM_MAX_INACCURACY_ANGLE);
    engine::Quaternion rotation = engine::Quaternion::Euler(x, y, z);
    const VehicleController* aimed = AimPoint().target.get();
    // With a target aimed at, the rotation above is replaced by one towards a point scattered
    // around the aim point. Its three draws have already been made, so such a shot takes six draws
    // and an unaimed one three.
    if (TargetAimed() && aimed != nullptr) {
        engine::Vector3 extents;
        if (!aimed->Renderers().empty())
            if (const engine::Renderer* renderer = aimed->Renderers().front().get())
                extents = renderer->WorldBounds().extents();
        // The scatter grows with the target's size: at a ratio of 0.5, a half-width of 4 would
        // spread shots up to 2 to either side.
        const float dx = Spread(AIM_EXTENTS_RATIO * extents.x);
        const float dy = Spread(AIM_EXTENTS_RATIO * extents.y);
        const float dz = Spread(AIM_EXTENTS_RATIO * extents.z);
        const engine::Vector3 at = AimPoint().point + engine::Vector3(dx, dy, dz);
        rotation = engine::Quaternion::LookRotation(at - point->position(), point->up());
    }
    FireGunShellAsync(point, rotation);
    return true;
}

// The pool hands the shell over in a callback, by which time the helicopter or the muzzle may be
// gone. Both are therefore held as references and tested again before use.
void HelicopterController::FireGunShellAsync(engine::Transform* point, engine::Quaternion rotation) {
    engine::Ref<HelicopterController> self(this);
    engine::Ref<engine::Transform> at(point);
    ShellPoolManager::GetShell(
        primaryShellInfo.shellPrefabName, point->position(), rotation, [self, at](Shell* shell) {
            HelicopterController* helicopter = self.get();
            engine::Transform* muzzle = at.get();
            if (shell == nullptr || helicopter == nullptr || muzzle == nullptr)
                return;
            if (helicopter->shotPrefab)
                EffectPoolDispatcher::GetFromPool(helicopter->shotPrefab.get(), muzzle->position(),
                                                  muzzle->rotation(), true, muzzle, false);
            // The size of the speed is passed on without its sign, so flying backwards does not
            // give the shell a negative owner speed.
            shell->SetOwnerSpeed(std::fabs(helicopter->currentSpeed));
            helicopter->continuousFire = helicopter->primaryShellInfo.continuousFire;
            if (engine::Animation* animation = helicopter->shootAnimation.get())
                animation->Play();
            shell->Activate(*helicopter, helicopter->RocketAttack(), helicopter->HitMask(),
                            helicopter->currentVictimId, ShellType::Usual);
            // The loop is started by the first shell that arrives, for the local player's
            // helicopter; UpdateWeapons stops it.
            if (helicopter->IsMine() && !helicopter->IsBot())
                if (engine::AudioSource* shooting = helicopter->shootingAudio.get();
                    shooting && !shooting->isPlaying())
                    shooting->Play();
        });
}

// The three values are the shooter, the shell type and the target (-1 for none), which the
// receiving handler checks before it believes them.
void HelicopterController::StartBurst() {
    EventInfo_III info(PlayerId(), static_cast<int>(primaryShellInfo.type), TargetId());
    Dispatcher::Send<EventId::StartBurstAimedFire>(info, Dispatcher::EventTargetType::ToAll);
}

void HelicopterController::StopBurst() {
    EventInfo_III info(PlayerId(), static_cast<int>(primaryShellInfo.type), TargetId());
    Dispatcher::Send<EventId::StopBurstAimedFire>(info, Dispatcher::EventTargetType::ToAll);
}

void HelicopterController::OnStartBurstAimedFire(EventInfo_III& info) {
    if (!data || info.int1 != PlayerId() || !ToldByOwner(*this, "A shot"))
        return;
    if (!KnownShellType(info.int2) || !KnownTarget(info.int3)) {
        engine::Debug::LogWarning(
            core::Format("A shot of helicopter {0} of shell kind {1} at {2} is ignored.", PlayerId(),
                         info.int2, info.int3));
        return;
    }
    // On another client's copy this makes the next UpdateWeapons fire one shot; the victim stored
    // below is handed to that shell.
    SetBurst(true);
    currentVictimId = info.int3;
    const auto announced = static_cast<ShellType>(info.int2);
    if (IsMine() && primaryShellInfo.type != announced)
        primaryShellInfo = GunShellInfo::GetShellInfoForType(announced);
}

void HelicopterController::OnStopBurstAimedFire(EventInfo_III& info) {
    // For another player's helicopter the end is ignored. If it arrives before that copy's next
    // frame, the shot already announced is still fired instead of being cancelled.
    if (!data || info.int1 != PlayerId() || !(IsMine() || IsBot()) ||
        !ToldByOwner(*this, "The end of a shot"))
        return;
    if (!KnownTarget(info.int3)) {
        engine::Debug::LogWarning(
            core::Format("The end of a shot of helicopter {0} at {1} is ignored.", PlayerId(), info.int3));
        return;
    }
    SetBurst(false);
    currentVictimId = info.int3;
}

// Helicopters announce their fire with the aimed events, so the arrival of a plain one is logged
// as an error and changes nothing.
void HelicopterController::OnStartBurstFire(EventInfo_II& /*info*/) {
    engine::Debug::LogError("OnStartBurstFire");
}

void HelicopterController::OnStopBurstFire(EventInfo_II& /*info*/) {
    engine::Debug::LogError("OnStopBurstFire");
}

void HelicopterController::OnTargetAimed(EventInfo_IIB& /*info*/) {
    if (!IsMain())
        return;
    // This is sent with false too, which withdraws the launch prompt when the target is lost or no
    // missile is ready.
    EventInfo_B required(TargetAimed() && IsMissileReady());
    Dispatcher::Send<EventId::SACLOSLaunchRequired>(required);
}

void HelicopterController::OnSACLOSReloaded(EventInfo_I& info) {
    const auto shellType = static_cast<ShellType>(info.int1);
    if (shellType != ShellType::Missile_SACLOS && shellType != ShellType::Missile_ATGW)
        return;
    // The prompt can only be raised here, for a missile that becomes ready while a target is
    // already aimed at; OnTargetAimed handles its withdrawal.
    if (!IsMain() || !TargetAimed() || !IsMissileReady())
        return;
    EventInfo_B required(true);
    Dispatcher::Send<EventId::SACLOSLaunchRequired>(required);
}

// Must run before Aiming, which compares against these two values. A limit angle of 30 degrees
// would give a cosine of about 0.866: a target 20 degrees off the nose scores 0.94 and passes.
void HelicopterController::InitAiming() {
    const float distance = MaxAimDistance();
    sqrMaxAimDistance = distance * distance;
    minAimAngleCos = std::cos(MAX_SHOOT_ANGLE * engine::Mathf::Deg2Rad);
}

bool HelicopterController::CheckTargetAimedForOther(VehicleController* target) {
    // A fresh limit makes this a test of full range, and the shortened distance is thrown away, so
    // the current target is not affected.
    float best = sqrMaxAimDistance;
    return TargetCanBeCaptured(target, best);
}

// `best` is the squared distance to beat and is lowered only on success, so one variable passed
// over many candidates ends at the nearest. With best at 2500, a vehicle 60 away (3600) is refused
// and one 40 away lowers it to 1600. A null vehicle is allowed and simply fails.
bool HelicopterController::TargetCanBeCaptured(VehicleController* vehicle, float& best) const {
    if (vehicle == nullptr || vehicle == this || !vehicle->IsAvailable() || AreFriends(this, vehicle))
        return false;
    // Helicopters can capture nothing but other helicopters, and one already crashing is no longer
    // a target.
    if (dynamic_cast<const HelicopterController*>(vehicle) == nullptr || vehicle->IsCrashing())
        return false;
    const engine::Vector3 from = transform()->position();
    const engine::Vector3 to = vehicle->transform()->position();
    const engine::Vector3 offset = to - from;
    const float sqrDistance = offset.sqrMagnitude();
    const float distance = std::sqrt(sqrDistance);
    if (distance > MaxAimDistance() || sqrDistance > best)
        return false;
    const engine::Transform* shot = ShotPoint();
    const engine::Vector3 forward = shot != nullptr ? shot->forward() : transform()->forward();
    // The direction is found by dividing by the distance, so a vehicle at exactly the same
    // position skips both this angle test and the line of sight test.
    if (distance > 0 && engine::Vector3::Dot(forward, offset / distance) < minAimAngleCos)
        return false;
    engine::RaycastHit hit;
    // An obstacle in between blocks the capture, but a collider belonging to the target does not,
    // since the ray is meant to end on it.
    if (distance > 0 && engine::Physics::Raycast(from, offset / distance, hit, distance, HitMask()) &&
        hit.collider != nullptr && !hit.collider->transform()->IsChildOf(vehicle->transform()))
        return false;
    best = sqrDistance;
    return true;
}

void HelicopterController::ResetMasks(bool onlyForThis) {
    FlightController::ResetMasks(onlyForThis);
    // Done after the base reset, so no aiming controller set there stays in place.
    SetAimingController(nullptr);
}

void HelicopterController::Aiming() {
    if (IsCrashing()) {
        ResetGunsight();
        return;
    }
    float best = sqrMaxAimDistance;
    VehicleController* current = Target();
    AimPointInfo aim;
    // The current target is kept as long as it can be captured, even when another is nearer;
    // otherwise the sight would jump between vehicles at similar distances.
    if (TargetCanBeCaptured(current, best)) {
        aim = AimPointInfo(current->TargetPoint(), current);
    } else if (const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles()) {
        // Each vehicle accepted lowers `best`, so the last one accepted is the nearest. At equal
        // distance the later one in the registry wins.
        for (const auto& [id, ref] : *vehicles)
            if (VehicleController* vehicle = ref.get(); TargetCanBeCaptured(vehicle, best))
                aim = AimPointInfo(vehicle->TargetPoint(), vehicle);
    }
    if (aim.IsEmpty()) {
        ResetGunsight();
        return;
    }
    SetAimPoint(aim);
    SetTargetPosition(aim.point);
    // By now `best` holds the chosen target's squared distance, hence the root.
    if (!IsBot())
        if (const auto& show = AimingHooks::Current().showGunSightForWorld)
            show(aim.point, std::sqrt(best));
    VehicleController* aimed = aim.target.get();
    // The aim point above follows the target on every call, while marking and the event below
    // happen only when the target changes.
    if (aimed == Target())
        return;
    // The old target is reset while Target() still names it; doing this after SetTarget would act
    // on the new one.
    if (Target() != nullptr)
        ResetGunsight();
    SetTarget(aimed);
    if (!IsBot())
        aimed->SetMarked(true);
    // Sent after SetTarget, because OnTargetAimed reads the new state through TargetAimed() when
    // it decides on the launch prompt.
    EventInfo_IIB captured(PlayerId(), aimed->PlayerId(), true);
    Dispatcher::Send<EventId::TargetAimed>(captured);
}

// The digits of the player id, the shell type and a launch counter are joined: player 12, type 7,
// third launch gives 1273. The counter goes up even when no id can be made.
std::optional<int> HelicopterController::GetNewShellID(GunShellInfo::ShellType shellType) {
    const int count = ++launchedShellsCount[shellType];
    const std::string text =
        std::to_string(PlayerId()) + std::to_string(static_cast<int>(shellType)) + std::to_string(count);
    int id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // Digits beyond the range of an int, such as 2147483648, make the parse fail; the caller then
    // launches nothing instead of sending a wrong id.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return id;
}

// Announces the launch without creating a shell. That happens in OnSecondaryWeaponUsed when the
// record arrives, so the owner and the other clients go through the same checks.
void HelicopterController::UseSecondaryWeapon(GunShellInfo::ShellType shellType, int consumableId) {
    if (!WeaponReady(*this, shellType))
        return;
    const int targetId = shellType == ShellType::Flare ? -1 : TargetId();
    int shellId = 0;
    if (shellType == ShellType::Missile_SACLOS) {
        const std::optional<int> composed = GetNewShellID(shellType);
        if (!composed) {
            engine::Debug::LogError(core::Format(
                "[HelicopterController] The missile id of player {0}'s launch {1} exceeds an int: "
                "the missile is not launched.",
                PlayerId(), launchedShellsCount[shellType]));
            return;
        }
        shellId = *composed;
    }
    // Two events describe one launch: this one carries the aim point relative to the target, the
    // next the full record with speed, missile id and room time. The handler in this class takes
    // the second.
    EventInfo_IIIV used(PlayerId(), static_cast<int>(shellType), targetId, AimPointLocalToTarget());
    Dispatcher::Send<EventId::SecondaryWeaponUsed>(used, Dispatcher::EventTargetType::ToAll);
    EventInfo_U launch(engine::rooms::Array{PlayerId(), static_cast<int>(shellType), targetId, consumableId,
                                            std::fabs(currentSpeed), shellId, RoomTime()});
    Dispatcher::Send<EventId::SecondaryWeaponUsedHL>(launch, Dispatcher::EventTargetType::ToAll);
}

void HelicopterController::OnSecondaryWeaponUsed(EventInfo_U& info) {
    // The record is unpacked before anything in it is trusted. One meant for another helicopter is
    // dropped without a warning, since every helicopter hears these events.
    const std::optional<Launch> launch = ReadLaunch(info);
    if (!launch || !data || launch->playerId != PlayerId() || !ToldByOwner(*this, "A launch"))
        return;
    if (!LaunchBelievable(*this, *launch)) {
        engine::Debug::LogWarning(core::Format(
            "A launch of helicopter {0} (kind {1}, target {2}, speed {3}, shell {4}) is ignored.", PlayerId(),
            launch->shellType, launch->targetId, launch->speed, launch->shellId));
        return;
    }
    const auto shellType = static_cast<ShellType>(launch->shellType);
    SecondaryFire(shellType, shellType == ShellType::Flare ? -1 : launch->targetId, launch->consumableId,
                  launch->speed, launch->shellId, launch->time);
}

void HelicopterController::SecondaryFire(GunShellInfo::ShellType shellType, int targetId, int consumableId,
                                         float speedAddition, int shellId, double timestamp) {
    MarkActivity("");
    if (IsMain() && simulateFireButtonReloading)
        simulateFireButtonReloading(DefaultShellType());
    if (shellType == ShellType::Missile_SACLOS)
        if (Weapon* missile = GetWeapon(shellType))
            missile->RegisterShot();
    FireSecondaryShellAsync(shellType, targetId, consumableId, speedAddition, shellId, timestamp);
    // The notices below come from the client that runs the shooter; without this return every
    // client replaying the launch would send them.
    if (!IsMine())
        return;
    if (shellType == ShellType::Flare) {
        Dispatcher::Send<EventId::FlareLaunched>();
    } else if (shellType == ShellType::Missile_SACLOS || shellType == ShellType::Missile_ATGW) {
        // The notice names the missile's victim, as the missiles' own notices do: the shooter's alarm stays
        // quiet.
        EventInfo_IB launched(targetId, true);
        Dispatcher::Send<EventId::SACLOSLaunched>(launched);
    }
}

void HelicopterController::FireSecondaryShellAsync(GunShellInfo::ShellType shellType, int targetId,
                                                   int consumableId, float speedAddition, int shellId,
                                                   double timestamp) {
    engine::Transform* point = nullptr;
    if (shellType == ShellType::Missile_SACLOS) {
        if (!rocketLaunchPoints.empty()) {
            const int count = static_cast<int>(rocketLaunchPoints.size());
            const int index = std::clamp(currentRocketLaunchPointIndex, 0, count - 1);
            currentRocketLaunchPointIndex = (index + 1) % count;
            point = rocketLaunchPoints[static_cast<std::size_t>(index)].get();
        }
    } else if (shellType == ShellType::Flare) {
        // SACLOS missiles take turns over their own rocket points and flares have a single point.
        // Other kinds share the gun's points and its index, so such a launch also moves the gun on
        // to its next muzzle.
        point = flareLaunchPoint.get();
    } else if (!shootEffectPoints.empty()) {
        const int count = static_cast<int>(shootEffectPoints.size());
        const int index = std::clamp(currentShotPointIndex, 0, count - 1);
        currentShotPointIndex = (index + 1) % count;
        point = shootEffectPoints[static_cast<std::size_t>(index)].get();
    }
    if (point == nullptr) {
        engine::Debug::LogError(
            core::Format("[HelicopterController] {0} has no launch point for {1}: nothing is launched.",
                         gameObject()->name(), shellType));
        return;
    }
    const engine::Quaternion rotation =
        TargetAimed() ? engine::Quaternion::LookRotation(TargetPosition() - point->position(), point->up())
                      : point->rotation();
    const GunShellInfo info = GunShellInfo::GetShellInfoForType(shellType);
    engine::Ref<HelicopterController> self(this);
    engine::Ref<engine::Transform> at(point);
    // Everything is captured by value because the callback may run after this method has returned,
    // when its parameters no longer exist.
    ShellPoolManager::GetShell(info.shellPrefabName, point->position(), rotation, [=](Shell* shell) {
        HelicopterController* helicopter = self.get();
        engine::Transform* launcher = at.get();
        if (shell == nullptr || helicopter == nullptr || launcher == nullptr)
            return;
        if (helicopter->shotPrefab)
            EffectPoolDispatcher::GetFromPool(helicopter->shotPrefab.get(), launcher->position(),
                                              launcher->rotation(), true, launcher, false);
        // This is the speed the owner reported at launch, not this copy's own, so the shell starts
        // with the same value on every client.
        shell->SetOwnerSpeed(speedAddition);
        helicopter->continuousFire = info.continuousFire;
        if (engine::Animation* animation = helicopter->shootAnimation.get())
            animation->Play();
        // The id and launch time are set before Activate, so the missile already has them when it
        // starts.
        if (auto* missile = dynamic_cast<SACLOSMissileRQ*>(shell)) {
            missile->SetID(shellId);
            missile->CreationTimestamp = timestamp;
        }
        shell->Activate(*helicopter, helicopter->Attack(), helicopter->HitMask(), targetId, shellType);
        shell->InitByConsumableID(consumableId);
        AudioDispatcher::PlayClipAtPosition(shell->ShotSound(), launcher->position());
    });
}

void HelicopterController::InitConsumables(const std::map<int, int>& /*counts*/) {
    // This rate stands when no super weapon is carried. Otherwise the first one in the map decides
    // it, and doubling its reload time halves the rate.
    missileATGWROF = 1;
    for (const auto& [id, slot] : consumables)
        if (slot != nullptr && slot->Info().isSuperWeapon) {
            missileATGWROF = Weapon::FIRE_RATE_SECONDS / slot->Info().reloadTime;
            break;
        }
    if (!IsMain())
        return;
    for (const auto& [id, slot] : consumables) {
        if (slot == nullptr)
            continue;
        const std::optional<ShellType> shellType = ShellTypeOfTemplate(slot->PrefabName());
        if (!shellType)
            continue;
        const int consumableId = id;
        // The action looks its slot up by id each frame instead of keeping a pointer, so a slot
        // that has gone is skipped. Every call of this method appends further actions, so calling
        // it twice would announce each reload twice.
        InvokeOnUpdate.push_back([this, consumableId, type = *shellType] {
            BattleConsumable* watched = GetConsumable(consumableId);
            if (watched == nullptr || !watched->Reloaded())
                return;
            EventInfo_I reloaded(static_cast<int>(type));
            Dispatcher::Send<EventId::WeaponReloaded>(reloaded);
        });
    }
}

// Turns the use of a consumable into a launch if its template stands for a shell the pool knows;
// other consumables are left alone here.
void HelicopterController::OnConsumableUsed(EventInfo_II& info) {
    if (!IsMine() || !data || info.int1 != PlayerId())
        return;
    // Only this client spends its own consumables.
    if (!FromThisClient(Dispatcher::Sender())) {
        engine::Debug::LogWarning(core::Format("A consumable of helicopter {0} used by actor {1} is ignored.",
                                               PlayerId(), Dispatcher::Sender()));
        return;
    }
    const ConsumableInfo* definition = ConsumableInfo::GetInfo(info.int2);
    if (definition == nullptr)
        return;
    std::optional<ShellType> shellType = ShellTypeOfTemplate(definition->prefabName);
    if (!shellType)
        return;
    // From here on the super weapon is handled as a SACLOS missile: it needs that weapon to be
    // ready, receives a missile id and leaves from the rocket points. The consumable's id travels
    // with the launch, so the shell can still be set up for the item that was used.
    if (*shellType == ShellType::Missile_ATGW)
        shellType = ShellType::Missile_SACLOS;
    UseSecondaryWeapon(*shellType, info.int2);
}
