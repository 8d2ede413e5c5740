/*
 * Flies and sails drones that escort a ship and shoot at its enemies. ShipDroneTB holds the shared
 * work: a state machine that goes from MoveToTarget through ApproachToTarget to MoveWithTarget by
 * distance, path finding around obstacles, and the choice and shooting of a victim. The helicopter
 * and the boat supply the point to head for, the speed in each state and the limits on rotation.
 * CalculateSpeed leaves targetDirection and currentSpeed behind, from which CalculateRotation and
 * Transformation work, so it has to come before them. Drones simulated elsewhere follow the
 * synchronised data instead.
 */
#include "game/battle/vehicles/weapons/ShipDronesTB.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/audio/AudioDispatcher.h"
#include "game/audio/AudioPlayer3d.h"
#include "game/battle/base/BattleRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/base/VehicleParameters.h"
#include "game/core/bus/Dispatcher.h"
#include "game/core/bus/EventInfo.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"
#include "game/data/PrefabsCollectionData.h"
#include "game/effects/EffectPoolDispatcher.h"

ENGINE_REGISTER_COMPONENT(Drone::DroneHelicopterTB, "DroneHelicopterTB");
ENGINE_REGISTER_COMPONENT(Drone::DroneBoatTB, "DroneBoatTB");

namespace Drone {

namespace {

using F = VariablesCollectionFloatEnum;
using V = VariablesCollectionVector3Enum;

// Where the helicopter's approach turns into escort, and the boat's escort back into approach.
constexpr float FOLLOW_BAND = 150;

// The collider may sit on a child of the ship, so the controller is looked for upwards; null means
// that no vehicle was hit.
VehicleController* VehicleOn(const engine::Collider* collider) {
    return collider != nullptr ? collider->GetComponentInParent<VehicleController>() : nullptr;
}

// A vehicle without parameters counts as seen, so its hit effect is still shown.
bool SeenByCamera(const VehicleController& vehicle) {
    const ::VehicleParameters* parameters = vehicle.VehicleParameters();
    return parameters == nullptr || parameters->IsSeenByCamera();
}

}  // namespace

float ShipDroneTB::Side() const {
    return targetControl.ToLocalPoint(droneControl).x < 0 ? -1.0F : 1.0F;
}

// The sideways offset is mirrored to the side the drone is already on, so it need not cross its
// target's course. With an offset x of 20, a drone at local x -5 heads for -20 and one at 5 for
// 20.
engine::Vector3 ShipDroneTB::FollowPoint(VariablesCollectionVector3Enum offset) const {
    const engine::Vector3 local = Tuning(offset);
    return targetControl.ToWorldPoint(engine::Vector3(local.x * Side(), local.y, local.z));
}

void ShipDroneTB::SetState(DroneState value) {
    if (value == state)
        return;
    // Stored before the path is sought, because a successful FindPath asks for MoveToTarget
    // itself; finding the state already equal, that inner call returns and the recursion ends.
    state = value;
    if (value == DroneState::MoveToTarget && (!KeepsPathOnStateChange() || dronePath->PathLength() == 0))
        FindPath();
}

void ShipDroneTB::Step() {
    if (dronePath && dronePath->PathLength() > 0 && dronePath->CheckPoint(transform()->position()))
        FindPath();
}

void ShipDroneTB::CalculateSpeed() {
    const float k = engine::Time::deltaTime() * Tuning(F::DroneSmoothnessChangingSpeed);
    targetDirection = GetTargetPosition() - transform()->position();
    const float d = targetDirection.magnitude();
    // SpeedByState sets the speed for the current state and may change the state, so the reset
    // comes first and gives a state it does not handle a speed of 0.
    targetSpeed = 0;
    SpeedByState(d, targetControl.VelocityPower(), k);
    // Checked after the state's own rules, so a drone that is too far away goes back to
    // MoveToTarget whatever they chose.
    if (d >= Tuning(F::DroneMoveToTargetDistance))
        SetState(DroneState::MoveToTarget);
    // On a path the speed depends on how well the nose points at the next point and replaces the
    // state's speed. At 90 degrees off, turn is 0.5 and the speed a quarter of the maximum; at 180
    // degrees it is 0, so the drone turns before it runs on.
    if (dronePath->PathLength() > 0) {
        const float turn = 1 - engine::Vector3::Angle(transform()->forward(), targetDirection) / 180;
        targetSpeed = turn * turn * data.maxSpeed;
    }
    currentSpeed = engine::Mathf::Lerp(currentSpeed, targetSpeed, k);
}

void ShipDroneTB::Rotation() {
    droneControl.RotationLerp(targetRotation, Tuning(F::DroneSmoothnessChangingRotation));
}

void ShipDroneTB::FindPath() {
    engine::Vector3 source = transform()->position();
    // Both ends are laid on the plane y = 0 for the search; the flying height is put back into the
    // points afterwards.
    source.y = 0;
    engine::Vector3 target = FollowPoint(PathOffset());
    target.y = 0;
    dronePath->FindPath(source, target);
    if (!dronePath->IsPathFound() && dronePath->GetNearPosition(source, SNAP_SOURCE_DISTANCE))
        dronePath->FindPath(source, target);
    // A route of two points has only its ends and no corner to go round. It is dropped, and
    // GetTargetPosition then falls back to the direct target.
    if (!dronePath->IsPathFound() || dronePath->NavMeshPathLength() <= 2) {
        dronePath->Clear();
        return;
    }
    const float height = Tuning(F::DroneTargetHeight);
    // The first point is the start itself and is skipped. At least three points got this far, so
    // at least two are left: front() is valid, and one remains even if the nearest is erased
    // below.
    std::vector<engine::Vector3> points(dronePath->navMeshPath->begin() + 1, dronePath->navMeshPath->end());
    for (engine::Vector3& point : points)
        point.y = height;
    // Measured after the height is set, so that the drone's altitude over the water does not make
    // a point below it seem far off.
    if (engine::Vector3::Distance(points.front(), transform()->position()) <
        dronePath->distanceChangeIndexPoint)
        points.erase(points.begin());
    dronePath->path = std::move(points);
    // The new list is followed from its beginning; an index kept from the old path could point
    // past its end.
    dronePath->indexPoint = 0;
    SetState(DroneState::MoveToTarget);
}

void ShipDroneTB::FindVictim() {
    const VehicleController* vehicle = owner.get();
    if (hasVictim || vehicle == nullptr || consumableInfo == nullptr)
        return;
    // The search is centred on the owner, so the drone defends the ship's surroundings, while the
    // nearest enemy is then chosen by distance from the drone. A victim once set is kept while
    // hasVictim holds.
    const std::vector<engine::Collider*> found = engine::Physics::OverlapSphere(
        vehicle->transform()->position(), consumableInfo->radius, vehicle->EnemyLayerMask());
    VehicleController* nearest = nullptr;
    float nearestDistance = 0;
    for (const engine::Collider* collider : found) {
        VehicleController* candidate = VehicleOn(collider);
        if (candidate == nullptr)
            continue;
        // Squared distances are enough for comparing. Several colliders of one ship give the same
        // distance and do not change the choice.
        const float distance = droneControl.SqrDistanceTo(*candidate);
        if (nearest == nullptr || distance < nearestDistance) {
            nearest = candidate;
            nearestDistance = distance;
        }
    }
    if (nearest != nullptr)
        SetVictim(nearest);
}

void ShipDroneTB::Attack() {
    // Ticked before the checks, so the gun reloads even while there is no victim or the drone is
    // travelling.
    timerShot.Tick(engine::Time::deltaTime());
    VehicleController* target = victim.get();
    const VehicleController* vehicle = owner.get();
    if (!hasVictim || target == nullptr || vehicle == nullptr || state == DroneState::MoveToTarget ||
        timerShot.IsTicked())
        return;
    const engine::Transform& gun = Gun();
    engine::RaycastHit hit;
    // Fires only if the first enemy collider along the gun's line belongs to the chosen victim;
    // another enemy in between holds the shot back.
    if (!engine::Physics::Raycast(gun.position(), gun.forward(), hit, consumableInfo->flightDistance,
                                  vehicle->EnemyLayerMask()) ||
        VehicleOn(hit.collider) != target)
        return;
    const int victimId = target->PlayerId();
    EventInfo_IIIV notice(victimId, vehicle->PlayerId(), InstantiationId(), hit.point);
    Dispatcher::Send<EventId::DroneAttack>(notice, Dispatcher::EventTargetType::ToAll);
    SendItemDamage(*target, data.attack, vehicle->PlayerId(), SHELL_TYPE, transform()->position());
    // Only the client whose main vehicle owns the drone counts the shot as its own.
    if (vehicle->IsMain()) {
        EventInfo_I shots(static_cast<std::int32_t>(SHELL_TYPE));
        Dispatcher::Send<EventId::MyTankShots>(shots);
    }
    // Started only after a shot that hit, so a ray that missed is tried again at the next call
    // without a reload.
    timerShot.Start(data.rof);
    LogEffect(core::Format("hit {0} for {1}", victimId, data.attack));
}

// Falls back to the drone's own transform when the model names no shot point.
engine::Transform* ShipDroneTB::ShotPoint() {
    const ::VehicleParameters* parameters = vehicleParameters.get();
    engine::Transform* point = parameters ? (*parameters)[InnerTransformEnum::ShotPoint] : nullptr;
    return point ? point : transform();
}

void ShipDroneTB::AttackVFXandSound(engine::Vector3 hitPoint, int victimId) {
    // Asked for once and reused for effect and sound, since the helicopter's version moves on to
    // its other gun with each call.
    engine::Transform* shot = ShotPoint();
    const ::VehicleParameters* parameters = vehicleParameters.get();
    if (shot == nullptr || parameters == nullptr)
        return;
    const PrefabsCollectionData* effects = parameters->prefabsCD.get();
    if (parameters->IsSeenByCamera() && PrefabsCollectionData::Has(effects, PrefabsCollectionEnum::Shot))
        EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Shot), shot->position(),
                                          shot->rotation());
    const BattleRegistry::VehicleRegistry* vehicles = BattleRegistry::AllVehicles();
    // Without a registry the iterator stays default-made and is not compared, because the next
    // statement tests the registry first.
    auto found = vehicles ? vehicles->find(victimId) : BattleRegistry::VehicleRegistry::const_iterator();
    const VehicleController* hitVehicle =
        vehicles && found != vehicles->end() ? found->second.get() : nullptr;
    if (hitVehicle != nullptr && SeenByCamera(*hitVehicle) &&
        PrefabsCollectionData::Has(effects, PrefabsCollectionEnum::Hit))
        EffectPoolDispatcher::GetFromPool(effects->Item(PrefabsCollectionEnum::Hit), hitPoint,
                                          engine::Quaternion::Inverse(transform()->rotation()));
    // The sound does not depend on the camera, unlike the two effects above.
    if (const SoundsCollectionData* sounds = parameters->soundsCD.get()) {
        SoundEventsKit kit = sounds->Kit(SoundsCollectionEnum::Shot);
        if (kit.Auto(SoundEventsEnum::Default, static_cast<Halvo::ObjectEnum>(1), 0, shot->position())
                .IsNotEmpty())
            AudioDispatcher::Player3d(shot->position()).Play(kit, engine::Time::time());
    }
}

void DroneHelicopterTB::OnInstantiate(double timestamp) {
    Drone::OnInstantiate(timestamp);
    if (!IsInitialized())
        return;
    // Emptied first, so that a repeated instantiation does not add the same guns twice.
    shotTransforms.clear();
    if (const ::VehicleParameters* parameters = vehicleParameters.get())
        for (engine::Transform* point : parameters->GetListInnerTransforms(InnerTransformEnum::ShotPoint))
            shotTransforms.emplace_back(point);
    gameObject()->SetName("Helicopter_" + networkPropertyName);
}

engine::Vector3 DroneHelicopterTB::IndicatorPoint() const {
    return transform()->position() + engine::Vector3::up() * 5;
}

engine::Vector3 DroneHelicopterTB::GetTargetPosition() const {
    // The order sets the priority: a copy follows the synchronised point, then come the path's
    // next point, the victim and last the place beside the escorted target.
    if (!SimulatedHere())
        return syncData.directionPoint;
    if (dronePath && dronePath->PathLength() > 0)
        return dronePath->GetTargetPosition();
    if (const VehicleController* target = victim.get())
        return target->transform()->TransformPoint(Tuning(V::DroneOffsetPointForVictim));
    return FollowPoint(V::DroneOffsetPointForThis);
}

void DroneHelicopterTB::SpeedByState(float d, float v, float k) {
    const float approach = Tuning(F::DroneApproachToTargetDistance);
    switch (state) {
        case DroneState::MoveToTarget:
            targetSpeed = data.maxSpeed;
            // Closeness alone is not enough: d may be the distance to a path point, so the path
            // must be used up before the approach begins.
            if (d <= approach && dronePath->PathLength() == 0)
                SetState(DroneState::ApproachToTarget);
            break;
        case DroneState::ApproachToTarget: {
            const float minSpeed = Tuning(F::DroneApproachToTargetMinSpeed);
            // Matches the target's speed by a ratio but never falls below the minimum, so the
            // drone still closes in on a ship that stands still.
            targetSpeed = v < minSpeed ? minSpeed : v * Tuning(F::DroneApproachToTargetRatioVelocity);
            if (d <= FOLLOW_BAND)
                SetState(DroneState::MoveWithTarget);
            break;
        }
        case DroneState::MoveWithTarget: {
            targetSpeed = v * Tuning(F::DroneMoveWithTargetRatioVelocity);
            // Escort begins at 150 and ends only at the approach distance; with that tuned above
            // 150, the gap keeps the state from flickering at one border.
            if (d >= approach) {
                SetState(DroneState::ApproachToTarget);
                break;
            }
            // When too near, the extra velocity eases towards the reverse of the target's
            // direction, and back to 0 once there is room. With a direction x of 10 and a tuned
            // speed of 0.5, x eases towards -5.
            const bool tooNear = d < Tuning(F::DroneMinDistanceToTarget);
            const float away = -Tuning(F::DroneSpeedMovementFromTarget);
            additionalVelocity.x =
                engine::Mathf::Lerp(additionalVelocity.x, tooNear ? away * targetDirection.x : 0, k);
            additionalVelocity.z =
                engine::Mathf::Lerp(additionalVelocity.z, tooNear ? away * targetDirection.z : 0, k);
            break;
        }
        default:
            break;
    }
}

void DroneHelicopterTB::CalculateSpeed() {
    ShipDroneTB::CalculateSpeed();
    const float k = engine::Time::deltaTime() * Tuning(F::DroneSmoothnessChangingSpeed);
    // The climb eases towards the height still missing: with a target height of 30 and the drone
    // at 20, towards 10 upwards. It shrinks to 0 as the height is reached and turns negative above
    // it.
    additionalVelocity.y = engine::Mathf::Lerp(additionalVelocity.y,
                                               Tuning(F::DroneTargetHeight) - transform()->position().y, k);
}

void DroneHelicopterTB::CalculateRotation() {
    // A zero direction has no heading, so the last target rotation is kept.
    if (targetDirection.sqrMagnitude() == 0)
        return;
    engine::Vector3 euler = engine::Quaternion::LookRotation(targetDirection.normalized()).eulerAngles();
    // The drone does not roll. Pitch angles run from 0 to 360, with nose down from 0 to 90, so the
    // limit below turns 60 into 40 and leaves a climb at 350 alone.
    euler.z = 0;
    // The nose never points down more steeply than 40 degrees.
    if (euler.x >= 40 && euler.x <= 90)
        euler.x = 40;
    targetRotation = engine::Quaternion::Euler(euler);
}

bool DroneHelicopterTB::Transformation() {
    if (!Drone::Transformation())
        return false;
    const engine::Vector3 local = droneControl.LocalVelocity();
    droneControl.SetLocalVelocity(
        engine::Vector3(engine::Mathf::Clamp(local.x, 0.0F, 1.0F), 0, currentSpeed));
    // Added after the local velocity is set, which puts the vertical part to 0; the other way
    // round the climb and the push away would be lost.
    droneControl.SetVelocity(droneControl.Velocity() + additionalVelocity);
    Rotation();
    return true;
}

// The guns fire in turn, the second first.
engine::Transform* DroneHelicopterTB::ShotPoint() {
    indexShotTransform = indexShotTransform == 0 ? 1 : 0;
    // A model with fewer than two shot points has nothing at index 1, so that turn uses the shared
    // ShotPoint.
    if (static_cast<std::size_t>(indexShotTransform) < shotTransforms.size())
        if (engine::Transform* point = shotTransforms[static_cast<std::size_t>(indexShotTransform)].get())
            return point;
    return ShipDroneTB::ShotPoint();
}

void DroneBoatTB::OnInstantiate(double timestamp) {
    Drone::OnInstantiate(timestamp);
    if (!IsInitialized())
        return;
    engine::Vector3 position = transform()->position();
    // The boat starts on the water plane at y = 0 whatever height it was spawned at.
    position.y = 0;
    transform()->SetPosition(position);
    gameObject()->SetName("Boat_" + networkPropertyName);
}

engine::Vector3 DroneBoatTB::IndicatorPoint() const {
    return transform()->position() + engine::Vector3::up() * 10;
}

engine::Transform* DroneBoatTB::Turret() const {
    const ::VehicleParameters* parameters = vehicleParameters.get();
    return parameters ? (*parameters)[InnerTransformEnum::TurretWithMesh] : nullptr;
}

// The turret aims the ray in Attack; without one the hull's own forward direction is used.
engine::Transform& DroneBoatTB::Gun() {
    engine::Transform* turret = Turret();
    return turret ? *turret : *transform();
}

// The turret's heading in degrees, the quantity a copy's turret is eased towards in
// TransformationClone.
float DroneBoatTB::AdditionalFloat() const {
    const engine::Transform* turret = Turret();
    return turret ? turret->eulerAngles().y : 0;
}

engine::Vector3 DroneBoatTB::GetTargetPosition() const {
    if (!SimulatedHere())
        return syncData.directionPoint;
    if (dronePath && dronePath->PathLength() > 0)
        return dronePath->GetTargetPosition();
    // Unlike the helicopter, the boat does not steer for its victim: it keeps its place by the
    // follow point and only turns the turret.
    return FollowPoint(V::DroneOffsetPointForTarget);
}

void DroneBoatTB::Step() {
    ShipDroneTB::Step();
    engine::Vector3 position = transform()->position();
    // Small deviations are tolerated, so the transform is not overwritten at each step.
    if (std::fabs(position.y) > WATER_TOLERANCE) {
        position.y = 0;
        transform()->SetPosition(position);
    }
    engine::Transform* turret = Turret();
    if (turret == nullptr || !hasVictim || state == DroneState::MoveToTarget)
        return;
    const engine::Vector3 toTarget = targetControl.Position() - turret->position();
    if (toTarget.sqrMagnitude() == 0)
        return;
    // Only the heading is changed and the turret keeps its tilt. It is a world angle set anew at
    // each step, so the hull's turning does not carry the aim away.
    engine::Vector3 euler = turret->eulerAngles();
    euler.y = engine::Quaternion::LookRotation(toTarget).eulerAngles().y;
    turret->SetEulerAngles(euler);
}

void DroneBoatTB::SpeedByState(float d, float v, float) {
    switch (state) {
        case DroneState::MoveToTarget:
            targetSpeed = data.maxSpeed;
            if (d <= Tuning(F::DroneApproachToTargetDistance) && dronePath->PathLength() == 0)
                SetState(DroneState::ApproachToTarget);
            break;
        case DroneState::ApproachToTarget: {
            const float minSpeed = Tuning(F::DroneApproachToTargetMinSpeed);
            targetSpeed = v < minSpeed ? minSpeed : v * Tuning(F::DroneApproachToTargetRatioVelocity);
            if (d <= Tuning(F::DroneMoveWithTargetDistance))
                SetState(DroneState::MoveWithTarget);
            break;
        }
        case DroneState::MoveWithTarget:
            targetSpeed = v * Tuning(F::DroneMoveWithTargetRatioVelocity);
            // The borders are the reverse of the helicopter's: escort begins at the tuned distance
            // and ends at 150, so the tuned value has to lie below 150 for the state to hold.
            if (d >= FOLLOW_BAND)
                SetState(DroneState::ApproachToTarget);
            break;
        default:
            break;
    }
}

void DroneBoatTB::CalculateRotation() {
    if (targetDirection.sqrMagnitude() == 0)
        return;
    engine::Vector3 euler = engine::Quaternion::LookRotation(targetDirection.normalized()).eulerAngles();
    // The boat only turns about the vertical; without pitch and roll the hull stays level even if
    // its target lies higher.
    euler.x = 0;
    euler.z = 0;
    targetRotation = engine::Quaternion::Euler(euler);
}

bool DroneBoatTB::Transformation() {
    if (!Drone::Transformation())
        return false;
    const engine::Vector3 local = droneControl.LocalVelocity();
    droneControl.SetLocalVelocity(
        engine::Vector3(engine::Mathf::Clamp(local.x, 0.0F, 1.0F), 0, currentSpeed));
    const engine::Vector3 spin = droneControl.AngularVelocity();
    // Pitching and rolling spin, such as a collision may give, is removed and only the turn about
    // the vertical is kept.
    droneControl.SetAngularVelocity(engine::Vector3(0, spin.y, 0));
    Rotation();
    return true;
}

bool DroneBoatTB::TransformationClone(float smoothness) {
    if (!Drone::TransformationClone(smoothness))
        return false;
    engine::Transform* turret = Turret();
    // Without a stream record there is no turret angle to follow. The result is still true because
    // the base has moved the hull.
    if (turret == nullptr || !HasStreamRecord())
        return true;
    engine::Vector3 euler = turret->eulerAngles();
    // LerpAngle takes the shorter way round: halfway from 350 to 10 is 360, not 180. The clamp
    // keeps a large smoothness from overshooting.
    euler.y = engine::Mathf::LerpAngle(euler.y, syncData.additionalFloat, engine::Mathf::Clamp01(smoothness));
    turret->SetEulerAngles(euler);
    return true;
}

}  // namespace Drone
