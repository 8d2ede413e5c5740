#include "engine/render/ParticleSystemRenderer.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::ParticleSystemRenderer, "ParticleSystemRenderer");

namespace engine {

Bounds ParticleSystemRenderer::WorldBounds() const {
    return Bounds(transform()->position(), Vector3());
}

void ParticleSystemRenderer::Fields(FieldVisitor& f) {
    f("mesh", mesh_);
}

}  // namespace engine
