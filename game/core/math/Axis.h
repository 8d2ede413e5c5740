#pragma once

#include <array>

#include "engine/base/EnumNames.h"

namespace Halvo {

// One component of a 3D vector.
enum class Axis : int { X = 0, Y = 1, Z = 2 };

constexpr auto EnumNameTable(Axis) {
    using enum Axis;
    return std::to_array<engine::EnumEntry<Axis>>({{X, "X"}, {Y, "Y"}, {Z, "Z"}});
}

}  // namespace Halvo
