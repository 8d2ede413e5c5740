/*
 * Checks the packaged battle scenes against what the battle code looks up in them. Both tests take
 * the map names from the server's options file and read each map's scene JSON below the content
 * root. The first test looks at the JSON alone: bundle listing, object names, components and view
 * ids. The second builds just the spawn point object of a map into a live scene and asks it for
 * places through SpawnPoints, once for each mode. Expectations run under a scoped trace, so a
 * failure names the map it belongs to.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/base/EnumNames.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/BattleTestSupport.h"
#include "game/battle/vehicles/SpawnPoints.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"

namespace {

using Json = nlohmann::ordered_json;

const std::filesystem::path Root() {
    return engine::Content::Root();
}

// Parsing does not throw: an unopened file gives a null value and malformed text a discarded one.
// Both answer false to contains(), which is how the scene check below reports a missing or broken
// file.
Json Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    return file ? Json::parse(file, nullptr, false) : Json();
}

// The result points into the given object and is valid only while that JSON lives. The first
// component of the type wins; null means there is none.
const Json* Component(const Json& object, const std::string& type) {
    if (!object.contains("components"))
        return nullptr;
    for (const Json& component : object["components"])
        if (component.value("type", "") == type)
            return &component;
    return nullptr;
}

// The battle scene of every map the server lists, as its scene bundle in the package holds it.
class BattleContentTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;

    static std::vector<std::string> Maps() {
        std::vector<std::string> maps;
        const Json options = Read(Root() / "server" / "options.json");
        for (const Json& map : options["Maps"]) {
            const auto id = static_cast<MapId>(map["mapId"].get<int>());
            // No scene is looked for under the name random_map.
            if (id != MapId::random_map)
                maps.push_back(engine::EnumName(id));
        }
        return maps;
    }
};

TEST_F(BattleContentTest, EveryMapHasASceneBundleWithTheControllerTheEntryAndPlacesOfBothTeams) {
    const Json manifest = Read(Root() / "bundles" / "Android" / "Android" / "AssetBundleManifest.json");
    std::set<std::string> listed;
    for (const Json& bundle : manifest["bundles"])
        listed.insert(bundle["name"].get<std::string>());
    const std::vector<std::string> maps = Maps();
    // The list must hold exactly six maps besides random_map, so a change of the options file
    // needs a change here. Stopping on a mismatch also keeps an empty list from passing the loop
    // below with nothing checked.
    ASSERT_EQ(maps.size(), 6u);
    for (const std::string& map : maps) {
        SCOPED_TRACE(map);
        EXPECT_TRUE(listed.contains("deepreign/" + map));
        const Json scene = Read(Root() / "bundles" / "Android" / "deepreign" / map / (map + ".scene.json"));
        ASSERT_TRUE(scene.contains("objects"));
        std::set<std::string> objects;
        std::set<int> viewIds;
        for (const Json& object : scene["objects"]) {
            objects.insert(object.value("name", ""));
            if (const Json* view = Component(object, "NetworkView")) {
                const int id = (*view)["fields"]["viewId"].get<int>();
                // Views of players are numbered from their actor number times 1000, so 1000 would
                // already be in the range of actor 1; scene views have to stay within 1 to 999.
                EXPECT_TRUE(id >= 1 && id < 1000) << "a scene view";
                EXPECT_TRUE(viewIds.insert(id).second) << "scene view ids are unique";
            }
            const std::string name = object.value("name", "");
            const char* needs = name == "BattleController"       ? "NetworkView"
                                : name == "GameManager"          ? "GameManager"
                                : name == "BattleConnectManager" ? "Disconnect.BattleConnectManager"
                                : name == "BotDispatcher"        ? "BotDispatcher"
                                                                 : nullptr;
            // Objects with other names leave needs null and pass at once; the message is built
            // only on a failure, so a null text is not streamed.
            EXPECT_TRUE(needs == nullptr || Component(object, needs) != nullptr)
                << name << " needs " << needs;
        }
        for (const char* needed : {"SceneContext", "GameManager", "BattleController", "BotDispatcher",
                                   "SpawnPoints_T", "SpawnPoints_D"})
            EXPECT_TRUE(objects.contains(needed)) << needed;
    }
}

TEST_F(BattleContentTest, TheSpawnPointsOfEveryMapGiveEachTeamAPlace) {
    battle::testing::PastTheTutorial();
    GameData::gameModes = {GameData::GameMode::Deathmatch, GameData::GameMode::Team};
    for (const std::string& map : Maps()) {
        for (GameData::GameMode mode : {GameData::GameMode::Team, GameData::GameMode::Deathmatch}) {
            SCOPED_TRACE(map + " " + engine::EnumName(mode));
            GameData::SetMode(mode);
            const Json scene =
                Read(Root() / "bundles" / "Android" / "deepreign" / map / (map + ".scene.json"));
            const char* name = mode == GameData::GameMode::Team ? "SpawnPoints_T" : "SpawnPoints_D";
            const Json* registry = nullptr;
            for (const Json& object : scene["objects"])
                if (object["name"] == name)
                    registry = &object;
            // Stops before the pointer is dereferenced for the document below.
            ASSERT_NE(registry, nullptr);
            engine::Scene* places = engine::SceneManager::CreateScene(map + "_places");
            // The document holds this one object, which is why the first root further down is the
            // spawn registry.
            auto build =
                engine::DocumentBuilder::BeginScene(map, Json{{"objects", {*registry}}}.dump(), places);
            ASSERT_NE(build, nullptr);
            engine::DocumentBuilder::Finish(*build);
            engine::GameObject* object = engine::DocumentBuilder::Roots(*build).at(0);
            // Proves that the singleton is the component just built and not the one of the
            // previous pass.
            ASSERT_EQ(SpawnPoints::Instance(), object->GetComponent<SpawnPoints>());
            for (int team : {0, 1}) {
                engine::Transform* point = SpawnPoints::Instance()->GetRandomPoint(team);
                ASSERT_NE(point, nullptr) << "team " << team;
            }
            if (mode == GameData::GameMode::Team) {
                // Compares one random place of each team by z alone, so it samples the separation
                // and does not test every pair of places.
                EXPECT_NE(SpawnPoints::Instance()->GetRandomPoint(0)->position().z,
                          SpawnPoints::Instance()->GetRandomPoint(1)->position().z)
                    << "the teams start apart";
            }
            // The object goes, and a tick runs, before the next pass builds its own registry and
            // expects Instance() to be that one.
            engine::Object::Destroy(object);
            t.Tick();
        }
    }
    EXPECT_EQ(log.Errors(), 0) << log.Text();
}

}  // namespace
