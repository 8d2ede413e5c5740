#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"

namespace Halvo {

// The background colour of an award's cell.
enum class BgType : int32_t { none = 0, silver = 1, gold = 2, green = 3, red = 4 };

constexpr auto EnumNameTable(BgType) {
    using enum BgType;
    return std::to_array<engine::EnumEntry<BgType>>(
        {{none, "none"}, {silver, "silver"}, {gold, "gold"}, {green, "green"}, {red, "red"}});
}

}  // namespace Halvo
