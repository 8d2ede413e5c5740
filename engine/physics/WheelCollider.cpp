/*
 * Simulates vehicle wheels as rays cast down from their centres, with a suspension push and tyre
 * friction. StepWheels enters WheelStep::Run, which passes over the wheels several times: it
 * chains together those of one body, casts their rays, works out the suspension loads, then solves
 * each body once. The passes must keep this order, since a load needs the sums over all the body's
 * wheels and a solve needs all its loads. impl.wheels and impl.wheelContacts run in parallel, so
 * one index names a wheel and its contact. Results reach the body as forces, while each wheel
 * keeps its spin and last hit for callers to read.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/PhysicsWorlds.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::WheelCollider, "WheelCollider");

namespace engine {

namespace {

// The ground speed below which slip is read against this speed instead: a standing wheel's slip is then
// the tyre's speed over the ground, not a ratio that grows without bound.
constexpr float kSlipSpeed = 1;
// 60 / (2 * pi): a wheel turning 6.283 radians a second makes 60 turns a minute.
constexpr float kRadiansToRpm = 9.54929658F;
constexpr float kRadiansToDegrees = 57.2957795F;
// Keeps the share of the weight solvable when the wheels stand in a line or alone.
constexpr float kShareRegularity = 1e-3F;

// Whether the wheel takes part in stepping at all. WakeDrivenBodies and Run share this test, so a
// wheel that is not stepped cannot wake its body either.
bool Stepped(const WheelCollider& wheel) {
    const GameObject* object = wheel.gameObject();
    return object != nullptr && wheel.enabled() && object->activeInHierarchy() && object->scene() != nullptr;
}

// The body a wheel carries in this step: a dynamic one in a world and awake.
BodyEntry* CarriedBody(const PhysicsWorlds::Impl& impl, const WheelCollider& wheel) {
    const Rigidbody* rigidbody = wheel.attachedRigidbody();
    if (rigidbody == nullptr)
        return nullptr;
    const auto found = impl.byKey.find(rigidbody);
    if (found == impl.byKey.end())
        return nullptr;
    BodyEntry* entry = found->second;
    // Sleep is not tested here: Run checks it separately, because the wheels of a sleeping body
    // keep their last report while those without a body go airborne.
    if (entry->motion != BodyEntry::Motion::Dynamic || entry->scene < 0 || entry->body == nullptr)
        return nullptr;
    return entry;
}

// The masses that balance the body on its wheels with the least spread among them: the share is linear in
// where a wheel sits, and the shares sum to the mass with no turn about the centre of mass.
void ShareWeight(BodyEntry::Wheels& wheels, float mass) {
    // Solves three linear equations by cofactors: the shares sum to the mass, and their moments
    // along x and z are zero. With a mass of 1200 and two wheels at z = 1 and z = -2, base is
    // about 667 and alongZ about 133, so the wheels carry 800 and 400, and 800 * 1 balances 400 *
    // 2. The small regularity on the diagonal keeps c0 above zero here, where every x is 0.
    const float n = wheels.count + kShareRegularity;
    const float xx = wheels.xx + kShareRegularity;
    const float zz = wheels.zz + kShareRegularity;
    const float c0 = xx * zz - wheels.xz * wheels.xz;
    const float c1 = wheels.xz * wheels.z - wheels.x * zz;
    const float c2 = wheels.x * wheels.xz - xx * wheels.z;
    const float det = n * c0 + wheels.x * c1 + wheels.z * c2;
    wheels.shared = true;
    // Written as a negated comparison so that a NaN determinant also falls back to an even split.
    if (!(std::fabs(det) > 0)) {
        wheels.base = wheels.count > 0 ? mass / wheels.count : 0;
        wheels.acrossX = 0;
        wheels.alongZ = 0;
        return;
    }
    wheels.base = mass * c0 / det;
    wheels.acrossX = mass * c1 / det;
    wheels.alongZ = mass * c2 / det;
}

}  // namespace

void JointSpring::Fields(FieldVisitor& f) {
    f("spring", spring);
    f("damper", damper);
    f("targetPosition", targetPosition);
}

float WheelFrictionCurve::Evaluate(float slip) const {
    if (std::isnan(slip))
        return 0;
    const float s = std::fabs(slip);
    // The floors keep both divisions below from meeting zero: the extremum slip is positive, and
    // an asymptote slip set below it collapses onto it, which leaves the middle branch empty.
    const float extremum = std::max(extremumSlip, 1e-6F);
    const float asymptote = std::max(asymptoteSlip, extremum);
    float value = asymptoteValue;
    if (s < extremum) {
        const float t = s / extremum;
        // A parabola that starts at zero and is level at the peak: at half the extremum slip it
        // already gives 0.75 of the extremum value.
        value = extremumValue * t * (2 - t);
    } else if (s < asymptote) {
        const float t = (s - extremum) / (asymptote - extremum);
        // A smooth step from peak to asymptote, level at both ends, so the curve has no kink where
        // the branches meet. Halfway along it gives the mean of the two values.
        value = extremumValue + (asymptoteValue - extremumValue) * t * t * (3 - 2 * t);
    }
    // The curve is worked out for a positive slip and takes the sign of the slip at the end.
    return std::copysign(value * stiffness, slip);
}

void WheelFrictionCurve::Fields(FieldVisitor& f) {
    f("extremumSlip", extremumSlip);
    f("extremumValue", extremumValue);
    f("asymptoteSlip", asymptoteSlip);
    f("asymptoteValue", asymptoteValue);
    f("stiffness", stiffness);
}

WheelCollider::WheelCollider() : worlds_(&PhysicsWorlds::Of(Engine::Current())) {
    worlds_->Add(this);
}

WheelCollider::~WheelCollider() {
    if (worlds_ != nullptr)
        worlds_->Remove(this);
}

float WheelCollider::rpm() const {
    return spin_ * kRadiansToRpm;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // The caller's hit is overwritten even in the air, so it never keeps stale contact data.
    hit = grounded_ ? hit_ : WheelHit{};
    return grounded_;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = *transform();
    const Quaternion turn = t.rotation();
    // The wheel hangs below its centre along the object's up axis: by the drop the last step found
    // when grounded, by the full suspension distance otherwise.
    position = t.TransformPoint(center_) - turn * Vector3::up() * (grounded_ ? drop_ : suspensionDistance_);
    rotation = turn * Quaternion::Euler(spinAngle_, steerAngle_, 0);
}

void WheelCollider::ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold,
                                             int stepsAboveThreshold) {
    substepSpeed_ = speedThreshold;
    // At least one substep is kept, as Solve divides the step by this count.
    substepsBelow_ = std::clamp(stepsBelowThreshold, 1, 100);
    substepsAbove_ = std::clamp(stepsAboveThreshold, 1, 100);
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    return gameObject() != nullptr ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

void WheelCollider::Fields(FieldVisitor& f) {
    f("center", center_);
    f("radius", radius_);
    f("mass", mass_);
    f("wheelDampingRate", wheelDampingRate_);
    f("suspensionDistance", suspensionDistance_);
    f("suspensionSpring", suspensionSpring_);
    f("forwardFriction", forwardFriction_);
    f("sidewaysFriction", sidewaysFriction_);
}

// The wheels' step. Each body's wheels are solved together, in `parts` of the step: gravity and the
// suspensions' pushes move the body's velocities on, then a few sweeps over its wheels, each with three rows:
// the brake against the wheel's spin, the tyre against the ground along the wheel (the spin's other end), and
// across it. Each row's impulse stays within its bound, so no stiffness overshoots, and the sums over the
// parts go to the body as forces at the contacts.
struct WheelStep {
    static constexpr int kSweeps = 8;

    static void Run(const PhysicsWorlds& worlds, PhysicsWorlds::Impl& impl, float step);

private:
    // Drops the contact and lets the suspension hang at full length. The spin is left alone, so a
    // wheel that leaves the ground goes on turning.
    static void Airborne(WheelCollider& wheel) {
        wheel.grounded_ = false;
        wheel.hit_ = WheelHit{};
        wheel.drop_ = wheel.suspensionDistance_;
    }
    static float Radius(const WheelCollider& wheel) { return std::max(wheel.radius_, 1e-3F); }
    static float Inertia(const WheelCollider& wheel) {
        const float radius = Radius(wheel);
        // The inertia of a solid disc, half the mass times the radius squared: a mass of 20 and a
        // radius of 0.4 give 1.6. The floors keep it above zero because the solver divides by it.
        return std::max(0.5F * std::max(wheel.mass_, 1e-3F) * radius * radius, 1e-6F);
    }
    // The most force a newton of load lets the tyre pass at its speed over the ground `slide`, the wheel's
    // ground speed `u`: the curve's peak while it grips (below the extremum slip, or standing), the curve's
    // value once it slides.
    static float GripLimit(const WheelFrictionCurve& curve, float slide, float u) {
        const float speed = std::fabs(u);
        const float slip = slide / std::max(speed, kSlipSpeed);
        const float peak = std::max(curve.extremumValue, curve.asymptoteValue) * curve.stiffness;
        // While the tyre grips, the limit is the peak and not the rising part of the curve: the
        // solver finds how much force is needed, and this only bounds it.
        float limit = std::fabs(slip) < curve.extremumSlip ? peak : std::fabs(curve.Evaluate(slip));
        // Blends toward the peak as the wheel comes to a stand. With a peak of 1, a sliding value
        // of 0.5 and a ground speed of 0.25, the limit is 0.5 + 0.5 * 0.75 = 0.875.
        if (speed < kSlipSpeed)
            limit += (peak - limit) * (1 - speed / kSlipSpeed);
        return std::max(limit, 0.0F);
    }

    static void Place(const WheelCollider& wheel, WheelContact& contact, uint64_t step, int index);
    static void Load(const WheelCollider& wheel, WheelContact& contact);
    static void Solve(PhysicsWorlds::Impl& impl, BodyEntry& entry, float step);
    static void Report(WheelCollider& wheel, const WheelContact& contact, const btVector3& v,
                       const btVector3& w, float step);
};

// Where the wheel stands and how it points, and its place in its body for the share of the weight.
void WheelStep::Place(const WheelCollider& wheel, WheelContact& contact, uint64_t step, int index) {
    const Transform& t = *wheel.transform();
    const Quaternion turn = t.rotation();
    contact.centre = t.TransformPoint(wheel.center_);
    contact.up = turn * Vector3::up();
    contact.forward = turn * (Quaternion::AngleAxis(wheel.steerAngle_, Vector3::up()) * Vector3::forward());
    BodyEntry& body = *contact.body;
    const Vector3 com = FromBullet(body.body->getCenterOfMassPosition());
    // Measured from the centre of mass and turned into the body's own axes, so the shares do not
    // change as the body turns in the world.
    const Vector3 local = Quaternion::Inverse(body.transform->rotation()) * (contact.centre - com);
    contact.x = local.x;
    contact.z = local.z;
    BodyEntry::Wheels& sums = body.wheels;
    // Sums left from an earlier step are known by their number and started afresh by the first
    // wheel placed in this one. Wheels are placed before their rays are cast, so those in the air
    // count too.
    if (sums.step != step)
        sums = BodyEntry::Wheels{step};
    sums.count += 1;
    sums.x += local.x;
    sums.z += local.z;
    sums.xx += local.x * local.x;
    sums.xz += local.x * local.z;
    sums.zz += local.z * local.z;
    sums.first = sums.first < 0 ? index : sums.first;
    sums.last = index;
}

// The suspension's push from where the wheel stands and how fast it closes, and the contact's axes.
void WheelStep::Load(const WheelCollider& wheel, WheelContact& contact) {
    BodyEntry& entry = *contact.body;
    const btRigidBody& body = *entry.body;
    BodyEntry::Wheels& share = entry.wheels;
    // The shares are solved by the body's first grounded wheel to get here and reused by the
    // others; by now all its wheels must have been placed.
    if (!share.shared)
        ShareWeight(share, entry.rigidbody->mass());
    // The linear share can turn negative for a wheel far off on the light side; such a wheel
    // carries nothing.
    const float sprung = std::max(share.base + share.acrossX * contact.x + share.alongZ * contact.z, 0.0F);
    const btVector3 point = ToBullet(contact.point);
    contact.arm = point - body.getCenterOfMassPosition();
    Vector3 velocity = FromBullet(body.getVelocityInLocalPoint(contact.arm));
    const BodyEntry* ground = contact.ground;
    // The damper must see the closing speed against the ground, so the motion of ground that can
    // move is taken off. On a lift that rises with the car the damper adds nothing.
    if (ground != nullptr && ground->motion != BodyEntry::Motion::Static)
        velocity -= FromBullet(
            ground->body->getVelocityInLocalPoint(point - ground->body->getCenterOfMassPosition()));
    const float travel = std::max(wheel.suspensionDistance_, 0.0F);
    // How far the wheel hangs below its centre: a ray that hits at 0.55 with a radius of 0.4 gives
    // 0.15. The clamp keeps it within the travel, even when the ground is nearer than the radius.
    contact.drop = std::clamp(contact.distance - Radius(wheel), 0.0F, travel);
    const JointSpring& spring = wheel.suspensionSpring_;
    const Vector3 normal = contact.normal;
    const float weight = sprung * std::max(-Vector3::Dot(FromBullet(body.getGravity()), normal), 0.0F);
    const float compression = travel - contact.drop;
    // At the target position the spring term vanishes and the load is just the wheel's share of
    // the weight: with a travel of 0.3 and a target of 0.5, that is a compression of 0.15. Closing
    // on the ground makes the velocity along up negative, so the damper adds load. The floor at
    // zero keeps the suspension from pulling the body down.
    contact.load = std::max(weight + spring.spring * (compression - spring.targetPosition * travel) -
                                spring.damper * Vector3::Dot(velocity, contact.up),
                            0.0F);
    // The wheel's forward laid onto the ground plane. When it points almost straight along the
    // normal no direction is left to normalise, so the contact keeps its load but gets no tyre
    // friction.
    Vector3 along = contact.forward - normal * Vector3::Dot(contact.forward, normal);
    contact.heading = along.sqrMagnitude() > 1e-8F;
    if (!contact.heading)
        return;
    along = along.normalized();
    contact.alongGround = ToBullet(along);
    contact.acrossGround = ToBullet(Vector3::Cross(normal, along));
    // The speed the body gains at the contact for a unit impulse along each axis. Solve divides by
    // these to turn a slip speed into the impulse that cancels it.
    contact.alongDenominator = body.computeImpulseDenominator(point, contact.alongGround);
    contact.acrossDenominator = body.computeImpulseDenominator(point, contact.acrossGround);
}

void WheelStep::Solve(PhysicsWorlds::Impl& impl, BodyEntry& entry, float step) {
    btRigidBody& body = *entry.body;
    const btScalar inverseMass = body.getInvMass();
    const btMatrix3x3& inverseInertia = body.getInvInertiaTensorWorld();
    // Working copies: the solve moves v and w on, gravity included, to foresee the step, but
    // leaves the body's own velocities alone. What goes back is the contact forces, without
    // gravity.
    btVector3 v = body.getLinearVelocity();
    btVector3 w = body.getAngularVelocity();
    const float speed = v.length();
    int parts = 1;
    btVector3 pushed(0, 0, 0);
    btVector3 turned(0, 0, 0);
    // Walks the body's chain of wheels from the first index until a negative next ends it.
    const auto each = [&impl, &entry](auto&& call) {
        for (int i = entry.wheels.first; i >= 0; i = impl.wheelContacts[static_cast<size_t>(i)].next)
            call(*impl.wheels[static_cast<size_t>(i)], impl.wheelContacts[static_cast<size_t>(i)]);
    };
    each([&](const WheelCollider& wheel, const WheelContact& contact) {
        // The wheel that asks for the most substeps decides for the whole body, as all its wheels
        // are solved together. A speed equal to the threshold already counts as above it.
        parts = std::max(parts, speed < wheel.substepSpeed_ ? wheel.substepsBelow_ : wheel.substepsAbove_);
        if (!contact.grounded)
            return;
        const btVector3 push = ToBullet(contact.normal) * contact.load;
        pushed += push;
        turned += contact.arm.cross(push);
    });
    const float h = step / static_cast<float>(parts);
    const btVector3 dv = (body.getGravity() + pushed * inverseMass) * h;
    const btVector3 dw = inverseInertia * turned * h;
    const auto applyImpulse = [&](const btVector3& arm, const btVector3& impulse) {
        v += impulse * inverseMass;
        w += inverseInertia * arm.cross(impulse);
    };
    for (int part = 0; part < parts; ++part) {
        v += dv;
        w += dw;
        each([&](WheelCollider& wheel, WheelContact& contact) {
            // Impulses build up over the sweeps of one part only; the next part starts from zero
            // with limits read from the new speeds.
            contact.along = 0;
            contact.across = 0;
            contact.brake = 0;
            if (contact.grounded && contact.heading) {
                const btVector3 at = v + w.cross(contact.arm);
                const float u = at.dot(contact.alongGround);
                // The tread's speed less the ground speed: a spin of 30 at a radius of 0.4 over
                // ground passing at 10 gives 2. A positive slide pushes the body forward.
                const float slide = wheel.spin_ * Radius(wheel) - u;
                contact.alongLimit = GripLimit(wheel.forwardFriction_, slide, u) * contact.load * h;
                contact.acrossLimit =
                    GripLimit(wheel.sidewaysFriction_, at.dot(contact.acrossGround), u) * contact.load * h;
            }
            const float inertia = Inertia(wheel);
            // The motor's push and the spin's damping, the damping taken implicitly so that any rate holds.
            wheel.spin_ = (wheel.spin_ + h * wheel.motorTorque_ / inertia) /
                          (1 + h * wheel.wheelDampingRate_ / inertia);
        });
        for (int sweep = 0; sweep < kSweeps; ++sweep) {
            each([&](WheelCollider& wheel, WheelContact& contact) {
                const float inertia = Inertia(wheel);
                const float radius = Radius(wheel);
                const float brake = std::fabs(wheel.brakeTorque_) * h;
                if (brake > 0) {
                    // Clamps the brake's running total, not this sweep's change, so a later sweep
                    // can give back what an earlier one took too much. With an inertia of 1.6 and
                    // a spin of 10, stopping needs 16; a bound of 8 only slows the wheel to 5.
                    const float held = std::clamp(contact.brake - wheel.spin_ * inertia, -brake, brake);
                    wheel.spin_ += (held - contact.brake) / inertia;
                    contact.brake = held;
                }
                if (!contact.grounded || !contact.heading)
                    return;
                const btVector3 at = v + w.cross(contact.arm);
                const float slide = wheel.spin_ * radius - at.dot(contact.alongGround);
                // A wheel the brake holds turns with the body: the brake takes the ground's torque while it
                // can.
                bool held = false;
                // Only tried while the brake has torque to spare. The wheel is then taken as
                // locked, so the denominator leaves out its inertia and its spin stays as it is.
                // If the brake would pass its bound, nothing is applied and the row below lets the
                // wheel turn.
                if (brake > 0 && std::fabs(contact.brake) < brake) {
                    const float along = std::clamp(contact.along + slide / contact.alongDenominator,
                                                   -contact.alongLimit, contact.alongLimit);
                    const float braked = contact.brake + (along - contact.along) * radius;
                    if (std::fabs(braked) <= brake) {
                        applyImpulse(contact.arm, contact.alongGround * (along - contact.along));
                        contact.along = along;
                        contact.brake = braked;
                        held = true;
                    }
                }
                if (!held) {
                    // An impulse both speeds up the body and slows the tread, so the wheel's part,
                    // radius squared over inertia, joins the denominator: 0.16 / 1.6 = 0.1.
                    // Without it the impulse would overshoot.
                    const float along = std::clamp(
                        contact.along + slide / (contact.alongDenominator + radius * radius / inertia),
                        -contact.alongLimit, contact.alongLimit);
                    const float dAlong = along - contact.along;
                    contact.along = along;
                    applyImpulse(contact.arm, contact.alongGround * dAlong);
                    wheel.spin_ -= dAlong * radius / inertia;
                }
                // The velocity is read again because the row along the wheel has just changed it.
                const float drift = (v + w.cross(contact.arm)).dot(contact.acrossGround);
                const float across = std::clamp(contact.across - drift / contact.acrossDenominator,
                                                -contact.acrossLimit, contact.acrossLimit);
                applyImpulse(contact.arm, contact.acrossGround * (across - contact.across));
                contact.across = across;
            });
        }
        each([](const WheelCollider&, WheelContact& contact) {
            // Kept apart from the running impulses, which the next part resets.
            contact.alongTotal += contact.along;
            contact.acrossTotal += contact.across;
        });
    }
    each([&](WheelCollider& wheel, WheelContact& contact) {
        Report(wheel, contact, v, w, step);
        if (!contact.grounded)
            return;
        // Impulses summed over the parts and divided by the whole step give the mean tyre force.
        // The load was constant through the step and is already a force.
        const btVector3 force =
            ToBullet(contact.normal) * contact.load +
            (contact.alongGround * contact.alongTotal + contact.acrossGround * contact.acrossTotal) / step;
        body.applyForce(force, contact.arm);
        BodyEntry* ground = contact.ground;
        // Ground that is itself a dynamic body takes the opposite force at the same point; other
        // ground takes none.
        if (ground != nullptr && ground->motion == BodyEntry::Motion::Dynamic) {
            const btVector3 point = ToBullet(contact.point);
            ground->body->applyForce(-force, point - ground->body->getCenterOfMassPosition());
        }
    });
}

// What the wheel shows until the next step, from the body's velocities as the solve left them.
void WheelStep::Report(WheelCollider& wheel, const WheelContact& contact, const btVector3& v,
                       const btVector3& w, float step) {
    // The remainder keeps the angle small however long the wheel turns, and its sign follows the
    // direction of spin.
    wheel.spinAngle_ = std::fmod(wheel.spinAngle_ + wheel.spin_ * step * kRadiansToDegrees, 360.0F);
    if (!contact.grounded) {
        Airborne(wheel);
        return;
    }
    wheel.grounded_ = true;
    wheel.drop_ = contact.drop;
    WheelHit& hit = wheel.hit_;
    // Cleared first, so a contact without a heading reports zero directions and slips rather than
    // those of an earlier step.
    hit = WheelHit{};
    hit.collider = contact.collider;
    hit.point = contact.point;
    hit.normal = contact.normal;
    hit.force = contact.load;
    if (!contact.heading)
        return;
    const btVector3 at = v + w.cross(contact.arm);
    const float u = at.dot(contact.alongGround);
    const float speed = std::max(std::fabs(u), kSlipSpeed);
    hit.forwardDir = FromBullet(contact.alongGround);
    hit.sidewaysDir = FromBullet(contact.acrossGround);
    // With a tread speed of 12 over ground passing at 10 the slip is 0.2. Below kSlipSpeed the
    // floor takes the divisor's place, as in GripLimit.
    hit.forwardSlip = (wheel.spin_ * Radius(wheel) - u) / speed;
    hit.sidewaysSlip = at.dot(contact.acrossGround) / speed;
}

// Run skips the wheels of sleeping bodies, so a motor alone could never start a parked vehicle.
// This asks such bodies to wake; the request takes effect once the world collects it.
void WakeDrivenBodies(PhysicsWorlds::Impl& impl) {
    for (WheelCollider* wheel : impl.wheels) {
        if (wheel->motorTorque() == 0 || !Stepped(*wheel))
            continue;
        if (Rigidbody* rigidbody = wheel->attachedRigidbody();
            rigidbody != nullptr && rigidbody->IsSleeping())
            rigidbody->WakeUp();
    }
}

void StepWheels(const PhysicsWorlds& worlds, PhysicsWorlds::Impl& impl, float step) {
    WheelStep::Run(worlds, impl, step);
}

void WheelStep::Run(const PhysicsWorlds& worlds, PhysicsWorlds::Impl& impl, float step) {
    const uint64_t stepNumber = ++impl.wheelSteps;
    impl.wheelContacts.resize(impl.wheels.size());
    bool any = false;
    for (size_t i = 0; i < impl.wheels.size(); ++i) {
        WheelCollider& wheel = *impl.wheels[i];
        WheelContact& contact = impl.wheelContacts[i];
        contact = WheelContact{};
        if (!Stepped(wheel)) {
            Airborne(wheel);
            continue;
        }
        contact.body = CarriedBody(impl, wheel);
        if (contact.body == nullptr) {
            Airborne(wheel);
            continue;
        }
        // A sleeping body rests on its wheels as they last stood.
        if (!contact.body->body->isActive()) {
            // Clearing the body keeps the later passes off this wheel, while its grounded state,
            // hit and drop stay readable.
            contact.body = nullptr;
            continue;
        }
        // Read before Place, which overwrites it with this wheel's index. For wheels 0, 2 and 5 of
        // one body the links become 0 to 2 and 2 to 5; the first wheel of a body finds -1 and
        // links nothing.
        const int last = contact.body->wheels.step == stepNumber ? contact.body->wheels.last : -1;
        Place(wheel, contact, stepNumber, static_cast<int>(i));
        if (last >= 0)
            impl.wheelContacts[static_cast<size_t>(last)].next = static_cast<int>(i);
        any = true;
    }
    if (!any)
        return;
    // The boxes of the bodies that moved in the last step, where the rays look for them.
    for (auto& world : impl.worlds)
        world->world.updateAabbs();
    for (size_t i = 0; i < impl.wheels.size(); ++i) {
        WheelContact& contact = impl.wheelContacts[i];
        if (contact.body == nullptr)
            continue;
        const WheelCollider& wheel = *impl.wheels[i];
        SceneWorld* world = impl.World(contact.body->scene);
        // The ray must span the full travel plus the radius to find ground that a fully extended
        // wheel just touches.
        const float reach = std::max(wheel.suspensionDistance_, 0.0F) + std::max(wheel.radius_, 0.0F);
        WheelRay ray;
        // A miss leaves the contact ungrounded but still in the chain, so Solve turns its spin and
        // Report marks it airborne.
        if (world == nullptr || !(reach > 0) ||
            !CastWheelRay(worlds, *world, ToBullet(contact.centre),
                          ToBullet(contact.centre - contact.up * reach), contact.body->rigidbody,
                          wheel.gameObject()->layer(), ray))
            continue;
        contact.grounded = true;
        contact.ground = EntryOf(ray.object);
        contact.collider = ray.collider;
        contact.distance = ray.fraction * reach;
        contact.point = contact.centre - contact.up * contact.distance;
        contact.normal = FromBullet(ray.normal);
        ++contact.body->wheels.grounded;
    }
    // A pass of its own, because the weight shares need the sums of every wheel placed above.
    for (size_t i = 0; i < impl.wheels.size(); ++i) {
        WheelContact& contact = impl.wheelContacts[i];
        if (contact.body != nullptr && contact.grounded)
            Load(*impl.wheels[i], contact);
    }
    for (size_t i = 0; i < impl.wheels.size(); ++i) {
        BodyEntry* entry = impl.wheelContacts[i].body;
        // Solve handles the whole chain, so the body's first wheel triggers it and the flag stops
        // the rest from applying the forces again.
        if (entry != nullptr && !entry->wheels.solved) {
            entry->wheels.solved = true;
            Solve(impl, *entry, step);
        }
    }
}

}  // namespace engine
