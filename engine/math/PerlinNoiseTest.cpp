/*
 * Checks the noise by its promised properties, not by stored values: one half on the lattice, a
 * range of 0 to 1 that is well used, small changes for small steps, and equal results for equal
 * points.
 */
#include "engine/math/PerlinNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace engine {
namespace {

TEST(PerlinNoiseTest, IsOneHalfOnTheLatticeAndStaysInsideZeroToOne) {
    // Covers negative cells, both sides of the wrap at 256 and a coordinate well beyond it.
    for (float x : {-3.0F, 0.0F, 1.0F, 17.0F, 255.0F, 256.0F, 1000.0F})
        for (float y : {-2.0F, 0.0F, 5.0F})
            EXPECT_FLOAT_EQ(Mathf::PerlinNoise(x, y), 0.5F) << x << ", " << y;
    // Each starts at the opposite end of the range, so the first sample replaces both.
    float low = 1;
    float high = 0;
    for (int i = 0; i < 4000; ++i) {
        // x sweeps from -200 to about 348, crossing zero and the wrap at 256, while y cycles
        // through 97 rows.
        const float value =
            Mathf::PerlinNoise(static_cast<float>(i) * 0.137F - 200.0F, static_cast<float>(i % 97) * 0.31F);
        ASSERT_GE(value, 0.0F);
        ASSERT_LE(value, 1.0F);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // It is noise, not a constant: the samples spread over most of the range.
    EXPECT_LT(low, 0.25F);
    EXPECT_GT(high, 0.75F);
}

TEST(PerlinNoiseTest, IsSmoothAndRepeatable) {
    std::set<float> distinct;
    for (int i = 0; i < 200; ++i) {
        const float x = static_cast<float>(i) * 0.05F + 0.3F;
        const float here = Mathf::PerlinNoise(x, 0.7F);
        EXPECT_EQ(here, Mathf::PerlinNoise(x, 0.7F));
        // A step of 0.001 may change the value by less than 0.01, which a jump at a cell border
        // would exceed.
        EXPECT_LT(std::fabs(Mathf::PerlinNoise(x + 0.001F, 0.7F) - here), 0.01F);
        EXPECT_LT(std::fabs(Mathf::PerlinNoise(x, 0.701F) - here), 0.01F);
        distinct.insert(here);
    }
    // Leaves room for samples that happen to coincide, but not for a function that is flat or
    // stepped.
    EXPECT_GT(distinct.size(), 150u);
    // The two axes are not the same function.
    EXPECT_NE(Mathf::PerlinNoise(2.3F, 0.0F), Mathf::PerlinNoise(0.0F, 2.3F));
}

}  // namespace
}  // namespace engine
