#include "engine/render/MeshFilter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

ENGINE_REGISTER_COMPONENT(engine::MeshFilter, "MeshFilter");

namespace engine {

void MeshFilter::Fields(FieldVisitor& f) {
    f("mesh", mesh_);
}

}  // namespace engine
