#pragma once

#include "engine/math/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

// A sprite drawn only inside a clip rectangle given in shares of its own rectangle: (0, 0, 1, 1) shows
// all of it, (0, 0, 0.5, 1) its left half.
class ClippedSprite : public Sprite {
public:
    Rect clipRect() const { return {clipRect_.x, clipRect_.y, clipRect_.z, clipRect_.w}; }
    void SetClipRect(Rect rect) { clipRect_ = Vector4(rect.x, rect.y, rect.width, rect.height); }

    void Fields(FieldVisitor& f) override;

private:
    // x, y, width, height: documents bind four numbers.
    Vector4 clipRect_{0.0F, 0.0F, 1.0F, 1.0F};
};

}  // namespace engine::ui
