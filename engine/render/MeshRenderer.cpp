#include "engine/render/MeshRenderer.h"

#include "engine/object/Transform.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(engine::MeshRenderer, "MeshRenderer");

namespace engine {

Bounds MeshRenderer::WorldBounds() const {
    return Bounds(transform()->position(), Vector3(0, 0, 0));
}

}  // namespace engine
