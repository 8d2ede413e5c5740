#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/base/EnumNames.h"

namespace Halvo::Scores::Animation {

// A place and a score on one board; a row without a score counts 0.
struct LeaderboardItem {
    int32_t place = 0;
    int32_t score = 0;

    std::string ToString() const;
};

// How a climb is shown: the row travels up the list, or stays and counts its numbers.
enum class Animation : int32_t { ChangePlace = 0, TransitionNumbers = 1 };

constexpr auto EnumNameTable(Animation) {
    using enum Animation;
    return std::to_array<engine::EnumEntry<Animation>>(
        {{ChangePlace, "ChangePlace"}, {TransitionNumbers, "TransitionNumbers"}});
}

// One climb of the player on one board since the last comparison.
struct LeaderboardDelta {
    // The board's period key; none for the friends board.
    std::optional<std::string> time;
    std::string area;
    LeaderboardItem oldLeaderboardItem;
    LeaderboardItem newLeaderboardItem;
    std::optional<Animation> animation;

    // Positive when the player climbed.
    int32_t PlaceDelta() const { return oldLeaderboardItem.place - newLeaderboardItem.place; }
    int32_t ScoreDelta() const { return newLeaderboardItem.score - oldLeaderboardItem.score; }

    std::string ToString() const;
};

}  // namespace Halvo::Scores::Animation
