/*
 * Registers the trail component under its scene name, exposes two settings as named fields and
 * gives it zero-size bounds at its transform's position.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::TrailRenderer, "TrailRenderer");

namespace engine {

Bounds TrailRenderer::WorldBounds() const {
    return Bounds(transform()->position(), Vector3());
}

void TrailRenderer::Fields(FieldVisitor& f) {
    f("emitting", emitting_);
    f("time", time_);
}

}  // namespace engine
