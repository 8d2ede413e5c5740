/*
 * Checks the matrix in two ways: geometry and inverses within a tolerance, and the product and the
 * TRS columns bit by bit. The TRS and inverse tests share one table of placements and compare
 * against the quaternion path or the identity. The product test compares operator* with a plain
 * triple loop over every pair of a set of awkward matrices.
 */
#include "engine/math/Matrix4x4.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Reads through the row and column operator and names the failing element. A tolerance of 0
// demands equal values.
void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-4F) {
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_NEAR(actual(row, column), expected(row, column), tolerance)
                << "at " << row << "," << column;
        }
    }
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4F) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct Placement {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// In order: no change at all; a turn about three axes with a move; an uneven scale with a negative
// angle and one past 180 degrees; a quarter turn about X with a mirrored axis, whose determinant
// is -1.
const Placement kPlacements[] = {
    {{0.0F, 0.0F, 0.0F}, {0.0F, 0.0F, 0.0F}, {1.0F, 1.0F, 1.0F}},
    {{10.0F, -3.0F, 7.5F}, {30.0F, 45.0F, 60.0F}, {1.0F, 1.0F, 1.0F}},
    {{-1.0F, 2.0F, -3.0F}, {-80.0F, 200.0F, 15.0F}, {2.0F, 0.5F, 3.0F}},
    {{100.0F, 0.0F, -50.0F}, {90.0F, 0.0F, 0.0F}, {-1.0F, 1.0F, 1.0F}},
};

TEST(Matrix4x4Test, StorageIsColumnMajorWithRowColumnAccess) {
    Matrix4x4 m = Matrix4x4::Translate({1.0F, 2.0F, 3.0F});
    EXPECT_EQ(m.m03, 1.0F);
    EXPECT_EQ(m(1, 3), 2.0F);
    // Index 14 is column 3, row 2: the z of the move.
    EXPECT_EQ(m[14], 3.0F);
    EXPECT_EQ(m.GetColumn(3), Vector4(1.0F, 2.0F, 3.0F, 1.0F));
    EXPECT_EQ(m.GetRow(0), Vector4(1.0F, 0.0F, 0.0F, 1.0F));
    m.SetColumn(0, {5.0F, 6.0F, 7.0F, 8.0F});
    EXPECT_EQ(m.m10, 6.0F);
    EXPECT_EQ(m(3, 0), 8.0F);
    // One past the last row; unchecked, it would land on m(0, 1).
    EXPECT_THROW(m(4, 0), std::out_of_range);
    EXPECT_THROW(m[16], std::out_of_range);
}

TEST(Matrix4x4Test, TrsMatchesTheQuaternionPath) {
    const Vector3 points[] = {{0.0F, 0.0F, 0.0F}, {1.0F, 2.0F, 3.0F}, {-4.0F, 0.5F, 9.0F}};
    for (const Placement& p : kPlacements) {
        Quaternion rotation = Quaternion::Euler(p.euler);
        Matrix4x4 m = Matrix4x4::TRS(p.position, rotation, p.scale);
        for (Vector3 point : points) {
            // The intended order written out: scale, then turn, then move.
            Vector3 expected = p.position + rotation * Vector3::Scale(point, p.scale);
            // The bottom row of a TRS matrix gives w = 1, so the dividing and the affine version
            // must agree.
            ExpectNear(m.MultiplyPoint(point), expected);
            ExpectNear(m.MultiplyPoint3x4(point), expected);
            ExpectNear(m.MultiplyVector(point), rotation * Vector3::Scale(point, p.scale));
        }
        // The rightmost factor acts on a point first, hence scale last in the product.
        ExpectNear(
            m, Matrix4x4::Translate(p.position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(p.scale));
        // Each column is the turned axis to the bit, from the rotation or from its kept matrix alike.
        const Vector3 columns[] = {rotation * Vector3::right() * p.scale.x,
                                   rotation * Vector3::up() * p.scale.y,
                                   rotation * Vector3::forward() * p.scale.z};
        // Only the bytes of the Vector3 are compared, which leaves out the column's w. Comparing
        // bytes also tells -0 from +0, which float equality does not.
        for (int i = 0; i < 3; ++i) {
            const Vector4 column = m.GetColumn(i);
            EXPECT_EQ(std::memcmp(&column, &columns[i], sizeof columns[i]), 0) << "column " << i;
        }
        const Matrix4x4 kept = Matrix4x4::TRS(p.position, RotationMatrix(rotation), p.scale);
        EXPECT_EQ(std::memcmp(&kept, &m, sizeof m), 0);
    }
}

TEST(Matrix4x4Test, TrsTimesInverseIsIdentity) {
    for (const Placement& p : kPlacements) {
        Matrix4x4 m = Matrix4x4::TRS(p.position, Quaternion::Euler(p.euler), p.scale);
        // Both orders are tried, so the result has to serve as a right and as a left inverse.
        ExpectNear(m * m.inverse(), Matrix4x4::identity());
        ExpectNear(m.inverse() * m, Matrix4x4::identity());
        // A rotation has determinant 1 and a move does not alter it, so the scale factors alone
        // remain: 2 * 0.5 * 3 = 3 for the third placement, -1 for the mirrored one.
        EXPECT_NEAR(m.determinant(), p.scale.x * p.scale.y * p.scale.z, 1e-4F);
        Vector3 point(3.0F, -1.0F, 2.0F);
        ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(point)), point);
    }
}

TEST(Matrix4x4Test, InverseOfAGeneralMatrix) {
    // The arguments are columns, so the bottom row is 0, 2, 1, 5: not affine, which brings into
    // play the minors' terms that a TRS matrix leaves at zero. The determinant is 122.
    Matrix4x4 m({2.0F, 0.0F, 1.0F, 0.0F}, {1.0F, 3.0F, 0.0F, 2.0F}, {0.0F, 1.0F, 4.0F, 1.0F},
                {1.0F, 0.0F, 2.0F, 5.0F});
    ExpectNear(m * m.inverse(), Matrix4x4::identity());
    EXPECT_NEAR(m.determinant(), m.transpose().determinant(), 1e-4F);
    // Transposing only moves elements, so twice must give back the same values with no tolerance.
    ExpectNear(m.transpose().transpose(), m, 0.0F);
    EXPECT_EQ(m.transpose()(1, 0), m(0, 1));
    Matrix4x4 projection = Matrix4x4::Perspective(60.0F, 16.0F / 9.0F, 0.3F, 1000.0F);
    ExpectNear(projection * projection.inverse(), Matrix4x4::identity(), 1e-3F);
}

TEST(Matrix4x4Test, SingularMatrixInvertsToZero) {
    // Flattening Y makes every term of the determinant exactly zero, so the exact comparison in
    // inverse() is met.
    Matrix4x4 flat = Matrix4x4::Scale({1.0F, 0.0F, 1.0F});
    EXPECT_EQ(flat.determinant(), 0.0F);
    Matrix4x4 inverse = flat.inverse();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(inverse[i], 0.0F) << "element " << i;
    }
}

TEST(Matrix4x4Test, PerspectiveMapsNearAndFarToClipRange) {
    // Gives m00 = 0.5 and m11 = 1. Depth between the planes is not linear: z = -5 already maps to
    // about 0.62, which is why the top edge check takes its expected z from the matrix itself.
    Matrix4x4 m = Matrix4x4::Perspective(90.0F, 2.0F, 1.0F, 100.0F);
    ExpectNear(m.MultiplyPoint({0.0F, 0.0F, -1.0F}), {0.0F, 0.0F, -1.0F});
    ExpectNear(m.MultiplyPoint({0.0F, 0.0F, -100.0F}), {0.0F, 0.0F, 1.0F});
    // A 90 degree vertical view: the top edge at depth d is at height d; the side edge at 2d.
    ExpectNear(m.MultiplyPoint({0.0F, 5.0F, -5.0F}), {0.0F, 1.0F, m.MultiplyPoint({0.0F, 0.0F, -5.0F}).z});
    // 10 * 0.5 = 5, divided by a w of 5, is the right edge at 1.
    EXPECT_NEAR(m.MultiplyPoint({10.0F, 0.0F, -5.0F}).x, 1.0F, 1e-4F);
}

TEST(Matrix4x4Test, OrthoMapsTheBoxToTheUnitCube) {
    Matrix4x4 m = Matrix4x4::Ortho(-4.0F, 4.0F, -2.0F, 2.0F, 0.5F, 10.0F);
    ExpectNear(m.MultiplyPoint({-4.0F, -2.0F, -0.5F}), {-1.0F, -1.0F, -1.0F});
    ExpectNear(m.MultiplyPoint({4.0F, 2.0F, -10.0F}), {1.0F, 1.0F, 1.0F});
    // -5.25 lies halfway between the planes at -0.5 and -10, and without a perspective divide the
    // middle maps to 0.
    ExpectNear(m.MultiplyPoint({0.0F, 0.0F, -5.25F}), {0.0F, 0.0F, 0.0F});
}

// Each element as a row-by-row sum makes it, from zero, in order.
Matrix4x4 ProductBySums(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Starting from +0 is part of the contract: it decides the sign of a result made of
            // zeros.
            float sum = 0.0F;
            for (int k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, column);
            result(row, column) = sum;
        }
    }
    return result;
}

// Elements at indices divisible by 3 go down from first and the others up, so that products mix
// signs and partly cancel: index 1 holds first + step, index 3 holds first - 3 * step.
Matrix4x4 Filled(float first, float step) {
    Matrix4x4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = first + step * static_cast<float>(i * (i % 3 == 0 ? -1 : 1));
    return m;
}

TEST(Matrix4x4Test, ProductHasTheBitsOfTheRowByRowSums) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float tiny = std::numeric_limits<float>::denorm_min();
    // Zeros of alternating sign show whether the sign of a zero survives the product.
    Matrix4x4 zeros;
    for (int i = 0; i < 16; ++i)
        zeros[i] = i % 2 == 0 ? -0.0F : 0.0F;
    // Large steps make rounding depend on the order of the sums; the infinity, the NaN, the
    // smallest denormal and the negative zero then cover the special values.
    Matrix4x4 odd = Filled(0.1F, 1e7F);
    odd(1, 2) = inf;
    odd(3, 0) = nan;
    odd(2, 2) = tiny;
    odd(0, 3) = -0.0F;
    const Matrix4x4 turned = Matrix4x4::TRS({10.0F, -3.0F, 7.5F}, Quaternion::Euler(30.0F, 45.0F, 60.0F),
                                            {2.0F, 0.5F, 3.0F});
    // The second Filled matrix overflows: its last element is about -4.5e19, whose square of about
    // 2e39 is beyond the float range and becomes infinity.
    const Matrix4x4 cases[] = {Matrix4x4::identity(), zeros, odd, turned, Filled(1.0F / 3.0F, 0.7F),
                               Filled(-1e-20F, 3e18F), turned.inverse()};
    for (const Matrix4x4& a : cases) {
        // Every ordered pair is tried, 49 products, since a * b and b * a differ in general.
        for (const Matrix4x4& b : cases) {
            const Matrix4x4 product = a * b;
            const Matrix4x4 expected = ProductBySums(a, b);
            for (int i = 0; i < 16; ++i) {
                // The sign and payload bits of a NaN may depend on how it was computed, so only
                // its being NaN is required; the rest is compared as raw bits, which keeps -0 and
                // +0 apart.
                if (std::isnan(expected[i]))
                    EXPECT_TRUE(std::isnan(product[i])) << "element " << i;
                else
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(product[i]), std::bit_cast<std::uint32_t>(expected[i]))
                        << "element " << i << ": " << product[i] << " against " << expected[i];
            }
        }
    }
}

TEST(Matrix4x4Test, LookAtPlacesForwardTowardsTheTarget) {
    Vector3 from(1.0F, 2.0F, 3.0F);
    // The offset is (3, 0, 4), of length 5, so five units along the turned forward axis must land
    // on the target. It is level, so up stays up.
    Vector3 to(4.0F, 2.0F, 7.0F);
    Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
    ExpectNear(m.MultiplyPoint3x4(Vector3::zero()), from);
    ExpectNear(m.MultiplyPoint3x4(Vector3::forward() * 5.0F), to);
    ExpectNear(m.MultiplyVector(Vector3::up()), Vector3::up());
}

}  // namespace
}  // namespace engine
