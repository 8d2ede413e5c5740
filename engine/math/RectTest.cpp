/*
 * Checks a rectangle's derived edges, and which of its edges count for containment and overlap.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// These whole numbers are exact in float, so plain equality works: width 5 - 1 = 4, centre x 1 + 4
// / 2 = 3.
TEST(RectTest, EdgesAndDerivedValues) {
    Rect r = Rect::MinMaxRect(1.0F, 2.0F, 5.0F, 8.0F);
    EXPECT_EQ(r, Rect(1.0F, 2.0F, 4.0F, 6.0F));
    EXPECT_EQ(r.xMax(), 5.0F);
    EXPECT_EQ(r.yMax(), 8.0F);
    EXPECT_EQ(r.center(), Vector2(3.0F, 5.0F));
    EXPECT_EQ(r.size(), Vector2(4.0F, 6.0F));
    EXPECT_EQ(r.position(), Vector2(1.0F, 2.0F));
}

TEST(RectTest, ContainsIncludesLowerEdgesOnly) {
    Rect r(0.0F, 0.0F, 10.0F, 5.0F);
    EXPECT_TRUE(r.Contains(Vector2(0.0F, 0.0F)));
    EXPECT_TRUE(r.Contains(Vector2(9.99F, 4.99F)));
    EXPECT_FALSE(r.Contains(Vector2(10.0F, 2.0F)));
    EXPECT_FALSE(r.Contains(Vector2(5.0F, 5.0F)));
    EXPECT_FALSE(r.Contains(Vector2(-0.01F, 2.0F)));
    // Only x and y matter; the depth of 100 is ignored.
    EXPECT_TRUE(r.Contains(Vector3(5.0F, 2.0F, 100.0F)));
}

TEST(RectTest, OverlapsNeedsSharedArea) {
    Rect r(0.0F, 0.0F, 10.0F, 10.0F);
    EXPECT_TRUE(r.Overlaps(Rect(5.0F, 5.0F, 10.0F, 10.0F)));
    EXPECT_TRUE(r.Overlaps(Rect(2.0F, 2.0F, 1.0F, 1.0F)));
    EXPECT_FALSE(r.Overlaps(Rect(10.0F, 0.0F, 5.0F, 5.0F)));
    // Its yMax is -5 + 5 = 0, the yMin of r, so the two only touch.
    EXPECT_FALSE(r.Overlaps(Rect(0.0F, -5.0F, 10.0F, 5.0F)));
    EXPECT_FALSE(r.Overlaps(Rect(20.0F, 20.0F, 1.0F, 1.0F)));
}

}  // namespace
}  // namespace engine
