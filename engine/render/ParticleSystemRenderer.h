#pragma once

#include "engine/math/Bounds.h"
#include "engine/object/Renderer.h"

namespace engine {

// Draws its object's particle system; headless, it covers only its object's position in the picture.
class ParticleSystemRenderer final : public Renderer {
public:
    Bounds WorldBounds() const override;
};

}  // namespace engine
