/*
 * Turns throttle and steering into motion. Update, once a frame, steps currentSpeed towards the
 * throttle's speed on the owner's ship, or towards the streamed speed on a copy. MovePlayer, once
 * a physics step, gives the owner's body that speed along the hull and adds the turning torque.
 * The collision callbacks only stamp a time, which MovePlayer reads to push the ship off a
 * surface. Stabilization is a separate coroutine that turns the transform directly.
 */
#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/vehicles/air/SpaceshipController.h"
#include "game/effects/EffectPoolDispatcher.h"

namespace {

bool IsNone(float value) {
    return std::fabs(value) < SpaceshipController::NEGLIGIBLE;
}

}  // namespace

void SpaceshipController::SetMyShipSpeed(float throttle) {
    // With a range of 20 to 100, a throttle of 0.5 asks for 60; a negative throttle counts as 0
    // and asks for 20.
    requiredSpeed = minSpeed + (MaxSpeed() - minSpeed) * std::clamp(throttle, 0.0F, 1.0F);
    const float difference = requiredSpeed - currentSpeed;
    // Taken before the step, so the frame that reaches the target still reads 1 or -1 and Update
    // draws the effects at the final speed.
    accelerationDirection = std::fabs(difference) < NEGLIGIBLE ? 0.0F : (difference > 0 ? 1.0F : -1.0F);
    currentSpeed =
        engine::Mathf::MoveTowards(currentSpeed, requiredSpeed, acceleration * engine::Time::deltaTime());
}

void SpaceshipController::SetOthersShipsSpeed() {
    const float told = correctVelocity.magnitude();
    if (engine::Mathf::Approximately(currentSpeed, told)) {
        accelerationDirection = 0;
        return;
    }
    currentSpeed = engine::Mathf::MoveTowards(currentSpeed, told, acceleration * engine::Time::deltaTime());
    accelerationDirection = 1;
}

void SpaceshipController::Update() {
    if (!IsInitialized())
        return;
    FlightController::Update();
    if (!IsAvailable())
        return;
    if (IsMine()) {
        MoveStaticGunsight();
        SetMyShipSpeed(throttleValue());
    } else {
        SetOthersShipsSpeed();
        if (Burst())
            PrimaryFire();
    }
    // The direction serves as a "speed is changing" flag here, so a copy's constant 1 is enough.
    if (!IsNone(accelerationDirection))
        MarkActivity("");
    if (!IsAvailable())
        return;
    if (IsMine())
        SpeedEffect(accelerationDirection);
    if (!IsNone(accelerationDirection))
        DrawEngineJets();
}

void SpaceshipController::MovePlayer() {
    if (!IsMine() || !IsAvailable())
        return;
    engine::Rigidbody* body = CachedRigidbody();
    if (body == nullptr)
        return;
    const float x = XAxisControl();
    const float y = YAxisControl();
    if (!engine::Mathf::Approximately(x, 0) || !engine::Mathf::Approximately(y, 0))
        MarkActivity("");
    engine::Transform* own = transform();
    const engine::Transform* hull = shipTransform ? shipTransform.get() : own;
    const engine::Vector3 ahead = hull->forward();
    // Setting the velocity outright drops whatever the last step's collisions or forces left in
    // it.
    body->SetVelocity(ahead * currentSpeed);
    body->AddForce(own->forward() * acceleration, engine::ForceMode::Acceleration);
    // At speed 50 with y = 1 the push is 50 x 0.2 = 10 against the hull's up; y = -1 pushes 10
    // along it.
    if (engine::Time::time() - lastCollisionTime < COLLISION_RESOLVE_TIME && !IsNone(y))
        body->SetVelocity(body->velocity() - hull->up() * (currentSpeed * COLLISION_RESOLVE_ACCELERATION *
                                                           engine::Mathf::Sign(y)));
    if (engine::Vector3::Dot(body->velocity(), ahead) < 0)
        body->SetVelocity(engine::Vector3::zero());

    const engine::Vector3 spin = own->InverseTransformDirection(body->angularVelocity());
    const engine::Quaternion turn = own->rotation();
    // A smaller torqueBrake brakes harder, and it must not be 0. With 0.1, a spin of 0.5 gets -5,
    // which over a 0.02 s step leaves 0.4.
    const float yaw = IsNone(x) ? -spin.y / torqueBrake : x * torqueAcceleration;
    body->AddTorque(turn * engine::Vector3(0, yaw, 0), engine::ForceMode::Acceleration);
    const float pitch = IsNone(y) ? -spin.x / torqueBrake : y * torqueAcceleration;
    body->AddTorque(turn * engine::Vector3(pitch, 0, 0), engine::ForceMode::Acceleration);

    if (engine::Transform* rolled = shipTransform.get()) {
        engine::Vector3 angles = rolled->localEulerAngles();
        // Only the hull rolls, so the body's own axes stay unrolled for the torque. The 3 % is per
        // physics step: at x = 1 a level hull goes to -2.1 degrees.
        angles.z = engine::Mathf::LerpAngle(angles.z, -(x * maxInclineAngle), inclineSmooth);
        rolled->SetLocalEulerAngles(angles);
    }
    StoreVehiclePosition();
}

void SpaceshipController::OnCollisionEnter(const engine::Collision& collision) {
    if (sparksEffectPrefab && !collision.contacts.empty())
        EffectPoolDispatcher::GetFromPool(sparksEffectPrefab.get(), collision.contacts.front().point,
                                          engine::Quaternion::identity());
    lastCollisionTime = engine::Time::time();
}

void SpaceshipController::OnCollisionStay(const engine::Collision& /*collision*/) {
    lastCollisionTime = engine::Time::time();
}

engine::Routine SpaceshipController::Stabilization() {
    if (isStabilizing)
        co_return;
    isStabilizing = true;
    while (true) {
        engine::Transform* own = transform();
        // Built from the present forward each frame, so the target follows a ship that is still
        // being steered.
        const engine::Quaternion level =
            engine::Quaternion::LookRotation(own->forward(), engine::Vector3::up());
        own->SetRotation(engine::Quaternion::RotateTowards(own->rotation(), level,
                                                           stabilizationSpeed * engine::Time::deltaTime()));
        co_yield nullptr;
        // Compared a frame after the turn, so anything that rotated the ship meanwhile keeps the
        // routine going.
        if (transform()->rotation() == level) {
            isStabilizing = false;
            co_return;
        }
    }
}
