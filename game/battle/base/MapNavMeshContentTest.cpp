/*
 * Checks on the real Android bundle that each battle map gives a navigation mesh joining the spawn
 * points of the two sides. For one map at a time, the fixture reads the scene document, keeps the
 * objects the check needs and builds them into a scene. The test then takes the ship sizes from
 * the vehicle documents, builds the mesh and asks for a path between each pair of opposing spawn
 * points. The bundle has to be present under the content root, since its files are read directly.
 */
#include "game/battle/base/MapNavMesh.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::Vector3;

std::filesystem::path Bundle() {
    return std::filesystem::path(engine::Content::Root()) / "bundles" / "Android" / "deepreign";
}

// A file that cannot be opened gives a null value, and a malformed one gives a discarded value
// because parse exceptions are switched off. contains() answers false for both, so callers test
// for a key instead of an error.
Json Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return in ? Json::parse(in, nullptr, false) : Json();
}

// The body bounds of the ship templates, as the battle reads them from the vehicles' bundle.
std::map<std::string, engine::Bounds> ShipBodies() {
    std::map<std::string, engine::Bounds> bodies;
    for (const auto& entry : std::filesystem::directory_iterator(Bundle() / "vehicles")) {
        const Json document = Read(entry.path());
        if (!document.contains("components"))
            continue;
        for (const Json& component : document["components"]) {
            if (component.value("type", "") != "ShipController")
                continue;
            // Indexing a const Json needs the key to exist, so a ShipController has to carry this
            // field with three numbers. Bounds takes the full size, so a width of 16 spans -8 to
            // 8.
            const Json& size = component["fields"]["boundsBodySize"];
            bodies[entry.path().stem().string()] = engine::Bounds(
                Vector3(), Vector3(size[0].get<float>(), size[1].get<float>(), size[2].get<float>()));
        }
    }
    return bodies;
}

// The sea, the islands and the spawn points of every battle map, in a scene of their own.
class MapNavMeshContentTest : public ::testing::TestWithParam<int> {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    // The zero is part of the literal, so the name holds for one-digit parameters: 3 gives
    // scnb_dr_map_03.
    std::string map = "scnb_dr_map_0" + std::to_string(GetParam());
    engine::Scene* scene = nullptr;
    std::unique_ptr<engine::DocumentBuild> build;

    void SetUp() override {
        ASSERT_TRUE(engine::ProjectLayers::Load());
        const Json document = Read(Bundle() / map / (map + ".scene.json"));
        ASSERT_TRUE(document.contains("objects"));
        Json kept = Json::array();
        for (const Json& object : document["objects"]) {
            const std::string name = object.value("name", "");
            if (name.starts_with("Level_") || name == "Islands" || name.starts_with("SpawnPoints_"))
                kept.push_back(object);
        }
        scene = engine::SceneManager::CreateScene(map);
        build = engine::DocumentBuilder::BeginScene(map, Json{{"objects", kept}}.dump(), scene);
        // A failed assertion leaves SetUp here, before the null pointer could be dereferenced
        // below.
        ASSERT_NE(build, nullptr);
        engine::DocumentBuilder::Finish(*build);
        t.Tick();
    }

    void TearDown() override {
        // The mesh data is reached through statics and not through the fixture, so it is removed
        // here to keep one map's mesh from answering the next map's paths.
        engine::NavMesh::RemoveAllNavMeshData();
        EXPECT_EQ(log.Errors(), 0) << log.Text();
    }

    // The child of the mode's root at index team is one side, and that side's children are its
    // points. An unknown mode gives an empty list, which the test refuses.
    std::vector<Vector3> TeamPoints(const std::string& mode, int team) const {
        std::vector<Vector3> points;
        for (const engine::GameObject* root : engine::DocumentBuilder::Roots(*build)) {
            if (root->name() != mode)
                continue;
            const engine::Transform* side = root->transform()->GetChild(team);
            for (int i = 0; i < side->childCount(); ++i)
                points.push_back(side->GetChild(i)->position());
        }
        return points;
    }
};

TEST_P(MapNavMeshContentTest, TheMapBuildsAMeshForTheWidestShipWithAPathFromEverySpawnToEveryEnemySpawn) {
    const std::map<std::string, engine::Bounds> bodies = ShipBodies();
    ASSERT_FALSE(bodies.empty());
    const engine::NavMeshBuildSettings settings = MapNavMesh::SettingsFor(bodies);
    // The radius is half the width, 16 / 2 = 8, so adding a wider ship to the bundle fails this
    // line.
    EXPECT_FLOAT_EQ(settings.agentRadius, 8) << "the widest ship is 16 across";
    ASSERT_TRUE(MapNavMesh::Build(*scene, bodies)) << log.Text();
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "[NavMesh] Built the navigation mesh of " + map + " in "))
        << log.Text();

    // The path query takes a mask with one bit per area, so an area index of 3 would become 8. The
    // remainder brings indexes from 32 up back within the width of an int.
    const int walkable = 1 << (engine::NavMesh::GetAreaFromName("Walkable") % 32);
    for (const char* mode : {"SpawnPoints_T", "SpawnPoints_D"}) {
        const std::vector<Vector3> own = TeamPoints(mode, 0);
        const std::vector<Vector3> enemies = TeamPoints(mode, 1);
        ASSERT_FALSE(own.empty() || enemies.empty()) << mode;
        for (const Vector3 from : own) {
            for (const Vector3 to : enemies) {
                engine::NavMeshPath path;
                EXPECT_TRUE(engine::NavMesh::CalculatePath(from, to, walkable, path));
                // The status is checked as well as the return value, so a path that stops short of
                // the enemy point fails.
                EXPECT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete)
                    << mode << ": (" << from.x << ", " << from.z << ") to (" << to.x << ", " << to.z << ")";
            }
        }
    }
}

// Range leaves out its end, so maps 1 to 6 run.
INSTANTIATE_TEST_SUITE_P(EveryMap, MapNavMeshContentTest, ::testing::Range(1, 7));

}  // namespace
