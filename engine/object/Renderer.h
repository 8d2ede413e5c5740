#pragma once

#include "engine/math/Bounds.h"
#include "engine/object/Script.h"

namespace engine {

// What draws an object: the part of the picture it covers is its world bounds.
class Renderer : public Script {
public:
    virtual Bounds WorldBounds() const = 0;
};

}  // namespace engine
