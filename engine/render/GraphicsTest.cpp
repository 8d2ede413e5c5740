/*
 * Tests the order of camera callbacks, the life of queued draws, property blocks, frustum tests
 * and the sky of each scene. Most tests build their own engine and advance it with Tick, which
 * renders a frame and turns the queued draws into the last frame's. The frustum tests call the
 * geometry functions directly, without a tick.
 */
#include "engine/render/Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// The camera belongs to the game object created here; callers get a plain pointer to adjust it.
Camera* MakeCamera(const std::string& name, float depth) {
    auto* camera = GameObject::Create(name)->AddComponent<Camera>();
    camera->SetDepth(depth);
    return camera;
}

// The cameras are created out of depth order, so the expected list shows sorting by depth, not by
// creation. It also shows that one camera finishes rendering before the next one culls, and that
// the disabled camera raises neither callback.
TEST(CameraFramesTest, EveryEnabledCameraCullsAndRendersOnceAFrameLowestDepthFirst) {
    testing::TestEngine t;
    MakeCamera("Main", 0);
    MakeCamera("Shadows", -100);
    Camera* off = MakeCamera("Off", 5);
    off->SetEnabled(false);
    std::vector<std::string> seen;
    Camera::onPreCull().Add(
        Delegate<void(Camera*)>([&](Camera* c) { seen.push_back("cull " + c->gameObject()->name()); }));
    Camera::onPostRender().Add(
        Delegate<void(Camera*)>([&](Camera* c) { seen.push_back("render " + c->gameObject()->name()); }));
    t.Tick();
    EXPECT_EQ(seen, (std::vector<std::string>{"cull Shadows", "render Shadows", "cull Main", "render Main"}));
}

TEST(GraphicsTest, AQueuedMeshIsDrawnByTheFrameItWasQueuedInOnly) {
    testing::TestEngine t;
    Mesh mesh;
    Material material("Shadow/Projector");
    MaterialPropertyBlock block;
    block.SetFloat(7, 2.5F);
    Graphics::DrawMesh(mesh, Matrix4x4::identity(), &material, 0, nullptr, 0, &block);
    // Without a material DrawMesh returns before it takes a place in the queue, so only the draw
    // above counts.
    Graphics::DrawMesh(mesh, Matrix4x4::identity(), nullptr, 0);
    // Queued draws stay out of the last frame's list until the frame ends.
    EXPECT_TRUE(Graphics::LastFrameDraws().empty());
    t.Tick();
    ASSERT_EQ(Graphics::LastFrameDraws().size(), 1u) << "a draw without a material draws nothing";
    EXPECT_FLOAT_EQ(Graphics::LastFrameDraws()[0].properties.GetFloat(7), 2.5F);
    // Nothing was queued since the last tick, so this frame's empty queue replaces the earlier
    // draw.
    t.Tick();
    EXPECT_TRUE(Graphics::LastFrameDraws().empty());
}

// The queue swaps two lists at each frame's end, so a list comes back into use two frames later
// with its old entries still in it. Every field of a reused entry must be written again, or the
// new draw would show the old one's values.
TEST(GraphicsTest, ADrawInTheRoomOfAnEarlierFrameKeepsNothingOfIt) {
    testing::TestEngine t;
    Mesh first;
    Mesh second;
    Material material("Shadow/Projector");
    Material other("Shadow/Other");
    Matrix4x4 scaled = Matrix4x4::identity();
    scaled.m00 = 3;
    MaterialPropertyBlock block;
    block.SetFloat(7, 2.5F);
    block.SetMatrix(8, scaled);
    // Three draws, then one, then two: the third frame's draws take the places of the first frame's.
    for (int i = 0; i < 3; ++i)
        Graphics::DrawMesh(first, scaled, &material, 4, nullptr, 1, &block);
    t.Tick();
    // This draw goes into the other list; ending its frame hands the three-entry list back for the
    // next draws.
    Graphics::DrawMesh(first, scaled, &material, 4, nullptr, 1, &block);
    t.Tick();
    ASSERT_EQ(Graphics::LastFrameDraws().size(), 1u);
    MaterialPropertyBlock fresh;
    fresh.SetFloat(9, 1.5F);
    // Passes no property block, so the old entry's properties 7 and 8 must be cleared rather than
    // left alone.
    Graphics::DrawMesh(second, Matrix4x4::identity(), &other, 2);
    Graphics::DrawMesh(second, Matrix4x4::identity(), &other, 2, nullptr, 0, &fresh);
    t.Tick();
    const auto& draws = Graphics::LastFrameDraws();
    // Two of the three old entries were reused; the third must be cut off when the frame ends, or
    // the size would be 3.
    ASSERT_EQ(draws.size(), 2u);
    for (size_t i = 0; i < draws.size(); ++i) {
        const QueuedDraw& draw = draws[i];
        EXPECT_EQ(draw.mesh, &second) << i;
        EXPECT_EQ(draw.matrix.m00, 1.0F) << i;
        EXPECT_EQ(draw.material.get(), &other) << i;
        EXPECT_EQ(draw.layer, 2) << i;
        EXPECT_EQ(draw.submeshIndex, 0) << i;
        EXPECT_FALSE(draw.properties.Has(7)) << i;
        EXPECT_FALSE(draw.properties.Has(8)) << i;
        // Only the second draw was given a block, so only index 1 may have property 9.
        EXPECT_EQ(draw.properties.Has(9), i == 1) << i;
    }
    EXPECT_EQ(draws[1].properties.GetFloat(9), 1.5F);
}

TEST(GraphicsTest, APropertySetAgainKeepsItsLastValueAndTheOthersStand) {
    MaterialPropertyBlock block;
    Matrix4x4 scaled = Matrix4x4::identity();
    // Differs from the identity's 1, so a stored matrix can be told from the default one.
    scaled.m00 = 3;
    block.SetFloat(1, 1.0F);
    block.SetMatrix(2, scaled);
    block.SetFloat(3, 3.0F);
    // Overwrites the value held for id 1 in place; the entry for id 3 must not be disturbed.
    block.SetFloat(1, 4.0F);
    EXPECT_EQ(block.GetFloat(1), 4.0F);
    EXPECT_EQ(block.GetFloat(3), 3.0F);
    // Floats and matrices are kept in separate lists, so an id set in one still reads as the
    // default from the other.
    EXPECT_EQ(block.GetFloat(2), 0.0F) << "a matrix is no float";
    EXPECT_EQ(block.GetMatrix(2).m00, 3.0F);
    EXPECT_EQ(block.GetMatrix(1).m00, 1.0F) << "a float is no matrix: the identity";
    for (const int property : {1, 2, 3})
        EXPECT_TRUE(block.Has(property)) << property;
    EXPECT_FALSE(block.Has(4));
    const MaterialPropertyBlock copy = block;
    block.SetFloat(3, 5.0F);
    EXPECT_EQ(copy.GetFloat(3), 3.0F) << "a draw's copy keeps the values it was given";
}

TEST(GeometryUtilityTest, BoxesInsideTouchingAndOutsideTheView) {
    testing::TestEngine t;
    Screen::ResetForTests();
    Screen::SetResolution(800, 400, true);
    Camera* camera = MakeCamera("Main", 0);
    // Puts the far plane at 100, which the boxes near that depth below are measured against.
    camera->SetFarClipPlane(100);
    const auto planes = GeometryUtility::CalculateFrustumPlanes(*camera);
    struct Case {
        Vector3 center;
        bool seen;
    };
    // The boxes are 2 wide, so they reach 1 from their centre. The one at depth 100.5 starts at
    // 99.5 and crosses the far plane, while the one at 102 starts at 101 and lies wholly beyond
    // it. The others lie behind the camera, far to the side and far above.
    for (const Case c : {Case{{0, 0, 50}, true}, Case{{0, 0, -5}, false}, Case{{0, 0, 100.5F}, true},
                         Case{{0, 0, 102}, false}, Case{{200, 0, 50}, false}, Case{{0, 60, 50}, false}}) {
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, Bounds(c.center, Vector3(2, 2, 2))), c.seen)
            << c.center.x << " " << c.center.y << " " << c.center.z;
    }
    Screen::ResetForTests();
}

// The planes of the last frustum are kept: any change of what makes the view, the camera's parent's pose
// with it, gives new ones.
TEST(GeometryUtilityTest, TheViewFollowsEveryChangeOfTheCamera) {
    // Each case names one change to the camera or its parent, and a box that is in view before the
    // change and out of view after it.
    struct Case {
        const char* change;
        void (*apply)(Camera&, Transform& rig);
        Vector3 box;
    };
    const Case cases[] = {
        {"moved",
         [](Camera& c, Transform&) {
             c.transform()->SetPosition({300, 0, 0});
         },
         {0, 0, 50}},
        {"turned",
         [](Camera& c, Transform&) { c.transform()->SetRotation(Quaternion::Euler(0, 180, 0)); },
         {0, 0, 50}},
        {"its parent moved",
         [](Camera&, Transform& rig) {
             // The camera's own local pose stays as it was, so the kept planes must be compared by
             // its pose in the world.
             rig.SetPosition({300, 0, 0});
         },
         {0, 0, 50}},
        {"nearer far plane", [](Camera& c, Transform&) { c.SetFarClipPlane(40); }, {0, 0, 50}},
        {"further near plane", [](Camera& c, Transform&) { c.SetNearClipPlane(60); }, {0, 0, 50}},
        {"narrower field", [](Camera& c, Transform&) { c.SetFieldOfView(20); }, {40, 0, 50}},
        {"narrower aspect", [](Camera& c, Transform&) { c.SetAspect(0.5F); }, {40, 0, 50}},
        {"orthographic",
         [](Camera& c, Transform&) {
             c.SetOrthographic(true);
             c.SetOrthographicSize(5);
         },
         {40, 0, 50}},
    };
    // A new engine for each case, so that no change carries over into the next.
    for (const Case& c : cases) {
        testing::TestEngine t;
        // Reset here as well as at the end, because a failed ASSERT leaves the test before the
        // closing reset.
        Screen::ResetForTests();
        Screen::SetResolution(800, 400, true);
        Transform* rig = GameObject::Create("Rig")->transform();
        Camera* camera = MakeCamera("Main", 0);
        camera->transform()->SetParent(rig);
        // The box spans depths 49 to 51: inside this far plane at first, beyond one of 40, and in
        // front of a near plane of 60.
        camera->SetFarClipPlane(100);
        const Bounds box(c.box, Vector3(2, 2, 2));
        // Besides proving that the box starts in view, this first call stores the planes, so the
        // second call would return them again if the change went unnoticed.
        ASSERT_TRUE(GeometryUtility::TestPlanesAABB(GeometryUtility::CalculateFrustumPlanes(*camera), box))
            << c.change;
        c.apply(*camera, *rig);
        EXPECT_FALSE(GeometryUtility::TestPlanesAABB(GeometryUtility::CalculateFrustumPlanes(*camera), box))
            << c.change;
        Screen::ResetForTests();
    }
}

TEST(RenderSettingsTest, EachSceneHasItsOwnSky) {
    testing::TestEngine t;
    Material sky("Skybox/Cubemap");
    Scene* map = SceneManager::CreateScene("scnb_dr_map_01");
    Scene* hangar = SceneManager::CreateScene("scnh_dr_standart");
    SceneManager::SetActiveScene(map);
    RenderSettings::SetSkybox(&sky);
    EXPECT_EQ(RenderSettings::skybox(), &sky);
    // The sky was set while the other scene was active, so this one must still have none.
    SceneManager::SetActiveScene(hangar);
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
}

}  // namespace
}  // namespace engine
