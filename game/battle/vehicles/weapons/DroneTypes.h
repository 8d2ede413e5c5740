#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/EnumNames.h"
#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/core/tools/Hook.h"

namespace engine {
class Component;
class Rigidbody;
class Transform;
namespace rooms {
class Stream;
}
}  // namespace engine

class ConsumableInfo;
class VehicleController;

namespace Drone {

// A drone's stats, from its consumable's effects on its owner's initial values.
struct DroneData {
    std::int32_t armor = 0;
    std::int32_t maxArmor = 0;
    float maxSpeed = 0;
    float rof = 0;
    std::int32_t attack = 0;

    void Init(const ConsumableInfo& consumableInfo, const VehicleController& vehicle);
    // Armor over its maximum to 4 decimals; 0 for a drone without armor.
    float ArmorRatio() const;
};

enum class DroneState : std::int32_t {
    None = 0,
    Start = 1,
    MoveWithTarget = 3,
    ApproachToTarget = 4,
    MoveToTarget = 5
};

// The member's name is part of the property key.
enum class NetworkPropertyType : std::int32_t { armor = 0, victim = 1 };

constexpr auto EnumNameTable(NetworkPropertyType) {
    using enum NetworkPropertyType;
    return std::to_array<engine::EnumEntry<NetworkPropertyType>>({{armor, "armor"}, {victim, "victim"}});
}

// One transform and the rigid body on its object.
class Control {
public:
    engine::Ref<engine::Transform> transform;
    engine::Ref<engine::Rigidbody> rigidbody;

    void SetControl(const Control& other);
    void SetControl(const engine::Component& component);

    engine::Vector3 Position() const;
    engine::Vector3 DirectionTo(engine::Vector3 point) const;
    engine::Vector3 NormalizedDirectionTo(engine::Vector3 point) const;
    float DistanceTo(engine::Vector3 point) const;
    float SqrDistanceTo(engine::Vector3 point) const;
    float SqrDistanceTo(const VehicleController& vehicle) const;
    engine::Vector3 Velocity() const;
    void SetVelocity(engine::Vector3 value) const;
    engine::Vector3 LocalVelocity() const;
    void SetLocalVelocity(engine::Vector3 value) const;
    engine::Vector3 AngularVelocity() const;
    void SetAngularVelocity(engine::Vector3 value) const;
    float VelocityPower() const;
    void SetKinematic(bool on) const;
    engine::Vector3 ToLocalPoint(engine::Vector3 point) const;
    engine::Vector3 ToLocalPoint(const Control& other) const;
    engine::Vector3 ToWorldPoint(engine::Vector3 point) const;
    void RotationLerp(engine::Quaternion rotation, float t) const;
};

// Waypoints on the walkable mesh towards a target point.
class DronePath {
public:
    // The walkable mesh: the nearest mesh point within a distance, and a path's corners between two points
    // (none when the query is not complete). Absent: the battle has no walkable mesh, so nothing is found
    // and a drone steers straight at its target point.
    static inline core::Hook<std::optional<engine::Vector3>(engine::Vector3 point, float distance,
                                                            int areaMask)>
        samplePosition{"Drone::DronePath::samplePosition"};
    static inline core::Hook<std::optional<std::vector<engine::Vector3>>(
        engine::Vector3 source, engine::Vector3 target, int areaMask)>
        calculatePath{"Drone::DronePath::calculatePath"};
    static constexpr int WALKABLE_AREA = 0;

    explicit DronePath(float distanceChangeIndexPoint);

    int walkableMask = 1 << WALKABLE_AREA;
    std::optional<std::vector<engine::Vector3>> navMeshPath;
    std::vector<engine::Vector3> path;
    int indexPoint = 0;
    float distanceChangeIndexPoint;

    bool GetNearPosition(engine::Vector3& point, float distance) const;
    void FindPath(engine::Vector3 source, engine::Vector3 target);
    bool IsPathFound() const { return navMeshPath.has_value(); }
    int NavMeshPathLength() const { return navMeshPath ? static_cast<int>(navMeshPath->size()) : 0; }
    int PathLength() const { return static_cast<int>(path.size()); }
    void Clear() { path.clear(); }
    engine::Vector3 GetTargetPosition() const;
    bool CheckPoint(engine::Vector3 position);
};

// The drone's stream record.
struct SyncData {
    engine::Vector3 position;
    engine::Vector3 directionPoint;
    float speed = 0;
    float additionalFloat = 0;

    std::string ToString() const;
    void ToStream(engine::rooms::Stream& stream, bool withAdditionalFloat) const;
    // A record whose first value is empty, or whose values are not finite, leaves this one unchanged.
    bool FromStream(engine::rooms::Stream& stream, bool withAdditionalFloat);
};

}  // namespace Drone
