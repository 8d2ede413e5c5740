/*
 * Checks that quaternions turn vectors the right way, convert to and from angles and axes, and
 * interpolate along the short arc. Rotations are mostly judged by where they send the three axes,
 * because a quaternion and its negation are the same turn, while operator== tells the two apart.
 * Three of the Euler tests compare raw float bits instead, since battle hashes depend on them:
 * there a result that is merely close is a failure. Expected values come from hand-worked cases,
 * from round trips, or from the formulas written out again with library calls.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// Rotations compared by what they do to the axes, so q and -q count as the same.
void ExpectSameRotation(Quaternion actual, Quaternion expected, float toleranceDegrees = 0.01F) {
    // A leftover turn about one axis leaves that axis in place, so all three are compared. For
    // small errors the chord between two unit vectors is about the angle in radians: 0.01 degrees
    // is a chord of about 0.000175.
    for (Vector3 axis : {Vector3::right(), Vector3::up(), Vector3::forward()}) {
        // Chord length rather than Vector3::Angle, whose acos cannot resolve below ~0.02 degrees.
        EXPECT_LT((actual * axis - expected * axis).magnitude() * Mathf::Rad2Deg, toleranceDegrees)
            << "axis " << axis.x << "," << axis.y << "," << axis.z;
    }
}

// The tolerance is absolute for each component and does not grow with the length of the vectors.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4F) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The Euler angles in degrees, a vector to turn by them, and where it must end up.
struct DirectionCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

// Fixes the handedness with quarter turns, whose results are plain axes. The last case mixes two
// angles: a pitch of 30 takes forward to (0, -0.5, 0.866), and the yaw of 90 then carries its z
// part over to x, giving (0.866, -0.5, 0). The cosine's argument is 30 degrees in radians.
TEST(QuaternionTest, EulerTurnsLeftHandedWithYUp) {
    const DirectionCase cases[] = {
        {{0.0F, 90.0F, 0.0F}, Vector3::forward(), Vector3::right()},
        {{0.0F, 90.0F, 0.0F}, Vector3::right(), Vector3::back()},
        {{90.0F, 0.0F, 0.0F}, Vector3::forward(), Vector3::down()},
        {{90.0F, 0.0F, 0.0F}, Vector3::up(), Vector3::forward()},
        {{0.0F, 0.0F, 90.0F}, Vector3::right(), Vector3::up()},
        {{0.0F, 0.0F, 90.0F}, Vector3::up(), Vector3::left()},
        {{0.0F, -90.0F, 0.0F}, Vector3::forward(), Vector3::left()},
        // Z first, then X, then Y: right rolls to up, pitches to forward, yaws to right.
        {{90.0F, 90.0F, 90.0F}, Vector3::right(), Vector3::right()},
        {{90.0F, 90.0F, 90.0F}, Vector3::forward(), Vector3::down()},
        {{30.0F, 90.0F, 0.0F}, Vector3::forward(), Vector3(std::cos(0.5235988F), -0.5F, 0.0F)},
    };
    for (const DirectionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

// The product reads Y, X, Z from left to right, but the right-hand factor acts on a vector first,
// so this is the same Z, X, Y order that the angles apply in. Euler takes its arguments as x, y,
// z, hence 25, 40, -70 there against 40, 25, -70 here.
TEST(QuaternionTest, EulerComposesAsYThenXThenZ) {
    Quaternion composed = Quaternion::AngleAxis(40.0F, Vector3::up()) *
                          Quaternion::AngleAxis(25.0F, Vector3::right()) *
                          Quaternion::AngleAxis(-70.0F, Vector3::forward());
    ExpectSameRotation(Quaternion::Euler(25.0F, 40.0F, -70.0F), composed, 1e-3F);
}

// The angles put in, and the ones eulerAngles() must give back for the same turn.
struct EulerCase {
    Vector3 input;
    Vector3 canonical;
};

// Many angle triples describe one turn, and this fixes which of them comes back. An input of (-30,
// 400, -10) only wraps to (330, 40, 350), but (120, 0, 0) has its X past 90 and returns as (60,
// 180, 180).
TEST(QuaternionTest, EulerAnglesRoundTripIntoCanonicalRange) {
    const EulerCase cases[] = {
        {{0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F}},
        {{10.0F, 20.0F, 30.0F}, {10.0F, 20.0F, 30.0F}},
        {{-30.0F, 400.0F, -10.0F}, {330.0F, 40.0F, 350.0F}},
        {{-45.0F, -90.0F, -135.0F}, {315.0F, 270.0F, 225.0F}},
        {{0.0F, 180.0F, 0.0F}, {0.0F, 180.0F, 0.0F}},
        {{0.0F, 0.0F, 359.5F}, {0.0F, 0.0F, 359.5F}},
        {{89.0F, 45.0F, 10.0F}, {89.0F, 45.0F, 10.0F}},
        // X beyond +-90 is the same turn as 180 - X with Y and Z flipped.
        {{120.0F, 0.0F, 0.0F}, {60.0F, 180.0F, 180.0F}},
        {{180.0F, 0.0F, 0.0F}, {0.0F, 180.0F, 180.0F}},
        {{-100.0F, 30.0F, 20.0F}, {280.0F, 210.0F, 200.0F}},
        // Gimbal lock: only Y - Z (at +90) or Y + Z (at -90) is defined; it all goes into Y.
        {{90.0F, 0.0F, 0.0F}, {90.0F, 0.0F, 0.0F}},
        {{90.0F, 30.0F, 0.0F}, {90.0F, 30.0F, 0.0F}},
        {{90.0F, 50.0F, 20.0F}, {90.0F, 30.0F, 0.0F}},
        {{-90.0F, 50.0F, 20.0F}, {270.0F, 70.0F, 0.0F}},
        {{270.0F, 10.0F, 100.0F}, {270.0F, 110.0F, 0.0F}},
        {{-90.0F, -50.0F, -20.0F}, {270.0F, 290.0F, 0.0F}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler " << c.input.x << "," << c.input.y << "," << c.input.z);
        Quaternion q = Quaternion::Euler(c.input);
        Vector3 angles = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range needs checks of its own, because the wrapped difference below would accept
            // 360 in place of 0.
            EXPECT_GE(angles[i], 0.0F);
            EXPECT_LT(angles[i], 360.0F);
            // DeltaAngle measures round the circle, so a rounded 359.999 still counts as close to
            // an expected 0.
            EXPECT_NEAR(Mathf::DeltaAngle(angles[i], c.canonical[i]), 0.0F, 0.01F) << "component " << i;
        }
        // Whatever triple was chosen, it must rebuild the turn it came from.
        ExpectSameRotation(Quaternion::Euler(angles), q);
    }
}

// Close to X = +-90, Y and Z barely differ in effect and rounding can shift one against the other.
// Only the rebuilt rotation is compared here, not the angles themselves. The offsets run from
// exactly at the lock to a tenth of a degree away from it.
TEST(QuaternionTest, EulerAnglesRoundTripNearGimbalLock) {
    for (float offset : {0.0F, 0.0001F, 0.001F, 0.01F, 0.1F}) {
        for (float sign : {1.0F, -1.0F}) {
            for (float y = -350.0F; y <= 350.0F; y += 70.0F) {
                for (float z = -300.0F; z <= 300.0F; z += 75.0F) {
                    Quaternion q = Quaternion::Euler(sign * (90.0F - offset), y, z);
                    SCOPED_TRACE(testing::Message() << sign * (90.0F - offset) << "," << y << "," << z);
                    ExpectSameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.005F);
                }
            }
        }
    }
}

// The heading alone stands in for eulerAngles().y in code whose battles are hashed: it must be the same bits,
// at the gimbal lock, off it, and for quaternions that are not of unit length.
TEST(QuaternionTest, EulerYIsTheBitsOfEulerAnglesY) {
    for (float x : {-90.0F, -89.9999F, -45.0F, 0.0F, 30.0F, 89.999F, 90.0F}) {
        for (float y = -350.0F; y <= 350.0F; y += 35.0F) {
            for (float z : {-120.0F, 0.0F, 7.5F, 200.0F}) {
                for (float length : {1.0F, 0.999F, 1.3F}) {
                    Quaternion q = Quaternion::Euler(x, y, z);
                    // Scaling all four components keeps the orientation but makes the squared
                    // terms grow with the square of the length, by 1.69 for 1.3. A heading that
                    // relied on unit length where eulerAngles() does not would differ here.
                    q = {q.x * length, q.y * length, q.z * length, q.w * length};
                    SCOPED_TRACE(testing::Message() << x << "," << y << "," << z << " x" << length);
                    // Comparing bits is stricter than comparing floats, which would let 0 and -0
                    // pass as equal.
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(q.eulerY()),
                              std::bit_cast<std::uint32_t>(q.eulerAngles().y));
                }
            }
        }
    }
}

// Turns set by angles are hashed in battles: a zero angle, of either sign, must give the bits that its sine
// and cosine from the library give, alone or beside others.
TEST(QuaternionTest, EulerOfZeroAnglesHasTheBitsOfTheLibrarysHalfAngles) {
    // Shows the sign of a zero, which a float comparison hides.
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    // Read at run time, so that the compiler cannot work the library's sines out itself.
    const auto half = [](float degrees) {
        volatile float kept = degrees;
        return kept * Mathf::Deg2Rad * 0.5F;
    };
    // 1e-44 is not zero, but multiplied by Deg2Rad it is too small for a float and rounds to zero,
    // so an angle can have a zero half angle without being zero itself.
    for (float x : {0.0F, -0.0F, 1e-44F, 37.5F}) {
        for (float y : {0.0F, -0.0F, -120.25F, 359.0F}) {
            for (float z : {0.0F, -0.0F, 4.0F}) {
                SCOPED_TRACE(testing::Message() << x << "," << y << "," << z);
                const float hx = half(x);
                const float hy = half(y);
                const float hz = half(z);
                const float sx = std::sin(hx), cx = std::cos(hx);
                const float sy = std::sin(hy), cy = std::cos(hy);
                const float sz = std::sin(hz), cz = std::cos(hz);
                const Quaternion q = Quaternion::Euler(x, y, z);
                // Float products and sums depend on their order, so these expressions must keep
                // theirs. The sums also settle the sign of a zero: for x = -0 with y and z at 0,
                // sx is -0, yet q.x is -0 + 0, which is +0.
                EXPECT_EQ(bits(q.x), bits(cy * sx * cz + sy * cx * sz));
                EXPECT_EQ(bits(q.y), bits(sy * cx * cz - cy * sx * sz));
                EXPECT_EQ(bits(q.z), bits(cy * cx * sz - sy * sx * cz));
                EXPECT_EQ(bits(q.w), bits(cy * cx * cz + sy * sx * sz));
            }
        }
    }
}

// A turn about one or two axes leaves zero terms in its angles' arc tangents; each angle must be the bits the
// library's arc tangents of the terms give (the widgets' rolls and the headings are hashed in battles).
TEST(QuaternionTest, EulerAnglesOfTurnsAboutFewAxesHaveTheBitsOfTheLibrarysArcTangents) {
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    // The reference conversion works in double and rounds to float before wrapping into [0, 360).
    // Wrapping before rounding could change the last bits.
    const auto degrees = [](double y, double x) {
        // Volatile makes the arc tangent run on a value the compiler cannot know beforehand.
        volatile double kept = y;
        const auto angle = static_cast<float>(std::atan2(kept, x) * (180.0 / 3.14159265358979323846));
        const float up = angle < 0.0F ? angle + 360.0F : angle;
        // A tiny negative angle such as -0.000001 becomes exactly 360 when 360 is added, as floats
        // there are about 0.00003 apart. The second step brings it back to 0.
        return up >= 360.0F ? up - 360.0F : up;
    };
    const float s = std::sin(0.3F), c = std::cos(0.3F);
    // The cases cover both signs of zero, negated quaternions, turns about one axis each way, a
    // half turn about Z, and two mixed ones. The mixed ones are longer than unit length, as their
    // squares add up to 1 + s * s.
    const Quaternion cases[] = {{0, 0, 0, 1},  {0, 0, 0, -1}, {-0.0F, 0, 0, 1}, {0, -0.0F, -0.0F, 1},
                                {0, 0, s, c},  {0, 0, -s, c}, {0, 0, s, -c},    {s, 0, 0, c},
                                {-s, 0, 0, c}, {0, s, 0, c},  {0, -s, 0, -c},   {0, 0, 1, 0},
                                {s, 0, s, c},  {0, s, s, c}};
    for (const Quaternion& q : cases) {
        SCOPED_TRACE(testing::Message() << q.x << "," << q.y << "," << q.z << "," << q.w);
        const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
        // Entries of the rotation matrix, named by row and column. The product of two floats is
        // exact in double, so rounding enters only with the sums. The diagonal entries use all
        // four squares rather than 1 minus two of them, so each entry scales alike with the length
        // and the arc tangents do not depend on it.
        const double r12 = 2.0 * (qy * qz - qw * qx);
        const double r10 = 2.0 * (qx * qy + qw * qz);
        const double r11 = qw * qw - qx * qx + qy * qy - qz * qz;
        const double r02 = 2.0 * (qx * qz + qw * qy);
        const double r22 = qw * qw - qx * qx - qy * qy + qz * qz;
        const Vector3 angles = q.eulerAngles();
        // The root is never negative, so X lies within -90..90 before it is wrapped. For the
        // identity r12 is 0 and its negation -0, so the expected X is -0, with the sign bit set.
        EXPECT_EQ(bits(angles.x), bits(degrees(-r12, std::sqrt(r10 * r10 + r11 * r11))));
        EXPECT_EQ(bits(angles.y), bits(degrees(r02, r22)));
        EXPECT_EQ(bits(angles.z), bits(degrees(r10, r11)));
        EXPECT_EQ(bits(q.eulerY()), bits(angles.y));
    }
}

// Forward tells the two orders apart. With yaw * pitch it is pitched to down, which the yaw leaves
// alone; with pitch * yaw it is yawed to right, which the pitch leaves alone.
TEST(QuaternionTest, MultiplicationAppliesTheRightHandSideFirst) {
    Quaternion yaw = Quaternion::Euler(0.0F, 90.0F, 0.0F);
    Quaternion pitch = Quaternion::Euler(90.0F, 0.0F, 0.0F);
    ExpectNear((yaw * pitch) * Vector3::forward(), yaw * (pitch * Vector3::forward()));
    ExpectNear((yaw * pitch) * Vector3::forward(), Vector3::down());
    ExpectNear((pitch * yaw) * Vector3::forward(), Vector3::right());
}

// Inverse only negates x, y and z, which undoes a turn for unit quaternions such as Euler builds.
// The product's w is then the sum of the four squares, +1, so the sign-sensitive operator== can be
// used.
TEST(QuaternionTest, InverseUndoesTheRotation) {
    Quaternion q = Quaternion::Euler(33.0F, -71.0F, 140.0F);
    Vector3 p(1.0F, -2.0F, 3.5F);
    ExpectNear(Quaternion::Inverse(q) * (q * p), p);
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity());
}

TEST(QuaternionTest, LookRotationPointsForwardAndKeepsUpright) {
    const Vector3 directions[] = {Vector3::right(), Vector3::back(), Vector3(1.0F, 1.0F, 1.0F),
                                  Vector3(-3.0F, -0.5F, 0.2F)};
    for (Vector3 direction : directions) {
        SCOPED_TRACE(testing::Message() << direction.x << "," << direction.y << "," << direction.z);
        Quaternion q = Quaternion::LookRotation(direction);
        ExpectNear(q * Vector3::forward(), direction.normalized());
        // Facing the direction leaves the roll open. A level right axis rules out a tilt, and an
        // up axis with positive y rules out hanging upside down.
        EXPECT_NEAR((q * Vector3::right()).y, 0.0F, 1e-5F);
        EXPECT_GT((q * Vector3::up()).y, 0.0F);
    }
    ExpectSameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0.0F, 90.0F, 0.0F));
    // Here the second argument sets the roll: up must turn to right while forward stays, which is
    // -90 about Z.
    ExpectSameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
                       Quaternion::Euler(0.0F, 0.0F, -90.0F));
}

// A zero forward gives nothing to face. In the other two cases the default up lies along the
// direction or against it, so it cannot fix the roll and only the facing is checked.
TEST(QuaternionTest, LookRotationDegenerateInputs) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Up parallel to forward: still faces the direction.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    ExpectNear(Quaternion::LookRotation(Vector3::down() * 2.0F) * Vector3::forward(), Vector3::down());
}

// Neither vector has to be of unit length.
struct FromToCase {
    Vector3 from;
    Vector3 to;
};

// Includes the two awkward ends: parallel vectors, which need no turn, and opposite ones, where
// many half turns would do and an axis has to be picked.
TEST(QuaternionTest, FromToRotationTakesTheShortestTurn) {
    const FromToCase cases[] = {
        {Vector3::forward(), Vector3::right()},
        {Vector3::up(), Vector3(1.0F, 1.0F, 0.0F)},
        {Vector3::forward(), Vector3::forward() * 4.0F},
        {Vector3::forward(), Vector3::back()},
        {Vector3::up(), Vector3::down()},
        {Vector3(1.0F, 2.0F, 3.0F), Vector3(-1.0F, -2.0F, -3.0F)},
        {Vector3(0.3F, -2.0F, 5.0F), Vector3(-4.0F, 1.0F, 0.5F)},
    };
    for (const FromToCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << "," << c.from.z << " -> " << c.to.x
                                        << "," << c.to.y << "," << c.to.z);
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ExpectNear(q * c.from.normalized(), c.to.normalized());
        // Of the turns that take one vector to the other, the shortest is as large as the angle
        // between them, so an added twist would show up here. The tolerance leaves room for the
        // arc cosine, which is coarse near 0 and 180 degrees.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 0.05F);
    }
    // Turning a level direction round keeps it level: the half turn is about the vertical.
    ExpectNear(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::up(),
               Vector3::up());
}

TEST(QuaternionTest, AngleAxisAndToAngleAxisRoundTrip) {
    Vector3 axis = Vector3(1.0F, 2.0F, -2.0F).normalized();
    for (float angle : {0.0F, 15.0F, 90.0F, 179.0F, 250.0F}) {
        SCOPED_TRACE(angle);
        // The axis is passed at three times unit length, so AngleAxis has to normalize it for the
        // round trip to hold.
        Quaternion q = Quaternion::AngleAxis(angle, axis * 3.0F);
        float outAngle = 0.0F;
        Vector3 outAxis;
        q.ToAngleAxis(outAngle, outAxis);
        EXPECT_NEAR(outAngle, angle, 0.01F);
        // 250 must come back as 250 about the same axis, not as 110 about the opposite one. With
        // no turn at all the axis is undefined, and right() stands in for it.
        if (angle != 0.0F) {
            ExpectNear(outAxis, axis);
        } else {
            EXPECT_EQ(outAxis, Vector3::right());
        }
    }
    EXPECT_EQ(Quaternion::AngleAxis(45.0F, Vector3::zero()), Quaternion::identity());
    ExpectSameRotation(Quaternion::AngleAxis(90.0F, Vector3::up()), Quaternion::Euler(0.0F, 90.0F, 0.0F));
}

// Negating b turns the dot product from about 0.819 into -0.819, the cosine of half of 70 degrees
// with its sign flipped. Unless the sign is dropped, the result would be 290 rather than 70.
TEST(QuaternionTest, AngleBetweenOrientationsIgnoresSign) {
    Quaternion a = Quaternion::Euler(0.0F, 30.0F, 0.0F);
    Quaternion b = Quaternion::Euler(0.0F, 100.0F, 0.0F);
    EXPECT_NEAR(Quaternion::Angle(a, b), 70.0F, 0.01F);
    Quaternion negated(-b.x, -b.y, -b.z, -b.w);
    EXPECT_NEAR(Quaternion::Angle(a, negated), 70.0F, 0.01F);
    // Exactly zero is required, although a dot product one float step below 1 would already give
    // about 0.04 degrees through an arc cosine.
    EXPECT_EQ(Quaternion::Angle(a, a), 0.0F);
}

// 10 and 350 are 20 degrees apart through 0, so halfway is the identity; the long way round would
// give 180. Their quaternions have a dot product of about -0.985, so one of them has to be negated
// to stay on the short arc.
TEST(QuaternionTest, SlerpAndLerpFollowTheShortArc) {
    Quaternion a = Quaternion::Euler(0.0F, 10.0F, 0.0F);
    Quaternion b = Quaternion::Euler(0.0F, 350.0F, 0.0F);
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5F), Quaternion::identity());
    ExpectSameRotation(Quaternion::Lerp(a, b, 0.5F), Quaternion::identity());
    Quaternion c = Quaternion::Euler(0.0F, 120.0F, 0.0F);
    ExpectSameRotation(Quaternion::Slerp(Quaternion::identity(), c, 0.25F),
                       Quaternion::Euler(0.0F, 30.0F, 0.0F));
    // Slerp clamps t = 2 to 1 and stops at c, while the unclamped form goes on past it: 1.5 * 120
    // = 180.
    ExpectSameRotation(Quaternion::Slerp(Quaternion::identity(), c, 2.0F), c);
    ExpectSameRotation(Quaternion::SlerpUnclamped(Quaternion::identity(), c, 1.5F),
                       Quaternion::Euler(0.0F, 180.0F, 0.0F));
    // The same orientation with the sign flipped must not take the long way round.
    Quaternion flipped(-c.x, -c.y, -c.z, -c.w);
    ExpectSameRotation(Quaternion::Slerp(c, flipped, 0.5F), c);
}

// The steps of 30 and 60 add up to the full 90, which shows that the result lies on the direct arc
// and not off to its side. A limit of 200 is more than the whole way, so the result must stop at
// the target.
TEST(QuaternionTest, RotateTowardsStepsByAtMostTheLimit) {
    Quaternion from = Quaternion::identity();
    Quaternion to = Quaternion::Euler(0.0F, 90.0F, 0.0F);
    Quaternion step = Quaternion::RotateTowards(from, to, 30.0F);
    EXPECT_NEAR(Quaternion::Angle(from, step), 30.0F, 0.01F);
    EXPECT_NEAR(Quaternion::Angle(step, to), 60.0F, 0.01F);
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 200.0F), to);
}

// A zero quaternion has no length to divide by, so it becomes the identity. The other one has
// length sqrt(8), and its two components of 2 become about 0.707 each.
TEST(QuaternionTest, NormalizeHandlesZero) {
    EXPECT_EQ(Quaternion::Normalize(Quaternion(0.0F, 0.0F, 0.0F, 0.0F)), Quaternion::identity());
    Quaternion q(0.0F, 2.0F, 0.0F, 2.0F);
    q.Normalize();
    EXPECT_FLOAT_EQ(Quaternion::Dot(q, q), 1.0F);
    EXPECT_EQ(Quaternion(), Quaternion::identity());
}

}  // namespace
}  // namespace engine
