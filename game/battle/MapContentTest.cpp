/*
 * Loads the shipped scene of each of the six battle maps in turn, rebuilds its map, level and
 * spawn point roots, and checks the registered Map against them. One engine and one log capture
 * serve the whole loop, so each pass has to clear its own objects away before the next map is
 * built. An error logged during any pass fails the check after the loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/Map.h"
#include "game/core/tools/MiscTools.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::Vector3;

Json Scene(const std::string& map) {
    std::ifstream file(std::filesystem::path(engine::Content::Root()) / "bundles" / "Android" / "deepreign" /
                       map / (map + ".scene.json"));
    // A missing file gives a null value and malformed text a discarded one, as exceptions are off.
    // Neither contains "objects", so both stop at the caller's assertion.
    return file ? Json::parse(file, nullptr, false) : Json();
}

// Every battle map's play area holds its spawn points where the edge grid does not show yet, and random
// ground points of the map lie on its ground inside the play area.
TEST(MapContentTest, EveryMapStartsItsShipsInsideTheGridAndOnItsGround) {
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    MiscTools::random->Seed(3);
    for (int number = 1; number <= 6; ++number) {
        const std::string map = "scnb_dr_map_0" + std::to_string(number);
        SCOPED_TRACE(map);
        const Json scene = Scene(map);
        ASSERT_TRUE(scene.contains("objects"));
        Json kept = Json::array();
        for (const Json& object : scene["objects"]) {
            const std::string name = object.value("name", "");
            if (name == "Map" || name.starts_with("Level_") || name.starts_with("SpawnPoints_"))
                kept.push_back(object);
        }
        // Exactly four roots must match the names above. As a fatal assertion inside the loop, a
        // mismatch also ends the test for the maps that follow.
        ASSERT_EQ(kept.size(), 4u);
        engine::Scene* part = engine::SceneManager::CreateScene(map + "_map");
        auto build = engine::DocumentBuilder::BeginScene(map, Json{{"objects", kept}}.dump(), part);
        ASSERT_NE(build, nullptr);
        engine::DocumentBuilder::Finish(*build);
        t.Tick();
        Map* registered = Map::Instance();
        ASSERT_NE(registered, nullptr);
        ASSERT_NE(Map::MapCenter(), nullptr);
        EXPECT_GT(registered->Offset(), 0.0f);

        const engine::GameObject* area = registered->transform()->Find("PlayArea")->gameObject();
        const engine::Bounds play = area->GetComponent<engine::Collider>()->bounds();
        for (const engine::GameObject* root : engine::DocumentBuilder::Roots(*build)) {
            if (!root->name().starts_with("SpawnPoints_"))
                continue;
            for (int team = 0; team < root->transform()->childCount(); ++team) {
                const engine::Transform* list = root->transform()->GetChild(team);
                for (int i = 0; i < list->childCount(); ++i) {
                    const Vector3 point = list->GetChild(i)->position();
                    EXPECT_TRUE(play.Contains(point)) << root->name() << " " << i;
                    // Offset is a squared distance, so no root is taken, and the grid's centre is
                    // assumed to be the origin. With an offset of 7000, a point at x = 80 passes
                    // (6400) and one at x = 84 fails (7056).
                    EXPECT_LT(point.x * point.x + point.z * point.z, registered->Offset())
                        << root->name() << " " << i;
                }
            }
        }
        for (int i = 0; i < 20; ++i) {
            const Vector3 ground = registered->FindRandomPointOnMap();
            EXPECT_NEAR(ground.y, 0.0f, 5e-3f) << "the ground's top";
            EXPECT_TRUE(play.Contains(ground));
        }
        // Only one Map can be registered at a time. One left over here would make the next pass's
        // Map report itself as a second instance, and that error would fail the final log check.
        for (engine::GameObject* root : engine::DocumentBuilder::Roots(*build))
            engine::Object::Destroy(root);
        t.Tick();
        EXPECT_EQ(Map::Instance(), nullptr);
    }
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
