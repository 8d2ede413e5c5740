#include "engine/object/WorldBox.h"

#include "engine/object/Transform.h"

namespace engine {

Bounds WorldBox(const Transform& transform, const Bounds& local) {
    const Vector3 low = local.min();
    const Vector3 high = local.max();
    Bounds box(transform.TransformPoint(local.center()), Vector3(0, 0, 0));
    for (int corner = 0; corner < 8; ++corner) {
        box.Encapsulate(transform.TransformPoint(Vector3((corner & 1) != 0 ? high.x : low.x,
                                                         (corner & 2) != 0 ? high.y : low.y,
                                                         (corner & 4) != 0 ? high.z : low.z)));
    }
    return box;
}

}  // namespace engine
