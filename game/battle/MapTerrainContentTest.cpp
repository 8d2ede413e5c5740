/*
 * Checks the physical layout of each battle map: the sea, the islands, the play area's layer and
 * the open water between the teams. The fixture builds the level, island and spawn point roots
 * into a scene for each test, while the play area is only read from the JSON and never becomes a
 * collider here. The tests then look roots up by name prefix and cast rays or overlap spheres
 * against a single layer, so sea and terrain cannot be mistaken for each other. Destroying the
 * roots and checking the log for errors closes each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::Vector3;

// The height above a spawn point at which the lines between teams are tested. Islands must rise
// above the same height, or those rays would pass over them unnoticed.
constexpr float SHIP_HEIGHT = 3;

Json Scene(const std::string& map) {
    std::ifstream file(std::filesystem::path(engine::Content::Root()) / "bundles" / "Android" / "deepreign" /
                       map / (map + ".scene.json"));
    return file ? Json::parse(file, nullptr, false) : Json();
}

// Gives the world positions of a team's children, each lifted to ship height: a spawn point at
// (10, 0, 20) becomes (10, 3, 20).
std::vector<Vector3> TeamPoints(const engine::Transform& team) {
    std::vector<Vector3> points;
    for (int i = 0; i < team.childCount(); ++i)
        points.push_back(team.GetChild(i)->position() + Vector3::up() * SHIP_HEIGHT);
    return points;
}

// The mean of the points: (0, 3, 0) and (10, 3, 20) give (5, 3, 10). The list must not be empty,
// because the sum is divided by its size.
Vector3 Centre(const std::vector<Vector3>& points) {
    Vector3 sum;
    for (Vector3 p : points)
        sum += p;
    return sum / static_cast<float>(points.size());
}

// The sea, the islands and the spawn points of every battle map, in a physics world of their own.
class MapTerrainContentTest : public ::testing::TestWithParam<int> {
protected:
    // Declared first and so destroyed last: the log capture and the build below go while the
    // engine still stands.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    std::unique_ptr<engine::DocumentBuild> build;
    int terrainMask = 0;
    // Half the side of the map's play area, and its layer.
    float playHalf = 0;
    int playLayer = -1;

    void SetUp() override {
        // The layer table is loaded before the first lookup by name, which the mask on the next
        // line and the tests depend on.
        ASSERT_TRUE(engine::ProjectLayers::Load());
        terrainMask = engine::LayerMask::GetMask({"Terrain"});
        const std::string map = "scnb_dr_map_0" + std::to_string(GetParam());
        const Json scene = Scene(map);
        ASSERT_TRUE(scene.contains("objects"));
        Json kept = Json::array();
        for (const Json& object : scene["objects"]) {
            const std::string name = object.value("name", "");
            if (name.starts_with("Level_") || name == "Islands" || name.starts_with("SpawnPoints_"))
                kept.push_back(object);
            if (name == "Map") {
                for (const Json& child : object["children"])
                    if (child.value("name", "") == "PlayArea") {
                        // The size is taken from the first component of PlayArea, and only its x
                        // is read, so the area is treated as a square: a size of 400 gives a half
                        // of 200.
                        playHalf = child["components"][0]["fields"]["size"][0].get<float>() / 2;
                        playLayer = child.value("layer", 0);
                    }
            }
        }
        // Stays 0 when no PlayArea was found. Without this stop the sea test's corner rays would
        // all fall next to the centre and prove nothing about the edges.
        ASSERT_GT(playHalf, 0);
        engine::Scene* part = engine::SceneManager::CreateScene(map + "_terrain");
        build = engine::DocumentBuilder::BeginScene(map, Json{{"objects", kept}}.dump(), part);
        ASSERT_NE(build, nullptr);
        engine::DocumentBuilder::Finish(*build);
        t.Tick();
    }

    void TearDown() override {
        for (engine::GameObject* root : engine::DocumentBuilder::Roots(*build))
            engine::Object::Destroy(root);
        t.Tick();
        EXPECT_EQ(log.Errors(), 0) << log.Text();
    }

    // Returns the first root whose name starts with the prefix, since the rest of a level's name
    // may differ between maps. The result is null when none matches, so callers assert on it
    // before use.
    engine::GameObject* Root(const std::string& prefix) const {
        for (engine::GameObject* root : engine::DocumentBuilder::Roots(*build))
            if (root->name().starts_with(prefix))
                return root;
        return nullptr;
    }
};

// The pictures show what ships collide with: a renderer whose box is the collider's.
void ExpectDrawnOver(const engine::GameObject& object, const engine::Bounds& collider) {
    // A fatal assertion in a helper leaves only the helper: the test is marked as failed, but the
    // caller carries on with its next check.
    const auto* renderer = object.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr) << object.name();
    EXPECT_TRUE(renderer->enabled());
    const engine::Bounds drawn = renderer->WorldBounds();
    // The tolerance applies to the distance between corners, not to each axis: corners 0.04 apart
    // on both x and y are about 0.057 apart and fail.
    EXPECT_LT(Vector3::Distance(drawn.min(), collider.min()), 0.05F) << object.name();
    EXPECT_LT(Vector3::Distance(drawn.max(), collider.max()), 0.05F) << object.name();
}

TEST_P(MapTerrainContentTest, TheSeaLiesAtHeightZeroOnTheWaterLayerUnderTheWholeMap) {
    const engine::GameObject* sea = Root("Level_");
    ASSERT_NE(sea, nullptr);
    EXPECT_EQ(sea->layer(), engine::LayerMask::NameToLayer("Water"));
    const engine::Collider* water = sea->GetComponent<engine::Collider>();
    ASSERT_NE(water, nullptr);
    EXPECT_FALSE(water->isTrigger());
    EXPECT_FLOAT_EQ(water->bounds().max().y, 0);
    EXPECT_LE(water->bounds().size().y, 1.0f) << "a thin sheet";
    ExpectDrawnOver(*sea, water->bounds());
    // The corner rays go down one unit inside the border, so they do not depend on how a hit
    // exactly on an edge is decided. A half of 200 puts them at 199.
    const float edge = playHalf - 1;
    for (const Vector3 at : {Vector3(0, 100, 0), Vector3(edge, 100, edge), Vector3(edge, 100, -edge),
                             Vector3(-edge, 100, edge), Vector3(-edge, 100, -edge)}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(
            engine::Physics::Raycast(at, Vector3::down(), hit, 200, engine::LayerMask::GetMask({"Water"})))
            << at.x << ", " << at.z;
        EXPECT_NEAR(hit.point.y, 0, 5e-3f);
    }
}

// The play area is a trigger around the whole map: on a layer that weapons test against ("Default" among
// them), every grenade's trigger would touch it as it armed and blow up over the thrower.
TEST_P(MapTerrainContentTest, ThePlayAreaLiesOnTheOutOfMapLayer) {
    EXPECT_EQ(playLayer, engine::LayerMask::NameToLayer("OutOfMap"));
}

TEST_P(MapTerrainContentTest, IslandsAndRocksAreMeshesOnTheTerrainLayerThatRaysHit) {
    const engine::GameObject* islands = Root("Islands");
    ASSERT_NE(islands, nullptr);
    ASSERT_GE(islands->transform()->childCount(), 4);
    for (int i = 0; i < islands->transform()->childCount(); ++i) {
        const engine::GameObject* island = islands->transform()->GetChild(i)->gameObject();
        SCOPED_TRACE(island->name());
        EXPECT_EQ(island->layer(), engine::LayerMask::NameToLayer("Terrain"));
        const auto* mesh = island->GetComponent<engine::MeshCollider>();
        ASSERT_NE(mesh, nullptr);
        EXPECT_FALSE(mesh->triangles().empty());
        EXPECT_EQ(mesh->triangles().size() % 3, 0u);
        engine::RaycastHit hit;
        // The ray starts 100 above the island's own position and is 200 long, so the mesh has to
        // lie under its pivot, not merely somewhere near it.
        const Vector3 above = island->transform()->position() + Vector3::up() * 100;
        ASSERT_TRUE(engine::Physics::Raycast(above, Vector3::down(), hit, 200, terrainMask));
        // The first terrain met must be this island's own mesh. A neighbour overlapping it from
        // above would be hit instead and fail here.
        EXPECT_EQ(hit.collider, mesh);
        EXPECT_GT(hit.point.y, SHIP_HEIGHT) << "an island stands out of the sea";
        ExpectDrawnOver(*island, mesh->bounds());
    }
}

// Rays at ship height from every spawn point to every enemy spawn point and to the enemy team's centre
// cross open water, and no spawn point lies in or under terrain.
TEST_P(MapTerrainContentTest, OpenWaterLiesBetweenTheTeamsAndNoShipStartsInTerrain) {
    for (const char* mode : {"SpawnPoints_T", "SpawnPoints_D"}) {
        SCOPED_TRACE(mode);
        const engine::GameObject* root = Root(mode);
        ASSERT_NE(root, nullptr);
        // With exactly two teams, 1 - team below is always the other one: 0 gives 1 and 1 gives 0.
        ASSERT_EQ(root->transform()->childCount(), 2);
        for (int team = 0; team < 2; ++team) {
            const std::vector<Vector3> own = TeamPoints(*root->transform()->GetChild(team));
            std::vector<Vector3> targets = TeamPoints(*root->transform()->GetChild(1 - team));
            // The centre is worked out before it is appended, so it is the mean of the enemy
            // points alone.
            targets.push_back(Centre(targets));
            for (const Vector3 from : own) {
                engine::RaycastHit hit;
                // Starts 100 above the point and is 100 long, so it ends at ship height and meets
                // only terrain that hangs over the ship. The sphere test after it covers what lies
                // close by on the sides.
                EXPECT_FALSE(engine::Physics::Raycast(from + Vector3::up() * 100, Vector3::down(), hit, 100,
                                                      terrainMask))
                    << "terrain over (" << from.x << ", " << from.z << ")";
                EXPECT_TRUE(engine::Physics::OverlapSphere(from, 30, terrainMask).empty());
                for (const Vector3 to : targets) {
                    const Vector3 way = to - from;
                    // The direction is normalised and the length passed separately, so the ray
                    // ends at the target and terrain behind it does not count: from (0, 3, 0) to
                    // (30, 3, 40) it is 50 long. The message reads the hit collider only when the
                    // check fails, which is when the ray has hit something.
                    EXPECT_FALSE(
                        engine::Physics::Raycast(from, way.normalized(), hit, way.magnitude(), terrainMask))
                        << "(" << from.x << ", " << from.z << ") to (" << to.x << ", " << to.z << ") meets "
                        << hit.collider->gameObject()->name();
                }
            }
        }
    }
}

// The end of the range is exclusive, so the tests run for maps 1 to 6.
INSTANTIATE_TEST_SUITE_P(EveryMap, MapTerrainContentTest, ::testing::Range(1, 7));

}  // namespace
