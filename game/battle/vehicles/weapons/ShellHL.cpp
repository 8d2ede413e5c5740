/*
 * Narrows two steps of Shell: which contacts count as a hit, and when a copy turns toward its
 * target. The hit check runs the base check first and then searches around the point it left in
 * `hit`.
 */
#include "game/battle/vehicles/weapons/ShellHL.h"

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/battle/vehicles/VehicleController.h"
#include "game/battle/vehicles/weapons/IFlare.h"

ENGINE_REGISTER_COMPONENT(ShellHL, "ShellHL");

// A flare pressed against a hull does not shield it: anything else at the hit point makes the hit count.
bool ShellHL::CheckIfHitSomething() {
    if (!Shell::CheckIfHitSomething())
        return false;
    const std::vector<engine::Collider*> touched =
        engine::Physics::OverlapSphere(hit.point, SHELL_RADIUS, hitMask);
    for (const engine::Collider* collider : touched)
        if (collider->GetComponent<IFlare>() == nullptr)
            return true;
    return false;
}

void ShellHL::FollowTarget(const VehicleController& homing) {
    const engine::Vector3 point = homing.TargetPoint();
    const engine::Vector3 toPoint = (point - cachedTransform->position()).normalized();
    // A positive dot product means the target is less than 90 degrees off the nose; otherwise the
    // shell keeps its heading.
    if (engine::Vector3::Dot(cachedTransform->forward(), toPoint) > 0)
        cachedTransform->LookAt(point);
}
