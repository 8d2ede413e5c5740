/*
 * Checks that the shipped content of the ground titles fits the code that loads it. For each row
 * of the map table, the fixture reads a scene document, builds a chosen part of it in a live scene
 * and lets one frame pass; the tests then probe that scene with rays, nav mesh queries and the
 * statics of Map and MapZones. The plain tests build no scene: they compare the titles' options
 * and translations as JSON, or look at the nav mesh settings alone. Layers, nav mesh data and the
 * registered Map are shared by the whole process, so SetUp loads the layers first and TearDown
 * clears the scene and mesh between cases.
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
#include "game/battle/base/MapZones.h"
#include "game/battle/props/TriggerByTag.h"
#include "game/data/GameData.h"
#include "game/data/MapId.h"
#include "game/data/Titles.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::Vector3;

// One ground title's map. The folder and scene together give the path of its document, so
// "velmora" and "scnb_vm_1" lead to velmora/scnb_vm_1/scnb_vm_1.scene.json. The scene must also be
// spelled like its MapId enumerator, and the folder doubles as the test case's name.
struct LandMap {
    Game title;
    const char* folder;
    const char* scene;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in LandMap's namespace.
// Without it a failing case would show the struct as raw bytes.
void PrintTo(const LandMap& map, std::ostream* out) {
    *out << map.folder << "/" << map.scene;
}

// A row added here runs through all tests of LandMapContentTest and through the ground half of the
// nav mesh settings test.
const LandMap kLandMaps[] = {
    {Game::Velmora, "velmora", "scnb_vm_1"},
    {Game::GrimHammer, "grimhammer", "scnb_gh_arizona"},
    {Game::BeastQuarrels, "beastquarrels", "scnb_bq_01"},
    {Game::RumbleDash, "rumbledash", "scnb_rd_arena"},
    {Game::CinderVale, "cindervale", "Battle_PowerPlant"},
    {Game::NovaRidge, "novaridge", "scnb_mars"},
    {Game::JollyGrove, "jollygrove", "scnb_farm"},
};

// A tank of the ground titles: 3.6 m wide, 2.4 m tall, 7 m long.
const std::map<std::string, engine::Bounds> kTankBodies = {
    {"07_VM_battle", engine::Bounds(Vector3(), Vector3(3.6F, 2.4F, 7))},
    {"01_VM_battle", engine::Bounds(Vector3(), Vector3(3.2F, 2.2F, 6))}};

std::filesystem::path Android() {
    return std::filesystem::path(engine::Content::Root()) / "bundles" / "Android";
}

// Does not throw on bad input. A file that can't be opened gives a null value and malformed text
// gives a discarded one; neither is an object nor contains any key, so the callers' asserts on
// is_object() or contains() catch both cases.
Json Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return in ? Json::parse(in, nullptr, false) : Json();
}

// Walks depth first: an object's own components come before those of its children. A missing array
// counts as empty and a component without a type is visited as an empty name. The object itself
// must be a JSON object, since value() throws on other kinds.
void EachComponentType(const Json& object, const std::function<void(const std::string&)>& visit) {
    for (const Json& component : object.value("components", Json::array()))
        visit(component.value("type", ""));
    for (const Json& child : object.value("children", Json::array()))
        EachComponentType(child, visit);
}

// The ground, its obstacles, the places and the map's bounds of each ground title's map, in a scene of their
// own.
class LandMapContentTest : public ::testing::TestWithParam<LandMap> {
protected:
    // Declared first, so it is constructed before the other members and destroyed after them; the
    // log capture and the document build go away while the engine still exists.
    engine::testing::TestEngine t;
    engine::testing::LogCapture log;
    // The whole scene document, including the roots that are not built, so that a test can check
    // names and component types across the full map.
    Json document;
    engine::Scene* scene = nullptr;
    std::unique_ptr<engine::DocumentBuild> build;
    // The layer mask of "Terrain", which the ground and the rocks share. A ray with this mask can
    // therefore stop on either, and a test that wants the ground itself has to compare the
    // collider.
    int terrainMask = 0;

    void SetUp() override {
        // The layer names must be loaded before GetMask looks one of them up.
        ASSERT_TRUE(engine::ProjectLayers::Load());
        terrainMask = engine::LayerMask::GetMask({"Terrain"});
        const std::string map = GetParam().scene;
        document = Read(Android() / GetParam().folder / map / (map + ".scene.json"));
        ASSERT_TRUE(document.contains("objects"));
        // Just the roots these tests look at are built. The battle's controllers, camera and the
        // like stay in the document and don't run here. A root that a new test needs in the scene
        // must be added to this condition, or Root() returns null for it.
        Json kept = Json::array();
        for (const Json& object : document["objects"]) {
            const std::string name = object.value("name", "");
            if (name == "Terrain" || name == "Rocks" || name == "Buildings" || name == "Map" ||
                name == "BonusPoints" || name == "MapZones" || name == "Covers" ||
                name.starts_with("SpawnPoints_"))
                kept.push_back(object);
        }
        scene = engine::SceneManager::CreateScene(map);
        build = engine::DocumentBuilder::BeginScene(map, Json{{"objects", kept}}.dump(), scene);
        ASSERT_NE(build, nullptr);
        engine::DocumentBuilder::Finish(*build);
        // Map::Start works out the edge grid's offset, which the test of the places reads without
        // calling Start itself, so a frame has to pass before the test body runs.
        t.Tick();
    }

    // Runs even when an assert in SetUp failed, which is why the build may still be null here.
    void TearDown() override {
        // Nav mesh data belongs to the engine, not to the scene. Left in place, it would answer
        // the next map's queries with this map's ground.
        engine::NavMesh::RemoveAllNavMeshData();
        if (build) {
            for (engine::GameObject* root : engine::DocumentBuilder::Roots(*build))
                engine::Object::Destroy(root);
            // The frame lets the removal of the objects play out before the log is judged, so
            // errors logged while they go away count too.
            t.Tick();
        }
        // Any error logged since the fixture was made fails the test, for example the one
        // Map::FindOutOfMapObjects writes when a title that requires a tagged object lacks it.
        EXPECT_EQ(log.Errors(), 0) << log.Text();
    }

    // Searches the built roots, not the document: a name that SetUp did not keep gives null. Needs
    // a finished SetUp, as it dereferences the build.
    engine::GameObject* Root(const std::string& name) const {
        for (engine::GameObject* root : engine::DocumentBuilder::Roots(*build))
            if (root->name() == name)
                return root;
        return nullptr;
    }

    // The places of one team, in the order of the scene's children, so the first entry is the
    // team's first place. A missing registry or team list gives an empty vector rather than a
    // failure; the test of the places is where the count of eight is asserted.
    std::vector<const engine::Transform*> Points(const std::string& registry, int team) const {
        std::vector<const engine::Transform*> points;
        const engine::GameObject* root = Root(registry);
        if (root == nullptr)
            return points;
        // The registry holds one child for each team, named by its number, "0" or "1".
        const engine::Transform* list = root->transform()->Find(std::to_string(team));
        for (int i = 0; list && i < list->childCount(); ++i)
            points.push_back(list->GetChild(i));
        return points;
    }

    // The ground under a place, as a wheel's ray finds it.
    bool OnTerrain(Vector3 at, engine::RaycastHit& hit) const {
        // The ray starts 2 m above the place and is 5 m long, so it finds ground from 2 m above to
        // 3 m below it. Starting higher than the place keeps the ray from beginning under the
        // surface when the place lies right on it.
        return engine::Physics::Raycast(at + Vector3::up() * 2, Vector3::down(), hit, 5, terrainMask);
    }
};

TEST_P(LandMapContentTest, TheMapIsListedInTheManifestAndTheTitlesOptionsAndNamesOnlyKnownComponents) {
    const Json patch = Read(std::filesystem::path(engine::Content::Root()) / "server" / "titles" /
                            (engine::EnumName(GetParam().title) + ".json"));
    ASSERT_TRUE(patch.contains("Maps"));
    // Exactly one map is expected, so entry 0 below stands for the title's whole list.
    ASSERT_EQ(patch["Maps"].size(), 1U);
    // The options store the map as a number. Casting it to MapId and taking the enumerator's name
    // ties that number to the scene's folder and file name.
    EXPECT_EQ(engine::EnumName(static_cast<MapId>(patch["Maps"][0]["mapId"].get<int>())), GetParam().scene);
    EXPECT_TRUE(patch["Maps"][0]["isEnabled"].get<bool>());
    // A title without bot settings, or with settings that leave the flag out, counts as having
    // bots. The car title therefore has to switch them off explicitly to pass the next check.
    const bool bots = !patch.contains("BotSettings") || patch["BotSettings"].value("isBotsEnabled", true);
    EXPECT_EQ(bots, GetParam().title != Game::RumbleDash) << "no car bot exists";

    const Json manifest = Read(Android() / "Android" / "AssetBundleManifest.json");
    std::set<std::string> listed;
    for (const Json& bundle : manifest["bundles"])
        listed.insert(bundle["name"].get<std::string>());
    // Bundles are listed by folder and scene, as in "velmora/scnb_vm_1".
    EXPECT_TRUE(listed.contains(std::string(GetParam().folder) + "/" + GetParam().scene));

    // What the naval map names the program loads; the rest must be registered here.
    std::set<std::string> known;
    const Json naval = Read(Android() / "deepreign" / "scnb_dr_map_01" / "scnb_dr_map_01.scene.json");
    for (const Json& object : naval["objects"])
        EachComponentType(object, [&](const std::string& type) { known.insert(type); });
    // Holds the names of root objects, while the component check goes down through their children
    // as well.
    std::set<std::string> names;
    for (const Json& object : document["objects"]) {
        names.insert(object.value("name", ""));
        EachComponentType(object, [&](const std::string& type) {
            EXPECT_TRUE(known.contains(type) || engine::ComponentRegistry::Find(type) != nullptr) << type;
        });
    }
    // These are looked up in the document, so the list may name roots that the fixture leaves out
    // of the scene.
    for (const char* needed : {"SceneContext", "BattleController", "GameManager", "BotDispatcher",
                               "BonusDispatcher", "SpawnPoints_T", "SpawnPoints_D", "BonusPoints", "Map",
                               "BattleCamera", "Ambience", "Skidmarks", "Terrain"})
        EXPECT_TRUE(names.contains(needed)) << needed;
}

// The ground is one model on "Terrain" that its collider takes whole: hills up to about 35 degrees and none
// steeper, a ridge and a valley across some 20 m of height.
TEST_P(LandMapContentTest, TheGroundIsTheTerrainModelWithSlopesUpToAboutThirtyFiveDegrees) {
    const engine::GameObject* ground = Root("Terrain");
    ASSERT_NE(ground, nullptr);
    // The layer matters beyond this test: the ground titles' nav mesh takes the Terrain layer as
    // walkable.
    EXPECT_EQ(ground->layer(), engine::LayerMask::NameToLayer("Terrain"));
    const auto* mesh = ground->GetComponent<engine::MeshCollider>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mesh(), "Common/Maps/Land01/Terrain");
    // Three indices make a triangle, so this asks for at least 10,000 of them.
    ASSERT_GE(mesh->triangles().size(), 3U * 10000);
    const engine::Bounds bounds = mesh->bounds();
    EXPECT_NEAR(bounds.size().x, 320, 1);
    EXPECT_NEAR(bounds.size().z, 320, 1);
    EXPECT_GE(bounds.size().y, 20) << "a ridge over a valley";

    float steepest = 0;
    const std::vector<Vector3>& v = mesh->vertices();
    const std::vector<int32_t>& tri = mesh->triangles();
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        const Vector3 a = v[static_cast<size_t>(tri[i])], b = v[static_cast<size_t>(tri[i + 1])],
                      c = v[static_cast<size_t>(tri[i + 2])];
        // The order of the cross product follows the winding of the corners. A triangle wound the
        // other way gives a normal that points down and fails the next line.
        const Vector3 normal = Vector3::Cross(b - a, c - a).normalized();
        ASSERT_GT(normal.y, 0) << "faces up at " << a.x << ", " << a.z;
        // For a unit normal, y is the cosine of the slope: 1 is level ground and 0.819 is about 35
        // degrees. Rounding can push y slightly above 1, where acos gives NaN, hence the cap.
        steepest = std::max(steepest, std::acos(std::min(normal.y, 1.0F)) * 180 / 3.14159265F);
    }
    EXPECT_GT(steepest, 30);
    // The nav mesh settings test demands a walkable slope above this same 36, so the two numbers
    // belong together: steeper ground here could fall outside what the bots can drive on.
    EXPECT_LT(steepest, 36);

    const engine::GameObject* rocks = Root("Rocks");
    ASSERT_NE(rocks, nullptr);
    ASSERT_GE(rocks->transform()->childCount(), 4);
    for (int i = 0; i < rocks->transform()->childCount(); ++i) {
        const engine::GameObject* rock = rocks->transform()->GetChild(i)->gameObject();
        EXPECT_EQ(rock->layer(), engine::LayerMask::NameToLayer("Terrain")) << rock->name();
        const auto* collider = rock->GetComponent<engine::MeshCollider>();
        ASSERT_NE(collider, nullptr) << rock->name();
        engine::RaycastHit hit;
        // Cast from 50 m above the rock's pivot down to 50 m below it. The first thing hit must be
        // the rock's own collider; if the ground covers the rock at that spot, the ground is hit
        // first and the comparison fails.
        ASSERT_TRUE(engine::Physics::Raycast(rock->transform()->position() + Vector3::up() * 50,
                                             Vector3::down(), hit, 100, terrainMask));
        EXPECT_EQ(hit.collider, collider) << rock->name() << " stands out of the ground";
    }
}

// Every spawn and bonus place stands just above the ground, inside the warning bounds and short of the edge
// grid, on ground a vehicle can start on.
TEST_P(LandMapContentTest, EveryPlaceStandsOnTheTerrainInsideTheMap) {
    const engine::Collider* ground = Root("Terrain")->GetComponent<engine::Collider>();
    ASSERT_NE(Map::Instance(), nullptr);
    // Map::Start has already done this search, but for the title the process runs as. Repeating it
    // with the tested title applies that title's rule on which objects are required, and a missing
    // one then shows as an error in the log.
    Map::Instance()->FindOutOfMapObjects(GetParam().title);
    ASSERT_NE(Map::OutOfMapWarningCol(), nullptr);
    ASSERT_NE(Map::OutOfMapCol(), nullptr);
    ASSERT_NE(Map::OutOfMapRespawnCol(), nullptr);
    // The distance check further down measures from the world's origin, which is right as long as
    // the map's centre lies there.
    EXPECT_EQ(Map::MapCenterPos(), Vector3::zero());
    const engine::Bounds warning = Map::OutOfMapWarningCol()->bounds();
    // The warning box has to lie within the out-of-map box, and that one within the respawn box,
    // so that a vehicle driving out meets them in this order. With boxes around the same centre,
    // the far corner speaks for the others.
    EXPECT_TRUE(Map::OutOfMapCol()->bounds().Contains(warning.max()));
    EXPECT_TRUE(Map::OutOfMapRespawnCol()->bounds().Contains(Map::OutOfMapCol()->bounds().max()));

    std::vector<const engine::Transform*> places;
    for (const char* registry : {"SpawnPoints_T", "SpawnPoints_D"}) {
        // Two registries with two teams of eight places give 32 spawn places; the bonus places
        // join the same list and pass the same checks.
        for (int team : {0, 1}) {
            const std::vector<const engine::Transform*> points = Points(registry, team);
            EXPECT_EQ(points.size(), 8U) << registry << " " << team;
            places.insert(places.end(), points.begin(), points.end());
        }
    }
    const engine::GameObject* bonus = Root("BonusPoints");
    ASSERT_NE(bonus, nullptr);
    EXPECT_GE(bonus->transform()->childCount(), 4);
    for (int i = 0; i < bonus->transform()->childCount(); ++i)
        places.push_back(bonus->transform()->GetChild(i));
    for (const engine::Transform* place : places) {
        const Vector3 at = place->position();
        SCOPED_TRACE(place->parent()->gameObject()->name() + "/" + place->gameObject()->name());
        EXPECT_TRUE(warning.Contains(at));
        // Offset() is a squared distance, so the place's squared distance is compared with it
        // directly. If it were 10080, the limit would be about 100 m from the centre.
        EXPECT_LT(at.x * at.x + at.z * at.z, Map::Instance()->Offset())
            << "where the edge grid does not show";
        engine::RaycastHit hit;
        ASSERT_TRUE(OnTerrain(at, hit));
        EXPECT_EQ(hit.collider, ground) << "on the ground, not on a rock";
        // The place may sit on the ground or up to 1.05 m above it. A place below the surface
        // gives a negative height and fails here.
        EXPECT_GE(at.y - hit.point.y, 0);
        EXPECT_LE(at.y - hit.point.y, 1.05F);
        // The normal's y must exceed the cosine of 20 degrees, about 0.94; a smaller value means a
        // steeper slope.
        EXPECT_GT(hit.normal.y, std::cos(20 * 3.14159265F / 180)) << "flat enough to start on";
    }
    EXPECT_EQ(Points("SpawnPoints_T", 0).front()->eulerAngles().y, 0);
    EXPECT_EQ(Points("SpawnPoints_T", 1).front()->eulerAngles().y, 180) << "the teams face each other";
}

// Bots of every ground title drive from each team's first place to the other's, round the buildings.
TEST_P(LandMapContentTest, TheGroundMeshJoinsTheTeamsFirstPlacesAroundTheBuildings) {
    // The fixture builds no nav mesh, so a test that asks for paths has to build it first;
    // TearDown removes it again.
    ASSERT_TRUE(MapNavMesh::Build(*scene, kTankBodies, GetParam().title)) << log.Text();
    // Turns the area's index into its bit in the mask: index 0 gives 1, index 3 gives 8.
    const int walkable = 1 << (engine::NavMesh::GetAreaFromName("Walkable") % 32);
    std::vector<engine::Bounds> buildings;
    const engine::GameObject* houses = Root("Buildings");
    ASSERT_NE(houses, nullptr);
    for (int i = 0; i < houses->transform()->childCount(); ++i)
        buildings.push_back(houses->transform()->GetChild(i)->GetComponent<engine::Collider>()->bounds());
    ASSERT_GE(buildings.size(), 3U);
    for (const char* registry : {"SpawnPoints_T", "SpawnPoints_D"}) {
        const Vector3 from = Points(registry, 0).front()->position();
        const Vector3 to = Points(registry, 1).front()->position();
        engine::NavMeshPath path;
        EXPECT_TRUE(engine::NavMesh::CalculatePath(from, to, walkable, path)) << registry;
        // A path can end short of its goal, so the status and the distance of the last corner are
        // checked besides the call's result.
        EXPECT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete) << registry;
        ASSERT_FALSE(path.corners().empty());
        EXPECT_LT(Vector3::Distance(path.corners().back(), to), 2) << registry;
    }
    for (const engine::Bounds& building : buildings) {
        // A point on the roof lands on the ground beside the building, not on its top.
        engine::NavMeshHit hit;
        const Vector3 roof(building.center().x, building.max().y, building.center().z);
        ASSERT_TRUE(engine::NavMesh::SamplePosition(roof, hit, 30, walkable));
        const Vector3 at = hit.position;
        // The comparisons are strict and leave out height, so a point exactly on a wall's line
        // passes while one anywhere within the footprint fails.
        EXPECT_FALSE(at.x > building.min().x && at.x < building.max().x && at.z > building.min().z &&
                     at.z < building.max().z)
            << "inside a building at " << at.x << ", " << at.z;
        // Across the building the way goes round it.
        const Vector3 west(building.min().x - 6, 0, building.center().z);
        const Vector3 east(building.max().x + 6, 0, building.center().z);
        engine::NavMeshHit a, b;
        // If either side has no walkable ground within 30 m, there is no crossing to test and the
        // loop goes on to the next building.
        if (!engine::NavMesh::SamplePosition(west, a, 30, walkable) ||
            !engine::NavMesh::SamplePosition(east, b, 30, walkable))
            continue;
        engine::NavMeshPath path;
        ASSERT_TRUE(engine::NavMesh::CalculatePath(a.position, b.position, walkable, path));
        for (const Vector3& corner : path.corners())
            EXPECT_FALSE(corner.x > building.min().x && corner.x < building.max().x &&
                         corner.z > building.min().z && corner.z < building.max().z)
                << "a turn inside a building at " << corner.x << ", " << corner.z;
    }
}

// The animal title's bots head for the map's typed zones and hide in its cover, which the vehicles'
// visibility triggers count; the zones lie on the ground mesh, and cover stops neither shots nor the mesh.
// The other titles' maps have neither.
TEST_P(LandMapContentTest, TheAnimalMapHasTheZonesItsBotsSeekAndCoverTheyCanDriveInto) {
    const bool animal = GetParam().title == Game::BeastQuarrels;
    // Checked in both directions: the animal map must have the zones and cover, and a map of
    // another title fails if it has them.
    ASSERT_EQ(Root("MapZones") != nullptr, animal);
    ASSERT_EQ(Root("Covers") != nullptr, animal);
    if (!animal)
        return;
    ASSERT_TRUE(MapNavMesh::Build(*scene, kTankBodies, GetParam().title)) << log.Text();
    const int walkable = 1 << (engine::NavMesh::GetAreaFromName("Walkable") % 32);
    const auto* zones = Root("MapZones")->GetComponent<MapZones>();
    ASSERT_NE(zones, nullptr);
    EXPECT_TRUE(MapZones::HasAllMapZones({MapZoneEnum::Map, MapZoneEnum::Center, MapZoneEnum::Team0,
                                          MapZoneEnum::Team1, MapZoneEnum::Invisible}));
    EXPECT_TRUE(MapZones::HasAllMapZones({MapZoneEnum::Tutorial})) << "where the training battle's bots wait";
    for (const MapZone& zone : zones->Zones()) {
        engine::NavMeshHit hit;
        // The mesh must come within 2 m of the zone's centre, and the point found must still lie
        // in the zone's bounds. A centre floating well above the ground fails the first part.
        ASSERT_TRUE(engine::NavMesh::SamplePosition(zone.ZoneBounds().center(), hit, 2, walkable))
            << "zone " << static_cast<int>(zone.ZoneType()) << " at its centre";
        EXPECT_TRUE(zone.ZoneBounds().Contains(hit.position));
    }
    const std::vector<const engine::Transform*> places = {Points("SpawnPoints_T", 0)[0],
                                                          Points("SpawnPoints_T", 1)[0]};
    EXPECT_TRUE(MapZones::GetZoneBounds(MapZoneEnum::Team0).Contains(places[0]->position()));
    EXPECT_TRUE(MapZones::GetZoneBounds(MapZoneEnum::Team1).Contains(places[1]->position()));

    const engine::Transform* covers = Root("Covers")->transform();
    ASSERT_GT(covers->childCount(), 0);
    for (int i = 0; i < covers->childCount(); ++i) {
        const engine::GameObject* cover = covers->GetChild(i)->gameObject();
        SCOPED_TRACE(cover->name());
        EXPECT_TRUE(cover->CompareTag("InvisibleZone"));
        const auto* box = cover->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        const auto* trigger = cover->GetComponent<TriggerByTag>();
        ASSERT_NE(trigger, nullptr);
        // The whole list is compared, so an additional tag fails as much as a missing one.
        EXPECT_EQ(trigger->TagsForTrigger, std::vector<std::string>{"VisibilityTrigger"});
        const Vector3 middle = cover->transform()->position();
        EXPECT_TRUE(MapZones::Contains(cover, {MapZoneEnum::Invisible})) << "the bots' zone is the cover";
        engine::RaycastHit hit;
        // Uses no layer mask, so the ray may meet anything from 10 m above the cover to 10 m below
        // it. It must hit something, and that must not be the cover, whose box is a trigger.
        ASSERT_TRUE(engine::Physics::Raycast(middle + Vector3::up() * 10, Vector3::down(), hit, 20));
        EXPECT_NE(hit.collider->gameObject(), cover) << "shots pass through cover";
        engine::NavMeshHit onMesh;
        // If the cover cut a hole in the mesh, the nearest point would be out at its edge; a point
        // within 1.5 m of the middle shows that the mesh carries on beneath it.
        ASSERT_TRUE(engine::NavMesh::SamplePosition(middle, onMesh, 2, walkable));
        EXPECT_LT((onMesh.position - middle).magnitude(), 1.5F) << "the mesh runs through the cover";
    }
}

// GoogleTest wants unique case names made of letters, digits and underscores. The folder names
// fit, so a new row needs a folder that does too.
INSTANTIATE_TEST_SUITE_P(EveryGroundTitle, LandMapContentTest, ::testing::ValuesIn(kLandMaps),
                         [](const ::testing::TestParamInfo<LandMap>& info) {
                             return std::string(info.param.folder);
                         });

// The tutorials put a new player of a tank title on the title's tutorial vehicle on the tutor map, and the
// tank tutorial's texts come from the game server's translations of the stamp the title's options name: a
// missing vehicle or file fails silently in the client, with a battle on no vehicle or the naval texts.
TEST(LandTitlesOptionsTest, EachTankTitleHasItsTrainingVehicleTutorMapAndTutorialTexts) {
    const std::filesystem::path server = std::filesystem::path(engine::Content::Root()) / "server";
    // A missing file or key turns into null here, and converting null to a string throws, which
    // GoogleTest reports as a failure of this test.
    const std::string navalStamp = Read(server / "options.json")["ClientLocalization"]["current"];
    const Json navalTexts = Read(server / "translations" / navalStamp / "client.en.json");
    for (const Game title :
         {Game::Velmora, Game::CinderVale, Game::NovaRidge, Game::JollyGrove, Game::GrimHammer}) {
        SCOPED_TRACE(engine::EnumName(title));
        const Json patch = Read(server / "titles" / (engine::EnumName(title) + ".json"));
        ASSERT_TRUE(patch.is_object());
        EXPECT_TRUE(patch["Maps"][0]["tutorMap"].get<bool>());
        const int trainer = GameData::GetTutorialVehicleId(title);
        // Points into patch, so patch must not be changed while the pointer is in use. It stays
        // null when no entry of the catalogue has the id.
        const Json* vehicle = nullptr;
        for (const Json& tank : patch["TanksData"]["tanks"])
            if (tank["id"].get<int>() == trainer)
                vehicle = &tank;
        ASSERT_NE(vehicle, nullptr) << "no vehicle " << trainer << " in the catalogue";
        EXPECT_EQ((*vehicle)["hidden"].get<int>(), 1) << "the shop would offer it";
        EXPECT_EQ((*vehicle)["availabilityLevel"].get<int>(), 0);

        const std::string stamp = patch["ClientLocalization"]["current"];
        // A title that shared the naval stamp would be served the naval texts.
        EXPECT_NE(stamp, navalStamp);
        for (const char* language : {"en", "ru"}) {
            SCOPED_TRACE(language);
            const Json texts =
                Read(server / "translations" / stamp / ("client." + std::string(language) + ".json"));
            ASSERT_TRUE(texts.is_object()) << "no translations of the stamp " << stamp;
            // A missing key and an empty text both come back empty, so either fails.
            for (const char* key : {"tutorialMessage_5", "tutorialMessage_86", "tutorialMessage_87",
                                    "tutorialMessage_8", "tutorialMessage_9", "tutorialMessage_11",
                                    "tutorialMessage_82", "tutorialMessageKey_87", "tutorialMessageKey_9"})
                EXPECT_FALSE(texts.value(key, "").empty()) << key;
            // The English file must repeat every naval key with the same text and may add its own.
            // Nothing falls back to the naval file, so a key left out would have no text from the
            // server.
            if (std::string(language) == "en") {
                for (const auto& [key, text] : navalTexts.items())
                    EXPECT_EQ(texts.value(key, ""), text.get<std::string>())
                        << "the stamp replaces the naval one";
            }
        }
    }
}

// The client's own texts of a battle's kill notice and of the bots' placeholder names speak of ships; every
// ground title's stamp says them for its vehicles, bar the notice, which the animal title never shows.
TEST(LandTitlesOptionsTest, EachGroundTitlesStampNamesItsBotsAndKillsWithoutTheNavalWords) {
    const std::filesystem::path content(engine::Content::Root());
    const std::filesystem::path server = content / "server";
    // Reads the client's "key = text" files line by line. The line has to begin with the key
    // followed by " = ", so a longer key with the same beginning does not match; "noticeKill =
    // abc" gives "abc". An unknown key or a file that can't be opened gives an empty string, which
    // the caller's assert rejects.
    const auto clientText = [&](const char* file, const std::string& key) {
        std::ifstream in(content / "bundles" / "common" / "localization" / file);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(key + " = ", 0) == 0)
                return line.substr(key.size() + 3);
        return std::string();
    };
    for (const Game title : {Game::Velmora, Game::CinderVale, Game::NovaRidge, Game::JollyGrove,
                             Game::GrimHammer, Game::RumbleDash, Game::BeastQuarrels}) {
        SCOPED_TRACE(engine::EnumName(title));
        const Json patch = Read(server / "titles" / (engine::EnumName(title) + ".json"));
        ASSERT_TRUE(patch.is_object());
        const std::string stamp = patch["ClientLocalization"].value("current", "");
        for (const auto& [code, file] : {std::pair{"en", "English.txt"}, std::pair{"ru", "Russian.txt"}}) {
            SCOPED_TRACE(code);
            const Json texts =
                Read(server / "translations" / stamp / ("client." + std::string(code) + ".json"));
            ASSERT_TRUE(texts.is_object()) << "no translations of the stamp '" << stamp << "'";
            std::vector<std::string> keys{"tutorialBotName"};
            // The animal title is excused from the kill notice, but still needs its own bot name.
            if (title != Game::BeastQuarrels)
                keys.emplace_back("noticeKill");
            for (const std::string& key : keys) {
                const std::string naval = clientText(file, key);
                ASSERT_FALSE(naval.empty()) << key;
                const std::string own = texts.value(key, "");
                EXPECT_FALSE(own.empty()) << key;
                // Compared within the same language, so a text copied from the client's file fails
                // in English and Russian alike.
                EXPECT_NE(own, naval) << key;
            }
        }
    }
}

// Ground vehicles walk the terrain and go round what stands on it; ships keep to the sea.
TEST(MapNavMeshSettingsTest, GroundTitlesWalkTheTerrainWithTheLargestBodysClimbAndShipsTheSea) {
    ASSERT_TRUE(engine::ProjectLayers::Load());
    const int terrain = engine::LayerMask::GetMask({"Terrain"});
    for (const LandMap& map : kLandMaps) {
        SCOPED_TRACE(map.folder);
        // The same two bodies are passed for each title, so the expected numbers stay the same
        // from row to row.
        const engine::NavMeshBuildSettings ground = MapNavMesh::SettingsFor(kTankBodies, map.title);
        EXPECT_EQ(ground.walkableLayers, terrain);
        EXPECT_EQ(ground.obstacleLayers, engine::LayerMask::GetMask({"Default"}));
        // The body 3.6 m wide gives a radius of 1.8 m; the narrower one of 3.2 m must not pull it
        // down to 1.6 m, or the larger tank would be led through gaps it can't pass.
        EXPECT_FLOAT_EQ(ground.agentRadius, 1.8F) << "the widest body's half";
        EXPECT_FLOAT_EQ(ground.agentHeight, 2.4F) << "the tallest body";
        EXPECT_FLOAT_EQ(ground.agentClimb, 0.8F);
        EXPECT_FLOAT_EQ(ground.agentSlope, MapNavMesh::GROUND_SLOPE);
        EXPECT_GT(ground.agentSlope, 36) << "the land map's steepest ground is walked";
    }
    // For ships the roles change: Water is walked and Terrain becomes the obstacle, while the
    // climb stays at the settings' default.
    const engine::NavMeshBuildSettings ships = MapNavMesh::SettingsFor(kTankBodies, Game::DeepReign);
    EXPECT_EQ(ships.walkableLayers, engine::LayerMask::GetMask({"Water"}));
    EXPECT_EQ(ships.obstacleLayers, terrain);
    EXPECT_FLOAT_EQ(ships.agentClimb, engine::NavMeshBuildSettings().agentClimb);
    EXPECT_EQ(ships, MapNavMesh::SettingsFor(kTankBodies)) << "the test process is the naval title";
}

}  // namespace
