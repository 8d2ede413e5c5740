/*
 * Exposes the clip rectangle as a bound field, after those of the plain sprite.
 */
#include "engine/ui/ClippedSprite.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace engine::ui {

void ClippedSprite::Fields(FieldVisitor& f) {
    Sprite::Fields(f);
    f("clipRect", clipRect_);
}

ENGINE_REGISTER_COMPONENT(ClippedSprite, "ClippedSprite");

}  // namespace engine::ui
