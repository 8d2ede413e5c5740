/*
 * Holds a body's state between fixed steps and gathers what callers ask of it. Forces, impulses
 * and sleep requests wait in members until TakeForces and TakeSleepRequest hand them over and
 * clear them; SetStepState then stores the step's result. Setting a nonzero velocity or adding a
 * nonzero force or torque also asks for a wake, replacing an earlier request to sleep.
 */
#include "engine/physics/Rigidbody.h"

#include <utility>

#include "engine/loop/Engine.h"
#include "engine/loop/Time.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/PhysicsWorlds.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::Rigidbody, "Rigidbody");

namespace engine {

// A body that comes or goes regroups the colliders beneath it before the next query or step.
Rigidbody::Rigidbody() : worlds_(&PhysicsWorlds::Of(Engine::Current())) {
    worlds_->Add(this);
}

Rigidbody::~Rigidbody() {
    if (worlds_ != nullptr)
        worlds_->Remove(this);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    // Only the first ask before a step is reported to the worlds, so two calls count as one move
    // and the later rotation replaces the earlier.
    if (!moving_ && worlds_ != nullptr)
        worlds_->MoveAsked();
    moving_ = worlds_ != nullptr;
    moveRotation_ = rotation;
}

void Rigidbody::ApplyMove() {
    if (!moving_)
        return;
    moving_ = false;
    // Pairs with the single MoveAsked made when the flag rose.
    worlds_->MoveDropped();
    transform()->SetRotation(moveRotation_);
}

Vector3 Rigidbody::position() const {
    return transform()->position();
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    velocity_ = velocity;
    if (velocity != Vector3::zero())
        WakeUp();
}

void Rigidbody::SetAngularVelocity(Vector3 angularVelocity) {
    angularVelocity_ = angularVelocity;
    if (angularVelocity != Vector3::zero())
        WakeUp();
}

void Rigidbody::Sleep() {
    // Only files a request: IsSleeping keeps its old answer until SetStepState.
    sleepRequest_ = SleepRequest::Sleep;
}

void Rigidbody::WakeUp() {
    sleepRequest_ = SleepRequest::Wake;
}

void Rigidbody::SetStepState(Vector3 velocity, Vector3 angularVelocity, bool sleeping) {
    // Written straight to the members, since SetVelocity would file a wake request for a body that
    // is merely still moving.
    velocity_ = velocity;
    angularVelocity_ = angularVelocity;
    sleeping_ = sleeping;
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_)
        return;
    if (force != Vector3::zero())
        WakeUp();
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // Scaled by mass so that bodies of any mass gain the same speed: 3 on a mass of 2
            // gathers a force of 6.
            force_ += force * mass_;
            break;
        case ForceMode::Impulse:
            velocityChange_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += force;
            break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_)
        return;
    if (torque != Vector3::zero())
        WakeUp();
    const float step = Time::fixedDeltaTime();
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            angularVelocity_ += torque * step;
            break;
        case ForceMode::Impulse:
            // Spread over the step as a torque: 0.5 at a step of 0.02 becomes 25. A zero step
            // drops it, avoiding the division.
            torque_ += step > 0 ? torque / step : Vector3::zero();
            break;
        case ForceMode::VelocityChange:
            spinChange_ += torque;
            break;
    }
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    AddForce(force, mode);
    // A force whose line passes through the centre of mass has no lever arm and adds no torque.
    AddTorque(Vector3::Cross(position - transform()->TransformPoint(centerOfMass_), force), mode);
}

void Rigidbody::TakeForces(Vector3& force, Vector3& torque, Vector3& velocityChange, Vector3& spinChange) {
    force = std::exchange(force_, Vector3::zero());
    torque = std::exchange(torque_, Vector3::zero());
    velocityChange = std::exchange(velocityChange_, Vector3::zero());
    spinChange = std::exchange(spinChange_, Vector3::zero());
}

void Rigidbody::Fields(FieldVisitor& f) {
    f("mass", mass_);
    f("drag", drag_);
    f("angularDrag", angularDrag_);
    f("useGravity", useGravity_);
    f("isKinematic", isKinematic_);
    f("collisionDetection", collisionDetectionMode_);
    f("interpolation", interpolation_);
    f("maxAngularVelocity", maxAngularVelocity_);
    f("freezeRotation", freezeRotation_);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (freeze)
        angularVelocity_ = Vector3::zero();
}

}  // namespace engine
