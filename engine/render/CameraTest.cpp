/*
 * Checks the camera's conversions, its rays, the list of enabled cameras and loading from a
 * document. The conversion tests compare round trips within a tolerance, or two routes to the same
 * point bit for bit where the camera promises identical results. The list tests change depth, tag
 * and enabled state, then look at main() and allCameras(). All of them run on a screen fixed by
 * the fixture, which the expected aspect and pixel values depend on.
 */
#include "engine/render/Camera.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/Screen.h"
#include "engine/assets/Resources.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/TempContent.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// The screen's size outlives a single test, so it is reset on both sides; 800 by 400 gives the
// aspect of 2 that the expected numbers build on.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::ResetForTests();
        Screen::SetResolution(800, 400, true);
    }
    void TearDown() override { Screen::ResetForTests(); }

    static void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3F) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, and gtest makes a
    // new fixture for each test.
    testing::TestEngine t;
};

TEST_F(CameraTest, WorldPointsGoToTheViewportAndBackInEitherProjection) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform()->SetPositionAndRotation({5, 20, -30}, Quaternion::Euler(25, -40, 0));
    const Vector3 points[] = {{0, 0, 0}, {12, -3, 40}, {-50, 8, 2}};
    for (bool orthographic : {false, true}) {
        camera->SetOrthographic(orthographic);
        for (Vector3 world : points) {
            SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
            // The way back works only because z is carried along: in perspective it multiplies the
            // offsets by the same distance the way out divided them by.
            ExpectNear(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(world)), world);
            ExpectNear(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world);
        }
    }
}

// The depth alone is the camera point's own, to the bit, ahead, behind and in the camera's plane.
TEST_F(CameraTest, APointsDepthIsItsCameraPointsAndItsViewportPointsDepth) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform()->SetPositionAndRotation({5.3F, 20.7F, -30.1F}, Quaternion::Euler(25.3F, -40.9F, 3.7F));
    // The fourth point is the camera's own position, where the viewport conversion takes its early
    // return and must still hand on the same z.
    const Vector3 points[] = {{0, 0, 0}, {12.1F, -3.3F, 40.7F}, {-50.9F, 8.2F, 2.6F}, {5.3F, 20.7F, -30.1F},
                              {1e4F, -7e3F, 3e3F}};
    for (Vector3 world : points) {
        const float depth = camera->WorldToCameraDepth(world);
        const float point = camera->WorldToCameraPoint(world).z;
        const float viewport = camera->WorldToViewportPoint(world).z;
        // Comparing bytes is stricter than ==, which would accept 0 and -0 as equal.
        EXPECT_EQ(std::memcmp(&depth, &point, sizeof depth), 0) << world.x;
        EXPECT_EQ(std::memcmp(&depth, &viewport, sizeof depth), 0) << world.x;
    }
}

// A view taken once places every point as the camera's own calls do, to the bit, in either projection, for a
// camera turned below a turned parent: ahead, behind, far off and in the camera's own place.
TEST_F(CameraTest, AViewTakenOncePlacesPointsAsTheCameraDoesToTheBit) {
    GameObject* mount = GameObject::Create("Mount");
    mount->transform()->SetPositionAndRotation({-7.1F, 3.3F, 11.9F}, Quaternion::Euler(0, 33.3F, 0));
    GameObject* eye = GameObject::Create("Camera");
    // The local pose is set after parenting, so the camera's world pose is composed from two turns
    // and two offsets, rounding included.
    eye->transform()->SetParent(mount->transform(), false);
    eye->transform()->SetLocalPosition({0.4F, 2.2F, -5.7F});
    eye->transform()->SetLocalRotation(Quaternion::Euler(12.6F, -3.1F, 0.7F));
    auto* camera = eye->AddComponent<Camera>();
    const Vector3 points[] = {{0, 0, 0},
                              {12.1F, -3.3F, 40.7F},
                              {-50.9F, 8.2F, -22.6F},
                              eye->transform()->position(),
                              {1e4F, -7e3F, 3e3F}};
    const auto same = [](Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (bool orthographic : {false, true}) {
        camera->SetOrthographic(orthographic);
        // Taken anew for each projection, because a View copies the orthographic flag and the
        // extents and does not follow later changes.
        const Camera::View view = camera->CurrentView();
        for (Vector3 world : points) {
            SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
            EXPECT_TRUE(same(view.CameraPoint(world), camera->WorldToCameraPoint(world))) << world.x;
            EXPECT_TRUE(same(view.ViewportPoint(world), camera->WorldToViewportPoint(world))) << world.x;
        }
    }
}

TEST_F(CameraTest, AViewportPointGoesIntoTheWorldThroughTheCamerasOwnTurnToTheBit) {
    GameObject* mount = GameObject::Create("Mount");
    mount->transform()->SetPositionAndRotation({4.4F, -1.3F, 9.9F}, Quaternion::Euler(-17.5F, 61.2F, 8.8F));
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->SetParent(mount->transform(), false);
    eye->transform()->SetLocalPosition({-0.7F, 3.1F, -2.5F});
    eye->transform()->SetLocalRotation(Quaternion::Euler(33.3F, -12.1F, -0.3F));
    auto* camera = eye->AddComponent<Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(7.3F);
    // Includes points outside 0..1 and one behind the camera, since the conversion does not clamp.
    // {0.5, 0.5, 0} lands on the camera's position.
    const Vector3 viewports[] = {{0, 0, 0.3F}, {1, 1, 1000}, {0.25F, 0.8F, -4}, {0.5F, 0.5F, 0}, {3, -2, 77.7F}};
    const auto same = [](Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const float halfY = camera->orthographicSize();
    // 7.3 * 2 = 14.6 at the fixture's aspect.
    const float halfX = halfY * camera->aspect();
    const Camera::View view = camera->CurrentView();
    for (Vector3 viewport : viewports) {
        // The factors stand in the same order as in View::WorldPoint, the 1.0F for the
        // orthographic distance included, because regrouping them could round differently. The
        // first viewport point gives (-14.6, -7.3, 0.3).
        const Vector3 local((viewport.x - 0.5F) * 2.0F * halfX * 1.0F, (viewport.y - 0.5F) * 2.0F * halfY * 1.0F,
                            viewport.z);
        // This route turns by the transform's quaternion, while WorldPoint uses the transpose of
        // the inverse's matrix; the test holds the two to the same bits.
        const Vector3 expected = camera->CameraToWorldPoint(local);
        EXPECT_TRUE(same(camera->ViewportToWorldPoint(viewport), expected)) << viewport.x << " " << viewport.y;
        EXPECT_TRUE(same(view.WorldPoint(viewport), expected)) << viewport.x << " " << viewport.y;
    }
}

TEST_F(CameraTest, ThePerspectiveSpansTheFieldOfViewAndTheScreensAspect) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->SetFieldOfView(90);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0F);
    // At 10 units ahead a 90 degree view is 20 units high and, at twice as wide a screen, 40 wide.
    ExpectNear(camera->WorldToViewportPoint({0, 0, 10}), {0.5F, 0.5F, 10});
    // The half extents are {2, 1} per unit of distance, so x is 0.5 + 20 / (10 * 2) * 0.5 = 1 and
    // y likewise reaches 1: the upper right corner.
    ExpectNear(camera->WorldToViewportPoint({20, 10, 10}), {1, 1, 10});
    ExpectNear(camera->WorldToScreenPoint({-20, -10, 10}), {0, 0, 10});
    EXPECT_LT(camera->WorldToViewportPoint({0, 0, -5}).z, 0) << "behind the camera";

    camera->SetFieldOfView(10);
    // tan(5 degrees) is about 0.087, so at 10 units the view reaches about 1.75 to the side, and x
    // = 2 falls just past the edge, at about 1.07.
    EXPECT_GT(camera->WorldToViewportPoint({2, 0, 10}).x, 1) << "a zoomed view leaves the point outside";
}

TEST_F(CameraTest, AScreenPointsRayLeavesTheNearPlaneThroughThePointSeenThere) {
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->transform()->SetPositionAndRotation({0, 10, -20}, Quaternion::Euler(30, 15, 0));
    camera->SetNearClipPlane(0.5F);
    const Vector3 target(7, 1, 30);
    const Vector3 screen = camera->WorldToScreenPoint(target);

    const Ray ray = camera->ScreenPointToRay(screen);
    // The ray starts on the near plane, so in camera axes its origin has the near distance as z.
    EXPECT_NEAR(camera->WorldToCameraPoint(ray.origin()).z, 0.5F, 1e-4F);
    // Projecting the target on the direction finds the ray's closest point to it; that point
    // equals the target only if the ray really passes through it.
    const float along = Vector3::Dot(target - ray.origin(), ray.direction());
    ExpectNear(ray.GetPoint(along), target, 1e-2F);

    camera->SetOrthographic(true);
    const Ray straight = camera->ScreenPointToRay(camera->WorldToScreenPoint(target));
    // Orthographic rays are parallel, so the direction is the camera's forward axis wherever the
    // screen point lies.
    ExpectNear(straight.direction(), camera->transform()->forward());
    ExpectNear(straight.GetPoint(Vector3::Dot(target - straight.origin(), straight.direction())), target,
               1e-2F);
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedSo) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto* untagged = GameObject::Create("Overlay")->AddComponent<Camera>();
    untagged->SetDepth(2);
    EXPECT_EQ(Camera::main(), nullptr);
    auto* first = GameObject::Create("Main Camera")->AddComponent<Camera>();
    first->gameObject()->SetTag("MainCamera");
    auto* second = GameObject::Create("Spare Camera")->AddComponent<Camera>();
    second->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    // The untagged camera was enabled first but has depth 2, so it comes after the two at the
    // default depth of 0, which keep their order of enabling.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{first, second, untagged}));

    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // Here the component stays enabled and only its object is inactive, which must also take the
    // camera out of the running.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Enabled again so that the destruction below removes a camera that is in the list; the second
    // stays inactive, leaving no tagged camera to find.
    first->SetEnabled(true);
    Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{untagged}));
}

TEST_F(CameraTest, AllCamerasGoLowestDepthFirstTiesInTheOrderEnabled) {
    // Holds ties at -1, 0 and 2, each with other depths between its members, so a sort that let
    // equal depths swap would show.
    const float depths[] = {2, -1, 2, 0, -1, 5, 0};
    std::vector<Camera*> made;
    for (float depth : depths) {
        auto* camera = GameObject::Create("Camera " + std::to_string(made.size()))->AddComponent<Camera>();
        camera->SetDepth(depth);
        made.push_back(camera);
    }
    const std::vector<Camera*> expected{made[1], made[4], made[3], made[6], made[0], made[2], made[5]};
    EXPECT_EQ(Camera::allCameras(), expected);
    // The filling form empties what it is given first.
    std::vector<Camera*> into{made[5], made[5]};
    Camera::allCameras(into);
    EXPECT_EQ(into, expected);
    // Removing one of the two cameras at depth 0 must leave the order of the others untouched.
    made[3]->SetEnabled(false);
    Camera::allCameras(into);
    EXPECT_EQ(into, (std::vector<Camera*>{made[1], made[4], made[6], made[0], made[2], made[5]}));
}

TEST_F(CameraTest, ADocumentSetsTheLensAndTheLayersSeen) {
    testing::TempContent content;
    // The mask of 5 has bits 0 and 2 set, which the layer checks below read back, and the tag lets
    // main() find the instance.
    content.Write("resources/BattleView.json", R"({"name": "BattleView", "tag": "MainCamera",
        "components": [{"type": "Camera", "fields": {"fieldOfView": 45, "nearClipPlane": 1,
          "farClipPlane": 2500, "cullingMask": 5, "depth": -1}}]})");
    Template* view = Resources::Load<Template>("BattleView");
    ASSERT_NE(view, nullptr);
    auto* camera = Instantiate(view)->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(Camera::main(), camera);
    // The angle arrives through Fields, which hands the loaded value to SetFieldOfView; 45 lies
    // within the clamp and comes back unchanged.
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 45);
    EXPECT_FLOAT_EQ(camera->nearClipPlane(), 1);
    EXPECT_FLOAT_EQ(camera->farClipPlane(), 2500);
    EXPECT_TRUE(camera->Renders(0));
    EXPECT_FALSE(camera->Renders(1));
    EXPECT_TRUE(camera->Renders(2));
    EXPECT_FLOAT_EQ(camera->depth(), -1);
}

}  // namespace
}  // namespace engine
