#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/physics/fwd.h"

namespace engine {

// A suspension's spring: force per metre of compression away from the rest point, force per metre a second
// of compression speed, and the rest point along the travel (0 fully extended, 1 fully compressed).
struct JointSpring {
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;

    void Fields(FieldVisitor& f);
};

// Grip against slip: from none at no slip up to `extremumValue` at `extremumSlip`, easing to
// `asymptoteValue` at `asymptoteSlip` and held there; symmetric about zero, scaled by `stiffness`. Slip is
// the speed of the tyre over the ground divided by the wheel's ground speed, that speed taken as at least
// 1 m/s, so that it is metres a second when standing.
struct WheelFrictionCurve {
    float extremumSlip = 1;
    float extremumValue = 1;
    float asymptoteSlip = 2;
    float asymptoteValue = 0.5F;
    float stiffness = 1;

    // The curve's value at `slip`, stiffness included: the friction force per newton of load, signed as
    // the slip.
    float Evaluate(float slip) const;
    void Fields(FieldVisitor& f);
};

// The contact of a grounded wheel at the last physics step.
struct WheelHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    // The wheel's heading and its right along the ground.
    Vector3 forwardDir;
    Vector3 sidewaysDir;
    // The suspension's push, newtons.
    float force = 0;
    // As the friction curves read them: positive when the tyre runs ahead of the ground, and when the
    // wheel slides to its right.
    float forwardSlip = 0;
    float sidewaysSlip = 0;
};

// A wheel of the nearest Rigidbody above it: at each physics step one ray from its centre down its object's
// up axis, as long as the suspension's travel plus the radius, finds the ground; a spring and damper over
// the travel carry the body, and the tyre's grip (slip curves, forward and sideways) drives, brakes and
// steers it. The wheel itself is no shape: nothing meets it, and its ray passes through its own body. Casts
// meet what its layer collides with; triggers are not ground. The wheels of all worlds are stepped in the
// order they were made, before the worlds.
class WheelCollider final : public Behaviour {
public:
    WheelCollider();
    ~WheelCollider() override;
    WheelCollider(const WheelCollider&) = delete;
    WheelCollider& operator=(const WheelCollider&) = delete;

    // In the object's space: where the wheel sits with its suspension fully compressed.
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) { center_ = center; }
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    // The wheel's own mass, which with its radius makes its inertia.
    float mass() const { return mass_; }
    void SetMass(float mass) { mass_ = mass; }
    // Torque per radian a second that slows the wheel's spin.
    float wheelDampingRate() const { return wheelDampingRate_; }
    void SetWheelDampingRate(float rate) { wheelDampingRate_ = rate; }
    // The suspension's travel down from `center`, metres.
    float suspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float distance) { suspensionDistance_ = distance; }
    // The spring also carries the wheel's share of the body's weight, so that a body at rest holds its
    // wheels at the target whatever the spring's strength.
    JointSpring suspensionSpring() const { return suspensionSpring_; }
    void SetSuspensionSpring(JointSpring spring) { suspensionSpring_ = spring; }
    WheelFrictionCurve forwardFriction() const { return forwardFriction_; }
    void SetForwardFriction(WheelFrictionCurve curve) { forwardFriction_ = curve; }
    WheelFrictionCurve sidewaysFriction() const { return sidewaysFriction_; }
    void SetSidewaysFriction(WheelFrictionCurve curve) { sidewaysFriction_ = curve; }

    // Newton metres; positive drives forward. A motor torque wakes a sleeping body.
    float motorTorque() const { return motorTorque_; }
    void SetMotorTorque(float torque) { motorTorque_ = torque; }
    // Newton metres against the spin, whichever way it turns; a negative torque brakes as its size.
    float brakeTorque() const { return brakeTorque_; }
    void SetBrakeTorque(float torque) { brakeTorque_ = torque; }
    // Degrees about the object's up axis; positive turns to the right.
    float steerAngle() const { return steerAngle_; }
    void SetSteerAngle(float angle) { steerAngle_ = angle; }

    // Turns a minute of the wheel's spin, as of the last physics step.
    float rpm() const;
    bool isGrounded() const { return grounded_; }
    // The contact of the last physics step; false (and `hit` cleared) when the wheel was in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Where the wheel stands on its suspension and how it is turned (steer and spin), in world space.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // The tyre's grip is solved in `stepsBelowThreshold` parts of each physics step while the body is
    // slower than `speedThreshold` (metres a second), else in `stepsAboveThreshold`; one by default. Each
    // count is held to 1..100.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold);
    Rigidbody* attachedRigidbody() const;

    // "center", "radius", "mass", "wheelDampingRate", "suspensionDistance", "suspensionSpring",
    // "forwardFriction", "sidewaysFriction".
    void Fields(FieldVisitor& f) override;

private:
    friend struct WheelStep;
    friend class PhysicsWorlds;
    // Null once the worlds are gone: a template's prototype may outlive them.
    PhysicsWorlds* worlds_;

    Vector3 center_;
    float radius_ = 0.5F;
    float mass_ = 20;
    float wheelDampingRate_ = 0.25F;
    float suspensionDistance_ = 0.3F;
    JointSpring suspensionSpring_{35000, 4500, 0.5F};
    WheelFrictionCurve forwardFriction_{0.4F, 1, 0.8F, 0.5F, 1};
    WheelFrictionCurve sidewaysFriction_{0.2F, 1, 0.5F, 0.75F, 1};
    float motorTorque_ = 0;
    float brakeTorque_ = 0;
    float steerAngle_ = 0;
    float substepSpeed_ = 5;
    int substepsBelow_ = 1;
    int substepsAbove_ = 1;

    // What the last step left.
    bool grounded_ = false;
    WheelHit hit_;
    // How far below `center` the wheel's centre stands.
    float drop_ = 0.3F;
    // Radians a second about the axle, and the spin's angle in degrees.
    float spin_ = 0;
    float spinAngle_ = 0;
};

}  // namespace engine
