/*
 * Turns a ship's weapon mounts toward its aim point, fires its salvos, and moves the look point
 * and camera holder that the view works with. RotationWeaponTurrets leaves behind the angle still
 * to turn and the shot-ban flag, which IsReadyShoot joins into one answer. PrimaryFire starts a
 * coroutine that asks for that answer before each shot of an own ship. StartBurst announces a
 * salvo, and OnStartBurstFire replays it on copies of the ship elsewhere. The view is turned by
 * input in TurretRotation or toward the stored aim point in TurretRotationSimulate, and both keep
 * the look point within its band of heights.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/app/SystemInfo.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/rooms/Room.h"
#include "engine/rooms/RoomClient.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleLinks.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/battle/vehicles/ship/ShipController.h"
#include "game/battle/vehicles/ship/ShipTuning.h"
#include "game/battle/vehicles/weapons/ATGWMissileDR.h"
#include "game/battle/vehicles/weapons/ShellControllerTB.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/battle/vehicles/weapons/ShellTB.h"
#include "game/battle/vehicles/weapons/TorpedoDR.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/math/MathF.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ProfileInfo.h"
#include "game/data/VariablesCollectionData.h"
#include "game/ui/Settings.h"

namespace {

using Halvo::Range::Range;

// In degrees, to either side of the target heading; an angle of exactly this much is not ready.
constexpr float READY_ANGLE = 1;
constexpr float REPLAY_DELAY = 0.1F;
// Taken off each shot's delay: a frame's worth that the routine's own resumption adds.
constexpr float DELAY_CORRECTION = 0.075F;
constexpr float ROCKET_RAISE_DISTANCE = 200;
constexpr float ROCKET_BASE_PITCH = -45;
constexpr const char* AUTO_AIMING = "AutoAiming";
// A look point whose up leans further from the world's than this (a hull on its beam ends) is not held in
// its band: no move along its up changes its height enough.
constexpr float MIN_UPRIGHT = 0.1F;

using ship_tuning::optional::Tuning;

engine::Transform* Registered(const VehicleParameters* parameters, InnerTransformEnum kind) {
    return parameters ? (*parameters)[kind] : nullptr;
}

engine::Transform* Registered(const ShipController& ship, InnerTransformEnum kind) {
    return Registered(ship.VehicleParameters(), kind);
}

// The mounts turn in their parent's frame, about its up: what the world's angles would add is a round trip
// through Euler angles, several per mount and frame, for every ship.
engine::Quaternion Yaw(float degrees) {
    return engine::Quaternion::AngleAxis(degrees, engine::Vector3::up());
}

// A mount without a parent has the world as its frame, so identity leaves directions as they are.
engine::Quaternion ParentRotation(const engine::Transform& transform) {
    const engine::Transform* parent = transform.parent();
    return parent ? parent->rotation() : engine::Quaternion::identity();
}

// Where `direction` lies in the frame of a mount's parent turned by `parent`.
engine::Vector3 InParent(engine::Quaternion parent, engine::Vector3 direction) {
    return engine::Quaternion::Inverse(parent) * direction;
}

// The heading in the parent's frame of a direction given there; none straight up or down.
std::optional<float> Heading(engine::Vector3 local) {
    // The bound below grows with the length, so a near and a far aim with the same slant are
    // judged alike.
    const float length = local.magnitude();
    if (length < engine::Vector3::kEpsilon)
        return std::nullopt;
    // hypot is never below the larger of its two sizes, so a component that alone reaches the bound settles
    // the test without it: nearly every aim lies well off the vertical.
    const float bound = engine::Vector3::kEpsilon * length;
    if (std::abs(local.x) < bound && std::abs(local.z) < bound && std::hypot(local.x, local.z) < bound)
        return std::nullopt;
    // Measured from forward z toward right x: (1, 0, 0) gives 90, (0, 0, -1) gives 180 and (-1, 0,
    // 0) gives -90.
    return std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg;
}

// The local rotation with its x and z turns taken off; a mount that has turned once holds only its heading.
engine::Quaternion OnlyYaw(engine::Quaternion local) {
    return local.x == 0 && local.z == 0 ? local : Yaw(local.eulerY());
}

// A cannon's pitch in the frame of its parent, turned by `parent`, laid along `forward` (a world
// direction); a roll about its own axis turns nothing it aims.
std::optional<engine::Quaternion> Lay(engine::Quaternion parent, engine::Vector3 forward) {
    const engine::Vector3 local = InParent(parent, forward);
    if (local.magnitude() < engine::Vector3::kEpsilon)
        return std::nullopt;
    // Upward is negative: a local (0, 1, 1) gives atan2(-1, 1), so -45. The hypotenuse drops the
    // heading, so a target off to the side changes nothing here; meeting it is the turret's part.
    const float pitch = std::atan2(-local.y, std::hypot(local.x, local.z)) * engine::Mathf::Rad2Deg;
    return engine::Quaternion::AngleAxis(pitch, engine::Vector3::right());
}

}  // namespace

// The zero vector stands for having no aim, and RotationWeaponTurrets leaves all mounts as they
// are when it gets one. A ship that is not this client's own answers with the stored point instead
// of asking an aiming controller.
engine::Vector3 ShipController::TargetAimPoint() const {
    if (!IsMine())
        return targetAimPoint;
    const AimingController* aiming = GetAimingController();
    return aiming ? aiming->TargetPosition() : engine::Vector3::zero();
}

float ShipController::MaxAimDistance() const {
    // Only an empty result falls back to the base class; a held 0 is used as 0.
    const std::optional<float> distance =
        VariablesCollectionData::Held(VariablesCD(), VariablesCollectionFloatEnum::MaxAimingDistance, 0.0F);
    return distance ? *distance : VehicleController::MaxAimDistance();
}

// The two turrets and the cannon gather what their result depends on, work it out only when the
// memo does not hold those inputs, and then set the rotation from the memo either way. A new value
// that affects a result must join the inputs, or the memo would go on giving the old one. The
// cannon comes after the weapon turret, so that where it hangs beneath it, the parent rotation it
// reads is already this step's.
void ShipController::RotationWeaponTurrets() {
    const engine::Vector3 aim = TargetAimPoint();
    if (!IsAvailable() || aim == engine::Vector3::zero())
        return;
    // The registry and the tuning found once for the four mounts: each is an object table's lookup.
    const ::VehicleParameters* parameters = VehicleParameters();
    const VariablesCollectionData* tuning = parameters ? parameters->variablesCD.get() : nullptr;
    // The tuning value is a factor on the ship's top speed. The product is degrees per second for
    // the weapon turret; the rocket turret uses it as a blend share instead. Without the value it
    // is 0 and both turrets stand still.
    const float speed = Tuning(tuning, VariablesCollectionFloatEnum::WeaponTurretSpeedRotation) * MaxSpeed();
    const float dt = engine::Time::deltaTime();
    const float step = speed * dt;
    if (engine::Transform* weaponTurret = Registered(parameters, InnerTransformEnum::WeaponTurret)) {
        const TurretInputs inputs{aim, weaponTurret->position(), ParentRotation(*weaponTurret),
                                  weaponTurret->localRotation(), step};
        if (!weaponTurretMemo.Holds(inputs)) {
            float localYaw = inputs.local.eulerY();
            const std::optional<float> heading = Heading(InParent(inputs.parent, aim - inputs.at));
            // With the aim straight above or below there is no heading, so the turret's own yaw
            // becomes the target: it stays put with nothing left to turn and counts as laid.
            const float target = heading.value_or(localYaw);
            // The shorter way is taken and the result brought back into 0..360: from 350 toward
            // 10, a step of 5 gives 355, and a step of 15 gives 365, which becomes 5. The shot-ban
            // arc below is compared with this yaw.
            localYaw = engine::Mathf::Repeat(engine::Mathf::MoveTowardsAngle(localYaw, target, step), 360);
            weaponTurretMemo.Keep(inputs,
                 TurretTurn{target, localYaw, engine::Mathf::DeltaAngle(target, localYaw), Yaw(localYaw)});
        }
        const TurretTurn& turn = weaponTurretMemo.result;
        // Kept for LastWeaponTurretRotation, which needs the frame and the target heading of the
        // same step.
        weaponTurretParent = inputs.parent;
        weaponTurretTarget = turn.target;
        weaponTurret->SetLocalRotation(turn.local);
        deltaAngleBetweenWeaponAndTarget = turn.delta;
        if (IsMain() && moveIndicatorRotationTurret)
            moveIndicatorRotationTurret(deltaAngleBetweenWeaponAndTarget);
        // A hull without a shot-ban arc may fire all round.
        const std::optional<Range> ban =
            VariablesCollectionData::Held(tuning, VariablesCollectionRangeEnum::ShotBanArea, Range(0, 0));
        // Tested on the yaw reached in this step, not on the target's, so a turret passing through
        // the arc is banned for as long as it is inside.
        const bool banned = ban && ban->IsInRange(turn.yaw);
        SetCanUsePrimaryFire(!banned);
    }
    if (engine::Transform* rocketTurret = Registered(parameters, InnerTransformEnum::RocketTurret)) {
        const TurretInputs inputs{aim, rocketTurret->position(), ParentRotation(*rocketTurret),
                                  rocketTurret->localRotation(), step};
        if (!rocketTurretMemo.Holds(inputs)) {
            // Unlike the weapon turret's, this step is a share of the turn that is left, not a
            // number of degrees: a step of 0.1 covers about a fifth of it, so the turret slows as
            // it comes near.
            const engine::Quaternion current = OnlyYaw(inputs.local);
            const std::optional<float> heading = Heading(InParent(inputs.parent, aim - inputs.at));
            // Two turns about one axis blend into a turn about it.
            rocketTurretMemo.Keep(inputs,
                 heading ? engine::Quaternion::Lerp(current, Yaw(*heading), step * 2) : current);
        }
        rocketTurret->SetLocalRotation(rocketTurretMemo.result);
    }
    if (engine::Transform* cannon = Registered(parameters, InnerTransformEnum::WeaponCannon)) {
        CannonInputs inputs{aim,
                            cannon->position(),
                            ParentRotation(*cannon),
                            transform()->position(),
                            Tuning(tuning, VariablesCollectionFloatEnum::ShellDistanceDirectShot),
                            0};
        const engine::Vector3 from = inputs.from;
        const float d = engine::Vector3::Distance(from, aim);
        // Nearer than this distance the barrel points straight at the aim. A hull without the
        // value reads 0, and since no distance is below 0, it lays every shot along the arc.
        const bool direct = d < inputs.directShot;
        if (!direct)
            inputs.arcOffset = Tuning(tuning, VariablesCollectionFloatEnum::ShellRatioOffsetArcFly);
        if (!cannonMemo.Holds(inputs)) {
            if (direct) {
                cannonMemo.Keep(inputs, Lay(inputs.parent, aim - from));
            } else {
                // Laid along the arc the shell will fly: toward the point under the arc's centre, pitched up
                // a quarter turn, so along the up of the look at that point.
                const engine::Quaternion frame = engine::Quaternion::LookRotation(aim - from);
                // With the hull standing at the cannon, d = 100 and k = 0.5, p lies 50 ahead and
                // 50 below on a level line. The look at p then points 45 degrees down and its up
                // 45 degrees up, which is where the barrel goes. A larger k flattens the arc: k =
                // 1 puts p 100 below and the barrel at about 27 degrees.
                const float k = inputs.arcOffset;
                const engine::Vector3 p = from + frame * engine::Vector3::forward() * (0.5F * d) +
                                          frame * engine::Vector3::up() * -(d * k);
                cannonMemo.Keep(inputs,
                     Lay(inputs.parent,
                         engine::Quaternion::LookRotation(p - inputs.hull) * engine::Vector3::up()));
            }
        }
        // Without a direction to lay along, as when the aim falls on the cannon itself, the last
        // pitch stays.
        if (cannonMemo.result)
            cannon->SetLocalRotation(*cannonMemo.result);
    }
    if (engine::Transform* rocketCannon = Registered(parameters, InnerTransformEnum::RocketCannon)) {
        float pitch = ROCKET_BASE_PITCH;
        if (const VehicleController* aimed = Target()) {
            // At 200 or more the launcher keeps -45. Closer in it rises evenly: at 100 it stands
            // at -45 - 45 * 0.5 = -67.5, and at no distance at -90, straight up.
            const float d =
                engine::Vector3::Distance(aimed->transform()->position(), transform()->position());
            if (d < ROCKET_RAISE_DISTANCE)
                pitch = ROCKET_BASE_PITCH - 45 * (1 - d / ROCKET_RAISE_DISTANCE);
        }
        // A launcher that only ever pitches needs none of its other angles taken apart.
        const engine::Quaternion current = rocketCannon->localRotation();
        if (current.y == 0 && current.z == 0) {
            if (!rocketCannonMemo.Holds(pitch))
                rocketCannonMemo.Keep(pitch, engine::Quaternion::AngleAxis(pitch, engine::Vector3::right()));
            rocketCannon->SetLocalRotation(rocketCannonMemo.result);
        } else {
            // A launcher mounted with a yaw or roll keeps both, as only its x angle is replaced.
            engine::Vector3 local = rocketCannon->localEulerAngles();
            local.x = pitch;
            rocketCannon->SetLocalEulerAngles(local);
        }
    }
}

// The world rotation the weapon turret is heading for, not the one it has reached. Both parts date
// from the last step that turned a weapon turret.
engine::Quaternion ShipController::LastWeaponTurretRotation() const {
    return weaponTurretParent * Yaw(weaponTurretTarget);
}

// Both parts are left by the last RotationWeaponTurrets, so the answer is as old as that step. A
// turret laid exactly on its target is still not ready inside the shot-ban arc.
bool ShipController::IsReadyShoot() const {
    return std::abs(deltaAngleBetweenWeaponAndTarget) < READY_ANGLE && canUsePrimaryFire;
}

void ShipController::SetCanUsePrimaryFire(bool value) {
    // The turret's turn calls this at every step, so without this return the main ship would send
    // the event each time instead of once per change.
    if (canUsePrimaryFire == value)
        return;
    canUsePrimaryFire = value;
    if (IsMain()) {
        EventInfo_B info(value);
        Dispatcher::Send<EventId::CanUseWeapon>(info);
    }
}

// A bot asks for fire before its turret is laid; where the ship is this client's own,
// PrimaryFireRoutine still holds back each shot until it is.
bool ShipController::IsRequirePrimaryFire() {
    return VehicleController::IsRequirePrimaryFire() && (IsBot() || IsReadyShoot());
}

// True means that a salvo was started, not that a shell has left: the shot is registered before
// the routine looks at how the turret lies. A shell type without a weapon, or a weapon not yet
// ready, gives false and starts nothing.
bool ShipController::PrimaryFire() {
    MarkActivity("PrimaryFire");
    auto weapon = weapons.find(primaryShellInfo.type);
    if (weapon == weapons.end() || !weapon->second.IsReady())
        return false;
    weapon->second.RegisterShot();
    DoPrimaryFireAsync();
    return true;
}

// The event goes to all, the ship's own client included, where OnStartBurstFire drops it because
// the ship is its own.
void ShipController::StartBurst() {
    if (!data)
        return;
    EventInfo_II info(data->playerId, static_cast<int>(primaryShellInfo.type));
    Dispatcher::Send<EventId::StartBurstFire>(info, Dispatcher::EventTargetType::ToAll);
}

void ShipController::OnStartBurstFire(EventInfo_II& info) {
    if (!data || info.int1 != data->playerId || IsMine())
        return;
    // The id in the event only says which ship is meant. The sender must also be that ship's owner
    // before the salvo is replayed.
    if (Dispatcher::Sender() != OwnerId()) {
        engine::Debug::LogWarning(
            core::Format("A salvo of ship {0} announced by actor {1}, not its owner {2}, is ignored.",
                         data->playerId, Dispatcher::Sender(), OwnerId()));
        return;
    }
    // On the lowest graphics setting the salvos of other ships are left out whole, shells as well
    // as effects, since this return comes before PrimaryFire.
    if (!IsMain() && Settings::GraphicsLevel() < 1)
        return;
    // The replay goes through the same PrimaryFire as the owner's salvo, so this copy's weapon
    // must be ready too when the delay is over, or nothing is shown.
    Invoke(
        "PrimaryFire", [this] { PrimaryFire(); }, REPLAY_DELAY);
}

void ShipController::DoPrimaryFireAsync() {
    StartCoroutine(PrimaryFireRoutine());
}

// One shot goes before the first wait and the loop adds the rest: with a count of 3 it runs for i
// = 0 and 1, so the shots carry the orders 0, 1 and 2. A count of 0 or 1 leaves just the first.
engine::Routine ShipController::PrimaryFireRoutine() {
    const VariablesCollectionData* tuning = VariablesCD();
    const float count = Tuning(tuning, VariablesCollectionFloatEnum::CountShootShell);
    // The collection holds milliseconds: 500 becomes 0.5 - 0.075, a wait of 0.425 seconds.
    const float delay =
        Tuning(tuning, VariablesCollectionFloatEnum::DelayShootShell) / 1000 - DELAY_CORRECTION;
    const bool onlyEffects = Tuning(tuning, VariablesCollectionBoolEnum::IsBurstOnlyEffects);
    // Taken once, so that the whole salvo goes at the target held when it began, even if the ship
    // picks another between shots.
    const int targetId = TargetId();
    int real = 0;
    // Only an own ship is asked whether it is ready, and again at each shot: a turret that swings
    // off its target skips that shot and the salvo goes on. A copy of another client's ship fires
    // without the question.
    if (!IsMine() || IsReadyShoot()) {
        DoPrimaryOneTimeFireAsync(false, targetId, 0);
        ++real;
    }
    co_yield engine::WaitForSecondsRealtime(delay);
    for (int i = 0; count - 1 > static_cast<float>(i); ++i) {
        if (!IsMine() || IsReadyShoot()) {
            // The first shot passes false here, so a hull with IsBurstOnlyEffects sends at most
            // one shell per salvo, and the later shots are flash and sound alone.
            DoPrimaryOneTimeFireAsync(onlyEffects, targetId, i + 1);
            ++real;
        }
        co_yield engine::WaitForSecondsRealtime(delay);
    }
    // A salvo in which no shot was ready leaves the salvo number, the log, the button and the
    // smoke untouched.
    if (real == 0)
        co_return;
    // Raised only after the last shot and its wait. The shells read shotId when they are handed
    // over, so raising it between shots would spread one salvo over several ids.
    ++shotId;
    // The salvo counted from 1, so that the line reads as the ship's salvos so far.
    Log(core::Format("fired a salvo of {0} shots (salvo {1})", real, shotId));
    if (IsMain()) {
        if (simulateFireButtonReloading)
            simulateFireButtonReloading(primaryShellInfo.type);
        EventInfo_I shots(0);
        Dispatcher::Send<EventId::MyTankShots>(shots);
    }
    PlayShotSmokeWave();
}

void ShipController::DoPrimaryOneTimeFireAsync(bool isBurstOnlyEffects, int targetId, int ord) {
    // Asked at each shot, since the ship may be destroyed while the routine waits between two of
    // them.
    if (IsDestroyed())
        return;
    engine::Transform* shotPoint = GetShotPoint();
    const engine::Vector3 p = shotPoint->position();
    const engine::Quaternion rotation = shotPoint->rotation();
    VehicleController* victim = nullptr;
    // An id of -1 means no target. A target that has left the registry gives no victim either,
    // though the shell still gets its id.
    if (targetId != -1)
        if (BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles()) {
            auto found = vehicles->find(targetId);
            victim = found == vehicles->end() ? nullptr : found->second.get();
        }
    const float initDistance = engine::Vector3::Distance(transform()->position(), TargetAimPoint());
    if (ShellControllerTB* shared = ShellController())
        shared->InitTargetPos(ord, victim, initDistance);
    if (!isBurstOnlyEffects) {
        // The callback holds a Ref instead of this, as the ship may be gone when the shell
        // arrives. The place, order, distance and target are fixed at the moment of the shot;
        // speed, attack, hit mask and shotId are read at the handover.
        engine::Ref<ShipController> self(this);
        ShellPoolManager::GetShellAs<ShellTB>(primaryShellInfo.shellPrefabName, p, rotation,
                                              [self, ord, initDistance, targetId](ShellTB* shell) {
                                                  ShipController* ship = self.get();
                                                  if (shell == nullptr || ship == nullptr)
                                                      return;
                                                  shell->SetOwnerSpeed(std::abs(ship->curSpeed));
                                                  shell->Activate(*ship, ship->Attack(), ship->HitMask(), ord,
                                                                  ship->shotId, initDistance, targetId,
                                                                  GunShellInfo::ShellType::Usual);
                                              });
    }
    if (engine::Transform* muzzle = GetShotEffectPoint()) {
        PlayShotEffect(*muzzle);
        PlayShotSound(muzzle->position());
    }
}

// Ends at the ship's own transform, because DoPrimaryOneTimeFireAsync uses the result without
// testing it.
engine::Transform* ShipController::GetShotPoint() {
    if (engine::Transform* cannon = Registered(*this, InnerTransformEnum::WeaponCannon))
        return cannon;
    if (engine::Transform* end = Registered(*this, InnerTransformEnum::CannonEnd))
        return end;
    return transform();
}

// May be null, unlike the shot point; the caller then plays neither flash nor sound.
engine::Transform* ShipController::GetShotEffectPoint() {
    if (engine::Transform* end = Registered(*this, InnerTransformEnum::ShipCannonEnd))
        return end;
    return Registered(*this, InnerTransformEnum::CannonEnd);
}

// A missile on a ship without a registered launcher falls through to the error, as an unknown item
// does, and then leaves from the cannon's end or, without one, from the ship itself.
engine::Transform* ShipController::GetShotPoint(const BattleItem& item) {
    if (dynamic_cast<const ATGWMissileDR*>(&item) != nullptr)
        if (engine::Transform* launcher = Registered(*this, InnerTransformEnum::RocketCannon))
            return launcher;
    if (dynamic_cast<const TorpedoDR*>(&item) != nullptr)
        return transform();
    engine::Debug::LogError(
        core::Format("Unknown {0} = {1} for shot points!", "BattleItem", item.gameObject()->name()));
    engine::Transform* end = CannonEnd();
    return end != nullptr ? end : transform();
}

engine::Transform* ShipController::GetShotEffectPoint(const BattleItem& item) {
    if (dynamic_cast<const ATGWMissileDR*>(&item) != nullptr)
        if (engine::Transform* end = Registered(*this, InnerTransformEnum::ShipRocketCannonEnd))
            return end;
    if (dynamic_cast<const TorpedoDR*>(&item) != nullptr)
        return transform();
    engine::Debug::LogError(
        core::Format("Unknown {0} = {1} for shot effect points!", "BattleItem", item.gameObject()->name()));
    engine::Transform* end = CannonEnd();
    return end != nullptr ? end : transform();
}

// Publishes the choice as a property of the local player, which is where GetAutoAiming looks it up
// for a ship by its player. It is on only on a handheld device with the default auto-aiming type.
void ShipController::SetAutoAiming() {
    engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    if (!IsMain() || client == nullptr)
        return;
    const bool on = engine::SystemInfo::deviceType() == engine::DeviceType::Handheld &&
                    ProfileInfo::AutoAimingType() == AutoAimingType::DefaultAutoAiming;
    client->SetLocalPlayerProperties(engine::rooms::StringTable{{AUTO_AIMING, on}});
}

bool ShipController::GetAutoAiming() const {
    if (IsBot())
        return false;
    const engine::rooms::RoomClient* client = Dispatcher::RoomClient();
    const engine::rooms::Room* room = client && client->InRoom() ? client->CurrentRoom() : nullptr;
    if (room == nullptr)
        return false;
    for (const engine::rooms::Player& player : room->Players())
        if (player.ActorNumber() == PlayerId()) {
            // A property that is absent or holds something other than a bool counts as off.
            const engine::rooms::Value* value = player.CustomProperties().Find(AUTO_AIMING);
            return value != nullptr && value->IsBool() && value->AsBool();
        }
    return false;
}

void ShipController::OnBattleSettingsSubmited(EventInfo_SimpleEvent& info) {
    VehicleController::OnBattleSettingsSubmited(info);
    SetAutoAiming();
}

ShellControllerTB* ShipController::ShellController() {
    // An empty result is not remembered, so a ship without the component searches again at each
    // call.
    if (!shellController)
        shellController = GetComponent<ShellControllerTB>();
    return shellController.get();
}

// This is the transform that the view turns with, not one of the gun mounts that
// RotationWeaponTurrets moves.
engine::Transform* ShipController::Turret() const {
    return Registered(*this, InnerTransformEnum::Review);
}

engine::Transform* ShipController::ForCam() {
    engine::Transform* registered = Registered(*this, InnerTransformEnum::ForCam);
    return registered ? registered : VehicleController::ForCam();
}

void ShipController::SetForCam(engine::Transform* value) {
    if (::VehicleParameters* parameters = VehicleParameters())
        parameters->Set(InnerTransformEnum::ForCam, value);
}

engine::Transform* ShipController::LookPoint() {
    engine::Transform* registered = Registered(*this, InnerTransformEnum::LookPoint);
    return registered ? registered : VehicleController::LookPoint();
}

void ShipController::SetLookPoint(engine::Transform* value) {
    if (::VehicleParameters* parameters = VehicleParameters())
        parameters->Set(InnerTransformEnum::LookPoint, value);
}

float ShipController::TurretAxisControl() {
    if (isWindowOnScreen())
        return 0;
    const VehicleControls* input = controls();
    const float zoom = IsMain() && VehicleLinks::isCameraZoomed() ? 0.15F : 1.0F;
    const float v = (input ? input->GetAxis("Turret Rotation") : 0.0F) *
                    Tuning(VariablesCD(), VariablesCollectionFloatEnum::TurretRotationSpeedQualifier) * zoom;
    AimingController* aiming = GetAimingController();
    if (aiming == nullptr)
        return v;
    // Auto-aim turns the view only while the input rests and no centering runs; either of these
    // resets it, so that the two never pull against each other.
    if (v == 0 && !TurretCentering())
        return aiming->TurretRotationAutoaim();
    aiming->ResetAutoaim();
    return v;
}

float ShipController::TurretAxisYControl() {
    if (isWindowOnScreen())
        return 0;
    const VehicleControls* input = controls();
    const float zoom = IsMain() && VehicleLinks::isCameraZoomed() ? 0.3F : 1.0F;
    const float v = (input ? input->GetAxis("Turret Rotation Y") : 0.0F) * zoom;
    AimingController* aiming = GetAimingController();
    if (aiming == nullptr)
        return v;
    // Centering is not asked about here, as it turns the view only sideways.
    if (v == 0)
        return aiming->TurretRotationYAutoaim();
    aiming->ResetAutoaim();
    return v;
}

void ShipController::TurretRotation() {
    engine::Transform* view = Turret();
    if (view == nullptr)
        return;
    // Comes before the returns below, which end the call when the view has no sideways turn to
    // make; the look point must still follow the vertical input then.
    TranslateLookPoint();
    // Signed, so that a yaw just short of a full turn counts as just short of ahead.
    const float toAhead = engine::Mathf::DeltaAngle(view->localRotation().eulerY(), 0);
    const float axis = TurretAxisControl();
    float y = 0;
    if (std::abs(axis) <= 1e-6F) {
        if (TurretCentering()) {
            if (std::abs(toAhead) <= 0.01F) {
                SetTurretCentering(false);
                return;
            }
            // With 30 degrees left and a step of 2 the view turns by 2. Once less than a step is
            // left, the clamp gives exactly the rest, which the test further down takes for the
            // last step.
            const float step = TurretRotationSpeed() * engine::Time::deltaTime();
            y = std::clamp(toAhead, -step, step);
        }
    } else {
        y = axis;
        SetTurretCentering(false);
    }
    if (std::abs(y) <= 1e-6F)
        return;
    MarkActivity("TurretRotation");
    // The last centering step sets the angles to zero instead of adding to them, so no rounding is
    // left over; the next call then finds the view ahead and ends the centering.
    if (TurretCentering() && std::abs(y) >= std::abs(toAhead))
        view->SetLocalEulerAngles(engine::Vector3::zero());
    else
        view->Rotate(engine::Vector3(0, y, 0));
    // Must follow the turn, as the holder's distance is worked out from the view's new yaw.
    EllipseMovement();
}

void ShipController::TranslateLookPoint() {
    engine::Transform* look = LookPoint();
    engine::Transform* holder = ForCam();
    if (look == nullptr || holder == nullptr || Turret() == nullptr)
        return;
    const float k = Tuning(VariablesCD(), VariablesCollectionFloatEnum::RatioSpeedAimVertical);
    look->Translate(look->up() * (TurretAxisYControl() * k * engine::Time::deltaTime()), false);
    ClampLookPoint(*look, holder->position().y);
}

void ShipController::TranslateLookPointSimulate(engine::Vector3 target) {
    engine::Transform* look = LookPoint();
    engine::Transform* holder = ForCam();
    if (look == nullptr || holder == nullptr || Turret() == nullptr)
        return;
    const float k = Tuning(VariablesCD(), VariablesCollectionFloatEnum::RatioSpeedAimVertical);
    const float dt = engine::Time::deltaTime();
    const float high = holder->position().y;
    // Both pitches are seen from the holder and grow downward. A look point at 10 and a target at
    // 350 differ by +20, so the point lies too low and is moved up.
    const float p1 = engine::Quaternion::LookRotation(look->position() - holder->position()).eulerAngles().x;
    const float p2 = engine::Quaternion::LookRotation(target - holder->position()).eulerAngles().x;
    // Pitches are 0..360; the signed shortest angle keeps a look point just above the horizon from
    // running the long way round toward a target just below it.
    const float c = std::clamp(engine::Mathf::DeltaAngle(p2, p1), -k * dt, k * dt);
    look->Translate(look->up() * (c * k * dt), false);
    ClampLookPoint(*look, high);
}

// Uses the holder and the view without testing them: callers must have made sure that both exist.
// The upper limit is the height passed in; the lower one follows from where the point lies.
void ShipController::ClampLookPoint(engine::Transform& look, float high) {
    engine::Transform* holder = ForCam();
    engine::Transform* view = Turret();
    const float m = -(holder->localPosition().z *
                      Tuning(VariablesCD(), VariablesCollectionFloatEnum::RatioMinAimApproach));
    const engine::Vector3 f = view->position() + view->forward() * m;
    const engine::Vector3 position = look.position();
    const engine::Vector3 v = engine::Vector3(position.x, 0, position.z) - f;
    // The floor sinks as the point lies further out. With f at (0, 0, 10), the holder at (0, 10,
    // -20) and the point above z = 100, v is (0, 0, 90), its projection on the line to the holder
    // is (0, -27, 81), and low is -54.
    const float low = 2 * engine::Vector3::Project(v, holder->position() - f).y;
    float y = position.y;
    if (y < low)
        y = low;
    else if (y > high)
        y = high;
    // Along the point's own up, as the vertical input moves it: on a hull that a collision tilts, straight
    // up in the world would carry the point off its track for good.
    const engine::Vector3 up = look.up();
    // Dividing by up.y makes the height change by just the amount needed: to rise by 3 along an up
    // whose y is 0.5, the point moves 6.
    if (y != position.y && std::abs(up.y) > MIN_UPRIGHT)
        look.Translate(up * ((y - position.y) / up.y), false);
}

void ShipController::TurretRotationSimulate() {
    if (engine::Transform* view = Turret()) {
        // Only the heading is replaced, so the view keeps its pitch and roll. It is set at once,
        // without the speed limit that centering has.
        engine::Vector3 euler = view->eulerAngles();
        euler.y = engine::Quaternion::LookRotation(targetAimPoint - view->position()).eulerY();
        view->SetEulerAngles(euler);
    }
    TranslateLookPointSimulate(TargetAimPoint());
}

void ShipController::EllipseMovement() {
    engine::Transform* view = Turret();
    engine::Transform* holder = ForCam();
    if (view == nullptr || holder == nullptr)
        return;
    const VariablesCollectionData* tuning = VariablesCD();
    const float r = Halvo::MathF::RadiusEllipse(
        -Tuning(tuning, VariablesCollectionFloatEnum::LargeEllipseRadius),
        -Tuning(tuning, VariablesCollectionFloatEnum::SmallEllipseRadius), view->localRotation().eulerY());
    engine::Vector3 local = holder->localPosition();
    // The mean of the old z and -r, so each call closes half the gap instead of jumping: with r =
    // 20 a holder at -30 goes to -25 and then to -22.5.
    local.z = (local.z - r) / 2;
    holder->SetLocalPosition(local);
}
