/*
 * Runs the key building over a table of cases, an empty period with the friends area among them; a
 * failure prints its period and area, as all cases share one assertion.
 */
#include "game/scores/IScoresController.h"

#include <gtest/gtest.h>

namespace {

TEST(ScoresPageKeyTest, PeriodAndAreaJoinedButFriendsHaveOnePage) {
    struct Case {
        const char* period;
        const char* area;
        const char* key;
    };
    for (Case c : {Case{"week", "world", "week_world"}, Case{"allTime", "clans", "allTime_clans"},
                   Case{"day", "region", "day_region"}, Case{"week", "friends", "friends"},
                   Case{"allTime", "friends", "friends"}, Case{"", "friends", "friends"}}) {
        EXPECT_EQ(scores::PageKey(c.period, c.area), c.key) << c.period << " " << c.area;
    }
}

}  // namespace
