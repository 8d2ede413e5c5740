#pragma once

#include "engine/ui/Sprite.h"

namespace engine::ui {

// A sprite repeated over its dimensions (in pixels of the texture) rather than stretched.
class TiledSprite : public Sprite {
public:
    Vector2 dimensions() const { return dimensions_; }
    void SetDimensions(Vector2 dimensions) { dimensions_ = dimensions; }

    // The dimensions times the widget's scale.
    Vector2 Size() const override;

    void Fields(FieldVisitor& f) override;

private:
    Vector2 dimensions_{100.0F, 100.0F};
};

}  // namespace engine::ui
