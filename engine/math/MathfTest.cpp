/*
 * Tests the scalar helpers, mostly with tables of inputs and hand-computed results that are run in
 * a loop, with the inputs traced so that a failure names its row. The cases gather where such
 * functions tend to differ: halves, wrap points, the half turn, int limits, empty input and zero
 * steps. The SmoothDamp tests instead run many frames and check every step.
 */
#include "engine/math/Mathf.h"

#include <climits>

#include <gtest/gtest.h>

namespace engine {
namespace {

struct RoundCase {
    float input;
    float rounded;
};

TEST(MathfTest, RoundsHalvesToEven) {
    // Halves of both signs alternate between rounding up and down, and the neighbours 2.4999 and
    // 2.5001 show that only exact halves use the even rule. The last value is large enough that
    // adding 0.5 and flooring would give 10000002. Since -0.0F equals 0.0F, the sign of zero isn't
    // checked.
    const RoundCase cases[] = {{0.5F, 0.0F},
                               {1.5F, 2.0F},
                               {2.5F, 2.0F},
                               {3.5F, 4.0F},
                               {-0.5F, -0.0F},
                               {-1.5F, -2.0F},
                               {-2.5F, -2.0F},
                               {2.4999F, 2.0F},
                               {2.5001F, 3.0F},
                               {-2.5001F, -3.0F},
                               {1e7F + 1.0F, 1e7F + 1.0F}};
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Mathf::Round(c.input), c.rounded);
        EXPECT_EQ(Mathf::RoundToInt(c.input), static_cast<int>(c.rounded));
    }
}

TEST(MathfTest, FloorAndCeilToIntRoundTowardTheirSide) {
    EXPECT_EQ(Mathf::FloorToInt(-0.5F), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5F), 0);
    EXPECT_EQ(Mathf::FloorToInt(2.0F), 2);
    EXPECT_EQ(Mathf::CeilToInt(2.0001F), 3);
}

TEST(MathfTest, IntegerConversionsSaturateInsteadOfOverflowing) {
    EXPECT_EQ(Mathf::RoundToInt(1e20F), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-1e20F), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
    // -2^31 is exactly representable as a float and is a valid int, so it is the boundary itself
    // rather than an overflow.
    EXPECT_EQ(Mathf::FloorToInt(-2147483648.0F), INT_MIN);
}

// Two inputs and a result: value and length in the Repeat test, current and target angle in the
// DeltaAngle test.
struct WrapCase {
    float a;
    float b;
    float expected;
};

TEST(MathfTest, RepeatWrapsIntoHalfOpenRange) {
    // The row with -1e-6 is the delicate one: adding 360 rounds to 360 itself, which must come
    // back as 0.
    const WrapCase cases[] = {{370.0F, 360.0F, 10.0F}, {-10.0F, 360.0F, 350.0F}, {720.0F, 360.0F, 0.0F},
                              {-360.0F, 360.0F, 0.0F}, {0.0F, 360.0F, 0.0F},     {5.5F, 2.0F, 1.5F},
                              {-1e-6F, 360.0F, 0.0F},  {-0.5F, 1.0F, 0.5F}};
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " in " << c.b);
        float result = Mathf::Repeat(c.a, c.b);
        EXPECT_FLOAT_EQ(result, c.expected);
        // Checked separately because the float comparison above allows a small error, while the
        // upper end must be strictly excluded.
        EXPECT_LT(result, c.b);
    }
}

TEST(MathfTest, PingPongBouncesBetweenZeroAndLength) {
    EXPECT_FLOAT_EQ(Mathf::PingPong(0.5F, 2.0F), 0.5F);
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0F, 2.0F), 1.0F);
    EXPECT_FLOAT_EQ(Mathf::PingPong(4.0F, 2.0F), 0.0F);
    EXPECT_FLOAT_EQ(Mathf::PingPong(-0.5F, 2.0F), 0.5F);
}

TEST(MathfTest, DeltaAngleIsShortestSignedTurn) {
    // Both 180 and -180 from 0 expect +180, since the half turn has one sign only. 181 is shorter
    // the other way, -179, and from -725 to 5 the difference 730 leaves 10 after two full turns.
    const WrapCase cases[] = {{0.0F, 90.0F, 90.0F},    {90.0F, 0.0F, -90.0F},   {350.0F, 10.0F, 20.0F},
                              {10.0F, 350.0F, -20.0F}, {0.0F, 180.0F, 180.0F},  {180.0F, 0.0F, 180.0F},
                              {0.0F, -180.0F, 180.0F}, {1080.0F, 90.0F, 90.0F}, {-725.0F, 5.0F, 10.0F},
                              {0.0F, 181.0F, -179.0F}};
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b);
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4F);
    }
}

TEST(MathfTest, LerpAngleTakesTheShortWayWithoutWrappingTheResult) {
    // The turn is +20, so half of it gives 350 + 10 = 360, not 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0F, 10.0F, 0.5F), 360.0F);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(10.0F, 350.0F, 0.5F), 0.0F);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(0.0F, 270.0F, 0.5F), -45.0F);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(0.0F, 90.0F, 2.0F), 90.0F);
    // The difference of 810 reduces to 90, so the result ends a whole number of turns away from
    // the target: -720 + 90 = -630.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(-720.0F, 90.0F, 1.0F), -630.0F);
}

TEST(MathfTest, MoveTowardsStopsAtTheTarget) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0F, 10.0F, 3.0F), 3.0F);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9.0F, 10.0F, 3.0F), 10.0F);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.0F, -10.0F, 3.0F), -3.0F);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0F, 10.0F, 5.0F), 355.0F);
    // The turn of 20 is within the step of 30, so the target itself comes back, not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0F, 10.0F, 30.0F), 10.0F);
}

TEST(MathfTest, ApproximatelyScalesWithMagnitude) {
    EXPECT_TRUE(Mathf::Approximately(1.0F, 1.0F + 5e-7F));
    EXPECT_FALSE(Mathf::Approximately(1.0F, 1.00001F));
    EXPECT_TRUE(Mathf::Approximately(1e6F, 1e6F + 0.5F));
    EXPECT_TRUE(Mathf::Approximately(0.0F, Mathf::Epsilon));
    // 1e-30 is tiny but still far above the floor of eight times Epsilon, about 9.4e-38.
    EXPECT_FALSE(Mathf::Approximately(0.0F, 1e-30F));
}

TEST(MathfTest, LerpsClampAndInverseLerpHandlesEmptyRange) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0F, 4.0F, 1.5F), 4.0F);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0F, 4.0F, 1.5F), 5.0F);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0F, 4.0F, 3.0F), 0.5F);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(4.0F, 2.0F, 3.5F), 0.25F);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3.0F, 3.0F, 3.0F), 0.0F);
    // The eased t is 3 * 0.0625 - 2 * 0.015625 = 0.15625, scaled by 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0F, 10.0F, 0.25F), 1.5625F);
    EXPECT_EQ(Mathf::Sign(0.0F), 1.0F);
    EXPECT_EQ(Mathf::Sign(-0.0F), 1.0F);
}

TEST(MathfTest, ListMinMaxAndEmptyListGiveZero) {
    EXPECT_FLOAT_EQ(Mathf::Max({1.0F, -3.0F, 7.5F}), 7.5F);
    EXPECT_EQ(Mathf::Min({4, -2, 9}), -2);
    // The element type is spelled out because bare braces would fit both the int and the float
    // overload.
    EXPECT_EQ(Mathf::Max(std::initializer_list<int>{}), 0);
    EXPECT_FLOAT_EQ(Mathf::Min(std::initializer_list<float>{}), 0.0F);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    float velocity = 0.0F;
    float value = 0.0F;
    float previous = value;
    // 200 frames of 0.02 are 4 seconds, over 13 smoothing times, which leaves ample room to
    // settle.
    for (int frame = 0; frame < 200; ++frame) {
        value = Mathf::SmoothDamp(value, 10.0F, velocity, 0.3F, Mathf::Infinity, 0.02F);
        ASSERT_LE(value, 10.0F);
        // Together with the upper bound, this requires a steady approach with no step backwards.
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0F, 1e-3F);
}

TEST(MathfTest, SmoothDampRespectsMaxSpeed) {
    float velocity = 0.0F;
    float value = 0.0F;
    for (int frame = 0; frame < 50; ++frame) {
        float next = Mathf::SmoothDamp(value, 1000.0F, velocity, 0.1F, 5.0F, 0.02F);
        // At speed 5 one frame may cover 0.1; the small extra allows for rounding.
        ASSERT_LE(next - value, 5.0F * 0.02F + 1e-4F);
        value = next;
    }
}

TEST(MathfTest, SmoothDampAtRestWithZeroStepStaysFinite) {
    float velocity = 0.0F;
    // Already at the target with no time passing, so the function takes its arrival branch and
    // must not divide the zero movement by the zero step.
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(5.0F, 5.0F, velocity, 0.3F, Mathf::Infinity, 0.0F), 5.0F);
    EXPECT_EQ(velocity, 0.0F);
}

// One input with the expected answer of each of the three power-of-two helpers.
struct PowerCase {
    int value;
    bool isPower;
    int next;
    int closest;
};

TEST(MathfTest, PowersOfTwo) {
    // Zero and negatives are no powers and give 1 from the other two helpers. 3 and 6 lie midway
    // between powers and go up; 2^30 is the largest input allowed.
    const PowerCase cases[] = {{0, false, 1, 1},          {1, true, 1, 1},
                               {2, true, 2, 2},           {3, false, 4, 4},
                               {5, false, 8, 4},          {6, false, 8, 8},
                               {7, false, 8, 8},          {-4, false, 1, 1},
                               {1000, false, 1024, 1024}, {1 << 30, true, 1 << 30, 1 << 30}};
    for (const PowerCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.value), c.isPower);
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.value), c.next);
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.value), c.closest);
    }
}

}  // namespace
}  // namespace engine
