/*
 * Registers the light and lens flare components and visits their values by name; no lighting is
 * computed here.
 */
#include "engine/render/Light.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light, "Light");
ENGINE_REGISTER_COMPONENT(LensFlare, "LensFlare");

void Light::Fields(FieldVisitor& f) {
    f("intensity", intensity_);
    f("range", range_);
    f("color", color_);
}

void LensFlare::Fields(FieldVisitor& f) {
    f("brightness", brightness_);
}

}  // namespace engine
