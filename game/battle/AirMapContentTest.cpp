/*
 * Checks the content of the flying titles' battle maps against what the battle code expects of it.
 * For each map the fixture reads the scene document, builds a scene from a chosen set of its root
 * objects, and afterwards destroys it and fails on any logged error. The parameterised tests cover
 * the title's settings and bundles, the nested map boxes with the places inside them, the terrain
 * or asteroids, and the helicopters' flight surface and walls. A separate test at the end checks
 * the navigation mesh settings without building a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Content.h"
#include "engine/assets/ProjectLayers.h"
#include "engine/base/EnumNames.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "engine/object/GameObject.h"
#include "engine/object/LayerMask.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Document.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"
#include "game/battle/Map.h"
#include "game/battle/base/MapNavMesh.h"
#include "game/data/MapId.h"
#include "game/data/Titles.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::Vector3;

// The kind selects the expectations: helicopters need a flight surface, walls and a navigation
// mesh; the space ship needs asteroids and has neither ground nor sea; aircraft have the coast
// without a mesh.
enum class Kind { Aircraft, Helicopter, Spaceship };

// One map under test. The folder is both the bundle directory and the test's name suffix, the
// scene must equal the MapId's enum name, and radar is the maxVisibleDistance expected of the
// map's RadarController.
struct AirMap {
    Game title;
    const char* folder;
    const char* scene;
    Kind kind;
    float radar;
};

// GoogleTest finds this function through the argument's namespace, so it has to stay beside
// AirMap. A failure then reads "skylancer/scnb_sl_coast" instead of a dump of bytes.
void PrintTo(const AirMap& map, std::ostream* out) {
    *out << map.folder << "/" << map.scene;
}

const AirMap kAirMaps[] = {
    {Game::CloudDuelist, "cloudduelist", "scnb_cd_island", Kind::Aircraft, 800},
    {Game::SkyLancer, "skylancer", "scnb_sl_coast", Kind::Aircraft, 800},
    {Game::RotorQuarrel, "rotorquarrel", "scnb_rq_1", Kind::Helicopter, 150},
    {Game::HoverLance, "hoverlance", "scnb_hl_1", Kind::Helicopter, 150},
    {Game::OrbitLynx, "orbitlynx", "scnb_ol_aurora", Kind::Spaceship, 600},
};

// A helicopter 8 m wide, 4 m tall and 14 m long.
const std::map<std::string, engine::Bounds> kHelicopterBodies = {
    {"01_RQ_battle", engine::Bounds(Vector3(), Vector3(8, 4, 14))}};

// Metres above the ground or the sea, whichever is higher. The tests allow 15 either way, so 25 to
// 55 passes.
constexpr float kFlightHeight = 40;

std::filesystem::path Content() {
    return std::filesystem::path(engine::Content::Root());
}

// Does not throw on bad input: a file that cannot be opened gives a null value and a malformed one
// a discarded value. Both fail the contains checks that the callers assert next.
Json Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return in ? Json::parse(in, nullptr, false) : Json();
}

// Visits a node before its children, depth first. A node without "children" ends the descent
// through the empty default array. The nodes must be JSON objects, since value throws on anything
// else.
void EachNode(const Json& object, const std::function<void(const Json&)>& visit) {
    visit(object);
    for (const Json& child : object.value("children", Json::array()))
        EachNode(child, visit);
}

// The map's ground or space, its places and its boxes, in a scene of their own.
class AirMapContentTest : public ::testing::TestWithParam<AirMap> {
protected:
    // The first member, so that the engine exists before the scene is built and is destroyed after
    // the other members.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    // The whole document, although only part of it is built: the component types and the radar
    // distance are checked over all its nodes.
    Json document;
    engine::Scene* scene = nullptr;
    std::unique_ptr<engine::DocumentBuild> build;
    int groundMask = 0;

    void SetUp() override {
        // The layers must be loaded before GetMask, which resolves layer names.
        ASSERT_TRUE(engine::ProjectLayers::Load());
        groundMask = engine::LayerMask::GetMask({"Terrain", "Water"});
        const std::string map = GetParam().scene;
        document = Read(Content() / "bundles" / "Android" / GetParam().folder / map / (map + ".scene.json"));
        ASSERT_TRUE(document.contains("objects"));
        // Only the roots named here are built. A check that needs another root has to add its name
        // to this list, or Root returns null for it.
        Json kept = Json::array();
        for (const Json& object : document["objects"]) {
            const std::string name = object.value("name", "");
            if (name == "Terrain" || name == "Sea" || name == "SeaLevel" || name == "FlightSurface" ||
                name == "FlightRim" || name == "Walls" || name == "Asteroids" || name == "Map" ||
                name == "BonusPoints" || name.starts_with("SpawnPoints_"))
                kept.push_back(object);
        }
        scene = engine::SceneManager::CreateScene(map);
        build = engine::DocumentBuilder::BeginScene(map, Json{{"objects", kept}}.dump(), scene);
        ASSERT_NE(build, nullptr);
        // The build is completed before the first tick, so the components start with the whole
        // scene in place.
        engine::DocumentBuilder::Finish(*build);
        t.Tick();
    }

    void TearDown() override {
        // The mesh data is global: left behind, a helicopter map's mesh would make HasData true in
        // the next test.
        engine::NavMesh::RemoveAllNavMeshData();
        // The build is null when SetUp stopped early, because TearDown runs even after a fatal
        // failure there.
        if (build) {
            for (engine::GameObject* root : engine::DocumentBuilder::Roots(*build))
                engine::Object::Destroy(root);
            // Destruction is queued, so a tick is needed to carry it out before the log is judged.
            t.Tick();
        }
        // An error logged at any time while the map was built, tested or destroyed fails the test,
        // even if its own checks passed.
        EXPECT_EQ(log.Errors(), 0) << log.Text();
    }

    // Searches the built roots only, not their children, and gives null for a name that the
    // document lacks or that SetUp did not keep.
    engine::GameObject* Root(const std::string& name) const {
        for (engine::GameObject* root : engine::DocumentBuilder::Roots(*build))
            if (root->name() == name)
                return root;
        return nullptr;
    }

    // A registry has one child per team, named "0" or "1", and the points are that child's
    // children. A registry or team that is absent gives an empty list, which the size check in
    // SpawnPoints reports.
    std::vector<const engine::Transform*> Points(const std::string& registry, int team) const {
        std::vector<const engine::Transform*> points;
        const engine::GameObject* root = Root(registry);
        const engine::Transform* list = root ? root->transform()->Find(std::to_string(team)) : nullptr;
        for (int i = 0; list && i < list->childCount(); ++i)
            points.push_back(list->GetChild(i));
        return points;
    }

    // Two registries of two teams with 8 points each make 32. The check is an EXPECT because
    // GoogleTest's fatal assertions work only in functions that return void.
    std::vector<const engine::Transform*> SpawnPoints() const {
        std::vector<const engine::Transform*> all;
        for (const char* registry : {"SpawnPoints_T", "SpawnPoints_D"})
            for (int team : {0, 1}) {
                const std::vector<const engine::Transform*> points = Points(registry, team);
                EXPECT_EQ(points.size(), 8U) << registry << " " << team;
                all.insert(all.end(), points.begin(), points.end());
            }
        return all;
    }

    // The ground or the sea under a place, whichever is higher.
    float GroundBelow(Vector3 at) const {
        // The ray starts 500 m above the place and is 2000 m long, so a place at 40 m is probed
        // from 540 down to -1460. Starting above also finds ground that rises over the place
        // itself. Water is in the mask, so over the sea the ray stops at its surface and not at
        // the sea floor.
        engine::RaycastHit hit;
        EXPECT_TRUE(
            engine::Physics::Raycast(at + Vector3::up() * 500, Vector3::down(), hit, 2000, groundMask))
            << at.x << ", " << at.z;
        return hit.point.y;
    }
};

TEST_P(AirMapContentTest, TheMapIsListedAndItsTitlesOptionsNameItsVehiclesAndFlyingWeapons) {
    // The settings file is named after the title's enumerator, so renaming the enumerator without
    // the file fails here.
    const Json patch = Read(Content() / "server" / "titles" / (engine::EnumName(GetParam().title) + ".json"));
    ASSERT_TRUE(patch.contains("Maps"));
    // The space ship's training battle has a map of its own, never offered for a battle.
    const bool space = GetParam().kind == Kind::Spaceship;
    // The coast titles list a single map that also serves as the tutorial. The space title lists
    // two: the battle map, which is enabled and no tutorial, and the tutorial map, which is
    // disabled.
    ASSERT_EQ(patch["Maps"].size(), space ? 2U : 1U);
    EXPECT_EQ(engine::EnumName(static_cast<MapId>(patch["Maps"][0]["mapId"].get<int>())), GetParam().scene);
    EXPECT_TRUE(patch["Maps"][0]["isEnabled"].get<bool>());
    EXPECT_EQ(patch["Maps"][0]["tutorMap"].get<bool>(), !space);
    if (space) {
        EXPECT_EQ(engine::EnumName(static_cast<MapId>(patch["Maps"][1]["mapId"].get<int>())), "scnb_ol_tutorial");
        EXPECT_FALSE(patch["Maps"][1]["isEnabled"].get<bool>());
        EXPECT_TRUE(patch["Maps"][1]["tutorMap"].get<bool>());
        EXPECT_TRUE(std::filesystem::exists(Content() / "bundles" / "Android" / "orbitlynx" / "scnb_ol_tutorial" /
                                            "scnb_ol_tutorial.scene.json"));
    }
    // A bot needs its kind's bot controller; the space ship's battles are players only.
    const char* botController =
        GetParam().kind == Kind::Aircraft ? "AircraftBotController" : "HelicopterBotController";
    // A settings file without isBotsEnabled counts as having bots, so the space title has to
    // switch them off explicitly. For the other kinds the expected value follows the program: bots
    // are on exactly when their controller is registered as a component.
    EXPECT_EQ(patch["BotSettings"].value("isBotsEnabled", true),
              GetParam().kind != Kind::Spaceship && engine::ComponentRegistry::Find(botController) != nullptr)
        << botController;
    EXPECT_EQ(patch["GameData"]["normDamageRatio"].get<float>(), 1);
    EXPECT_GE(patch["GameData"]["maxPlayers"].get<int>(), 16) << "eight a team";
    ASSERT_GE(patch["TanksData"]["tanks"].size(), 2U);

    // Indexed by name. A weapon the settings lack turns into a null entry on lookup, and reading a
    // number from it throws, which also fails the test.
    std::map<std::string, Json> weapons;
    for (const Json& item : patch["TanksData"]["nonConsumables"])
        weapons[item["name"].get<std::string>()] = item;
    EXPECT_EQ(weapons["air_turn"]["reloadTime"].get<int>(), 10) << "the turn-around's reload";
    EXPECT_EQ(weapons["guided_missile"]["id"].get<int>(), 2);
    EXPECT_EQ(weapons["guided_missile"]["captureTime"].get<float>(), 4);
    for (const char* name : {"guided_missile", "flare_regular", "rocket_regular"})
        EXPECT_GT(weapons[name]["interceptionProbability"].get<float>(), 0) << name;

    std::map<int, Json> consumables;
    for (const Json& item : patch["TanksData"]["consumables"])
        consumables[item["id"].get<int>()] = item;
    const bool helicopter = GetParam().kind == Kind::Helicopter;
    if (GetParam().kind == Kind::Aircraft || helicopter) {
        ASSERT_TRUE(consumables.contains(8)) << "the first alarm button's flare";
        EXPECT_EQ(consumables[8]["prefabName"], helicopter ? "Shell_Flare" : "FlareSL");
        EXPECT_GT(consumables[8]["item"]["interceptionProbability"].get<float>(), 0);
    }
    // The comparison works both ways: the helicopter titles and SkyLancer must have consumable 20,
    // and the other titles must not. The contains check has to come before any lookup by that key,
    // because operator[] would insert it.
    const bool superWeapon = helicopter || GetParam().title == Game::SkyLancer;
    EXPECT_EQ(consumables.contains(20), superWeapon);
    if (superWeapon) {
        EXPECT_TRUE(consumables[20]["isSuperWeapon"].get<bool>());
        EXPECT_EQ(consumables[20]["prefabName"], "Shell_Missile_ATGW");
        EXPECT_GT(consumables[20]["item"]["captureTime"].get<float>(), 0);
    }
    if (GetParam().kind == Kind::Spaceship) {
        EXPECT_EQ(consumables[4]["prefabName"], "Landmine");
    }

    std::set<std::string> listed;
    // The manifest names bundles as folder/bundle, so the names below are joined with the title's
    // folder.
    const Json manifest = Read(Content() / "bundles" / "Android" / "Android" / "AssetBundleManifest.json");
    for (const Json& bundle : manifest["bundles"])
        listed.insert(bundle["name"].get<std::string>());
    const std::string folder = GetParam().folder;
    // The last name takes the two letters after "scnb_": "scnb_cd_island" gives "cd" and so
    // "scnh_cd_standart". A scene name of another pattern would break this derivation.
    for (const std::string& bundle :
         {std::string(GetParam().scene), std::string("minimap"), std::string("other"),
          "scnh_" + std::string(GetParam().scene).substr(5, 2) + "_standart"})
        EXPECT_TRUE(listed.contains(folder + "/" + bundle)) << bundle;

    // What the naval map names the program loads; the rest must be registered here.
    std::set<std::string> known;
    const Json naval = Read(Content() / "bundles" / "Android" / "deepreign" / "scnb_dr_map_01" /
                            "scnb_dr_map_01.scene.json");
    for (const Json& object : naval["objects"])
        EachNode(object, [&](const Json& node) {
            for (const Json& component : node.value("components", Json::array()))
                known.insert(component.value("type", ""));
        });
    // Stays at -1 if no node has a RadarController, which matches none of the expected distances.
    float radar = -1;
    for (const Json& object : document["objects"])
        EachNode(object, [&](const Json& node) {
            for (const Json& component : node.value("components", Json::array())) {
                const std::string type = component.value("type", "");
                // A component type passes if the naval map uses it or if this test program has it
                // registered. A type that is neither, such as a misspelt one, is reported by name.
                EXPECT_TRUE(known.contains(type) || engine::ComponentRegistry::Find(type) != nullptr) << type;
                if (type == "RadarController")
                    radar = component["fields"]["maxVisibleDistance"].get<float>();
            }
        });
    EXPECT_EQ(radar, GetParam().radar) << "the flying vehicles' aim distance follows it";
}

// The three boxes nest round the centre; the playable one is a standing capsule, whose centre and radius
// also set the altitude scale; every spawn and bonus place lies inside the warning box, in the air, and
// each spawn faces into the map.
TEST_P(AirMapContentTest, ThePlacesAreInTheAirInsideTheNestedBoxes) {
    ASSERT_NE(Map::Instance(), nullptr);
    // The boxes are looked up for this title before the checks below read them from Map's static
    // getters.
    Map::Instance()->FindOutOfMapObjects(GetParam().title);
    ASSERT_NE(Map::OutOfMapWarningCol(), nullptr);
    ASSERT_NE(Map::OutOfMapRespawnCol(), nullptr);
    // The cast gives null both for an absent box and for another collider shape, so the assertion
    // covers the two at once.
    const auto* play = dynamic_cast<const engine::CapsuleCollider*>(Map::OutOfMapCol());
    ASSERT_NE(play, nullptr) << "the instruments read the playable box as a capsule";
    // Direction 1 is the y axis: the capsule stands upright.
    EXPECT_EQ(play->direction(), 1);
    const engine::Bounds warning = Map::OutOfMapWarningCol()->bounds();
    const engine::Bounds playable = play->bounds();
    const engine::Bounds respawn = Map::OutOfMapRespawnCol()->bounds();
    // From inside out the order is warning, playable, respawn. Contains alone would accept boxes
    // of equal size, so the two strict comparisons also require room on the low x and the high z
    // side. These are axis-aligned bounds, so the capsule's round ends are not considered here.
    for (const auto& [inner, outer] : {std::pair{warning, playable}, std::pair{playable, respawn}}) {
        EXPECT_TRUE(outer.Contains(inner.min()));
        EXPECT_TRUE(outer.Contains(inner.max()));
        EXPECT_LT(outer.min().x, inner.min().x);
        EXPECT_GT(outer.max().z, inner.max().z);
    }
    // The map's centre is the capsule's own position, so moving the playable box moves the centre
    // that the spawns are checked against below.
    EXPECT_EQ(Map::MapCenterPos(), play->transform()->position());
    EXPECT_TRUE(warning.Contains(Map::MapCenterPos()));
    EXPECT_LT(warning.min().y, 0) << "the sea and the ground lie inside";

    std::vector<const engine::Transform*> places = SpawnPoints();
    const engine::GameObject* bonus = Root("BonusPoints");
    ASSERT_NE(bonus, nullptr);
    EXPECT_GE(bonus->transform()->childCount(), 4);
    for (int i = 0; i < bonus->transform()->childCount(); ++i)
        places.push_back(bonus->transform()->GetChild(i));
    const bool helicopter = GetParam().kind == Kind::Helicopter;
    for (const engine::Transform* place : places) {
        const Vector3 at = place->position();
        // Names the registry's child and the place in every failure of this turn, since the checks
        // below do not print it themselves.
        SCOPED_TRACE(place->parent()->gameObject()->name() + "/" + place->gameObject()->name());
        EXPECT_TRUE(warning.Contains(at));
        if (GetParam().kind == Kind::Spaceship) {
            // No collider on the terrain layer may lie within 60 m of a place in space. The turn
            // ends here because there is no ground, and GroundBelow would report a failed ray.
            EXPECT_TRUE(
                engine::Physics::OverlapSphere(at, 60, engine::LayerMask::GetMask({"Terrain"})).empty())
                << "clear of the asteroids";
            continue;
        }
        // Measured from sea level at least: where the ground hit lies at -30, a place at 45 has a
        // clearance of 45 and not 75.
        const float clearance = at.y - std::max(GroundBelow(at), 0.0F);
        if (helicopter) {
            EXPECT_NEAR(clearance, kFlightHeight, 15) << "at the flight height";
        } else {
            EXPECT_GT(clearance, 100);
        }
    }
    for (const engine::Transform* place : SpawnPoints()) {
        // The direction to the centre is flattened, so differing heights do not matter. The dot
        // product of 0.99 allows about 8 degrees off the centre, and a pitched nose uses up part
        // of that.
        Vector3 in = Map::MapCenterPos() - place->position();
        in.y = 0;
        EXPECT_GT(Vector3::Dot(place->forward(), in.normalized()), 0.99F) << place->gameObject()->name();
    }
}

// The coast's maps mark sea level for the altitude instruments; space has neither ground nor sea, only
// asteroids on the terrain layer that shots and bodies meet.
TEST_P(AirMapContentTest, TheCoastHasTerrainAndSeaLevelAndSpaceItsAsteroids) {
    const bool space = GetParam().kind == Kind::Spaceship;
    // Comparing with space checks both directions: the object must exist on the coast and must be
    // absent in space.
    EXPECT_EQ(Root("Terrain") == nullptr, space);
    EXPECT_EQ(Root("Sea") == nullptr, space);
    const engine::GameObject* level = engine::GameObject::FindWithTag("ForAltitudeFromSeaLevel");
    EXPECT_EQ(level == nullptr, space);
    if (level != nullptr) {
        EXPECT_EQ(level->transform()->position().y, 0);
    }
    const engine::GameObject* asteroids = Root("Asteroids");
    // Fatal, because the asteroids are dereferenced below.
    ASSERT_EQ(asteroids != nullptr, space);
    if (space) {
        ASSERT_GE(asteroids->transform()->childCount(), 20);
        // The layer and the collider are required on the direct children themselves; a collider on
        // a deeper node would not count.
        for (int i = 0; i < asteroids->transform()->childCount(); ++i) {
            const engine::GameObject* rock = asteroids->transform()->GetChild(i)->gameObject();
            EXPECT_EQ(rock->layer(), engine::LayerMask::NameToLayer("Terrain")) << rock->name();
            EXPECT_NE(rock->GetComponent<engine::MeshCollider>(), nullptr) << rock->name();
        }
        return;
    }
    const auto* ground = Root("Terrain")->GetComponent<engine::MeshCollider>();
    ASSERT_NE(ground, nullptr);
    // The coast titles share this one terrain mesh, which is why a single set of heights holds for
    // all of them: the top between 140 and 160, the lowest point below -20.
    EXPECT_EQ(ground->mesh(), "Common/Maps/Air01/Terrain");
    EXPECT_NEAR(ground->bounds().max().y, 150, 10) << "hills to about 150 m";
    EXPECT_LT(ground->bounds().min().y, -20) << "the sea floor";
    EXPECT_EQ(Root("Sea")->layer(), engine::LayerMask::NameToLayer("Water"));
}

// A helicopter flies at the height of its mesh: the mesh is the flight surface above the ground, found from
// every spawn point within the 150 m the helicopter looks; by the walls round the map it is the low-priority
// rim. The surface itself meets nothing, and the warplanes and the space ship have no mesh.
TEST_P(AirMapContentTest, HelicoptersFlyOnASurfaceAboveTheGroundBetweenWalls) {
    const bool helicopter = GetParam().kind == Kind::Helicopter;
    // Build has to succeed for every title, including those without a mesh; for them it must leave
    // no data behind, which the next check confirms.
    ASSERT_TRUE(MapNavMesh::Build(*scene, kHelicopterBodies, GetParam().title)) << log.Text();
    EXPECT_EQ(engine::NavMesh::HasData(), helicopter);
    EXPECT_EQ(Root("Walls") != nullptr, helicopter);
    EXPECT_EQ(Root("FlightSurface") != nullptr, helicopter);
    if (!helicopter)
        return;
    // Turns an area's index into its mask bit, so index 0 gives 1 and index 3 gives 8.
    const int walkable = 1 << (engine::NavMesh::GetAreaFromName("Walkable") % 32);
    const int low = 1 << (engine::NavMesh::GetAreaFromName("LowPriorityZone") % 32);
    for (const engine::Transform* place : SpawnPoints()) {
        SCOPED_TRACE(place->gameObject()->name());
        engine::NavMeshHit hit;
        // Fatal, because the hit position is used in the next check. The search accepts walkable
        // area only, so a spawn with nothing but rim within 150 m fails.
        ASSERT_TRUE(engine::NavMesh::SamplePosition(place->position(), hit, 150, walkable));
        EXPECT_NEAR(hit.position.y - std::max(GroundBelow(hit.position), 0.0F), kFlightHeight, 15);
    }
    // One probe of the mesh: a position, the areas it may find and whether it should find any.
    struct Case {
        const char* where;
        Vector3 at;
        int mask;
        bool found;
    };
    // The height for the probes by the wall. The centre needs its own height because the 20 m
    // search radius used below would not reach the surface over the hill from 40 m.
    const float y = kFlightHeight;
    // Over the island's top the surface is some 180 m up.
    for (const Case& c : {Case{"centre, walkable", Vector3(0, 180, 0), walkable, true},
                          Case{"centre, rim only", Vector3(0, 180, 0), low, false},
                          Case{"by the north wall, rim", Vector3(0, y, 870), low, true},
                          Case{"by the north wall, walkable", Vector3(0, y, 870), walkable, false},
                          Case{"beyond the wall", Vector3(0, y, 960), walkable | low, false}}) {
        // The small radius keeps the answers local. At z 870 only rim is found, so the two areas
        // are told apart there, and the probe at z 960 would succeed only if the mesh came within
        // 20 m of it, beyond the wall.
        engine::NavMeshHit hit;
        EXPECT_EQ(engine::NavMesh::SamplePosition(c.at, hit, 20, c.mask), c.found) << c.where;
    }

    const engine::Transform* walls = Root("Walls")->transform();
    ASSERT_EQ(walls->childCount(), 4);
    for (int i = 0; i < walls->childCount(); ++i) {
        const engine::GameObject* wall = walls->GetChild(i)->gameObject();
        EXPECT_EQ(wall->layer(), engine::LayerMask::NameToLayer("OutOfMap")) << wall->name();
        // The walls must be solid colliders, not triggers, as they are what holds a helicopter
        // inside.
        EXPECT_FALSE(wall->GetComponent<engine::Collider>()->isTrigger()) << wall->name();
    }
    // Includes each layer against itself. Ignored collision concerns bodies only: rays with these
    // layers in their mask still find the surface.
    for (const char* layer : {"FlightSurface", "FlightRim"})
        for (const char* other : {"Default", "Player", "Enemy", "Bot1", "Terrain", layer})
            EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(engine::LayerMask::NameToLayer(layer),
                                                                 engine::LayerMask::NameToLayer(other)))
                << layer << " meets " << other;
    engine::RaycastHit hit;
    // The ray falls from 400 m at the centre, through the flight surface at some 180 m, whose
    // layers are not in this mask, and must end on the terrain.
    ASSERT_TRUE(engine::Physics::Raycast(Vector3(0, 400, 0), Vector3::down(), hit, 1000,
                                         engine::LayerMask::GetMask({"Terrain", "OutOfMap"})));
    EXPECT_EQ(hit.collider->gameObject(), Root("Terrain"))
        << "the helicopter's obstacle mask sees the ground";
}

// A helicopter slides along what its obstacle ray meets on "Terrain" and "OutOfMap": anywhere over the map at
// its flight height that is the walls alone, never the warplanes' boxes, which a helicopter by the walls or
// low under the capsule's round end is outside of and which would hold it off from the middle.
TEST_P(AirMapContentTest, AHelicopterMeetsOnlyTheWallsWhereverItFlies) {
    // The other kinds have no walls, so for them the test passes without checking anything.
    if (GetParam().kind != Kind::Helicopter)
        return;
    // Two separate masks: the surface mask finds the height to fly at, the obstacle mask finds
    // what would stop the helicopter there.
    const int obstacles = engine::LayerMask::GetMask({"Terrain", "OutOfMap"});
    const int surface = engine::LayerMask::GetMask({"FlightSurface", "FlightRim"});
    constexpr float reach = 10;
    const engine::Transform* walls = Root("Walls")->transform();
    int rays = 0;
    // Both axes take 36 values, from -895 to 855 in steps of 50, which makes 1296 positions.
    for (float x = -895; x <= 895; x += 50) {
        for (float z = -895; z <= 895; z += 50) {
            engine::RaycastHit below;
            // Fatal, because the flying height is taken from the hit. It also proves that the
            // surface and its rim have no hole at any grid position.
            ASSERT_TRUE(engine::Physics::Raycast(Vector3(x, 500, z), Vector3::down(), below, 1000, surface))
                << x << ", " << z;
            // Lifted one metre off the surface, so the horizontal rays start clear of it.
            const Vector3 at = below.point + Vector3::up();
            for (int k = 0; k < 8; ++k) {
                // Eight headings 45 degrees apart, starting along +z; k = 2 gives 90 degrees and
                // so the direction +x.
                const float a = static_cast<float>(k) * 45 * engine::Mathf::Deg2Rad;
                engine::RaycastHit hit;
                ++rays;
                // Meeting nothing within 10 m is fine; only what is hit has to be one of the
                // walls.
                if (!engine::Physics::Raycast(at, Vector3(std::sin(a), 0, std::cos(a)), hit, reach,
                                              obstacles))
                    continue;
                // Compares the parent with the "Walls" root, so a hit on the terrain or on one of
                // the map's boxes fails and is named together with position and heading.
                EXPECT_EQ(hit.collider->transform()->parent(), walls)
                    << "from (" << at.x << ", " << at.y << ", " << at.z << ") heading " << k * 45
                    << " the ray meets " << hit.collider->gameObject()->name();
            }
        }
    }
    // 1296 positions with 8 headings make 10368 rays. The bound guards against a changed grid that
    // would let the test pass while checking little.
    EXPECT_GT(rays, 10000);
}

INSTANTIATE_TEST_SUITE_P(EveryFlyingTitle, AirMapContentTest, ::testing::ValuesIn(kAirMaps),
                         [](const ::testing::TestParamInfo<AirMap>& info) {
                             // The suffix has to be unique and made of letters, digits or
                             // underscores. The folder names fulfil this as long as no folder
                             // appears twice in kAirMaps.
                             return std::string(info.param.folder);
                         });

// Helicopters plan over the flight surface with its rim in an area of its own; the coarse cells hold a
// gently rolling surface whatever the bodies.
TEST(MapNavMeshSettingsTest, HelicoptersWalkTheFlightSurfaceAndItsRimAndOtherFlyersHaveNoMesh) {
    // This test has no fixture, so it loads the layers itself before using their names.
    ASSERT_TRUE(engine::ProjectLayers::Load());
    for (const Game title : {Game::RotorQuarrel, Game::HoverLance}) {
        SCOPED_TRACE(engine::EnumName(title));
        EXPECT_TRUE(MapNavMesh::HasMesh(title));
        const engine::NavMeshBuildSettings settings = MapNavMesh::SettingsFor(kHelicopterBodies, title);
        EXPECT_EQ(settings.walkableLayers, engine::LayerMask::GetMask({"FlightSurface", "FlightRim"}));
        EXPECT_EQ(settings.walkableArea, engine::NavMesh::GetAreaFromName("Walkable"));
        // Only the rim is given an area of its own; the flight surface falls under walkableArea.
        // That difference lets a path search prefer the middle over the strip by the walls.
        const std::map<int, int> rim = {{engine::LayerMask::NameToLayer("FlightRim"),
                                         engine::NavMesh::GetAreaFromName("LowPriorityZone")}};
        EXPECT_EQ(settings.layerAreas, rim);
        // No layer cuts holes into the mesh: it is built from the flight surface and its rim
        // alone.
        EXPECT_EQ(settings.obstacleLayers, 0);
        // The body is 8 m wide and 14 m long, and the radius is half the width, 4, not half the
        // length, 7.
        EXPECT_FLOAT_EQ(settings.agentRadius, 4) << "the widest body's half";
        EXPECT_FLOAT_EQ(settings.cellSize, MapNavMesh::FLIGHT_CELL);
    }
    for (const Game title : {Game::CloudDuelist, Game::SkyLancer, Game::OrbitLynx})
        EXPECT_FALSE(MapNavMesh::HasMesh(title)) << engine::EnumName(title);
    // Two titles outside this file's list that do have a mesh, so HasMesh is not simply true for
    // helicopters alone.
    EXPECT_TRUE(MapNavMesh::HasMesh(Game::DeepReign));
    EXPECT_TRUE(MapNavMesh::HasMesh(Game::Velmora));
}

}  // namespace
