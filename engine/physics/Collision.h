#pragma once

#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/fwd.h"
#include "engine/physics/fwd.h"

namespace engine {

struct ContactPoint {
    Vector3 point;
    // Pointing from the other collider towards this one.
    Vector3 normal;
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a script hears of a collision: the other side, the touching points, and how fast the two met
// (the other's velocity less this one's, as they were before the step that brought them together).
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;
};

}  // namespace engine
