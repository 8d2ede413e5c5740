/*
 * Eases a tank's body towards the rotation of its suspension. Awake collects the two child
 * transforms and the sibling components; Update then builds a target rotation each frame, reduced
 * by a fixed angle while the tank pitches or rolls, and moves the body part of the way there.
 * While a body clip plays, Update leaves the body alone.
 */
#include "game/battle/vehicles/ground/SuspensionController.h"

#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/ground/TankAnimationController.h"

ENGINE_REGISTER_COMPONENT(SuspensionController, "SuspensionController");

void SuspensionController::Awake() {
    vehicleController = GetComponent<VehicleController>();
    body = transform()->Find("Body");
    suspension = transform()->Find("Suspension");
    animationController = GetComponent<TankAnimationController>();
}

void SuspensionController::Update() {
    const TankAnimationController* animation = animationController.get();
    // The clip and this code both move the body, so the clip goes first. A tank without an
    // animation controller simply skips the check.
    if (animation && animation->IsPlaying())
        return;
    const VehicleController* vehicle = vehicleController.get();
    engine::Transform* bodyTransform = body.get();
    const engine::Transform* suspensionTransform = suspension.get();
    if (!vehicle || !bodyTransform || !suspensionTransform)
        return;
    const engine::Vector3 angularVelocity = vehicle->LocalAngularVelocity();
    engine::Vector3 angles = suspensionTransform->eulerAngles();
    // The comparison is signed and takes in the threshold itself: 0.5 about x or z leans the body,
    // 0.49 or -30 does not. Turning about y has no say.
    if (!(angularVelocity.x < angularVelocityThreshold && angularVelocity.z < angularVelocityThreshold)) {
        // Each angle moves towards zero by its sign: with 4 degrees, (10, 20, 5) becomes (6, 16,
        // 1).
        angles.x -= suspensionAngle * engine::Mathf::Sign(angles.x);
        angles.y -= suspensionAngle * engine::Mathf::Sign(angles.y);
        angles.z -= suspensionAngle * engine::Mathf::Sign(angles.z);
    }
    requiredBodyRotation = engine::Quaternion::Euler(angles);
    // Covers a share of the remaining gap: 3.5 * 0.02 = 0.07 of it in a frame of 0.02 seconds.
    bodyTransform->SetRotation(engine::Quaternion::Slerp(bodyTransform->rotation(), requiredBodyRotation,
                                                         suspensionSpeed * engine::Time::deltaTime()));
}

void SuspensionController::Fields(engine::FieldVisitor& f) {
    f("suspensionAngle", suspensionAngle);
    f("suspensionSpeed", suspensionSpeed);
    f("angularVelocityThreshold", angularVelocityThreshold);
}
