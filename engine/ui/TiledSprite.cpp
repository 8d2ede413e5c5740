/*
 * Sizes a tiled sprite by its own dimensions, so choosing a sprite with another texture size
 * leaves Size() as it was.
 */
#include "engine/ui/TiledSprite.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace engine::ui {

Vector2 TiledSprite::Size() const {
    return {dimensions_.x * scale().x, dimensions_.y * scale().y};
}

void TiledSprite::Fields(FieldVisitor& f) {
    Sprite::Fields(f);
    f("dimensions", dimensions_);
}

ENGINE_REGISTER_COMPONENT(TiledSprite, "TiledSprite");

}  // namespace engine::ui
