/*
 * Flies an aircraft and runs its turn-around. Update works frame by frame: it settles
 * currentSpeed, fires what the controls ask for and moves the turn-around on. MovePlayer reads
 * that speed and the steering and turns them into velocity, torque and bank, so a speed change
 * takes effect at its next call. MovePlayer also starts and stops the Stabilization routine
 * through a shared flag. TurnBackStart halts the body and hands over to turnBackData, whose state
 * TurnBack then follows until the heading is reversed.
 */
#include <cmath>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/audio/SoundsCollectionData.h"
#include "game/battle/base/TankData.h"
#include "game/battle/base/VehicleControls.h"
#include "game/battle/vehicles/air/AircraftAnimationController.h"
#include "game/battle/vehicles/air/AircraftController.h"

namespace {

constexpr float NEAR_ZERO = 0.000001F;
constexpr float TURNED_HALF_WAY = 90;

bool NearZero(float value) {
    return std::fabs(value) < NEAR_ZERO;
}

// Zero counts as positive, which is why Update tests for near-equal speeds before it asks for a
// sign.
float Sign(float value) {
    return value < 0 ? -1.0F : 1.0F;
}

}  // namespace

void AircraftController::Update() {
    if (!IsInitialized())
        return;
    FlightController::Update();
    if (!IsAvailable())
        return;
    const float frameStep = acceleration * engine::Time::deltaTime();
    if (IsMine()) {
        // A bot's frame step is its own; the gunsight is the player's.
        if (IsMain())
            MoveStaticGunsight();
        // The throttle picks a point between the two speeds: with 20 and 200, half throttle asks
        // for 20 + 0.5 * 180 = 110.
        requiredSpeed = engine::Mathf::Lerp(minSpeed, MaxSpeed(), throttleValue());
        // Taken before the speed moves, so the frame that reaches the required speed still reports
        // -1 or 1, and 0 follows one frame later.
        accelerationDirection =
            std::fabs(currentSpeed - requiredSpeed) < NEAR_ZERO ? 0.0F : Sign(requiredSpeed - currentSpeed);
        currentSpeed = engine::Mathf::MoveTowards(currentSpeed, requiredSpeed, frameStep);
    } else {
        // A copy has no throttle to read and follows the length of the streamed velocity: (0, 30,
        // 40) gives a speed of 50. Its direction is 1 whether it gains or loses speed.
        const float received = correctVelocity.magnitude();
        if (engine::Mathf::Approximately(currentSpeed, received)) {
            accelerationDirection = 0;
        } else {
            currentSpeed = engine::Mathf::MoveTowards(currentSpeed, received, frameStep);
            accelerationDirection = 1;
        }
    }
    if (!NearZero(accelerationDirection))
        MarkActivity("Acceleration change");
    if (!IsAvailable())
        return;
    if (IsMain())
        updateEffects(*this, accelerationDirection);
    if (IsMine()) {
        if (IsRequireSecondaryFire())
            UseSecondaryWeapon(GunShellInfo::ShellType::Missile_SACLOS);
        if (IsRequireSuperWeaponFire())
            UseSuperWeaponByIndex(0);
    }
    // Every copy fires its own shells while the owner's burst lasts; the gun's readiness keeps the rate.
    if (Burst())
        PrimaryFire();
    // The start comes before TurnBack, so a manoeuvre begun by this press takes its first step in
    // the same frame.
    if (TurnAroundButtonPressed())
        TurnBackStart();
    TurnBack();
}

void AircraftController::MovePlayer() {
    // Called ahead of the ownership test, so copies and aircraft out of play are animated too.
    if (AircraftAnimationController* animation = animationController.get())
        animation->Receive();
    engine::Rigidbody* body = CachedRigidbody();
    if (!IsMine() || !IsAvailable() || body == nullptr)
        return;
    const float x = XAxisControl();
    const float y = YAxisControl();
    if (IsMain() && (!engine::Mathf::Approximately(y, 0) || !engine::Mathf::Approximately(x, 0)))
        MarkActivity("Direction change");
    engine::Transform* own = transform();
    const engine::Transform* hull = shipTransform ? shipTransform.get() : own;
    // The velocity is set afresh along the hull, so sideways drift does not build up. The force
    // then adds a single step's push, which the next call overwrites: at speed 20 and acceleration
    // 66.7, a step of 0.02 s gives about 21.3.
    body->SetVelocity(hull->forward() * currentSpeed);
    body->AddForce(own->forward() * acceleration, engine::ForceMode::Acceleration);
    if (engine::Vector3::Dot(body->velocity(), hull->forward()) < 0)
        body->SetVelocity(engine::Vector3::zero());

    // Torques in the aircraft's own frame, turned into the world's.
    const engine::Quaternion rotation = own->rotation();
    // The spin is read in the aircraft's own frame, so yaw and pitch are braked separately. A
    // smaller torqueBrake brakes harder: a spin of 0.3 with a brake of 0.1 gets a torque of -3.
    // Roll gets no torque here.
    const engine::Vector3 w = own->InverseTransformDirection(body->angularVelocity());
    if (!NearZero(x * horizontalTorqueAcceleration))
        body->AddTorque(rotation * engine::Vector3(0, x, 0), engine::ForceMode::Acceleration);
    else if (!NearZero(-w.y))
        body->AddTorque(rotation * engine::Vector3(0, -w.y / torqueBrake, 0),
                        engine::ForceMode::Acceleration);
    if (NearZero(y))
        body->AddTorque(rotation * engine::Vector3(-w.x / torqueBrake, 0, 0),
                        engine::ForceMode::Acceleration);
    else
        body->AddTorque(rotation * engine::Vector3(y * verticalTorqueAcceleration, 0, 0),
                        engine::ForceMode::Acceleration);

    if (engine::Transform* banked = shipTransform.get()) {
        engine::Vector3 angles = banked->localEulerAngles();
        // Eases a fixed share of the remaining angle per call and goes the short way round: with a
        // limit of 70 and a share of 0.03, full right steering takes a level hull to -2.1 in the
        // first step.
        angles.z = engine::Mathf::LerpAngle(angles.z, -(x * maxInclineAngle), inclineSmooth);
        banked->SetLocalEulerAngles(angles);
    }
    const float maxSpeed = MaxSpeed();
    SetEngineNoise(maxSpeed > 0 ? std::fabs(currentSpeed / maxSpeed) : 0.0F);

    const engine::Vector3 forward = own->forward();
    // The angle has no sign, so a nose above the horizon and one below it count alike.
    angleToHorizon = engine::Vector3::Angle(forward, engine::Vector3(forward.x, 0, forward.z).normalized());
    const float threshold = StabilizationInputThreshold();
    if (x < threshold && y < threshold && angleToHorizon < std::fabs(minUnstabilizedAngle)) {
        // The flag lets one routine run at a time. Leaving the condition stops that routine, so
        // the delay is served in full again on the next entry.
        if (!stabilization) {
            stabilization = true;
            stabilizationRoutine = StartCoroutine(Stabilization());
        }
    } else if (stabilization) {
        stabilization = false;
        StopCoroutine(stabilizationRoutine);
    }
    StoreVehiclePosition();
}

// Turns towards the rotation that has the same forward but an upright top, which takes out roll
// and keeps the nose where it points. At 60 degrees a second a frame of 0.02 s turns 1.2 degrees.
engine::Routine AircraftController::Stabilization() {
    co_yield engine::WaitForSeconds(stabilizationDelay);
    while (stabilization && !IsDestroyed()) {
        engine::Transform* own = transform();
        const engine::Quaternion level =
            engine::Quaternion::LookRotation(own->forward(), engine::Vector3::up());
        own->SetRotation(engine::Quaternion::RotateTowards(own->rotation(), level,
                                                           stabilizationSpeed * engine::Time::deltaTime()));
        co_yield nullptr;
    }
}

void AircraftController::CollisionReaction(const engine::Collision& collision) {
    engine::Rigidbody* body = CachedRigidbody();
    if (body == nullptr || collision.contacts.empty())
        return;
    // Needs the test above, since front() has no meaning on an empty list. Further contacts are
    // ignored, and VelocityChange makes the push independent of mass.
    const engine::ContactPoint& contact = collision.contacts.front();
    body->AddForceAtPosition(contact.normal * COLLISION_PUSH, contact.point,
                             engine::ForceMode::VelocityChange);
}

bool AircraftController::TurnAroundButtonPressed() const {
    const VehicleControls* input = controls();
    return input != nullptr && input->GetButtonDown("Turn Around");
}

// A press while reloading or during a manoeuvre is ignored, as the state is then not waiting.
void AircraftController::TurnBackStart() {
    if (!IsMain() || !turnBackData.IsWaiting())
        return;
    MarkActivity("TurnBack");
    if (engine::Rigidbody* body = CachedRigidbody()) {
        body->SetVelocity(engine::Vector3::zero());
        body->SetAngularVelocity(engine::Vector3::zero());
    }
    turnBackData.Start(*transform(), engine::Time::time());
}

void AircraftController::TurnBack() {
    if (!IsMain())
        return;
    const float now = engine::Time::time();
    turnBackData.Update(now);
    switch (turnBackData.State()) {
        case TurnBackStateEnum::Start:
            turnBackData.CreatQuaternionsSteps();
            if (SoundsCollectionData::Contains(SoundsCD(), {SoundsCollectionEnum::TurnBack}))
                AudioSourcesPlay(SoundsCollectionEnum::TurnBack, true);
            // The index serves as a frame countdown here. From 1, this frame lowers it to 0, the
            // next enters Turn90 and the one after that begins to turn.
            if (turnBackData.Index() >= 1) {
                turnBackData.SetIndex(turnBackData.Index() - 1);
                return;
            }
            turnBackData.CreatQuaternionsSteps();
            turnBackData.SetState(TurnBackStateEnum::Turn90);
            break;
        case TurnBackStateEnum::Turn90:
            TurnBackRotation();
            // Measured from the rotation at the start, not from the last step, so it marks the
            // half-way point of the whole turn.
            if (engine::Quaternion::Angle(transform()->rotation(), turnBackData.StartRotation()) >=
                TURNED_HALF_WAY)
                turnBackData.SetState(TurnBackStateEnum::Turn180);
            break;
        case TurnBackStateEnum::Turn180:
            if (!TurnBackRotation())
                turnBackData.End(now);
            break;
        default:
            break;
    }
}

// Tells whether a step was left to work on. A call either turns the aircraft or, once the step's
// angles are reached, spends itself on moving to the next step; false ends the manoeuvre in
// TurnBack.
bool AircraftController::TurnBackRotation() {
    const int index = turnBackData.Index();
    const auto& steps = turnBackData.QuaternionsSteps();
    if (index < 0 || index >= static_cast<int>(steps.size()))
        return false;
    const engine::Quaternion next = turnBackData.NextRotation(data ? data->speed : 0.0F);
    if (next.eulerAngles() != steps[static_cast<std::size_t>(index)].eulerAngles()) {
        transform()->SetRotation(next);
        turnBackData.SetCurrentRotation(next);
    } else {
        turnBackData.SetIndex(index + 1);
    }
    return true;
}
