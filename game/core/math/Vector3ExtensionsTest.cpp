/*
 * Checks the vector, matrix and distance helpers against results worked out by hand. The vector,
 * matrix and ellipse cases are pure arithmetic, while the distance case builds a small object
 * hierarchy inside a TestEngine. Comparisons allow a small tolerance because rotations and square
 * roots leave rounding errors.
 */
#include "game/core/math/Vector3Extensions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/testing/TestEngine.h"
#include "game/core/math/Axis.h"
#include "game/core/math/MathF.h"
#include "game/core/math/MatrixExtensions.h"

namespace {

using engine::Vector3;

// Compares each component by itself, so a failure shows which axis is off.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5F);
    EXPECT_NEAR(actual.y, expected.y, 1e-5F);
    EXPECT_NEAR(actual.z, expected.z, 1e-5F);
}

TEST(Vector3ExtensionsTest, IdentitiesKeepOneAxisGroup) {
    ExpectNear(Vector3Extensions::GetHorizontalIdentity({3, 9, 4}), {0.6F, 0, 0.8F});
    ExpectNear(Vector3Extensions::GetHorizontalIdentity({0, 5, 0}), {0, 0, 0});
    // A length of 1e-7 is too short to normalize and must give zero, not (1, 0, 0).
    ExpectNear(Vector3Extensions::GetHorizontalIdentity({1e-7F, 5, 0}), {0, 0, 0});
    // Only the sign of y survives, so -0.5 becomes -1.
    ExpectNear(Vector3Extensions::GetVerticalIdentity({3, -0.5F, 4}), {0, -1, 0});
    ExpectNear(Vector3Extensions::GetVerticalIdentity({3, 7, 4}), {0, 1, 0});
    ExpectNear(Vector3Extensions::GetVerticalIdentity({3, 0, 4}), {0, 0, 0});
}

TEST(Vector3ExtensionsTest, RotatesAboutThePivot) {
    // With no rotation, subtracting the pivot and adding it back must cancel out.
    ExpectNear(Vector3Extensions::RotatePointAroundPivot({1, 2, 3}, {5, 5, 5}, {0, 0, 0}), {1, 2, 3});
    // A quarter turn about Y takes forward to right.
    ExpectNear(Vector3Extensions::RotatePointAroundPivot({1, 0, 2}, {1, 0, 1}, {0, 90, 0}), {2, 0, 1});
}

TEST(Vector3ExtensionsTest, ComponentEdits) {
    Vector3 v{1, 2, 3};
    ExpectNear(Vector3Extensions::SetAxes(v, Halvo::Axis::Y, 9), {1, 9, 3});
    ExpectNear(Vector3Extensions::SetAxes(v, Halvo::Axis::X, 9), {9, 2, 3});
    ExpectNear(Vector3Extensions::SetAxes(v, Halvo::Axis::Z, 9), {1, 2, 9});
    // The cast makes a value outside the three axes, and the vector has to come back unchanged.
    ExpectNear(Vector3Extensions::SetAxes(v, static_cast<Halvo::Axis>(3), 9), v);
    ExpectNear(Vector3Extensions::AddZ(Vector3Extensions::SetX(v, -1), 0.5F), {-1, 2, 3.5F});
    EXPECT_FALSE(Vector3Extensions::IsNaNAny(v));
    // A NaN in the last component alone is enough, while infinity in the next check isn't NaN.
    EXPECT_TRUE(Vector3Extensions::IsNaNAny(Vector3Extensions::SetZ(v, std::nanf(""))));
    EXPECT_FALSE(Vector3Extensions::IsNaNAny(Vector3Extensions::SetY(v, INFINITY)));
}

TEST(MatrixExtensionsTest, AxesAndMovedPositionComeFromTheColumns) {
    // The quarter turn about Y makes each axis point somewhere other than its default or, for up,
    // stay put, so a mix-up of columns shows: forward becomes +X and right becomes -Z.
    engine::Matrix4x4 m =
        engine::Matrix4x4::TRS({10, 20, 30}, engine::Quaternion::Euler(0, 90, 0), {1, 1, 1});
    ExpectNear(MatrixExtensions::Position(m), {10, 20, 30});
    ExpectNear(MatrixExtensions::Forward(m), {1, 0, 0});
    ExpectNear(MatrixExtensions::Up(m), {0, 1, 0});
    ExpectNear(MatrixExtensions::Rigth(m), {0, 0, -1});
    // From (10, 20, 30): 2 along forward adds 2 to x, 3 along up adds 3 to y, and 4 along right
    // takes 4 from z.
    ExpectNear(MatrixExtensions::MovedPosition(m, 2, 3, 4), {12, 23, 26});
}

TEST(MathFTest, EllipseRadius) {
    EXPECT_NEAR(Halvo::MathF::RadiusEllipse(4, 2, 0), 4, 1e-5F);
    EXPECT_NEAR(Halvo::MathF::RadiusEllipse(4, 2, 90), 2, 1e-5F);
    // The sine is -1 here, but it is squared, so the result equals the one at 90 degrees.
    EXPECT_NEAR(Halvo::MathF::RadiusEllipse(4, 2, 270), 2, 1e-5F);
    // Sine and cosine squared are both 0.5, so the root is taken of 16 * 0.5 + 4 * 0.5 = 10.
    EXPECT_NEAR(Halvo::MathF::RadiusEllipse(4, 2, 45), 4 * 2 / std::sqrt(10.0F), 1e-5F);
    // Equal axes make a circle, whose radius can't depend on the angle, negative ones included.
    for (float angle : {0.0F, 17.0F, 90.0F, 200.0F, -33.0F})
        EXPECT_NEAR(Halvo::MathF::RadiusEllipse(3, 3, angle), 3, 1e-5F) << angle;
}

TEST(MathFTest, DistanceBetweenWorldPositions) {
    engine::testing::TestEngine engine;
    engine::Transform* parent = engine::GameObject::Create("parent")->transform();
    engine::Transform* child = engine::GameObject::Create("child", parent)->transform();
    parent->SetPosition({3, 0, 0});
    // The child's local (0, 4, 0) under a parent at (3, 0, 0) is (3, 4, 0) in the world, 5 from
    // the origin. Using local positions would give 4.
    child->SetLocalPosition({0, 4, 0});
    engine::Transform* origin = engine::GameObject::Create("origin")->transform();
    EXPECT_NEAR(Halvo::MathF::Distance(*child, *origin), 5, 1e-5F);
    EXPECT_NEAR(Halvo::MathF::Distance(*child, Vector3{3, 0, 0}), 4, 1e-5F);
    // The reference type picks the component overloads, even though the object is a Transform.
    const engine::Component& component = *origin;
    EXPECT_NEAR(Halvo::MathF::Distance(*child, component), 5, 1e-5F);
    EXPECT_NEAR(Halvo::MathF::Distance(component, Vector3{0, 0, -2}), 2, 1e-5F);
}

}  // namespace
