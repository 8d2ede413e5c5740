#include "engine/navigation/NavMeshObstacle.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::NavMeshObstacle, "NavMeshObstacle");

namespace engine {

void NavMeshObstacle::Fields(FieldVisitor& f) {
    f("shape", shape_);
    f("center", center_);
    f("size", size_);
    f("carving", carving_);
}

}  // namespace engine
