/*
 * Gives the kinds of action fixed numbers and pairs each with its name in a table built at compile
 * time.
 */
#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"

// What the action box under a shop strip offers for the selected entry.
enum class ActionBoxType : int32_t {
    None = 0,
    Buy = 1,
    Install = 2,
    Installed = 3,
    Inaccessible = 4,
    Rent = 5,
    Renting = 6,
    Rented = 7,
    Sale = 8,
    RentSale = 9,
    FreeTank = 10,
    ComingSoon = 11,
    UnInstall = 12,
};

// The parameter has no name because its value is not used: its type alone selects this overload. A
// new enumerator needs its own row here as well.
constexpr auto EnumNameTable(ActionBoxType) {
    using enum ActionBoxType;
    return std::to_array<engine::EnumEntry<ActionBoxType>>({
        {None, "None"},
        {Buy, "Buy"},
        {Install, "Install"},
        {Installed, "Installed"},
        {Inaccessible, "Inaccessible"},
        {Rent, "Rent"},
        {Renting, "Renting"},
        {Rented, "Rented"},
        {Sale, "Sale"},
        {RentSale, "RentSale"},
        {FreeTank, "FreeTank"},
        {ComingSoon, "ComingSoon"},
        {UnInstall, "UnInstall"},
    });
}
