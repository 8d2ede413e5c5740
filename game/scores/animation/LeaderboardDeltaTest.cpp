/*
 * Pins the sign of the two deltas and the exact text of a climb before and after an animation is
 * chosen.
 */
#include "game/scores/animation/LeaderboardDelta.h"

#include <gtest/gtest.h>

namespace {

using namespace Halvo::Scores::Animation;

TEST(LeaderboardDeltaTest, DeltasCountAClimbAsPositive) {
    // Place falls from 12 to 5, so 12 - 5 = 7, while score rises from 300 to 420, so 420 - 300 =
    // 120.
    const LeaderboardDelta delta{"week", "world", {12, 300}, {5, 420}, std::nullopt};
    EXPECT_EQ(delta.PlaceDelta(), 7);
    EXPECT_EQ(delta.ScoreDelta(), 120);
}

TEST(LeaderboardDeltaTest, AFreshDeltaShowsNoAnimationUntilOneIsChosen) {
    LeaderboardDelta delta{std::nullopt, "friends", {3, 10}, {2, 40}, std::nullopt};
    EXPECT_EQ(delta.ToString(),
              "[LeaderboardDelta: time = , area = friends, oldLeaderboardItem = [LeaderboardItem: place = 3, "
              "score = 10], newLeaderboardItem = [LeaderboardItem: place = 2, score = 40], PlaceDelta = 1, "
              "ScoreDelta = 30, animation = ]");
    delta.animation = Animation::TransitionNumbers;
    EXPECT_TRUE(delta.ToString().ends_with("animation = TransitionNumbers]"));
}

}  // namespace
