#pragma once

#include "engine/math/Bounds.h"
#include "engine/object/fwd.h"

namespace engine {

// The world-space box that holds a box of the transform's space, turned and scaled with it.
Bounds WorldBox(const Transform& transform, const Bounds& local);

}  // namespace engine
