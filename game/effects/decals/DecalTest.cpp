/*
 * Builds decals on small hand-made colliders and checks the resulting meshes in box space, along
 * with the clipping, the quality gate and the fade. Builder makes a box of scale 2 that projects
 * straight down, and a tick then lets it gather the colliders, so a test creates those before that
 * tick. With the default centre at height 0.5, ground at height 0 lies at box z = (0.5 - 0) / 2 =
 * 0.25, the figure most of the expected values rest on.
 */
#include "game/effects/decals/Decal.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/QualitySettings.h"
#include "engine/testing/TestEngine.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using HV::DecalSystem::Decal;

struct DecalTest : ::testing::Test {
    void SetUp() override { engine::QualitySettings::SetQualityLevel(4); }
    // The level is static and outlives the fixture, so it is set again after each test, here to
    // one below the decals' minimum.
    void TearDown() override { engine::QualitySettings::SetQualityLevel(2); }

    // Ground at height y, facing up: one triangle round the square `size` across.
    engine::MeshCollider* Floor(float y, float size = 10) {
        auto* floor = GameObject::Create("Floor")->AddComponent<engine::MeshCollider>();
        const float h = size / 2;
        // For size 10 the corners are (-5, -5), (-5, 15) and (15, -5) in x and z; the long side
        // passes through (5, 5), so the square from -5 to 5 just fits. The order of the corners
        // makes the normal point up, and reversed the floor would be refused as a back face.
        floor->SetMesh({{-h, y, -h}, {-h, y, 3 * h}, {3 * h, y, -h}}, {0, 1, 2});
        return floor;
    }
    // A builder of a 2 x 2 x 2 box at `at`, projecting down, made before the colliders it should see are
    // gathered (at its first frame).
    Decal* Builder(Vector3 at = Vector3(0, 0.5F, 0)) {
        GameObject* object = GameObject::Create("DR_ShellDecal");
        object->transform()->SetLocalScale(Vector3(2, 2, 2));
        // Box z becomes world down, box y world forward (+z), and box x stays world x. The second
        // argument settles the turn about the projection axis, which the direction alone leaves
        // open.
        object->transform()->SetPositionAndRotation(
            at, engine::Quaternion::LookRotation(Vector3::down(), Vector3::forward()));
        object->AddComponent<engine::MeshFilter>();
        Decal* decal = object->AddComponent<Decal>();
        // The sprite fills the left half of its atlas: u runs from 0 to 0.5 and v from 0 to 1.
        decal->sprites.push_back({"scorch", engine::Rect(0, 0, 64, 64), engine::Vector2(128, 64)});
        return decal;
    }
    static const engine::Mesh& MeshOf(GameObject* copy) {
        return *copy->GetComponent<engine::MeshFilter>()->sharedMesh();
    }

    engine::testing::TestEngine t;
};

TEST_F(DecalTest, BelowLevelThreeTheBuilderRemovesItself) {
    const struct {
        int level;
        bool kept;
    } levels[] = {{2, false}, {3, true}, {4, true}};
    for (const auto& c : levels) {
        SCOPED_TRACE(c.level);
        // The level must be set before the component is added, because the builder checks it as it
        // wakes.
        engine::QualitySettings::SetQualityLevel(c.level);
        GameObject* object = GameObject::Create("Builder");
        Decal* decal = object->AddComponent<Decal>();
        t.Tick();
        // Only the component goes; the object itself survives, inactive, and can still be asked.
        EXPECT_EQ(object->activeSelf(), c.kept);
        EXPECT_EQ(object->GetComponent<Decal>() != nullptr, c.kept);
        if (c.kept) {
            EXPECT_TRUE(Decal::CheckAndDestroy(decal));
        }
    }
}

TEST_F(DecalTest, AFloorUnderTheBoxTakesTheClippedPictureAndAnEdgeOnWallNone) {
    Floor(0);
    // A wall along the projection: its faces are edge-on to it.
    auto* wall = GameObject::Create("Wall")->AddComponent<engine::MeshCollider>();
    // The wall lies in the plane x = 0, so its normal is at 90 degrees to the projection, which
    // the default maxAngle of 90 just refuses.
    wall->SetMesh({{0, -1, -1}, {0, 1, -1}, {0, 1, 1}}, {0, 1, 2});
    Decal* decal = Builder();
    t.Tick();
    GameObject* copy = decal->Build();
    ASSERT_NE(copy, nullptr);
    const engine::Mesh& mesh = MeshOf(copy);
    // The floor clipped to the box's 2 x 2 square: four corners, two triangles, lifted by the offset.
    ASSERT_EQ(mesh.vertices().size(), 4U);
    EXPECT_EQ(mesh.triangles().size(), 6U);
    for (const Vector3& v : mesh.vertices()) {
        EXPECT_NEAR(std::abs(v.x), 0.5F, 1e-4F);
        EXPECT_NEAR(std::abs(v.y), 0.5F, 1e-4F);
        // The normal is box -z, so the lift reduces z: 0.25 - 0.009 = 0.241.
        EXPECT_NEAR(v.z, 0.25F - decal->offset, 1e-4F) << "the floor lies a quarter box below the centre";
    }
    for (const engine::Vector2& uv : mesh.uv()) {
        // Corners at x = -0.5 and 0.5 get u = 0 and 0.5, both 0.25 away from the middle of the
        // sprite.
        EXPECT_NEAR(std::abs(uv.x - 0.25F), 0.25F, 1e-4F) << "the sprite's half of the atlas";
        EXPECT_NEAR(std::abs(uv.y - 0.5F), 0.5F, 1e-4F);
    }
    EXPECT_EQ(copy->transform()->position(), decal->transform()->position());
    // A second build would otherwise start with the vertices of the first.
    EXPECT_TRUE(decal->Vertices().empty() && decal->Indices().empty()) << "the lists are handed over";
}

TEST_F(DecalTest, ClippingKeepsInsideDropsOutsideAndGainsVerticesAtCorners) {
    const engine::Plane right(Vector3::right(), -0.5F);
    const Decal::Polygon inside{{0, 0, 0}, {0.2F, 0, 0}, {0, 0.2F, 0}};
    EXPECT_EQ(Decal::ClipVertices(right, inside), inside);
    // All three corners have x of 1 or more, beyond the plane at 0.5, so no polygon is left.
    EXPECT_FALSE(Decal::ClipVertices(right, {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}).has_value());
    // A big triangle through the box's middle, clipped by all six faces in turn.
    std::optional<Decal::Polygon> polygon =
        Decal::Polygon{{-3, -3, 0.1F}, {5, -0.2F, 0.1F}, {-0.2F, 5, -0.1F}};
    // The same planes in the same order as in BuildForMesh, each one clipping what the one before
    // it left.
    for (const auto& [normal, d] : std::vector<std::pair<Vector3, float>>{{Vector3::right(), -0.5F},
                                                                          {Vector3::left(), -0.5F},
                                                                          {Vector3::up(), -0.5F},
                                                                          {Vector3::down(), -0.5F},
                                                                          {Vector3::forward(), -0.5F},
                                                                          {Vector3::back(), -0.5F}}) {
        polygon = Decal::ClipVertices(engine::Plane(normal, d), *polygon);
        ASSERT_TRUE(polygon.has_value());
    }
    EXPECT_GT(polygon->size(), 3U);
    // Three corners plus at most one more for each of six planes gives 9.
    EXPECT_LE(polygon->size(), static_cast<size_t>(Decal::MAX_POLYGON));
    for (const Vector3& v : *polygon)
        EXPECT_LE(std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}), 0.5F + 1e-4F);
}

TEST_F(DecalTest, ASharedEdgeSharesItsVerticesWithTheNormalsAveraged) {
    // A roof ridge along z under the box: two triangles tilted either way, sharing the ridge.
    auto* roof = GameObject::Create("Roof")->AddComponent<engine::MeshCollider>();
    // Both triangles use corners 1 and 2, the ridge at height 0.2. The roof lies wholly inside the
    // box, so no clipping adds points: six corners go in and four vertices remain.
    roof->SetMesh({{-0.5F, 0, -0.5F}, {0, 0.2F, -0.5F}, {0, 0.2F, 0.5F}, {0.5F, 0, 0.5F}},
                  {0, 2, 1, 1, 2, 3});
    Decal* decal = Builder();
    t.Tick();
    GameObject* copy = decal->Build();
    ASSERT_NE(copy, nullptr);
    const engine::Mesh& mesh = MeshOf(copy);
    EXPECT_EQ(mesh.vertices().size(), 4U) << "the ridge's two points are shared";
    int ridge = 0;
    for (size_t i = 0; i < mesh.vertices().size(); ++i) {
        // The eaves, at box x = -0.25 and 0.25, belong to one face each and keep its tilted
        // normal.
        if (std::abs(mesh.vertices()[i].x) > 1e-3F)
            continue;
        ++ridge;
        // The faces tilt equally to either side, so their x parts cancel in the sum and only the
        // part along -z is left.
        EXPECT_NEAR(mesh.normals()[i].x, 0, 1e-4F) << "averaged between the two faces";
        EXPECT_NEAR(mesh.normals()[i].z, -1, 1e-4F) << "straight back up the projection";
    }
    EXPECT_EQ(ridge, 2);
}

TEST_F(DecalTest, ABoxGivesItsFacingFacesASphereNothingAndADestroyedColliderIsDropped) {
    auto* sphere = GameObject::Create("Sphere")->AddComponent<engine::SphereCollider>();
    auto* gone = Floor(-0.2F, 1);
    auto* box = GameObject::Create("Crate")->AddComponent<engine::BoxCollider>();
    // The unit crate centred at height -0.5 has its top at 0. Half its diagonal is 0.707, less
    // than the box's half width of 1, so the turned top fits without being clipped.
    box->transform()->SetPositionAndRotation(Vector3(0, -0.5F, 0), engine::Quaternion::Euler(0, 30, 0));
    Decal* decal = Builder();
    t.Tick();
    // The sphere is counted here: gathering rejects only mesh colliders without geometry, and a
    // sphere drops out later, when it yields no triangles.
    ASSERT_EQ(decal->AffectedColliders().size(), 3U);
    // The reference stays in the list until Build next goes through it, which is why the count is
    // read again only after building.
    engine::Object::Destroy(gone->gameObject());
    t.Tick();
    GameObject* copy = decal->Build();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(decal->AffectedColliders().size(), 2U) << "the destroyed one left the list";
    (void)sphere;
    // Only the crate's top, a square turned 30 degrees, lies in the box facing the projection.
    const engine::Mesh& mesh = MeshOf(copy);
    EXPECT_EQ(mesh.vertices().size(), 4U);
    for (const Vector3& v : mesh.vertices())
        EXPECT_NEAR(v.z, 0.25F - decal->offset, 1e-4F) << "the crate's top, a quarter box below the centre";
}

TEST_F(DecalTest, TheFadeCallsBackAfterItsDelayNeverWithinTheCall) {
    Decal* decal = Builder();
    t.Tick();
    int called = 0;
    // Even with a delay of 0 the coroutine waits once before calling back, so the count is still 0
    // on return.
    decal->PlayAnimation(0, [&] { ++called; });
    EXPECT_EQ(called, 0);
    t.Tick(2);
    EXPECT_EQ(called, 1);
    decal->PlayAnimation(1, [&] { ++called; });
    // Without an animation only the delay counts: 0.9 seconds is short of 1, and 0.2 more makes
    // 1.1.
    t.TickSeconds(0.9);
    EXPECT_EQ(called, 1);
    t.TickSeconds(0.2);
    EXPECT_EQ(called, 2);
}

}  // namespace
