/*
 * Registers the LOD group component and visits its levels, each of which visits its own transition
 * height and renderers in turn.
 */
#include "engine/render/LODGroup.h"

#include "engine/object/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LODGroup, "LODGroup");

void LODGroup::LOD::Fields(FieldVisitor& f) {
    f("screenRelativeTransitionHeight", screenRelativeTransitionHeight);
    f("renderers", renderers);
}

void LODGroup::Fields(FieldVisitor& f) {
    f("lods", lods_);
}

}  // namespace engine
