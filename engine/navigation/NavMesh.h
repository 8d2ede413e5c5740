#pragma once

// The navigation mesh of the current engine: one mesh, built from a loaded scene's colliders, on which
// agents of one size find their way. How to use it:
//
//   Build, once per map load (the widest agent's radius; layers name what is walked on and what blocks):
//     engine::NavMeshBuildSettings settings;
//     settings.agentRadius = 8;
//     settings.walkableLayers = engine::LayerMask::GetMask({"Water"});
//     settings.obstacleLayers = engine::LayerMask::GetMask({"Terrain"});
//     engine::NavMesh::Build(*scene, settings);       // logs its time, or why it failed
//   Areas are masks of 32 bits, one bit an area (bit = index mod 32):
//     const int walkableMask = 1 << (engine::NavMesh::GetAreaFromName("Walkable") % 32);
//   Sample: the nearest mesh point within a distance:
//     engine::NavMeshHit hit;
//     if (engine::NavMesh::SamplePosition(point, hit, 3000, walkableMask)) use(hit.position);
//   Path: corners from source to target, status complete, partial (ends nearest the target) or invalid:
//     engine::NavMeshPath path;
//     engine::NavMesh::CalculatePath(from, to, walkableMask, path);
//     if (path.status() == engine::NavMeshPathStatus::PathComplete) follow(path.corners());
//   Random point, from the caller's generator (numbers in [0, 1)), so that a seed gives the same points:
//     auto random01 = [&] { return static_cast<float>(generator.NextDouble()); };
//     engine::NavMesh::RandomPoint(walkableMask, random01, point);
//   Obstacle: a NavMeshObstacle with carving on cuts its shape (grown by the agent radius) out of the mesh
//   while it is enabled in a scene, and follows its object once it has moved or turned past the settings'
//   thresholds; switched off, its cut is gone at the next query. An agent switches its own obstacle off
//   around its own path query, or its start lies in its own hole.
//
// Without a mesh (none built, a failed build, or its scene unloaded) nothing is found and every path is
// invalid. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

class dtNavMesh;

namespace engine {

class Scene;

enum class NavMeshPathStatus : int32_t { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshHit {
    Vector3 position;
    float distance = 0;
    bool hit = false;
};

class NavMeshPath {
public:
    const std::vector<Vector3>& corners() const { return corners_; }
    NavMeshPathStatus status() const { return status_; }
    // An emptied path leads nowhere: its status is invalid.
    void ClearCorners();
    // Moves one corner, which stays until the path is cleared or calculated again; an index past the last
    // corner changes nothing.
    void SetCorner(std::size_t index, Vector3 point);

private:
    friend class NavMesh;
    std::vector<Vector3> corners_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

struct NavMeshBuildSettings {
    float agentRadius = 0.5F;
    float agentHeight = 2;
    // The highest step an agent takes, and the steepest surface it stands on (degrees).
    float agentClimb = 0.4F;
    float agentSlope = 45;
    // Zero: a quarter of the agent radius.
    float cellSize = 0;
    float cellHeight = 0.2F;
    // Cells a side of a tile; the mesh is cut into tiles so that obstacles rebuild only the tiles they touch.
    int tileSize = 64;
    // Colliders of these layers are walked on where their faces are flat enough; of those, into this area.
    int walkableLayers = 0;
    int walkableArea = 0;
    // Walkable layers whose faces go into an area of their own (layer index to area index) in place of
    // `walkableArea`.
    std::map<int, int> layerAreas;
    // Colliders of these layers block their whole column, from their top down to the floor of the world.
    int obstacleLayers = 0;
    int maxObstacles = 256;
    // A carving obstacle is cut anew once it has moved this far (metres) or turned this much (degrees), and
    // no sooner than this many seconds of game time after its last cut.
    float obstacleMoveThreshold = 1;
    float obstacleTurnThreshold = 5;
    float obstacleInterval = 0.25F;

    bool operator==(const NavMeshBuildSettings&) const = default;
};

struct NavMeshBuildReport {
    bool built = false;
    // Copied from the mesh another client of the process built of the same geometry with the same settings.
    bool shared = false;
    std::string error;
    double milliseconds = 0;
    int tiles = 0;
    int polygons = 0;
};

class NavMesh {
public:
    static constexpr int AllAreas = -1;
    // The index of a named area; -1 for a name no area has.
    static int GetAreaFromName(const std::string& name);

    // Replaces the current engine's mesh with one made from the active colliders of `scene`; the mesh goes
    // when the scene is unloaded. Logs "[NavMesh] Built the navigation mesh of <scene> in N ms: ..." or, on
    // failure, an error; a failed build leaves no mesh. The clients of a process rasterise a map once: while
    // one holds a mesh of the same colliders and settings, another's build copies it, with a cache of its own
    // for its obstacles, and logs "[NavMesh] Copied the navigation mesh that another client built of ...".
    static NavMeshBuildReport Build(Scene& scene, const NavMeshBuildSettings& settings);
    static void RemoveAllNavMeshData();
    static bool HasData();

    // The nearest point of the mesh's areas in `areaMask` within `maxDistance` of `sourcePosition`.
    static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask);
    // True for a complete or a partial path. Source and target are taken onto the mesh from within two agent
    // radii across (and the agent height up and down); farther off, the path is invalid.
    static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask,
                              NavMeshPath& path);
    // A point of the areas in `areaMask`, uniform over their surface; draws `random01` exactly three times.
    static bool RandomPoint(int areaMask, const std::function<float()>& random01, Vector3& point);

    // The current mesh with its carved obstacles up to date, for a reference measured against the bare
    // library; null without a mesh.
    static const dtNavMesh* DetourMesh();
};

}  // namespace engine
