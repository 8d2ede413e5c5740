#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "game/battle/vehicles/weapons/Drone.h"
#include "game/core/time/Timer.h"

namespace engine {
class Transform;
}

namespace Drone {

// What the naval title's two escorts share: they follow their owner ship, take the nearest enemy near it
// as their victim, close in and shoot it with a hit-scan gun.
class ShipDroneTB : public Drone {
public:
    static constexpr float RELOAD_START = 1;
    static constexpr float SNAP_SOURCE_DISTANCE = 100;

    float targetSpeed = 0;
    engine::Vector3 targetDirection;
    engine::Quaternion targetRotation;
    Halvo::Timer::Timer timerShot{RELOAD_START};
    engine::Vector3 additionalVelocity;

    void SetState(DroneState value) override;
    void CalculateSpeed() override;
    void FindPath() override;
    void FindVictim() override;
    void Attack() override;

protected:
    // -1 when the drone is on the left of the vehicle it follows, else +1.
    float Side() const;
    engine::Vector3 FollowPoint(VariablesCollectionVector3Enum offset) const;
    // The escort offset the path leads to.
    virtual VariablesCollectionVector3Enum PathOffset() const = 0;
    // The gun's ray: from the drone, or the boat's turret, along its forward axis.
    virtual engine::Transform& Gun() { return *transform(); }
    virtual engine::Transform* ShotPoint();
    virtual bool KeepsPathOnStateChange() const { return false; }

    void Step() override;
    void AttackVFXandSound(engine::Vector3 hitPoint, int victimId) override;
    void Rotation() override;
    // The state table: the speed this state asks for and its way out, at distance d from the target point
    // with the followed vehicle at speed v.
    virtual void SpeedByState(float d, float v, float k) = 0;
};

class DroneHelicopterTB final : public ShipDroneTB {
public:
    std::vector<engine::Ref<engine::Transform>> shotTransforms;
    int indexShotTransform = 0;

    void OnInstantiate(double timestamp) override;
    engine::Vector3 IndicatorPoint() const override;
    const char* ClassName() const override { return "DroneHelicopterTB"; }

    engine::Vector3 GetTargetPosition() const override;
    void CalculateSpeed() override;
    void CalculateRotation() override;
    bool Transformation() override;

protected:
    bool HidesBeforeKill() const override { return false; }
    VariablesCollectionVector3Enum PathOffset() const override {
        return VariablesCollectionVector3Enum::DroneOffsetPointForThis;
    }
    engine::Transform* ShotPoint() override;
    void SpeedByState(float d, float v, float k) override;
};

class DroneBoatTB final : public ShipDroneTB {
public:
    static constexpr float WATER_TOLERANCE = 0.1F;

    void OnInstantiate(double timestamp) override;
    engine::Vector3 IndicatorPoint() const override;
    const char* ClassName() const override { return "DroneBoatTB"; }

    engine::Vector3 GetTargetPosition() const override;
    void CalculateRotation() override;
    bool Transformation() override;
    bool TransformationClone(float smoothness) override;
    engine::Transform* Turret() const;

protected:
    VariablesCollectionVector3Enum PathOffset() const override {
        return VariablesCollectionVector3Enum::DroneOffsetPointForTarget;
    }
    engine::Transform& Gun() override;
    bool KeepsPathOnStateChange() const override { return true; }
    bool WritesAdditionalFloat() const override { return true; }
    float AdditionalFloat() const override;
    void Step() override;
    void SpeedByState(float d, float v, float k) override;
};

}  // namespace Drone
