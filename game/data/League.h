/*
 * Defines the leagues and the table that gives each its text name.
 */
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"

namespace HV::Models {

// Award checks compare these numbers, so a higher league needs a higher number.
enum class League : int32_t { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

constexpr auto EnumNameTable(League) {
    using enum League;
    return std::to_array<engine::EnumEntry<League>>(
        {{None, "None"}, {Bronze, "Bronze"}, {Silver, "Silver"}, {Gold, "Gold"}});
}

}  // namespace HV::Models
