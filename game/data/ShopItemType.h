/*
 * Gives each kind its own bit, so that several fit in one value, and a matching text name.
 */
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"

// The kinds of shop entities, as flags.
enum class ShopItemType : int32_t {
    None = 0,
    Vehicle = 1,
    Module = 2,
    Pattern = 4,
    Decal = 8,
    ConsumableKit = 16,
    Crew = 32,
    Decoratoins = 64,
    // 1 + 2 + 4 + 8, Vehicle to Decal; the bits from ConsumableKit (16) upward are not in it.
    All = 15,
};

constexpr auto EnumNameTable(ShopItemType) {
    using enum ShopItemType;
    return std::to_array<engine::EnumEntry<ShopItemType>>({
        {None, "None"},
        {Vehicle, "Vehicle"},
        {Module, "Module"},
        {Pattern, "Pattern"},
        {Decal, "Decal"},
        {ConsumableKit, "ConsumableKit"},
        {Crew, "Crew"},
        {Decoratoins, "Decoratoins"},
        {All, "All"},
    });
}
