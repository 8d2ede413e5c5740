#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/base/Object.h"
#include "engine/math/Vector.h"
#include "engine/object/Script.h"
#include "engine/physics/Physics.h"
#include "game/battle/vehicles/ground/ISkidmarksHittable.h"

class TankController;

// A road wheel of a tank without wheel physics: a ray from its rest centre down to the ground tells the
// tank's ground check whether it stands, and on the local player's tank at the higher graphics levels the
// visible wheel (with the track joint it carries) follows the ground as a damped suspension. Wheels of a
// steering axle turn with the steering.
class Wheel : public engine::Script, public ISkidmarksHittable {
public:
    // Flags.
    enum class Mode : int32_t { Undefined = 0, Driven = 1, Driving = 2, Turning = 4 };

    static constexpr float STEERING_RATIO = 0.3888889F;
    static constexpr float SMOOTHING = 0.05F;
    static constexpr float DEFAULT_RADIUS = 0.33F;
    static constexpr char JOINT_WRAPPER_PREFIX[] = "JointWrapper_";
    static constexpr char STEERING_WRAPPER_PREFIX[] = "SteeringWrapper_";
    static constexpr char SUSPENSION_JOINTS_PATH[] = "Suspension/Joints";

    // Editor-set.
    Mode mode = Mode::Driven;
    bool raycastEnabled = true;
    float raycastLength = 0.8F;
    float suspensionLength = 0.15F;
    float trackThickness = 0.065F;
    float dampSmoothing = 15;
    // The wheel measures from its own transform and stays where it is.
    bool useMyTransform = false;

    bool hasCaterpillars = false;
    float storedTurnValue = 0;
    float currentTurnValue = 0;
    float radius = 0;
    // The rest centre in rootTransform's space.
    engine::Vector3 initialCenterLocalToParent;
    engine::Vector3 targetPosition;
    engine::Ref<engine::Transform> rootTransform;
    engine::Ref<engine::Transform> caterpillarJointWrapper;
    engine::Ref<engine::Transform> steeringWrapper;
    engine::RaycastHit hit;
    engine::Ref<TankController> tankController;

    bool HasSkidmarksPoint() const override { return hasSkidmarksPoint; }
    void SetHasSkidmarksPoint(bool value) override { hasSkidmarksPoint = value; }
    bool IsHitGround() const override { return isHitGround; }
    bool TryGetGroundTouchHit(engine::Vector3& point, engine::Vector3& normal) const override;
    bool IsTouchedSomething() const { return isTouchedSomething; }
    virtual float CalulateRayCastLenght() const;

    bool CheckMode(Mode value) const;
    engine::Vector3 InitialCenter() const;
    engine::Vector3 WheelEndPoint() const;
    // Steering input, -1..1.
    void Turn(float value);
    // Ground between this wheel's end point and the other's, for a tank hanging over a gap.
    bool CheckHitBetweenOtherWheel(const Wheel& other) const;

    // 0: nothing; 1: the ground ray; 2: the ray and the damping. Only the owner's copy casts, and only the
    // local player's tank at the higher graphics levels moves its wheels.
    int SuspensionPerformance() const;
    void GroundRay();
    void Damping();

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& f) override;

private:
    // An object named prefix + the wrapped object's name at `wrapped`, put between it and its parent.
    static engine::Transform* Wrap(engine::Transform& wrapped, engine::Transform& placeAt,
                                   const std::string& prefix);
    void WrapNearestJoint();

    bool isHitGround = false;
    bool isTouchedSomething = false;
    bool hasSkidmarksPoint = false;
};

constexpr Wheel::Mode operator|(Wheel::Mode a, Wheel::Mode b) {
    return static_cast<Wheel::Mode>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

// A wheel of the cinder title whose ray shortens with a mutation level read from a curve of the time spent
// without ground.
class SmartWheelCV : public Wheel {
public:
    engine::AnimationCurve mutationOverTimeWithoutGroun;
    float mutationLevel = 0;

    void CalculateMutationLevel(float time);
    // The base length times the level; a level outside 0..1 is an error of the curve and gives the base
    // length.
    float CalulateRayCastLenght() const override;
    void Fields(engine::FieldVisitor& f) override;
};

namespace SmartWheelCVExtensions {
void ReloadMutationLevel(const std::vector<engine::Ref<SmartWheelCV>>& wheels, float time);
}

namespace WheelExtensions {
// A wheel on terrain, or else (when asked) terrain on a line between two wheels' end points.
bool CheckHits(const std::vector<engine::Ref<Wheel>>& wheels, bool needCheckBetweenWheels);
}  // namespace WheelExtensions
