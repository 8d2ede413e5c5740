#include "engine/math/Plane.h"

#include <gtest/gtest.h>

#include "engine/math/Ray.h"

namespace engine {
namespace {

TEST(PlaneTest, ConstructionsAgree) {
    Plane fromPoint(Vector3::up() * 5.0F, {3.0F, 2.0F, -7.0F});
    Plane fromDistance(Vector3::up(), -2.0F);
    // Clockwise seen from above, in left-handed coordinates.
    Plane fromPoints({0.0F, 2.0F, 0.0F}, {0.0F, 2.0F, 1.0F}, {1.0F, 2.0F, 0.0F});
    for (const Plane& plane : {fromPoint, fromDistance, fromPoints}) {
        EXPECT_EQ(plane.normal(), Vector3::up());
        EXPECT_FLOAT_EQ(plane.distance(), -2.0F);
    }
}

TEST(PlaneTest, SignedDistanceSideAndClosestPoint) {
    Plane plane(Vector3(1.0F, 1.0F, 0.0F), Vector3(1.0F, 0.0F, 0.0F));
    Vector3 above(3.0F, 3.0F, 4.0F);
    EXPECT_NEAR(plane.GetDistanceToPoint(above), 5.0F / std::sqrt(2.0F), 1e-5F);
    EXPECT_TRUE(plane.GetSide(above));
    EXPECT_FALSE(plane.GetSide({0.0F, 0.0F, 0.0F}));
    Vector3 closest = plane.ClosestPointOnPlane(above);
    EXPECT_NEAR(plane.GetDistanceToPoint(closest), 0.0F, 1e-5F);
    EXPECT_EQ(Vector3::Cross(above - closest, plane.normal()), Vector3::zero());
}

TEST(PlaneTest, Raycast) {
    Plane ground(Vector3::up(), Vector3::zero());
    float enter = -1.0F;
    EXPECT_TRUE(ground.Raycast(Ray({0.0F, 10.0F, 0.0F}, {0.0F, -1.0F, 1.0F}), enter));
    EXPECT_NEAR(enter, 10.0F * std::sqrt(2.0F), 1e-4F);
    // From below, heading up: hits the back of the plane too.
    EXPECT_TRUE(ground.Raycast(Ray({0.0F, -3.0F, 0.0F}, Vector3::up()), enter));
    EXPECT_NEAR(enter, 3.0F, 1e-5F);
    // Pointing away: false, with the distance behind the origin.
    EXPECT_FALSE(ground.Raycast(Ray({0.0F, 4.0F, 0.0F}, Vector3::up()), enter));
    EXPECT_NEAR(enter, -4.0F, 1e-5F);
    // Parallel: never meets it.
    EXPECT_FALSE(ground.Raycast(Ray({0.0F, 1.0F, 0.0F}, Vector3::forward()), enter));
    EXPECT_EQ(enter, 0.0F);
}

}  // namespace
}  // namespace engine
