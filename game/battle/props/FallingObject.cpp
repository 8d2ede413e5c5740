/*
 * Pins the object's rigid body at start by making it kinematic and hands it to physics on the
 * first collision above a speed threshold. The change is one-way: falling is never set back, so
 * later hits are ignored.
 */
#include "game/battle/props/FallingObject.h"

#include "engine/base/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/text/StringFormat.h"

ENGINE_REGISTER_COMPONENT(FallingObject, "FallingObject");

void FallingObject::Start() {
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (body == nullptr) {
        engine::Debug::LogError(core::Format("[FallingObject] {0} has no rigid body.", gameObject()->name()));
        return;
    }
    // Both calls replace the body's own settings; the mass comes into play once it is no longer
    // kinematic.
    body->SetIsKinematic(true);
    body->SetMass(DEFAULT_MASS);
}

void FallingObject::OnCollisionEnter(const engine::Collision& collision) {
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    // A hit at exactly 5 is not enough, since the comparison includes the threshold.
    if (falling || body == nullptr || collision.relativeVelocity.magnitude() <= RELATIVE_VELOCITY_THRESHOLD)
        return;
    falling = true;
    body->SetIsKinematic(false);
    engine::Debug::Log(core::Format("[FallingObject] {0} falls, hit by {1} at {2:F1} a second.",
                                    gameObject()->name(),
                                    collision.gameObject ? collision.gameObject->name() : std::string(),
                                    collision.relativeVelocity.magnitude()));
}
