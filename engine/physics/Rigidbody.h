#pragma once

#include <cstdint>
#include <limits>
#include <utility>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/physics/fwd.h"

namespace engine {

enum class ForceMode : int32_t { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
enum class CollisionDetectionMode : int32_t {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3
};
enum class RigidbodyInterpolation : int32_t { None = 0, Interpolate = 1, Extrapolate = 2 };

// Moves its object's collider with the physics world. The body's state is read and written here; the
// world takes it before each fixed step and gives it back, with the object's new pose, after it.
class Rigidbody final : public Component {
public:
    static constexpr float DEFAULT_MAX_ANGULAR_VELOCITY = 7;

    Rigidbody();
    ~Rigidbody() override;
    Rigidbody(const Rigidbody&) = delete;
    Rigidbody& operator=(const Rigidbody&) = delete;

    float mass() const { return mass_; }
    void SetMass(float mass) { mass_ = mass > 0 ? mass : 1e-7F; }
    float drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag) { angularDrag_ = angularDrag; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity) { useGravity_ = useGravity; }
    // A kinematic body follows its transform and pushes others; forces and gravity leave it alone.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic) { isKinematic_ = isKinematic; }
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode) { collisionDetectionMode_ = mode; }
    // How the object's pose is to be smoothed between fixed steps. Nothing here draws between steps, so it is
    // kept for those who read it.
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation interpolation) { interpolation_ = interpolation; }
    float maxDepenetrationVelocity() const { return maxDepenetrationVelocity_; }
    void SetMaxDepenetrationVelocity(float speed) { maxDepenetrationVelocity_ = speed; }
    // The fastest the body spins (radians a second), held before and after each step; 7 unless set, so
    // that a push at the rim of a long body does not whirl it.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float speed) { maxAngularVelocity_ = speed >= 0 ? speed : 0; }
    // A frozen body keeps its rotation: neither contacts nor torques turn it, and its spin is dropped.
    // MoveRotation and its transform still turn it.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // World-space velocity (metres a second) and angular velocity (radians a second); a velocity that is
    // not zero wakes the body.
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(Vector3 angularVelocity);

    // A body that has rested a while sleeps: the world leaves it alone until a contact, a force, a
    // velocity or a move of its transform wakes it.
    bool IsSleeping() const { return sleeping_; }
    void Sleep();
    void WakeUp();
    // In the object's space; by default the centre of its collider.
    Vector3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(Vector3 centerOfMass) { centerOfMass_ = centerOfMass; }
    // The diagonal inertia of the body about its centre of mass; by default from its collider and mass.
    Vector3 inertiaTensor() const { return inertiaTensor_; }
    void SetInertiaTensor(Vector3 inertiaTensor) { inertiaTensor_ = inertiaTensor; }
    void ResetInertiaTensor() { inertiaTensor_ = Vector3::zero(); }

    Vector3 position() const;

    // Applied at the next fixed step; a kinematic body ignores them.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Turns the body to `rotation` (world space) at the next fixed step, before the world steps, keeping its
    // position and velocities; the last asked before the step wins.
    void MoveRotation(Quaternion rotation);

    // The force and torque gathered since the last step, handed to the world once, with the velocity and
    // spin changes (impulses, velocity changes) gathered beside them: a velocity set before the step keeps
    // them.
    void TakeForces(Vector3& force, Vector3& torque, Vector3& velocityChange, Vector3& spinChange);
    enum class SleepRequest { None, Sleep, Wake };
    // Sleep or WakeUp asked since the last step (the last asked wins), handed to the world once.
    SleepRequest TakeSleepRequest() { return std::exchange(sleepRequest_, SleepRequest::None); }
    // The state the world gives back after a step.
    void SetStepState(Vector3 velocity, Vector3 angularVelocity, bool sleeping);

    void Fields(FieldVisitor& f) override;

private:
    friend class PhysicsWorlds;
    // Null once the worlds are gone: a template's prototype may outlive them.
    PhysicsWorlds* worlds_;
    size_t worldsIndex_ = 0;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05F;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    float maxDepenetrationVelocity_ = 1e32F;
    float maxAngularVelocity_ = DEFAULT_MAX_ANGULAR_VELOCITY;
    bool freezeRotation_ = false;
    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 velocityChange_;
    Vector3 spinChange_;
    Vector3 centerOfMass_;
    Vector3 inertiaTensor_;
    // Velocity changes gathered for the next step: forces are turned into them there, by the step.
    Vector3 force_;
    Vector3 torque_;
    bool sleeping_ = false;
    SleepRequest sleepRequest_ = SleepRequest::None;
    bool moving_ = false;
    Quaternion moveRotation_;

    // The turn MoveRotation asked for, given to the transform.
    void ApplyMove();
};

}  // namespace engine
