#pragma once

#include <array>
#include <cstdint>

#include "engine/base/EnumNames.h"
#include "engine/input/fwd.h"

// The input mapping's map categories, by the ids stored maps keep.
enum class InputCategory : int32_t {
    Default = 0,
    Tank = 1,
    SpaceShip = 2,
    Aircraft = 3,
    Helicopter = 4,
    GrimHammer = 5,
    Ship = 6,
    TankTopDown = 7,
};

constexpr auto EnumNameTable(InputCategory) {
    using enum InputCategory;
    return std::to_array<engine::EnumEntry<InputCategory>>({
        {Default, "Default"},
        {Tank, "Tank"},
        {SpaceShip, "Space Ship"},
        {Aircraft, "Aircraft"},
        {Helicopter, "Helicopter"},
        {GrimHammer, "GrimHammer"},
        {Ship, "Ship"},
        {TankTopDown, "TankTopDown"},
    });
}

// The game's input vocabulary as the input mapping holds it: every action game code reads, the touch
// controller (tagged "touchController") with every element the on-screen controls write, and the default
// maps: the "Default" category's keyboard and gamepad maps, on from the start, and the naval title's
// keyboard, mouse and touch maps in "Ship", the animal title's in "TankTopDown", the tank titles' in "Tank"
// and "GrimHammer" and the flying titles' in "Aircraft", "Space Ship" and "Helicopter", off until the input
// facade switches the title's category on.
// Action and element ids are stored with the player's maps: an id once given keeps its action.
class InputConfiguration {
public:
    InputConfiguration() = delete;

    static constexpr int touchControllerId = 1;

    static engine::InputConfiguration Title();
    // Configures the current engine's input mapping with Title().
    static void Install();
};
