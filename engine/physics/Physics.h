#pragma once

#include <limits>

#include "engine/math/Vector.h"
#include "engine/physics/fwd.h"

namespace engine {

class Ray;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
};

// Queries of the colliders of the loaded scenes. A cast that starts inside a collider does not find it.
// Hit distances hold to about a millionth of the span of the colliders from the cast's origin.
class Physics {
public:
    // Every layer but "Ignore Raycast".
    static constexpr int DefaultRaycastLayers = ~(1 << 2);

    // The nearest collider on the ray within maxDistance, of an active object on a layer of the mask.
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers);
};

}  // namespace engine
