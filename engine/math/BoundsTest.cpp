/*
 * Tests boxes and the rays cast at them, using small whole-number boxes whose corners can be
 * worked out by hand. Boundary cases matter most here: touching faces, points on a corner and rays
 * that graze a side or start inside.
 */
#include "engine/math/Bounds.h"

#include <gtest/gtest.h>

#include "engine/math/Ray.h"

namespace engine {
namespace {

TEST(BoundsTest, CenterSizeAndCorners) {
    Bounds b({1.0F, 2.0F, 3.0F}, {4.0F, 6.0F, 8.0F});
    EXPECT_EQ(b.extents(), Vector3(2.0F, 3.0F, 4.0F));
    EXPECT_EQ(b.min(), Vector3(-1.0F, -1.0F, -1.0F));
    EXPECT_EQ(b.max(), Vector3(3.0F, 5.0F, 7.0F));
    b.SetMinMax({0.0F, 0.0F, 0.0F}, {2.0F, 4.0F, 6.0F});
    EXPECT_EQ(b.center(), Vector3(1.0F, 2.0F, 3.0F));
    EXPECT_EQ(b.size(), Vector3(2.0F, 4.0F, 6.0F));
    // The amount is added to the full size, half on each side, so the x size goes from 2 to 4 and
    // the center stays put.
    b.Expand(2.0F);
    EXPECT_EQ(b.size(), Vector3(4.0F, 6.0F, 8.0F));
    EXPECT_EQ(b.center(), Vector3(1.0F, 2.0F, 3.0F));
}

TEST(BoundsTest, EncapsulateGrowsToCoverPointsAndBoxes) {
    // A zero-size box still covers its center, so the origin remains part of every later result.
    Bounds b(Vector3::zero(), Vector3::zero());
    b.Encapsulate(Vector3(2.0F, -1.0F, 0.0F));
    b.Encapsulate(Vector3(-1.0F, 3.0F, 1.0F));
    EXPECT_EQ(b.min(), Vector3(-1.0F, -1.0F, 0.0F));
    EXPECT_EQ(b.max(), Vector3(2.0F, 3.0F, 1.0F));
    // This box spans 9 to 11 in x and -1 to 1 in y and z, so only the x maximum and the z minimum
    // move.
    b.Encapsulate(Bounds({10.0F, 0.0F, 0.0F}, {2.0F, 2.0F, 2.0F}));
    EXPECT_EQ(b.max(), Vector3(11.0F, 3.0F, 1.0F));
    EXPECT_EQ(b.min(), Vector3(-1.0F, -1.0F, -1.0F));
}

TEST(BoundsTest, ContainsIntersectsAndClosestPointIncludeTheFaces) {
    Bounds b(Vector3::zero(), {2.0F, 2.0F, 2.0F});
    EXPECT_TRUE(b.Contains({1.0F, 1.0F, 1.0F}));
    EXPECT_TRUE(b.Contains({0.0F, -0.5F, 0.9F}));
    EXPECT_FALSE(b.Contains({1.0F, 1.01F, 0.0F}));
    // The other box starts at x = 1, exactly on this one's face. At center 2.1 it starts at 1.1
    // and leaves a gap.
    EXPECT_TRUE(b.Intersects(Bounds({2.0F, 0.0F, 0.0F}, {2.0F, 2.0F, 2.0F})));
    EXPECT_FALSE(b.Intersects(Bounds({2.1F, 0.0F, 0.0F}, {2.0F, 2.0F, 2.0F})));
    EXPECT_FALSE(b.Intersects(Bounds({0.0F, 0.0F, 5.0F}, {1.0F, 1.0F, 1.0F})));
    // Each axis is clamped on its own: 5 becomes 1, 0.5 stays and -3 becomes -1.
    EXPECT_EQ(b.ClosestPoint({5.0F, 0.5F, -3.0F}), Vector3(1.0F, 0.5F, -1.0F));
    EXPECT_EQ(b.ClosestPoint({0.2F, 0.3F, 0.4F}), Vector3(0.2F, 0.3F, 0.4F));
}

// One ray and its expected outcome; distance is compared only when hits is true.
struct RayCase {
    Vector3 origin;
    Vector3 direction;
    bool hits;
    float distance;
};

TEST(BoundsTest, IntersectRay) {
    // Spans -1 to 1 in x and y and 9 to 11 in z. The first ray has a direction of length 5 yet
    // expects 9, because distances count along the normalized direction. The ray with slope 0.2
    // misses: it leaves the x range before it reaches z = 9.
    Bounds b({0.0F, 0.0F, 10.0F}, {2.0F, 2.0F, 2.0F});
    const RayCase cases[] = {
        {{0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 5.0F}, true, 9.0F},
        {{0.0F, 0.0F, 20.0F}, {0.0F, 0.0F, -1.0F}, true, 9.0F},
        {{0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, -1.0F}, false, 0.0F},
        {{0.0F, 2.0F, 0.0F}, {0.0F, 0.0F, 1.0F}, false, 0.0F},
        // Grazing along a face still counts: faces are inside.
        {{0.0F, 1.0F, 0.0F}, {0.0F, 0.0F, 1.0F}, true, 9.0F},
        {{-5.0F, 0.0F, 5.0F}, {1.0F, 0.0F, 1.0F}, true, 4.0F * std::sqrt(2.0F)},
        {{-5.0F, 0.0F, 5.0F}, {1.0F, 0.0F, 0.2F}, false, 0.0F},
        // Starting inside: the entry lies behind the origin.
        {{0.0F, 0.0F, 10.0F}, {0.0F, 1.0F, 0.0F}, true, -1.0F},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin.x << "," << c.origin.y << "," << c.origin.z << " dir "
                                        << c.direction.x << "," << c.direction.y << "," << c.direction.z);
        Ray ray(c.origin, c.direction);
        float distance = 0.0F;
        ASSERT_EQ(b.IntersectRay(ray, distance), c.hits);
        EXPECT_EQ(b.IntersectRay(ray), c.hits);
        if (c.hits) {
            EXPECT_NEAR(distance, c.distance, 1e-4F);
        }
    }
}

TEST(BoundsTest, RayKeepsItsDirectionNormalized) {
    // The direction has length 5, so it is stored as (0, 0.6, 0.8), and 10 units along it from x =
    // 1 lands on (1, 6, 8).
    Ray ray({1.0F, 0.0F, 0.0F}, {0.0F, 3.0F, 4.0F});
    EXPECT_EQ(ray.direction(), Vector3(0.0F, 0.6F, 0.8F));
    EXPECT_EQ(ray.GetPoint(10.0F), Vector3(1.0F, 6.0F, 8.0F));
    ray.SetDirection({0.0F, 0.0F, -2.0F});
    EXPECT_EQ(ray.direction(), Vector3::back());
}

}  // namespace
}  // namespace engine
