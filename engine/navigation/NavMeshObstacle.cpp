#include "engine/navigation/NavMeshObstacle.h"

#include "engine/navigation/NavMeshWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::NavMeshObstacle, "NavMeshObstacle");

namespace engine {

// Objects are made under the engine that runs them, so the obstacle carves that engine's mesh. The mesh holds
// it by a handle: a template's prototype may outlive the mesh when the engine ends.
NavMeshObstacle::NavMeshObstacle() : engine_(&Engine::Current()) {
    NavMeshWorld::Of(*engine_).Add(this);
}

void NavMeshObstacle::Changed() {
    ++changeVersion_;
    NavMeshWorld::Of(*engine_).Changed();
}

void NavMeshObstacle::SetShape(NavMeshObstacleShape shape) {
    shape_ = shape;
    Changed();
}

void NavMeshObstacle::SetCenter(Vector3 center) {
    center_ = center;
    Changed();
}

void NavMeshObstacle::SetSize(Vector3 size) {
    size_ = size;
    Changed();
}

void NavMeshObstacle::SetCarving(bool carving) {
    carving_ = carving;
    Changed();
}

void NavMeshObstacle::OnEnabledChanged() {
    Changed();
}

void NavMeshObstacle::Fields(FieldVisitor& f) {
    Changed();
    f("shape", shape_);
    f("center", center_);
    f("size", size_);
    f("carving", carving_);
}

}  // namespace engine
