/*
 * Derives a drone's stats from a consumable, reads and drives its body, follows waypoints and
 * carries its state over the network stream. Control copes with missing parts: without a transform
 * or a rigid body, its reads fall back to zero or to the unconverted input, and writes to the
 * missing part do nothing. DronePath keeps two paths: FindPath fills navMeshPath, while
 * GetTargetPosition and CheckPoint work on path and indexPoint, so a caller has to move the
 * corners across. SyncData writes and reads its values in one fixed order, and both ends must
 * agree on whether the additional float is sent.
 */
#include "game/battle/vehicles/weapons/DroneTypes.h"

#include <cmath>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/roomviews/ViewTypes.h"
#include "game/battle/base/BattleValues.h"
#include "game/battle/base/TankData.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/core/bus/VehicleEffect.h"
#include "game/core/text/Conversions.h"
#include "game/core/text/StringFormat.h"
#include "game/data/ConsumableInfo.h"

namespace Drone {

namespace {

std::string Text(engine::Vector3 v) {
    return core::Format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z);
}

// NaN and infinity still count as floats, so a type check alone would let them through into
// positions.
bool Finite(engine::Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// Each effect is applied to the vehicle's initial value and not to the result so far, so two
// effects of one type do not add up: the later one wins. Stats without a matching effect keep the
// value they had, and so do all of them when the effects or the vehicle's data are absent.
void DroneData::Init(const ConsumableInfo& consumableInfo, const VehicleController& vehicle) {
    if (!consumableInfo.effects || !vehicle.data)
        return;
    const TankData& record = *vehicle.data;
    using enum VehicleEffect::ParameterType;
    for (VehicleEffect effect : *consumableInfo.effects) {
        auto affected = [&](float value) {
            return effect.GetAffectedValue(value, false, vehicle.IsBot(), "");
        };
        switch (effect.Type()) {
            case Armor:
                // The effect sets the maximum alone; current armor starts at 0, so ArmorRatio
                // gives 0 until armor is filled in.
                armor = 0;
                maxArmor = core::TruncateToInt32(affected(static_cast<float>(record.initMaxArmor)));
                break;
            case Attack:
                attack = core::TruncateToInt32(affected(static_cast<float>(record.initAttack)));
                break;
            case Speed:
                // Speed stays a float but loses its fraction, so 12.7 becomes 12, while the rate
                // of fire below keeps its own.
                maxSpeed = std::trunc(affected(record.initSpeed));
                break;
            case RoF:
                rof = affected(record.initRof);
                break;
            default:
                break;
        }
    }
}

// The cast to double keeps this from being an integer division: armor 1 of 3 gives 0.3333, not 0.
float DroneData::ArmorRatio() const {
    if (maxArmor == 0)
        return 0;
    return static_cast<float>(core::RoundHalfToEven(static_cast<double>(armor) / maxArmor, 4));
}

void Control::SetControl(const Control& other) {
    transform = other.transform;
    rigidbody = other.rigidbody;
}

void Control::SetControl(const engine::Component& component) {
    transform = component.transform();
    rigidbody = component.gameObject()->GetComponent<engine::Rigidbody>();
}

engine::Vector3 Control::Position() const {
    return transform ? transform->position() : engine::Vector3();
}

engine::Vector3 Control::DirectionTo(engine::Vector3 point) const {
    return point - Position();
}

engine::Vector3 Control::NormalizedDirectionTo(engine::Vector3 point) const {
    return DirectionTo(point).normalized();
}

float Control::DistanceTo(engine::Vector3 point) const {
    return DirectionTo(point).magnitude();
}

// Saves the square root, so compare the result with a squared range: 100 for 10 metres.
float Control::SqrDistanceTo(engine::Vector3 point) const {
    return DirectionTo(point).sqrMagnitude();
}

float Control::SqrDistanceTo(const VehicleController& vehicle) const {
    return SqrDistanceTo(vehicle.transform()->position());
}

engine::Vector3 Control::Velocity() const {
    return rigidbody ? rigidbody->velocity() : engine::Vector3();
}

void Control::SetVelocity(engine::Vector3 value) const {
    if (rigidbody)
        rigidbody->SetVelocity(value);
}

// Without a transform there are no local axes, so the world velocity is returned as it is;
// SetLocalVelocity mirrors this.
engine::Vector3 Control::LocalVelocity() const {
    return transform ? transform->InverseTransformDirection(Velocity()) : Velocity();
}

void Control::SetLocalVelocity(engine::Vector3 value) const {
    SetVelocity(transform ? transform->TransformDirection(value) : value);
}

engine::Vector3 Control::AngularVelocity() const {
    return rigidbody ? rigidbody->angularVelocity() : engine::Vector3();
}

void Control::SetAngularVelocity(engine::Vector3 value) const {
    if (rigidbody)
        rigidbody->SetAngularVelocity(value);
}

float Control::VelocityPower() const {
    return Velocity().magnitude();
}

// The collision mode changes together with the flag: continuous detection is for a body that
// physics moves fast, and a kinematic one goes back to the cheaper discrete mode.
void Control::SetKinematic(bool on) const {
    if (!rigidbody)
        return;
    rigidbody->SetIsKinematic(on);
    rigidbody->SetCollisionDetectionMode(on ? engine::CollisionDetectionMode::Discrete
                                            : engine::CollisionDetectionMode::ContinuousDynamic);
}

engine::Vector3 Control::ToLocalPoint(engine::Vector3 point) const {
    return transform ? transform->InverseTransformPoint(point) : point;
}

engine::Vector3 Control::ToLocalPoint(const Control& other) const {
    return ToLocalPoint(other.Position());
}

engine::Vector3 Control::ToWorldPoint(engine::Vector3 point) const {
    return transform ? transform->TransformPoint(point) : point;
}

// Starts from the present rotation on each call, so repeated calls with the same t close in on the
// goal by shrinking steps: with 0.5, about half the way, then three quarters.
void Control::RotationLerp(engine::Quaternion rotation, float t) const {
    if (transform)
        transform->SetRotation(engine::Quaternion::Lerp(transform->rotation(), rotation, t));
}

DronePath::DronePath(float distanceChangeIndexPoint) : distanceChangeIndexPoint(distanceChangeIndexPoint) {}

// The caller's point is overwritten only when a mesh point is found; on false it still holds the
// input.
bool DronePath::GetNearPosition(engine::Vector3& point, float distance) const {
    std::optional<engine::Vector3> found = samplePosition(point, distance, walkableMask);
    if (!found)
        return false;
    point = *found;
    return true;
}

// A failed query empties navMeshPath, which IsPathFound reports. The waypoints being followed are
// not touched.
void DronePath::FindPath(engine::Vector3 source, engine::Vector3 target) {
    navMeshPath = calculatePath(source, target, walkableMask);
}

// An index outside the path, as with an empty path, gives the zero vector, which looks the same as
// a waypoint at the origin; PathLength tells them apart.
engine::Vector3 DronePath::GetTargetPosition() const {
    return indexPoint >= 0 && indexPoint < PathLength() ? path[static_cast<std::size_t>(indexPoint)]
                                                        : engine::Vector3();
}

// Returns true when the current waypoint was reached, which takes a distance strictly below the
// threshold. With two waypoints and index 1, reaching the second raises the index to 2 and empties
// the path. Clear does not reset indexPoint, so whoever fills path again sets it too.
bool DronePath::CheckPoint(engine::Vector3 position) {
    const float d = engine::Vector3::Distance(position, GetTargetPosition());
    if (d >= distanceChangeIndexPoint)
        return false;
    ++indexPoint;
    if (indexPoint >= PathLength())
        Clear();
    return true;
}

std::string SyncData::ToString() const {
    return core::Format("pos: {0}; to: {1}; additionalFloat: {2}", Text(position), Text(directionPoint),
                        additionalFloat);
}

// The order of these calls is the record's format, and FromStream has to read in the same order.
void SyncData::ToStream(engine::rooms::Stream& stream, bool withAdditionalFloat) const {
    stream.Send(BattleValues::FromVector3(position));
    stream.Send(BattleValues::FromVector3(directionPoint));
    stream.Send(engine::rooms::Value(speed));
    if (withAdditionalFloat)
        stream.Send(engine::rooms::Value(additionalFloat));
}

// All values are read into locals first and stored only after every check has passed, so a bad
// record cannot leave a half-updated one.
bool SyncData::FromStream(engine::rooms::Stream& stream, bool withAdditionalFloat) {
    const engine::rooms::Value first = stream.Receive();
    // An empty first value ends the read here, with none of the record's other values taken from
    // the stream.
    if (first.IsNull())
        return false;
    const std::optional<engine::Vector3> readPosition = BattleValues::ToVector3(first);
    const std::optional<engine::Vector3> readDirection = BattleValues::ToVector3(stream.Receive());
    const engine::rooms::Value readSpeed = stream.Receive();
    // Without the extra value a 0 stands in to satisfy the checks below; it is not stored, so
    // additionalFloat keeps what it had.
    const engine::rooms::Value readExtra =
        withAdditionalFloat ? stream.Receive() : engine::rooms::Value(0.0F);
    // The two optionals are tested before they are dereferenced, and IsFloat comes before AsFloat,
    // so the order of the conditions matters.
    if (!readPosition || !readDirection || !Finite(*readPosition) || !Finite(*readDirection) ||
        !readSpeed.IsFloat() || !std::isfinite(readSpeed.AsFloat()) || !readExtra.IsFloat() ||
        !std::isfinite(readExtra.AsFloat()))
        return false;
    position = *readPosition;
    directionPoint = *readDirection;
    speed = readSpeed.AsFloat();
    if (withAdditionalFloat)
        additionalFloat = readExtra.AsFloat();
    return true;
}

}  // namespace Drone
