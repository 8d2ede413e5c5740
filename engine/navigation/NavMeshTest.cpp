/*
 * Runs the navigation mesh through whole builds and queries on a small sea of box colliders. The
 * fixture makes the engine and the sea; a test adds its land, builds, and then asks for paths,
 * nearest points or random points and compares them with distances worked out by hand. The
 * obstacle tests change or move carving shapes after the build and watch the answers change, some
 * at once and some only after ticks. Expected positions allow for the agent radius, by which land
 * and cuts are widened, and for the coarseness of the cells.
 */
#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>
#include <recastnavigation/DetourNavMesh.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Lockstep.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// Layer numbers, not masks: Settings() shifts them into bits, so 4 becomes 1 << 4 = 16.
constexpr int kWater = 4;
constexpr int kTerrain = 12;
constexpr float kRadius = 2;

// A sea of 200 by 200 with its top at height 0, and what a test puts on it.
class NavMeshTest : public ::testing::Test {
protected:
    // Declared first, so the engine is there before the other members and the sea, and outlives
    // them when the fixture is torn down.
    testing::TestEngine t;
    testing::LogCapture log;
    // Queries take a mask with one bit an area, while GetAreaFromName gives the area's index,
    // hence the shift.
    int walkable = 1 << NavMesh::GetAreaFromName("Walkable");

    // The box is 1 high and centred at -0.5, which puts its top at -0.5 + 0.5 = 0. It runs from
    // -100 to 100 in x and z.
    NavMeshTest() { Box("Sea", kWater, Vector3(0, -0.5F, 0), Vector3(200, 1, 200)); }
    // This body runs before the members are destroyed, so the mesh is removed while the engine
    // still lives.
    ~NavMeshTest() override { NavMesh::RemoveAllNavMeshData(); }

    // The position is the middle of the box, not its foot: an island at height 5 and 30 tall
    // reaches from -10 to 20, through the surface of the sea.
    static GameObject* Box(const std::string& name, int layer, Vector3 position, Vector3 size) {
        GameObject* object = GameObject::Create(name);
        object->SetLayer(layer);
        object->transform()->SetPosition(position);
        object->AddComponent<BoxCollider>()->SetSize(size);
        return object;
    }
    // Only the two named layers take part: water is walked on and terrain blocks. A test that
    // needs other values changes the returned copy and calls NavMesh::Build itself.
    static NavMeshBuildSettings Settings() {
        NavMeshBuildSettings settings;
        settings.agentRadius = kRadius;
        settings.agentHeight = 4;
        // Tile sizes are counted in these cells, so a tile's side is tileSize * cellSize: 200
        // gives 100 m, and the 32 of later tests gives 16 m. The agent radius of 2 is four cells.
        settings.cellSize = 0.5F;
        // Tiles of 100 m, so that the test's walls touch no more of them than the cache cuts at once.
        settings.tileSize = 200;
        settings.walkableLayers = 1 << kWater;
        settings.obstacleLayers = 1 << kTerrain;
        return settings;
    }
    // Colliders go into the scene before this call; land is part of the built mesh, and only
    // obstacles are cut into it later.
    static NavMeshBuildReport Build() { return NavMesh::Build(*SceneManager::GetActiveScene(), Settings()); }

    // The return value of CalculatePath is left out, so callers judge by the path's status and
    // corners.
    NavMeshPath PathOf(Vector3 from, Vector3 to) const {
        NavMeshPath path;
        NavMesh::CalculatePath(from, to, walkable, path);
        return path;
    }
    // Points every half metre along the path's legs.
    static std::vector<Vector3> Walk(const NavMeshPath& path) {
        // A path of fewer than two corners gives no points, and a loop over them would then check
        // nothing. Callers therefore assert the number of corners first.
        std::vector<Vector3> points;
        for (std::size_t i = 1; i < path.corners().size(); ++i) {
            const Vector3 a = path.corners()[i - 1], b = path.corners()[i];
            // The added step keeps the spacing under half a metre and the divisor above zero: a
            // leg of 10 m gets 21 steps of 0.476 m, and two equal corners get one step.
            const int steps = static_cast<int>(Vector3::Distance(a, b) / 0.5F) + 1;
            for (int s = 0; s <= steps; ++s)
                points.push_back(Vector3::Lerp(a, b, static_cast<float>(s) / static_cast<float>(steps)));
        }
        return points;
    }
};

// Tests a rectangle about the origin seen from above. Height is ignored, and a point right on the
// edge counts as outside.
bool Inside(Vector3 p, float halfX, float halfZ) {
    return std::fabs(p.x) < halfX && std::fabs(p.z) < halfZ;
}

TEST_F(NavMeshTest, ABuildLogsItsTimeTilesAndPolygons) {
    const NavMeshBuildReport report = Build();
    ASSERT_TRUE(report.built) << report.error;
    EXPECT_TRUE(NavMesh::HasData());
    EXPECT_GT(report.tiles, 1) << "the sea is cut into tiles";
    EXPECT_GT(report.polygons, 0);
    // The expected line is put together from the report, so the logged time, tiles and polygons
    // must be the reported ones, with the time rounded to whole milliseconds.
    const std::string line =
        "[NavMesh] Built the navigation mesh of " + SceneManager::GetActiveScene()->name() + " in " +
        std::to_string(std::llround(report.milliseconds)) + " ms: " + std::to_string(report.tiles) +
        " tiles, " + std::to_string(report.polygons) + " polygons.";
    EXPECT_TRUE(log.Contains(LogType::Log, line)) << log.Text();
}

TEST_F(NavMeshTest, APathGoesRoundAnIslandAndKeepsTheAgentRadiusOffIt) {
    Box("Island", kTerrain, Vector3(0, 5, 0), Vector3(40, 30, 40));
    ASSERT_TRUE(Build().built);
    const NavMeshPath path = PathOf(Vector3(-60, 0, 0), Vector3(60, 0, 0));
    ASSERT_EQ(path.status(), NavMeshPathStatus::PathComplete);
    ASSERT_GT(path.corners().size(), 2u) << "a straight line would cross the island";
    // The ends may shift by up to a cell, since they are put onto the mesh.
    EXPECT_NEAR(path.corners().front().x, -60, 0.5F);
    EXPECT_NEAR(path.corners().back().x, 60, 0.5F);
    for (const Vector3 p : Walk(path)) {
        // The island's half-width is 20, so the agent's centre should stay 22 from the middle. The
        // slack of 0.6 is a little over one cell and leaves 21.4 as the bound.
        ASSERT_FALSE(Inside(p, 20 + kRadius - 0.6F, 20 + kRadius - 0.6F)) << p.x << ", " << p.z;
        EXPECT_NEAR(p.y, 0, 0.5F);
    }
}

// An island as the maps hold it: a shell of slopes and a top, open underneath, its top far above the agent.
// Its columns are blocked from the top down, so no sea is left inside it.
TEST_F(NavMeshTest, AHollowIslandLeavesNoSeaInsideIt) {
    GameObject* island = GameObject::Create("Island");
    island->SetLayer(kTerrain);
    std::vector<Vector3> vertices;
    // The lower ring of corners gets the indices 0 to 3 and the upper ring 4 to 7, so j + 4 below
    // is the corner above j.
    for (const float y : {-8.0F, 25.0F}) {
        const float half = y < 0 ? 20 : 10;
        for (const Vector3 corner :
             {Vector3(-1, 0, -1), Vector3(1, 0, -1), Vector3(1, 0, 1), Vector3(-1, 0, 1)})
            vertices.push_back(Vector3(corner.x * half, y, corner.z * half));
    }
    std::vector<int32_t> triangles;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t j = (i + 1) % 4;
        // Each side is a quad split into two triangles. For the last side i is 3 and j wraps to 0,
        // which gives 3, 0, 4 and 3, 4, 7.
        triangles.insert(triangles.end(), {i, j, j + 4, i, j + 4, i + 4});
    }
    // Only the top is closed. The base stays open, which is what makes the shell hollow.
    triangles.insert(triangles.end(), {4, 5, 6, 4, 6, 7});
    island->AddComponent<MeshCollider>()->SetMesh(vertices, triangles);
    ASSERT_TRUE(Build().built);
    NavMeshHit hit;
    // At height 0 the shell is still about 17.6 from the middle to each side, so water outside is
    // beyond the reach of 10. A hit could only be sea left inside.
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 10, walkable));
    EXPECT_GT(PathOf(Vector3(-60, 0, 0), Vector3(60, 0, 0)).corners().size(), 2u);
}

TEST_F(NavMeshTest, APointOnAnIslandSnapsToTheNearestWaterWithinTheDistanceOnly) {
    Box("Island", kTerrain, Vector3(0, 5, 0), Vector3(40, 30, 40));
    ASSERT_TRUE(Build().built);
    // The water nearest the island's middle lies its half-width and an agent radius away.
    const float shore = 20 + kRadius;
    NavMeshHit hit;
    // The shore is 20 + 2 = 22 away and the reach 25, so the nearest water is found with 3 m to
    // spare.
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, shore + 3, walkable));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.distance, shore, 1.0F);
    // The reported distance must be the one between the asked point and the found one, not a value
    // rounded to cells.
    EXPECT_NEAR(Vector3::Distance(hit.position, Vector3(0, 0, 0)), hit.distance, 1e-3F);
    EXPECT_FALSE(Inside(hit.position, shore - 1, shore - 1));
    EXPECT_NEAR(hit.position.y, 0, 0.5F);

    struct Case {
        const char* what;
        float distance;
        int mask;
    };
    // Each case spoils one thing about the query that has just succeeded: a reach of 19 where 22
    // is needed, a mask without the sea's area, or no reach at all.
    for (const Case& c :
         {Case{"short of the shore", shore - 3, walkable},
          Case{"an area the sea is not", shore + 3, 1 << NavMesh::GetAreaFromName("LowPriorityZone")},
          Case{"no distance", 0, walkable}}) {
        EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, c.distance, c.mask)) << c.what;
        // The same hit is passed in again after a success, so this also shows that a failed query
        // clears the flag left from before.
        EXPECT_FALSE(hit.hit) << c.what;
    }
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, shore + 3, NavMesh::AllAreas));
}

TEST_F(NavMeshTest, APathIntoALakeNoShipCanReachIsPartialAndEndsNearestTheLake) {
    // A ring of rock 60 across round a lake 30 across.
    Box("North", kTerrain, Vector3(0, 5, 22.5F), Vector3(60, 20, 15));
    // The four walls fill the band from 15 to 30 on each side and meet at the corners. The agent
    // radius takes another 2 off the lake, which leaves open water to about 13 from its middle.
    Box("South", kTerrain, Vector3(0, 5, -22.5F), Vector3(60, 20, 15));
    Box("East", kTerrain, Vector3(22.5F, 5, 0), Vector3(15, 20, 30));
    Box("West", kTerrain, Vector3(-22.5F, 5, 0), Vector3(15, 20, 30));
    ASSERT_TRUE(Build().built);
    const Vector3 lake(0, 0, 0);
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(lake, hit, 1, walkable)) << "the lake is water";

    NavMeshPath path;
    // A partial path still counts as found: the call returns true, and only the status tells that
    // the target was not reached.
    EXPECT_TRUE(NavMesh::CalculatePath(Vector3(-80, 0, 0), lake, walkable, path));
    ASSERT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners().empty());
    const Vector3 end = path.corners().back();
    EXPECT_FALSE(Inside(end, 30, 30)) << "the path stays outside the ring";
    // Coming from the west, the nearest point outside the ring lies at about x = -32: the ring's
    // 30 and the agent's 2.
    EXPECT_NEAR(Vector3::Distance(end, lake), 30 + kRadius, 1.5F);

    // Both points lie well within the 13 m of open lake, so the ring does not matter to them.
    EXPECT_EQ(PathOf(Vector3(-5, 0, -5), Vector3(5, 0, 5)).status(), NavMeshPathStatus::PathComplete)
        << "within the lake a path is whole";
}

TEST_F(NavMeshTest, ACarvingObstacleTurnsOthersPathsAsideUntilItIsSwitchedOff) {
    ASSERT_TRUE(Build().built);
    const Vector3 from(-60, 0, 0), to(60, 0, 0);
    // Two corners are just the start and the end. The checks below use this count to tell an open
    // way from a barred one.
    ASSERT_EQ(PathOf(from, to).corners().size(), 2u) << "open sea: a straight line";

    GameObject* wall = GameObject::Create("Wall");
    // A new obstacle does not carve, so it cuts nothing until SetCarving(true) below.
    auto* obstacle = wall->AddComponent<NavMeshObstacle>();
    obstacle->SetSize(Vector3(4, 4, 60));
    obstacle->SetCarving(true);
    // No tick lies between the setters and this query: a changed obstacle must be cut before the
    // next path is answered.
    NavMeshPath blocked = PathOf(from, to);
    ASSERT_EQ(blocked.status(), NavMeshPathStatus::PathComplete);
    ASSERT_GT(blocked.corners().size(), 2u);
    // The wall is 4 by 60 about the origin, and its cut is 2 wider on every side. With the slack
    // of 0.6 no point may lie within 3.4 in x and 31.4 in z.
    for (const Vector3 p : Walk(blocked))
        ASSERT_FALSE(Inside(p, 2 + kRadius - 0.6F, 30 + kRadius - 0.6F)) << p.x << ", " << p.z;

    obstacle->SetEnabled(false);
    EXPECT_EQ(PathOf(from, to).corners().size(), 2u) << "switched off, its cut is gone";
    obstacle->SetEnabled(true);
    EXPECT_GT(PathOf(from, to).corners().size(), 2u);
    obstacle->SetCarving(false);
    EXPECT_EQ(PathOf(from, to).corners().size(), 2u) << "an obstacle that does not carve cuts nothing";
    // Carving goes back on before the object is made inactive, so that the inactive object alone
    // can explain the open way.
    obstacle->SetCarving(true);
    wall->SetActive(false);
    t.Tick();
    EXPECT_EQ(PathOf(from, to).corners().size(), 2u) << "nor does an inactive one";
    // Made active again first, since an inactive wall would leave the way open whether or not its
    // destruction removed the cut.
    wall->SetActive(true);
    Object::Destroy(wall);
    t.Tick(2);
    EXPECT_EQ(PathOf(from, to).corners().size(), 2u) << "nor a destroyed one";
}

TEST_F(NavMeshTest, ACarvingObstacleFollowsItsObjectOnceItHasMovedFarEnoughAndLongEnoughAfter) {
    NavMeshBuildSettings settings = Settings();
    // Ten metres lets the test have moves on both sides of the threshold: 80 and 60 count, the
    // last one of 5 does not.
    settings.obstacleMoveThreshold = 10;
    ASSERT_TRUE(NavMesh::Build(*SceneManager::GetActiveScene(), settings).built);
    const Vector3 from(-60, 0, 0), to(60, 0, 0);
    GameObject* wall = GameObject::Create("Wall");
    auto* obstacle = wall->AddComponent<NavMeshObstacle>();
    obstacle->SetSize(Vector3(4, 4, 60));
    obstacle->SetCarving(true);
    ASSERT_GT(PathOf(from, to).corners().size(), 2u);

    // At z = 80 the wall reaches from 50 to 110, far from the path along z = 0, so a path that
    // still bends shows the old cut.
    wall->transform()->SetPosition(Vector3(0, 0, 80));
    EXPECT_GT(PathOf(from, to).corners().size(), 2u) << "within the frame it was cut in, the cut stays";
    t.Tick();
    EXPECT_GT(PathOf(from, to).corners().size(), 2u) << "and for the interval after it";
    // A move, unlike a change of shape, waits until the interval since the last cut has passed.
    t.TickSeconds(settings.obstacleInterval);
    EXPECT_EQ(PathOf(from, to).corners().size(), 2u) << "then it follows its object out of the way";

    wall->transform()->SetPosition(Vector3(0, 0, 20));
    // Turned by 90 degrees the long side lies along x, from -30 to 30. The cut's depth is then 16
    // to 24 in z, clear of the path at z = 0 but across the one from z = -30 to 50.
    wall->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    t.TickSeconds(settings.obstacleInterval + 0.1);
    EXPECT_EQ(PathOf(from, to).corners().size(), 2u) << "turned along the path, beside it, it leaves it open";
    EXPECT_GT(PathOf(Vector3(0, 0, -30), Vector3(0, 0, 50)).corners().size(), 2u) << "and bars the cross way";

    // Its near side lies at z = 16; moved by less than the threshold, the cut stays where it was.
    const Vector3 nearSide(0, 0, 20 - 2 - kRadius + 1.5F);
    NavMeshHit hit;
    // The point is at z = 17.5, which is 1.5 inside the cut, so a reach of 0.5 does not get to
    // open water.
    ASSERT_FALSE(NavMesh::SamplePosition(nearSide, hit, 0.5F, walkable));
    // Moved by 5, the wall would have its cut begin at z = 21 and the point would be open. It
    // stays shut because 5 is under the threshold of 10.
    wall->transform()->SetPosition(Vector3(0, 0, 25));
    t.TickSeconds(settings.obstacleInterval + 0.1);
    EXPECT_FALSE(NavMesh::SamplePosition(nearSide, hit, 0.5F, walkable)) << "a shift under the threshold";
    // The size is the same as before, but the setter counts as a change whatever the value. The
    // new cut is made at the present place, z = 25, and frees the point.
    obstacle->SetSize(Vector3(4, 4, 60));
    EXPECT_TRUE(NavMesh::SamplePosition(nearSide, hit, 0.5F, walkable))
        << "a change of shape cuts it anew at once";
}

// The cache rebuilds a bounded number of tiles a pass: towers that all move at once, each leaving six tiles
// and entering six others, must neither leave old cuts standing nor leave new ones out.
TEST_F(NavMeshTest, ManyTowersMovedAtOnceLeaveTheirOldPlacesOpenAndCutTheirNewOnes) {
    // With 32 cells a tile is 16 m wide, small enough for one tower to touch several.
    NavMeshBuildSettings settings = Settings();
    settings.tileSize = 32;
    ASSERT_TRUE(NavMesh::Build(*SceneManager::GetActiveScene(), settings).built);
    // Tiles of 16 m from -100; a tower's cut is 18 m across: centred on a tile edge across and in a tile's
    // middle along, it touches two tiles by three.
    const std::vector<float> xs = {-84, -52, -20, 12, 44, 76};
    const float before = -60, after = 36;
    std::vector<GameObject*> towers;
    // The radius of a cut is 14 / 2 + 2 = 9. The towers stand 32 m apart, two tiles, so no two of
    // them share a tile.
    for (float x : xs) {
        GameObject* tower = GameObject::Create("Tower");
        tower->transform()->SetPosition(Vector3(x, 0, before));
        auto* obstacle = tower->AddComponent<NavMeshObstacle>();
        obstacle->SetShape(NavMeshObstacleShape::Capsule);
        obstacle->SetSize(Vector3(14, 4, 14));
        obstacle->SetCarving(true);
        towers.push_back(tower);
    }
    t.Tick();
    NavMeshHit hit;
    // The point 3 m to the side lies well inside the cut, whose edge is 9 m from the middle, so a
    // reach of 0.5 finds nothing.
    for (float x : xs)
        ASSERT_FALSE(NavMesh::SamplePosition(Vector3(x - 3, 0, before), hit, 0.5F, walkable)) << x;
    // Six tiles are within the eight that one obstacle can touch, so the warning about an obstacle
    // that spans too many must not appear.
    ASSERT_FALSE(log.Contains("spans")) << log.Text();

    // Six towers leave six tiles each and enter six others, 72 in all. That is more than the 64 of
    // a single pass, so the work has to be split.
    for (GameObject* tower : towers)
        tower->transform()->SetPosition(tower->transform()->position() + Vector3(0, 0, after - before));
    t.TickSeconds(settings.obstacleInterval + 0.1);
    for (float x : xs)
        for (float dx : {-3.0F, 3.0F}) {
            // The towers stand on a tile edge, so x - 3 and x + 3 fall into different tiles. A
            // tile left out of the rebuild on either side would show.
            EXPECT_TRUE(NavMesh::SamplePosition(Vector3(x + dx, 0, before), hit, 0.5F, walkable))
                << "left " << x + dx;
            EXPECT_FALSE(NavMesh::SamplePosition(Vector3(x + dx, 0, after), hit, 0.5F, walkable))
                << "entered " << x + dx;
        }
}

// The turn is the object's: a wall turned clockwise seen from above lies along x = z, not along x = -z.
TEST_F(NavMeshTest, ATurnedBoxObstacleLiesAlongItsObjectsTurn) {
    ASSERT_TRUE(Build().built);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    auto* obstacle = wall->AddComponent<NavMeshObstacle>();
    obstacle->SetSize(Vector3(2, 4, 60));
    obstacle->SetCarving(true);
    // This way crosses the line x = z at (15, 15), about 21 from the middle and so within the
    // wall's half-length of 30. The next one crosses x = -z and stays clear. A turn of the wrong
    // sign would swap the two results.
    EXPECT_GT(PathOf(Vector3(10, 0, 20), Vector3(20, 0, 10)).corners().size(), 2u);
    EXPECT_EQ(PathOf(Vector3(-10, 0, 20), Vector3(-20, 0, 10)).corners().size(), 2u);
    obstacle->SetShape(NavMeshObstacleShape::Capsule);
    obstacle->SetSize(Vector3(10, 4, 10));
    NavMeshHit hit;
    // The hole's radius is 5 + 2 = 7: a reach of 6.5 from its middle ends inside it, and the reach
    // of 8.5 below gets past its edge.
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 5 + kRadius - 0.5F, walkable))
        << "a capsule cuts a round hole as wide as it and the agent";
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, 5 + kRadius + 1.5F, walkable));
}

TEST_F(NavMeshTest, RandomPointsLieOnTheMeshAndRepeatForASeed) {
    Box("Island", kTerrain, Vector3(0, 5, 0), Vector3(40, 30, 40));
    ASSERT_TRUE(Build().built);
    auto points = [&](unsigned seed) {
        std::mt19937 engine(seed);
        int draws = 0;
        auto random01 = [&] {
            ++draws;
            // The top 24 of the 32 bits are kept because a float holds them exactly. The largest
            // value is 16777215 / 16777216, so the result stays below 1.
            return static_cast<float>(engine() >> 8) / static_cast<float>(1 << 24);
        };
        std::vector<Vector3> found;
        for (int i = 0; i < 50; ++i) {
            Vector3 p;
            EXPECT_TRUE(NavMesh::RandomPoint(walkable, random01, p));
            found.push_back(p);
        }
        // Three numbers are drawn for each of the 50 points. A fixed number of draws keeps a
        // seeded sequence in step from one point to the next.
        EXPECT_EQ(draws, 150);
        return found;
    };
    const std::vector<Vector3> first = points(7);
    EXPECT_EQ(first, points(7));
    EXPECT_NE(first, points(8));
    float westmost = 0, eastmost = 0;
    for (const Vector3 p : first) {
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(p, hit, 0.1F, walkable)) << p.x << ", " << p.z;
        EXPECT_FALSE(Inside(p, 20 + kRadius - 0.6F, 20 + kRadius - 0.6F)) << p.x << ", " << p.z;
        westmost = std::min(westmost, p.x);
        eastmost = std::max(eastmost, p.x);
    }
    // The points must spread over the sea, not gather in one tile or polygon.
    EXPECT_LT(westmost, -50);
    EXPECT_GT(eastmost, 50);
    // No polygon has this area, so there is nothing to choose from and the call fails.
    Vector3 p;
    EXPECT_FALSE(NavMesh::RandomPoint(
        1 << NavMesh::GetAreaFromName("LowPriorityZone"), [] { return 0.5F; }, p));
}

TEST_F(NavMeshTest, WithoutAMeshOrWithUnusableNumbersNothingIsFound) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto findsNothing = [&](const char* what, Vector3 point, float distance) {
        NavMeshHit hit;
        EXPECT_FALSE(NavMesh::SamplePosition(point, hit, distance, walkable)) << what;
        NavMeshPath path;
        EXPECT_FALSE(NavMesh::CalculatePath(point, Vector3(10, 0, 10), walkable, path)) << what;
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid) << what;
        EXPECT_TRUE(path.corners().empty()) << what;
    };
    // The sea is in the scene, but nothing has been built yet.
    findsNothing("no mesh", Vector3(0, 0, 0), 10);
    Vector3 p;
    EXPECT_FALSE(NavMesh::RandomPoint(
        walkable, [] { return 0.5F; }, p));

    ASSERT_TRUE(Build().built);
    findsNothing("a number that is none", Vector3(nan, 0, 0), 10);
    findsNothing("an endless number", Vector3(0, inf, 0), 10);
    // The coordinate is finite, but its square is too large for a float, so a check for finite
    // input alone would let it through. The endless reach must not turn it into a hit.
    findsNothing("a point a world away", Vector3(3.0e30F, 0, 0), inf);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 0), hit, nan, walkable));
    // An infinite reach is allowed, unlike one that is not a number: from 500 m up the sea is
    // still found.
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 500, 0), hit, inf, walkable)) << "an endless reach finds";
    EXPECT_NEAR(hit.position.y, 0, 0.5F);
    NavMeshPath path;
    EXPECT_FALSE(NavMesh::CalculatePath(Vector3(0, 0, 0), Vector3(0, 50, 0), walkable, path))
        << "a target far above the mesh";
    // A source that gives no number must not make the call fail. Only its success is checked here,
    // not the point.
    EXPECT_TRUE(NavMesh::RandomPoint(
        walkable, [nan] { return nan; }, p));
}

TEST_F(NavMeshTest, AFailedBuildIsLoggedAndLeavesNoMesh) {
    ASSERT_TRUE(Build().built);
    NavMeshBuildSettings settings = Settings();
    // No object is on layer 20, so the build finds nothing to walk on.
    settings.walkableLayers = 1 << 20;
    const NavMeshBuildReport report = NavMesh::Build(*SceneManager::GetActiveScene(), settings);
    EXPECT_FALSE(report.built);
    EXPECT_FALSE(report.error.empty());
    EXPECT_FALSE(NavMesh::HasData()) << "the earlier mesh went with the new build";
    EXPECT_TRUE(log.Contains(LogType::Error, "[NavMesh] The navigation mesh of")) << log.Text();

    settings = Settings();
    // The sea reaches only 100 from its middle, so a radius of 150 leaves no surface. The coarse
    // cells make that radius 15 cells instead of 300.
    settings.agentRadius = 150;
    settings.cellSize = 10;
    EXPECT_FALSE(NavMesh::Build(*SceneManager::GetActiveScene(), settings).built)
        << "no room for such an agent";
    EXPECT_FALSE(NavMesh::HasData());
    // Drops the errors that this test brought about on purpose.
    log.Clear();
}

// A raised deck on a layer of its own goes into its own area: it is found only with that area's bit.
TEST_F(NavMeshTest, AWalkableLayerGivenAnAreaOfItsOwnIsFoundOnlyWithThatAreasBit) {
    constexpr int kDeck = 9;
    // The deck is centred at height 20 and 1 thick, so its top is at 20.5, where the hit below is
    // expected.
    Box("Deck", kDeck, Vector3(60, 20, 60), Vector3(40, 1, 40));
    NavMeshBuildSettings settings = Settings();
    settings.walkableLayers |= 1 << kDeck;
    const int lowPriority = NavMesh::GetAreaFromName("LowPriorityZone");
    // Each pair is a layer and the area its surfaces get. Water is not listed and stays Walkable.
    settings.layerAreas = {{kDeck, lowPriority}};
    ASSERT_TRUE(NavMesh::Build(*SceneManager::GetActiveScene(), settings).built) << log.Text();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(60, 21, 60), hit, 3, 1 << lowPriority));
    EXPECT_NEAR(hit.position.y, 20.5F, 0.5F);
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(60, 21, 60), hit, 3, walkable))
        << "the deck is not Walkable";
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(0, 1, 0), hit, 3, walkable)) << "the sea still is";
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 1, 0), hit, 3, 1 << lowPriority));

    // Area numbers 16 and -1 are refused, and so is layer 32, which has no bit in a 32-bit layer
    // mask. Each bad pair stands alone in the list, so it must fail the build by itself.
    for (const std::pair<int, int>& bad :
         {std::pair{kDeck, 16}, std::pair{kDeck, -1}, std::pair{32, lowPriority}}) {
        settings.layerAreas = {bad};
        EXPECT_FALSE(NavMesh::Build(*SceneManager::GetActiveScene(), settings).built)
            << bad.first << bad.second;
    }
    log.Clear();
}

// Tiles of open sea are alike: each lies at its own place, whole, and a tile an island reaches is its own.
TEST_F(NavMeshTest, EveryTileOfOpenSeaLiesAtItsOwnPlace) {
    // With tiles of 16 m from -100, the island lies within one column of tiles but across the edge
    // at z = -52, so it reaches into two tiles.
    Box("Island", kTerrain, Vector3(36, 5, -51), Vector3(10, 30, 10));
    NavMeshBuildSettings settings = Settings();
    settings.tileSize = 32;
    const NavMeshBuildReport report = NavMesh::Build(*SceneManager::GetActiveScene(), settings);
    ASSERT_TRUE(report.built) << report.error;
    // The sea is 200 / 16 = 12.5 tiles a side, so well over a hundred are expected.
    ASSERT_GT(report.tiles, 100);

    const dtNavMesh& mesh = *NavMesh::DetourMesh();
    const float side = mesh.getParams()->tileWidth;
    const float* origin = mesh.getParams()->orig;
    int tiles = 0;
    // getMaxTiles gives the number of slots, not of tiles in use. An empty slot has no header and
    // is passed over.
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile == nullptr || tile->header == nullptr)
            continue;
        ++tiles;
        const dtMeshHeader& header = *tile->header;
        const float minX = origin[0] + static_cast<float>(header.x) * side;
        // Detour numbers its tiles in a plane: the header's y counts along the world's z axis,
        // hence origin[2].
        const float minZ = origin[2] + static_cast<float>(header.y) * side;
        for (int v = 0; v < header.vertCount; ++v) {
            const float* at = &tile->verts[v * 3];
            // A tile that took its corners from a like tile without being shifted to its own place
            // would fail here. The hundredth of a metre allows for rounding.
            ASSERT_TRUE(at[0] >= minX - 0.01F && at[0] <= minX + side + 0.01F && at[2] >= minZ - 0.01F &&
                        at[2] <= minZ + side + 0.01F)
                << "tile " << header.x << ", " << header.y << " has a corner at " << at[0] << ", " << at[2];
        }
    }
    EXPECT_EQ(tiles, report.tiles) << "one mesh tile a place";

    for (float x = -90; x <= 90; x += 12)
        for (float z = -90; z <= 90; z += 12) {
            const Vector3 point(x, 0, z);
            // The blocked square is 7 m to each side of the island's middle. The grid points (30,
            // -54) and (42, -54) fall into it, 1 m from its edge, which the reach of 0.5 cannot
            // bridge.
            const bool onIsland = std::fabs(x - 36) < 5 + kRadius && std::fabs(z + 51) < 5 + kRadius;
            NavMeshHit hit;
            ASSERT_EQ(NavMesh::SamplePosition(point, hit, 0.5F, walkable), !onIsland) << x << ", " << z;
            if (!onIsland) {
                // In open water the found point must be almost the asked one, closer than a cell,
                // so a gap between tiles would show.
                EXPECT_LT(Vector3::Distance(hit.position, point), 0.3F) << x << ", " << z;
            }
        }
    // The way along z = 80 crosses many tile edges. Only if neighbouring tiles are joined can it
    // be one straight leg.
    const NavMeshPath across = PathOf(Vector3(-90, 0, 80), Vector3(90, 0, 80));
    EXPECT_EQ(across.status(), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(across.corners().size(), 2u) << "nothing stands in the way across the open tiles";
}

// Clients of one process that load the same map rasterise it once: the others copy the mesh, answer as the
// first does, and each carves only its own obstacles. Other geometry, or a build after every copy went, is
// rasterised anew.
TEST_F(NavMeshTest, ClientsOfOneMapRasteriseItOnceAndEachCarvesItsOwnObstacles) {
    testing::Lockstep clients;
    // Makes the geometry in whichever client is current, so it has to run inside As().
    auto seaAndIsland = [](float islandX) {
        Box("Sea", kWater, Vector3(0, -0.5F, 0), Vector3(200, 1, 200));
        Box("Island", kTerrain, Vector3(islandX, 5, 0), Vector3(40, 30, 40));
    };
    std::vector<NavMeshBuildReport> reports;
    for (std::size_t i = 0; i < 3; ++i) {
        clients.Add();
        reports.push_back(clients.As(i, [&] {
            // The first two clients get the same map, and the third has its island 30 m further
            // east.
            seaAndIsland(i < 2 ? 0.0F : 30.0F);
            return Build();
        }));
        ASSERT_TRUE(reports.back().built) << reports.back().error;
    }
    EXPECT_FALSE(reports[0].shared);
    EXPECT_TRUE(reports[1].shared) << "the same map of another client";
    EXPECT_FALSE(reports[2].shared) << "an island elsewhere is another map";
    EXPECT_EQ(reports[1].tiles, reports[0].tiles);
    EXPECT_EQ(reports[1].polygons, reports[0].polygons);
    EXPECT_TRUE(
        log.Contains(LogType::Log, "[NavMesh] Copied the navigation mesh that another client built of "))
        << log.Text();

    const Vector3 from(-60, 0, 0), to(60, 0, 0);
    auto answers = [&](std::size_t i) {
        return clients.As(i, [&] {
            // The generator is made anew with the same seed at each call, so the order in which
            // clients are asked does not matter. The comparison is exact, with no tolerance.
            std::mt19937 engine(3);
            auto random01 = [&] { return static_cast<float>(engine() >> 8) / static_cast<float>(1 << 24); };
            std::vector<Vector3> found = PathOf(from, to).corners();
            for (int k = 0; k < 20; ++k) {
                Vector3 p;
                EXPECT_TRUE(NavMesh::RandomPoint(walkable, random01, p));
                found.push_back(p);
            }
            return found;
        });
    };
    EXPECT_EQ(answers(1), answers(0)) << "a copy answers as the mesh it was copied from";

    // At z = 60 the straight way passes the island, which ends at z = 20, so only a wall can bend
    // it.
    const Vector3 north(-60, 0, 60), farNorth(60, 0, 60);
    clients.As(1, [&] {
        auto* obstacle = GameObject::Create("Wall")->AddComponent<NavMeshObstacle>();
        // The wall reaches from z = 30 to 90 and so stands across the way at z = 60.
        obstacle->transform()->SetPosition(Vector3(0, 0, 60));
        obstacle->SetSize(Vector3(4, 4, 60));
        obstacle->SetCarving(true);
        EXPECT_GT(PathOf(north, farNorth).corners().size(), 2u) << "its own wall turns its path aside";
    });
    clients.As(0, [&] { EXPECT_EQ(PathOf(north, farNorth).corners().size(), 2u) << "not the others'"; });

    // All three clients let go of their meshes; one copy still held could be copied again by the
    // build below.
    for (std::size_t i = 0; i < 3; ++i)
        clients.As(i, [] { NavMesh::RemoveAllNavMeshData(); });
    const NavMeshBuildReport again = clients.As(1, [] { return Build(); });
    EXPECT_TRUE(again.built);
    EXPECT_FALSE(again.shared) << "no copy is left to copy from";
    clients.As(1, [] { NavMesh::RemoveAllNavMeshData(); });
}

TEST_F(NavMeshTest, TheMeshGoesWithItsScene) {
    Scene* map = SceneManager::CreateScene("Map");
    // Made active before the box is created, so that the sea belongs to this scene and goes with
    // it.
    ASSERT_TRUE(SceneManager::SetActiveScene(map));
    Box("Sea", kWater, Vector3(0, -0.5F, 0), Vector3(100, 1, 100));
    ASSERT_TRUE(NavMesh::Build(*map, Settings()).built);
    auto unload = SceneManager::UnloadSceneAsync("Map");
    ASSERT_NE(unload, nullptr);
    ASSERT_TRUE(t.TickUntil([&] { return unload->isDone(); }, 10));
    // Nothing removed the mesh by hand: the unloading of its scene has to be enough.
    EXPECT_FALSE(NavMesh::HasData());
}

}  // namespace
}  // namespace engine
