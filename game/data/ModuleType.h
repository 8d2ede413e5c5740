/*
 * Defines the module kinds and the table that gives each its text name.
 */
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"

// The module kinds a vehicle upgrades.
enum class ModuleType : int32_t { None = 0, Cannon = 1, Reloader = 2, Armor = 3, Engine = 4, Tracks = 5 };

constexpr auto EnumNameTable(ModuleType) {
    using enum ModuleType;
    // The array's length is deduced from the rows, so a new kind needs just its enum value and a
    // row here.
    return std::to_array<engine::EnumEntry<ModuleType>>({{None, "None"},
                                                         {Cannon, "Cannon"},
                                                         {Reloader, "Reloader"},
                                                         {Armor, "Armor"},
                                                         {Engine, "Engine"},
                                                         {Tracks, "Tracks"}});
}
