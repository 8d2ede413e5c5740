/*
 * Pins down the vector arithmetic with small worked cases, including edge inputs such as zero
 * vectors, negative zeros and indexes out of range. Most checks compare with the vectors' own
 * operator==, which already forgives a distance below 1e-5. Where results need a stated tolerance
 * they go through ExpectNear or EXPECT_NEAR, and where even the sign of a zero matters they
 * compare bit patterns. The SmoothDamp tests run frame by frame, feeding each position and
 * velocity into the next call.
 */
#include "engine/math/Vector.h"

#include <array>
#include <bit>
#include <cstdint>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/math/Ray.h"

namespace engine {
namespace {

// Checks each axis separately, so a failure names the component that is off, which a failed
// operator== wouldn't.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5F) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(VectorTest, EqualityToleratesRoundingNoiseOnly) {
    // Two axes off by 5e-6 give a squared distance of 5e-11, under the limit of 1e-10; the 2e-5 in
    // the next check gives 4e-10, which is over it.
    EXPECT_EQ(Vector3(1.0F, 2.0F, 3.0F), Vector3(1.0F + 5e-6F, 2.0F, 3.0F - 5e-6F));
    EXPECT_NE(Vector3(1.0F, 2.0F, 3.0F), Vector3(1.0F + 2e-5F, 2.0F, 3.0F));
    EXPECT_EQ(Vector2(0.1F, 0.2F) + Vector2(0.2F, 0.1F), Vector2(0.3F, 0.3F));
    EXPECT_NE(Vector4(0.0F, 0.0F, 0.0F, 0.0F), Vector4(0.0F, 0.0F, 0.0F, 1e-4F));
}

TEST(VectorTest, NormalizingATinyVectorGivesZero) {
    // Dividing by the length would give (1, 0, 0) here, so this fixes the cut-off for very short
    // vectors.
    EXPECT_EQ(Vector3(1e-6F, 0.0F, 0.0F).normalized(), Vector3::zero());
    EXPECT_EQ(Vector2(0.0F, 0.0F).normalized(), Vector2::zero());
    Vector3 v(3.0F, 0.0F, 4.0F);
    v.Normalize();
    ExpectNear(v, {0.6F, 0.0F, 0.8F});
    EXPECT_FLOAT_EQ(Vector4(1.0F, 1.0F, 1.0F, 1.0F).normalized().magnitude(), 1.0F);
}

// A span straight down between two points over one place, wherever it lies, normalizes to down to the bit,
// so a ray made of it holds the same direction as one made of its normalized copy.
TEST(VectorTest, AStraightDownSpanNormalizesToDownToTheBit) {
    // Bit patterns are needed because operator== has a tolerance and a plain float comparison
    // treats 0 and -0 as equal.
    const auto bits = [](Vector3 v) {
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                                       std::bit_cast<uint32_t>(v.z)};
    };
    // The places mix negative zeros with large and tiny coordinates, so that rounding differs
    // between them. From x = -0 the start has x = 0 and the end x = -0, which makes the span's x a
    // negative zero.
    for (const Vector3 at : {Vector3(0, 0, 0), Vector3(-0.0F, 0.37F, -0.0F), Vector3(123.456F, -0.3F, -987.65F),
                             Vector3(-4096.125F, 7.7e4F, 3e-3F), Vector3(1e6F, -2.5e6F, -1e-30F)}) {
        const Vector3 start = at + Vector3(0, 1, 0);
        const Vector3 end = at - Vector3(0, 10, 0);
        const Vector3 span = end - start;
        const Vector3 once = span.normalized();
        // Both ends share x and z, so these cancel to zero and y alone sets the length, whatever
        // rounding did to it.
        EXPECT_EQ(once.y, -1.0F) << at.x << " " << at.y;
        // Normalizing a second time must not change a single bit.
        EXPECT_EQ(bits(once.normalized()), bits(once)) << at.x << " " << at.y;
        EXPECT_EQ(bits(Ray(start, span).direction()), bits(Ray(start, once).direction())) << at.x << " " << at.y;
    }
}

TEST(VectorTest, IndexerReachesFieldsAndRejectsOutOfRange) {
    Vector3 v(1.0F, 2.0F, 3.0F);
    v[2] = 7.0F;
    EXPECT_EQ(v.z, 7.0F);
    EXPECT_EQ(Vector4(1.0F, 2.0F, 3.0F, 4.0F)[3], 4.0F);
    // One past the last component is the nearest index that must be refused.
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(Vector2()[-1], std::out_of_range);
}

TEST(VectorTest, ConversionsDropOrZeroTheExtraComponents) {
    EXPECT_EQ(Vector2(Vector3(1.0F, 2.0F, 3.0F)), Vector2(1.0F, 2.0F));
    EXPECT_EQ(Vector3(Vector2(1.0F, 2.0F)), Vector3(1.0F, 2.0F, 0.0F));
    EXPECT_EQ(Vector4(Vector3(1.0F, 2.0F, 3.0F)), Vector4(1.0F, 2.0F, 3.0F, 0.0F));
    EXPECT_EQ(Vector3(Vector4(1.0F, 2.0F, 3.0F, 4.0F)), Vector3(1.0F, 2.0F, 3.0F));
}

TEST(VectorTest, CrossFollowsTheLeftHandedAxes) {
    // Swapping the operands in the next check must flip the result to left.
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::up()), Vector3::left());
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
}

// One pair of directions with its expected angles in degrees; signedAroundUp is for a turn about
// the up axis.
struct AngleCase {
    Vector3 from;
    Vector3 to;
    float angle;
    float signedAroundUp;
};

TEST(VectorTest, AnglesAreUnsignedOrSignedAroundAnAxis) {
    // The scaled vectors show that length has no influence, and the zero vector must give 0 and
    // not NaN. Opposite directions have no turning sense of their own, so the expected sign of 180
    // is fixed as positive.
    const AngleCase cases[] = {
        {Vector3::forward(), Vector3::right(), 90.0F, 90.0F},
        {Vector3::forward(), Vector3::left(), 90.0F, -90.0F},
        {Vector3::forward(), Vector3::back(), 180.0F, 180.0F},
        {Vector3::forward(), Vector3(1.0F, 0.0F, 1.0F) * 5.0F, 45.0F, 45.0F},
        {Vector3::forward(), Vector3::forward() * 3.0F, 0.0F, 0.0F},
        {Vector3::zero(), Vector3::right(), 0.0F, 0.0F},
    };
    for (const AngleCase& c : cases) {
        // Adds the target direction to a failure message, since the cases share the same check
        // lines.
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y << "," << c.to.z);
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3F);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up()), c.signedAroundUp, 1e-3F);
    }
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0F, 1e-3F);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0F, 1e-3F);
    EXPECT_NEAR(Vector2::Angle(Vector2(1.0F, 1.0F), Vector2(-1.0F, -1.0F)), 180.0F, 1e-3F);
}

TEST(VectorTest, ProjectionsAndReflection) {
    Vector3 v(3.0F, 4.0F, 5.0F);
    // The normal has length 10 on purpose: the result must not scale with it.
    ExpectNear(Vector3::Project(v, Vector3::up() * 10.0F), {0.0F, 4.0F, 0.0F});
    ExpectNear(Vector3::ProjectOnPlane(v, Vector3::up() * 10.0F), {3.0F, 0.0F, 5.0F});
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero()), v);
    ExpectNear(Vector3::Reflect(Vector3(1.0F, -1.0F, 0.0F), Vector3::up()), {1.0F, 1.0F, 0.0F});
    EXPECT_EQ(Vector2::Reflect(Vector2(1.0F, -2.0F), Vector2::up()), Vector2(1.0F, 2.0F));
}

TEST(VectorTest, MoveTowardsAndClampMagnitudeNeverOvershoot) {
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(10.0F, 0.0F, 0.0F), 3.0F),
              Vector3(3.0F, 0.0F, 0.0F));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(1.0F, 0.0F, 0.0F), 3.0F),
              Vector3(1.0F, 0.0F, 0.0F));
    // Here the distance and the step are both 0; a division by that distance would give NaN, which
    // compares unequal and fails the check.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::one(), Vector3::one(), 0.0F), Vector3::one());
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2(0.0F, 4.0F), 1.0F), Vector2(0.0F, 1.0F));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0F, 6.0F, 8.0F), 5.0F), Vector3(0.0F, 3.0F, 4.0F));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0F, 0.6F, 0.8F), 5.0F), Vector3(0.0F, 0.6F, 0.8F));
}

TEST(VectorTest, LerpClampsAndComponentwiseHelpers) {
    Vector3 a(0.0F, 10.0F, -4.0F);
    Vector3 b(10.0F, 0.0F, 4.0F);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.25F), Vector3(2.5F, 7.5F, -2.0F));
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0F), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 2.0F), Vector3(20.0F, -10.0F, 12.0F));
    EXPECT_EQ(Vector3::Min(a, b), Vector3(0.0F, 0.0F, -4.0F));
    EXPECT_EQ(Vector3::Max(a, b), Vector3(10.0F, 10.0F, 4.0F));
    EXPECT_EQ(Vector3::Scale(a, b), Vector3(0.0F, 0.0F, -16.0F));
    // The differences are 10, -10 and 8, so the squares add up to 100 + 100 + 64 = 264.
    EXPECT_FLOAT_EQ(Vector3::Distance(a, b), std::sqrt(264.0F));
}

TEST(VectorTest, SmoothDampArrivesWithoutOvershootAndStopsThere) {
    Vector3 target(10.0F, -5.0F, 2.0F);
    Vector3 position;
    Vector3 velocity;
    float previousDistance = Vector3::Distance(position, target);
    // 300 frames of 0.02 cover 6 seconds, or 24 times the smoothing time, which leaves ample room
    // to settle.
    for (int frame = 0; frame < 300; ++frame) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.25F, Mathf::Infinity, 0.02F);
        float distance = Vector3::Distance(position, target);
        // Equal distances are allowed because the position rests once it has arrived.
        ASSERT_LE(distance, previousDistance);
        previousDistance = distance;
    }
    EXPECT_EQ(position, target);
    EXPECT_LT(velocity.magnitude(), 1e-3F);
}

TEST(VectorTest, SmoothDampLimitsSpeed) {
    Vector3 position;
    Vector3 velocity;
    for (int frame = 0; frame < 20; ++frame) {
        Vector3 next =
            Vector3::SmoothDamp(position, Vector3(100.0F, 100.0F, 0.0F), velocity, 0.1F, 2.0F, 0.02F);
        // A speed of 2 over 0.02 seconds allows 0.04 per frame, and 1e-4 is slack for rounding.
        // The target is about 141 away, so the limit stays in force throughout.
        ASSERT_LE(Vector3::Distance(position, next), 2.0F * 0.02F + 1e-4F);
        position = next;
    }
}

}  // namespace
}  // namespace engine
