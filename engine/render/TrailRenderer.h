#pragma once

#include "engine/math/Bounds.h"
#include "engine/object/Renderer.h"

namespace engine {

// The streak a moving object leaves behind, as long as it keeps emitting; headless, it covers only its
// object's position in the picture.
class TrailRenderer final : public Renderer {
public:
    bool emitting() const { return emitting_; }
    void SetEmitting(bool emitting) { emitting_ = emitting; }
    // How long, in seconds, a point of the streak lasts.
    float time() const { return time_; }
    void SetTime(float time) { time_ = time; }

    Bounds WorldBounds() const override;
    void Fields(FieldVisitor& f) override;

private:
    bool emitting_ = true;
    float time_ = 5;
};

}  // namespace engine
