/*
 * Supplies bot vehicles with turret aiming, two ways of firing, and the handling of their brain.
 * Aiming reads the brain's target and turns the turret by a bounded step per frame. An instant
 * shot is raycast here and sent out as an RPC, while a shell is launched from the tank's pool. The
 * brain functions work on a slot owned by the controller and keep the vehicle's raw pointer in
 * step with it.
 */
#include "game/battle/bots/TankBotParts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Debug.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/roomviews/NetworkView.h"
#include "game/audio/AudioDispatcher.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/InstantiationData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/bots/BotAI.h"
#include "game/battle/bots/BotBehaviourType.h"
#include "game/battle/bots/BotDispatcher.h"
#include "game/battle/bots/DummyTankBotAI.h"
#include "game/battle/bots/TankBotAI.h"
#include "game/battle/vehicles/BotSpawnEvent.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/TankController.h"
#include "game/battle/vehicles/weapons/Shell.h"
#include "game/battle/vehicles/weapons/ShellPoolManager.h"
#include "game/controls/input/BattleControlsLinks.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/tools/HelpTools.h"
#include "game/core/tools/MiscTools.h"
#include "game/effects/EffectPoolDispatcher.h"

namespace TankBotParts {

namespace {

constexpr const char* CRIT_ZONE_TAG = "CritZone";

// The same tolerance serves axis values and, in TurnTurret, degrees off centre.
bool NoInput(float value) {
    return HelpTools::Approximately(value, 0.0F, NO_TURRET_INPUT);
}

}  // namespace

// Turns towards the brain's target, or back to straight ahead while centering is on and the target
// needs no turn. Without a turret or a target nothing changes, and the brain's axis keeps its last
// value.
void TurnTurret(VehicleController& vehicle, BotAI& brain, const HV::Bots::TurretRotation* arc) {
    engine::Transform* turret = vehicle.Turret();
    const VehicleController* target = brain.Target();
    if (turret == nullptr || target == nullptr)
        return;
    const engine::Quaternion start = turret->localRotation();
    const engine::Vector3 d = (target->transform()->position() - turret->position()).normalized();
    // The sideways share of the direction to the target: at the turret's own height, a target 30
    // degrees to the right gives 0.5. It shrinks as the turret lines up, so the turn slows down by
    // itself.
    const float axis = std::clamp(engine::Vector3::Dot(d, turret->right()), -1.0F, 1.0F);
    brain.SetTurretAxisControl(axis);
    // Signed shortest way back to straight ahead: a yaw of 350 gives 10, not -350.
    const float toAhead = engine::Mathf::DeltaAngle(turret->localRotation().eulerY(), 0);
    float input = 0;
    if (!NoInput(axis)) {
        input = axis;
        // Aiming cancels centering, so the snap to straight ahead further down cannot hit a turret
        // that follows a target.
        vehicle.SetTurretCentering(false);
    } else if (vehicle.TurretCentering()) {
        if (NoInput(toAhead)) {
            vehicle.SetTurretCentering(false);
            return;
        }
        // More than one degree off centre gives full input; closer in, the input falls with the
        // angle.
        input = std::clamp(toAhead, -1.0F, 1.0F);
    }
    if (NoInput(input))
        return;
    const float step = vehicle.TurretRotationSpeed() * engine::Time::deltaTime();
    if (BattleControlsLinks::turretRotationSensitivity)
        if (const std::optional<float> sensitivity = BattleControlsLinks::turretRotationSensitivity())
            input = HelpTools::ApplySensitivity(input, *sensitivity);
    // Sensitivity may lift the input above 1, and the clamp keeps the turn within the turret's
    // speed. With a step of 2 degrees, an input of 1.5 turns 2, not 3.
    const float turn = std::clamp(step * input, -step, step);
    // A turn larger than the angle left would swing past centre and back again. At 0.5 degrees
    // off, a turn of 1 sets the exact centre instead.
    if (vehicle.TurretCentering() && std::abs(turn) > std::abs(toAhead))
        turret->SetLocalRotation(engine::Quaternion::identity());
    else
        turret->Rotate(engine::Vector3(0, turn, 0));
    // A turn that leaves the arc is undone whole, not cut at the border: with a maximum of 30, a
    // turn of 1 from 29.5 leaves the turret at 29.5.
    if (arc != nullptr && arc->limitRotation) {
        const float yaw = engine::Mathf::DeltaAngle(0, turret->localRotation().eulerY());
        if (yaw < arc->min || yaw > arc->max)
            turret->SetLocalRotation(start);
    }
}

// Needs a shot point, which FireInstantShot checks beforehand. A miss gives a default Shot; a hit
// without a counted victim gives id 0 and a world position; a counted victim gives its id, damage
// and a position in its own space, which stays on the vehicle as it moves.
Shot AimInstantShot(VehicleController& vehicle) {
    const engine::Transform* shotPoint = vehicle.ShotPoint();
    const engine::Transform* cannonEnd = vehicle.CannonEnd();
    const engine::Vector3 from = shotPoint->position();
    engine::Vector3 direction = cannonEnd != nullptr ? cannonEnd->forward() : shotPoint->forward();
    if (vehicle.TargetAimed() && vehicle.IsMine())
        direction = (vehicle.TargetPosition() - from).normalized();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from, direction, hit, SHOT_DISTANCE, vehicle.HitMask()))
        return {};
    VehicleController* victim = nullptr;
    bool crit = false;
    if (hit.collider != nullptr && hit.collider->CompareTag(CRIT_ZONE_TAG)) {
        victim = hit.collider->GetComponentInParent<VehicleController>();
        crit = true;
        if (victim != nullptr && victim->IsBot())
            victim->TakeCritHit(vehicle);
    } else if (hit.collider != nullptr &&
               MiscTools::CheckIfLayerInMask(vehicle.HitMask(), hit.collider->gameObject()->layer())) {
        victim = hit.collider->GetComponentInParent<VehicleController>();
    }
    if (victim == nullptr)
        return {0, hit.point, 0};
    engine::RaycastHit back;
    // A second ray runs back along the shot for the length of the first, and the victim counts
    // only if this ray meets something on the registry's mask. The offset moves its start off the
    // exact point of impact.
    if (!engine::Physics::Raycast(hit.point - direction * BACK_RAY_OFFSET, -direction, back, hit.distance,
                                  BattleRegistry::HitMask()))
        return {0, hit.point, 0};
    return {victim->PlayerId(), victim->transform()->InverseTransformPoint(hit.point),
            victim->CalcDamage(vehicle.data ? vehicle.data->attack : 0, crit)};
}

// Receivers read the arguments by position: victim id, point, damage. The target All includes the
// sender, and without a network view nothing is sent.
void SendShoot(VehicleController& vehicle, const Shot& shot) {
    if (engine::rooms::NetworkView* view = vehicle.PhotonView())
        view->RPC(SHOOT_METHOD, engine::rooms::RpcTarget::All,
                  {std::int32_t{shot.victimId}, BattleValues::FromVector3(shot.position),
                   std::int32_t{shot.damage}});
}

bool FireInstantShot(VehicleController& vehicle) {
    auto weapon = vehicle.weapons.find(vehicle.primaryShellInfo.type);
    if (weapon == vehicle.weapons.end() || !weapon->second.IsReady() || vehicle.ShotPoint() == nullptr)
        return false;
    // Registered only after the checks above, so a refused call costs no reload. A miss is
    // registered and sent too.
    weapon->second.RegisterShot();
    SendShoot(vehicle, AimInstantShot(vehicle));
    return true;
}

// Does not look at reloading; the caller does that, as TankBotControllerVM::PrimaryFire shows.
bool FireShell(TankController& tank) {
    engine::Transform* shotPoint = tank.ShotPoint();
    if (shotPoint == nullptr) {
        engine::Debug::LogWarning("shotPoint destroyed, fire cancelled.");
        return false;
    }
    const engine::Vector3 from = shotPoint->position();
    engine::Quaternion rotation = shotPoint->rotation();
    // Only the owner turns the shell to the aimed point; other copies launch it along the shot
    // point's own rotation.
    if (tank.TargetAimed() && tank.IsMine())
        rotation = engine::Quaternion::LookRotation(tank.TargetPosition() - from, shotPoint->up());
    tank.LaunchPooledShell(tank.primaryShellInfo.shellPrefabName, from, rotation,
                           TankController::ShellDamage::Recorded);
    return true;
}

BotBehaviours Personality(const VehicleController& vehicle) {
    InstantiationDataPlayer* record = vehicle.InstantiationRecord();
    const InstantiationDataBot* bot = record ? record->AsBot() : nullptr;
    return bot ? bot->BotBehaviour() : BotBehaviours::Target;
}

// A brain whose Init fails is discarded, so the result may be null and the slot then stays empty.
std::unique_ptr<TankBotAI> MakeBrain(VehicleController& vehicle, bool full) {
    std::unique_ptr<TankBotAI> brain =
        full ? std::make_unique<TankBotAI>(vehicle) : std::make_unique<DummyTankBotAI>(vehicle);
    if (!brain->Init(Personality(vehicle)))
        return nullptr;
    return brain;
}

// The slot owns the brain and the vehicle holds a raw pointer to it. Both change here together,
// since replacing the slot alone would leave the vehicle pointing at a destroyed brain.
void ReplaceBrain(VehicleController& vehicle, std::unique_ptr<TankBotAI>& slot,
                  std::unique_ptr<TankBotAI> brain) {
    slot = std::move(brain);
    vehicle.SetBotAI(slot.get());
}

void JoinWithBrain(VehicleController& vehicle, std::unique_ptr<TankBotAI>& slot) {
    // The owner goes through the virtual ReanimateBot, which in TankBotControllerVM leads to
    // ReanimateWithFullBrain.
    if (vehicle.IsMine())
        vehicle.ReanimateBot();
    else
        ReplaceBrain(vehicle, slot, MakeBrain(vehicle, false));
}

void ReanimateWithFullBrain(VehicleController& vehicle, std::unique_ptr<TankBotAI>& slot) {
    ReplaceBrain(vehicle, slot, MakeBrain(vehicle, true));
    // The qualified name runs the base version. A virtual call would enter the override that
    // called this function and recurse without end.
    vehicle.VehicleController::ReanimateBot();
    BotDispatcher::RegisterBotAI(slot.get());
}

// The removal is raised while the brain is still in place, and the brain gets OnBotDestroy before
// the slot destroys it.
void DropBrain(VehicleController& vehicle, std::unique_ptr<TankBotAI>& slot) {
    BotSpawnEvent::RaiseRemoval(vehicle);
    if (slot)
        slot->OnBotDestroy();
    ReplaceBrain(vehicle, slot, nullptr);
}

// The first object of the event is compared with this vehicle's player id: a bot with id 7 passes
// on events that start with 7 and drops the others, as well as empty ones or those without an
// integer first.
void HearDamage(const VehicleController& vehicle, BotAI* brain, EventInfo_U& info) {
    const bool mine =
        !info.objects.empty() && info.objects[0].IsInt() && info.objects[0].AsInt() == vehicle.PlayerId();
    if (mine && brain != nullptr)
        brain->OnBotTakesDamage(info);
}

}  // namespace TankBotParts
