#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/input/fwd.h"
#include "engine/math/Vector.h"
#include "game/data/fwd.h"

namespace Halvo {

// The one door of player input: game code asks it for named actions of the input mapping's player, and
// the facade adds nothing to the answers. The first question of any kind sets it up for the current
// engine: the title's input configuration when the mapping has none yet, the player, and the title's map
// category switched on.
class Input {
public:
    Input() = delete;

    static constexpr int inputPlayerId = 0;

    // None when the mapping has no player of that id.
    static engine::InputPlayer* InputPlayer();
    // The player's custom controller tagged "touchController"; none when there is no such controller.
    static engine::CustomController* TouchController();
    // Switches on every map of the title's category and, in the naval and the animal-tank titles, off the
    // first mouse map of it. Run again after the player's maps were reloaded.
    static void UpdateMapsStatus();
    static void UpdateMapsStatus(Interface title);
    // The map category a title switches on; none for a title that switches none on.
    static std::optional<std::string_view> MapCategoryOf(Interface title);

    static bool GetButton(std::string_view actionName);
    static bool GetButtonDown(std::string_view actionName);
    static bool GetButtonUp(std::string_view actionName);
    // GetButtonUp of the names in order, up to the first that holds.
    static bool GetAnyButtonUp(std::span<const std::string_view> actionNames);
    static float GetAxis(std::string_view actionName);
    static engine::Vector2 GetAxis(std::string_view actionNameX, std::string_view actionNameY);
};

}  // namespace Halvo
