#include "engine/render/ParticleSystemRenderer.h"

#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(engine::ParticleSystemRenderer, "ParticleSystemRenderer");

namespace engine {

Bounds ParticleSystemRenderer::WorldBounds() const {
    return Bounds(transform()->position(), Vector3());
}

}  // namespace engine
