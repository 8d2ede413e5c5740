/*
 * Builds the one-line text forms of a board row and of a climb, the climb's text nesting those of
 * its old and new rows.
 */
#include "game/scores/animation/LeaderboardDelta.h"

#include "game/core/text/StringFormat.h"

namespace Halvo::Scores::Animation {

std::string LeaderboardItem::ToString() const {
    return core::Format("[{0}: place = {1}, score = {2}]", "LeaderboardItem", place, score);
}

std::string LeaderboardDelta::ToString() const {
    // A missing time or animation prints as nothing after its equals sign.
    return core::Format(
        "[{0}: time = {1}, area = {2}, oldLeaderboardItem = {3}, newLeaderboardItem = {4}, PlaceDelta = {5}, "
        "ScoreDelta = {6}, animation = {7}]",
        "LeaderboardDelta", time.value_or(""), area, oldLeaderboardItem.ToString(),
        newLeaderboardItem.ToString(), PlaceDelta(), ScoreDelta(),
        animation ? engine::EnumName(*animation) : std::string());
}

}  // namespace Halvo::Scores::Animation
