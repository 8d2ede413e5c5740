/*
 * Tests the zone queries against one small registry parsed from a JSON template and instantiated
 * by each test that needs it. The cases cover the empty answers without a registry, matching by
 * type and position, the choice of the closest and farthest box, and the spread of random points.
 * Expected zones are written as indexes into the template's array, which tells apart two zones
 * that share a type or a box.
 */
#include "game/battle/base/MapZones.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Document.h"
#include "engine/testing/TestEngine.h"
#include "game/core/tools/MiscTools.h"

namespace {

using engine::Bounds;
using engine::Vector3;
using Zone = MapZoneEnum;

// Along x: the centre box [-10, 10], team 0 at [90, 110], team 1 at [-110, -90] and a second team 0 box
// at [-110, -90] too, so that two boxes tie for every point.
constexpr const char* kZones = R"({"name": "Zones", "components": [{"type": "MapZones", "fields": {
  "mapZoneArray": [
    {"zoneType": 2, "zoneBounds": {"center": [0, 0, 0], "extents": [10, 5, 10]}},
    {"zoneType": 3, "zoneBounds": {"center": [100, 0, 0], "extents": [10, 5, 10]}},
    {"zoneType": 4, "zoneBounds": {"center": [-100, 0, 0], "extents": [10, 5, 10]}},
    {"zoneType": 3, "zoneBounds": {"center": [-100, 0, 0], "extents": [10, 5, 10]}}]}}]})";

class MapZonesTest : public ::testing::Test {
protected:
    engine::testing::TestEngine t;
    std::unique_ptr<engine::Template> zonesTemplate = engine::Template::Parse("Zones", kZones);

    // A plain pointer that does not own the component: null until AddZones runs, and not to be
    // used once the object is destroyed.
    MapZones* registry = nullptr;

    // The tests query straight after this call with no tick between, so they rely on Awake having
    // run during Instantiate.
    MapZones* AddZones() {
        registry = engine::Instantiate(zonesTemplate.get())->GetComponent<MapZones>();
        return registry;
    }
    // Subtracting the start of the array works because queries return pointers into the registry's
    // own vector and not copies. AddZones must come first; -1 stands for no zone.
    int IndexOf(const MapZone* zone) const {
        return zone == nullptr ? -1 : static_cast<int>(zone - registry->Zones().data());
    }
};

TEST_F(MapZonesTest, QueriesAnswerNothingUntilARegistryExistsAndAfterItIsGone) {
    engine::GameObject* node = engine::GameObject::Create("Node");
    struct Query {
        const char* name;
        // True when the query gives its empty answer, so one list serves all three rounds with
        // only the expectation turned round.
        std::function<bool()> answersNothing;
    };
    const std::vector<Query> queries = {
        {"IsInit", [] { return !MapZones::IsInit(); }},
        {"HasAllMapZones", [] { return !MapZones::HasAllMapZones({Zone::Center}); }},
        {"HasAnyMapZones",
         [] {
             // No zone here is of type Tutorial, so once the registry exists the Center zone alone
             // has to make this query true.
             return !MapZones::HasAnyMapZones({Zone::Center, Zone::Tutorial});
         }},
        {"Contains", [node] { return !MapZones::Contains(node, {Zone::Center}); }},
        {"GetZone", [] { return MapZones::GetZone(Zone::Center) == nullptr; }},
        {"GetClosestZone", [] { return MapZones::GetClosestZone(Vector3::zero(), Zone::None) == nullptr; }},
        {"GetFarZone", [] { return MapZones::GetFarZone(Vector3::zero(), Zone::None) == nullptr; }},
        {"GetZoneBounds", [] { return MapZones::GetZoneBounds(Zone::Center) == Bounds(); }},
        {"GetClosestZoneBounds", [] { return MapZones::GetClosestZoneBounds({}, Zone::Center) == Bounds(); }},
        {"GetFarZoneBounds", [] { return MapZones::GetFarZoneBounds({}, Zone::Center) == Bounds(); }},
        {"GetRandomPointZoneBounds",
         [] { return MapZones::GetRandomPointZoneBounds(Zone::Center) == Vector3(); }},
        {"GetRandomPointClosestZoneBounds",
         [] { return MapZones::GetRandomPointClosestZoneBounds({}, Zone::Center) == Vector3(); }},
        {"GetRandomPointFarZoneBounds",
         [] { return MapZones::GetRandomPointFarZoneBounds({}, Zone::Center) == Vector3(); }},
    };
    for (const Query& q : queries)
        EXPECT_TRUE(q.answersNothing()) << q.name << " before";
    MapZones* zones = AddZones();
    // The centre box contains the origin, so for the three random queries this round counts on a
    // draw not landing exactly on the zero vector.
    for (const Query& q : queries)
        EXPECT_FALSE(q.answersNothing()) << q.name << " with the registry";
    engine::Object::Destroy(zones->gameObject());
    // The tick lets the destruction go through, so that OnDestroy has emptied the slot before the
    // last round.
    t.Tick();
    for (const Query& q : queries)
        EXPECT_TRUE(q.answersNothing()) << q.name << " after";
}

TEST_F(MapZonesTest, TypesAndPositionsAreMatchedAgainstTheZones) {
    AddZones();
    EXPECT_TRUE(MapZones::HasAllMapZones({Zone::Center, Zone::Team0, Zone::Team1}));
    EXPECT_FALSE(MapZones::HasAllMapZones({Zone::Center, Zone::Tutorial}));
    EXPECT_TRUE(MapZones::HasAnyMapZones({Zone::Tutorial, Zone::Team1}));
    EXPECT_FALSE(MapZones::HasAnyMapZones({Zone::Tutorial, Zone::Invisible}));
    EXPECT_EQ(IndexOf(MapZones::GetZone(Zone::Team0)), 1) << "the first of the type";
    EXPECT_EQ(MapZones::GetZone(Zone::Tutorial), nullptr);
    // The template gives half sizes and this constructor takes full ones, so extents of 10, 5, 10
    // are expected as 20, 10, 20.
    EXPECT_EQ(MapZones::GetZoneBounds(Zone::Team1), Bounds(Vector3(-100, 0, 0), Vector3(20, 10, 20)));

    engine::GameObject* node = engine::GameObject::Create("Node");
    // The x of -95 lies in [-110, -90] and the height of 4 in [-5, 5], which puts the node in both
    // boxes on the left. That is why Team0 matches too, through its second zone.
    node->transform()->SetPosition(Vector3(-95, 4, 0));
    EXPECT_TRUE(MapZones::Contains(node, {Zone::Team1}));
    EXPECT_TRUE(MapZones::Contains(node, {Zone::Center, Zone::Team0}));
    EXPECT_FALSE(MapZones::Contains(node, {Zone::Center}));
    // Only the height changes: 6 is above the box's top at 5, so the node is outside although x
    // and z still fit.
    node->transform()->SetPosition(Vector3(-95, 6, 0));
    EXPECT_FALSE(MapZones::Contains(node, {Zone::Team1}));
}

TEST_F(MapZonesTest, NearestAndFarthestGoByTheDistanceToTheBoxAndTiesKeepTheZonesOrder) {
    AddZones();
    struct Case {
        Vector3 point;
        Zone type;
        int closest;
        int farthest;
    };
    // From the origin the centre box is at 0 and the other three at 90 * 90 = 8100, so the
    // farthest is index 1, the first of the tie. From 85 the squares are 5625, 25, 30625 and
    // 30625, giving 1 as closest and 2 as farthest. With Team0 just 1 and 3 compete: from -50
    // their gaps are 140 and 40.
    for (const Case& c : {Case{{0, 0, 0}, Zone::None, 0, 1}, Case{{-200, 0, 0}, Zone::None, 2, 1},
                          Case{{85, 0, 0}, Zone::None, 1, 2}, Case{{15, 0, 0}, Zone::None, 0, 2},
                          Case{{-50, 0, 0}, Zone::Team0, 3, 1}, Case{{50, 0, 0}, Zone::Team0, 1, 3},
                          Case{{-95, 0, 0}, Zone::None, 2, 1}, Case{{0, 0, 0}, Zone::Team1, 2, 2},
                          Case{{0, 0, 0}, Zone::Tutorial, -1, -1}}) {
        EXPECT_EQ(IndexOf(MapZones::GetClosestZone(c.point, c.type)), c.closest) << c.point.x;
        EXPECT_EQ(IndexOf(MapZones::GetFarZone(c.point, c.type)), c.farthest) << c.point.x;
    }
    EXPECT_EQ(MapZones::GetFarZoneBounds(Vector3(0, 0, 0), Zone::None).center(), Vector3(100, 0, 0));
    // From 200 the nearest face is at 110, a gap of 90, against 190 to the centre box.
    EXPECT_EQ(MapZones::GetClosestZoneBounds(Vector3(200, 0, 0), Zone::None).center(), Vector3(100, 0, 0));
}

TEST_F(MapZonesTest, RandomPointsFallInsideTheChosenBox) {
    AddZones();
    // A fixed seed makes the draws the same on each run, so the spread checks below cannot fail by
    // chance now and then.
    MiscTools::random->Seed(5);
    struct Case {
        const char* name;
        std::function<Vector3()> draw;
        Bounds box;
    };
    const Bounds team0(Vector3(100, 0, 0), Vector3(20, 10, 20));
    const Bounds team1(Vector3(-100, 0, 0), Vector3(20, 10, 20));
    for (const Case& c :
         {Case{"first", [] { return MapZones::GetRandomPointZoneBounds(Zone::Team0); }, team0},
          Case{"closest",
               [] {
                   // From -300 both left boxes are 190 away and the tie goes to the Team1 zone.
                   // The two boxes are equal, so the expected box does not depend on which one
                   // wins.
                   return MapZones::GetRandomPointClosestZoneBounds({-300, 0, 0}, Zone::None);
               },
               team1},
          Case{"farthest",
               [] {
                   // The right-hand box starts at 90, which is 390 away and farther than the
                   // centre box at 290.
                   return MapZones::GetRandomPointFarZoneBounds({-300, 0, 0}, Zone::None);
               },
               team0}}) {
        // The limits start crossed over, low at the top corner and high at the bottom one, so the
        // draws themselves set both.
        Vector3 low = c.box.max();
        Vector3 high = c.box.min();
        for (int i = 0; i < 100; ++i) {
            const Vector3 point = c.draw();
            EXPECT_TRUE(c.box.Contains(point))
                << c.name << " " << point.x << "," << point.y << "," << point.z;
            low = Vector3::Min(low, point);
            high = Vector3::Max(high, point);
        }
        // The box measures 20 by 10 by 20, and a hundred even draws should cover well over 15, 7
        // and 15 of it. A generator stuck on one value would pass the Contains check but give a
        // spread of 0 here.
        EXPECT_GT((high - low).x, 15.0f) << c.name << ": the draws spread over the box";
        EXPECT_GT((high - low).y, 7.0f) << c.name;
        EXPECT_GT((high - low).z, 15.0f) << c.name;
    }
    // No zone has this type, so the draw comes from a default box and ends at the origin.
    EXPECT_EQ(MapZones::GetRandomPointZoneBounds(Zone::Tutorial), Vector3::zero());
}

}  // namespace
