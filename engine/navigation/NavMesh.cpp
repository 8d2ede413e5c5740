/*
 * Builds the navigation mesh of a scene and answers queries on it through the Detour library.
 * Build hands the finished mesh to the current NavMeshWorld, and each query fetches it from there
 * again, so without a mesh the queries return false or null. A query first rejects unusable
 * points, then turns the area mask into a polygon filter, snaps its points to the mesh and copies
 * the library's float triples back into Vector3. Results go into the caller's objects, and the
 * return value tells whether they hold an answer.
 */
#include "engine/navigation/NavMesh.h"

#include <recastnavigation/DetourCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/base/Debug.h"
#include "engine/navigation/NavMeshData.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/object/Scene.h"

namespace engine {

namespace {

using navigation::MeshData;

struct AreaName {
    std::string_view name;
    int index;
};
constexpr AreaName kAreas[] = {{"Walkable", 0}, {"LowPriorityZone", 1}};

// A path crosses at most this many polygons and turns at most this many corners; a longer one is partial.
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxCorners = 256;
// Points this far from the mesh are nowhere near it, and the library's tile arithmetic would overflow.
constexpr float kFarthest = 1.0e6F;

// Null when there is no mesh to query, so each caller checks before use.
MeshData* Mesh() {
    return NavMeshWorld::Current().ForQuery();
}

bool Near(const MeshData& data, const Vector3& p) {
    const float v[3] = {p.x, p.y, p.z};
    // The finite check has to be there: a NaN makes both range comparisons false and would pass as
    // near. With bounds of -50 to 50 an axis accepts values up to 1000050 either way.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(v[i]) || v[i] < data.boundsMin[i] - kFarthest ||
            v[i] > data.boundsMax[i] + kFarthest)
            return false;
    return true;
}

dtQueryFilter Filter(int areaMask) {
    dtQueryFilter filter;
    // A polygon passes if it shares at least one flag with the mask; with no exclude flags,
    // nothing can veto it afterwards.
    filter.setIncludeFlags(navigation::IncludeFlags(areaMask));
    filter.setExcludeFlags(0);
    return filter;
}

Vector3 ToVector(const float* p) {
    return {p[0], p[1], p[2]};
}

// Brings a caller's random number into 0..1. NaN needs its own case because std::clamp would hand
// it back; infinities become 0 too.
float Unit(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0F, 1.0F) : 0.0F;
}

}  // namespace

void NavMeshPath::ClearCorners() {
    corners_.clear();
    status_ = NavMeshPathStatus::PathInvalid;
}

void NavMeshPath::SetCorner(std::size_t index, Vector3 point) {
    // An index past the end is ignored, so this can't lengthen the path.
    if (index < corners_.size())
        corners_[index] = point;
}

int NavMesh::GetAreaFromName(const std::string& name) {
    for (const AreaName& area : kAreas)
        if (area.name == name)
            return area.index;
    // -1 can't be mistaken for an area, as the known indexes start at 0. The match is exact,
    // including case.
    return -1;
}

NavMeshBuildReport NavMesh::Build(Scene& scene, const NavMeshBuildSettings& settings) {
    NavMeshWorld& world = NavMeshWorld::Current();
    // The old mesh goes first, so a failed build leaves no mesh at all rather than one of an
    // earlier scene.
    world.SetMesh(nullptr);
    NavMeshBuildReport report;
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<MeshData> data = navigation::BuildMesh(scene, settings, report.error);
    report.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!data) {
        Debug::LogError("[NavMesh] The navigation mesh of " + scene.name() +
                        " could not be built: " + report.error + ".");
        return report;
    }
    const dtNavMesh& mesh = *data->mesh;
    // getMaxTiles is the capacity and not the number in use; an empty slot has a null header and
    // is skipped.
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile != nullptr && tile->header != nullptr) {
            ++report.tiles;
            report.polygons += tile->header->polyCount;
        }
    }
    // A mesh without polygons counts as a failure. Its data is freed on return and the world stays
    // empty.
    if (report.polygons == 0) {
        report.error =
            "no surface is left where an agent of radius " + std::to_string(settings.agentRadius) + " fits";
        Debug::LogError("[NavMesh] The navigation mesh of " + scene.name() +
                        " could not be built: " + report.error + ".");
        // Starts a fresh report so that the tiles counted above don't show up beside a failure.
        return NavMeshBuildReport{false, false, report.error, report.milliseconds, 0, 0};
    }
    report.built = true;
    report.shared = data->shared;
    const std::string how = report.shared ? "Copied the navigation mesh that another client built of "
                                          : "Built the navigation mesh of ";
    Debug::Log("[NavMesh] " + how + scene.name() + " in " +
               std::to_string(std::llround(report.milliseconds)) + " ms: " + std::to_string(report.tiles) +
               " tiles, " + std::to_string(report.polygons) + " polygons.");
    // Must come after the last read of data, which is empty once ownership has moved to the world.
    world.SetMesh(std::move(data));
    return report;
}

void NavMesh::RemoveAllNavMeshData() {
    NavMeshWorld::Current().SetMesh(nullptr);
}

bool NavMesh::HasData() {
    return Mesh() != nullptr;
}

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance, int areaMask) {
    // Cleared first, so a failed search can't leave an earlier hit behind.
    hit = NavMeshHit{};
    MeshData* data = Mesh();
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (data == nullptr || !Near(*data, sourcePosition) || !(maxDistance > 0))
        return false;
    const float center[3] = {sourcePosition.x, sourcePosition.y, sourcePosition.z};
    // No search box need reach past the far side of the mesh.
    float reach = 0;
    for (int i = 0; i < 3; ++i)
        reach = std::max(
            {reach, std::fabs(center[i] - data->boundsMin[i]), std::fabs(center[i] - data->boundsMax[i])});
    // The extra 1 keeps the far side inside the box. With bounds of 0 to 100 on each axis and a
    // centre at 30, the farthest side is 70 away, so reach is at most 71, even for an infinite
    // maxDistance.
    reach = std::min(maxDistance, reach + 1);
    const float extents[3] = {reach, reach, reach};
    const dtQueryFilter filter = Filter(areaMask);
    dtPolyRef ref = 0;
    float nearest[3];
    // Finding nothing in the box still counts as success in Detour, with ref left at 0, so both
    // must be checked before nearest is read.
    if (dtStatusFailed(data->query->findNearestPoly(center, extents, &filter, &ref, nearest)) || ref == 0)
        return false;
    const float distance = std::sqrt(dtVdistSqr(center, nearest));
    // The box is a cube whose corners lie farther out than maxDistance, up to about 1.73 times as
    // far, so the true distance decides.
    if (distance > maxDistance)
        return false;
    hit = NavMeshHit{ToVector(nearest), distance, true};
    return true;
}

bool NavMesh::CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask, NavMeshPath& path) {
    // Emptied before any early return, so a reused path doesn't keep its old corners after a
    // failure.
    path.corners_.clear();
    path.status_ = NavMeshPathStatus::PathInvalid;
    MeshData* data = Mesh();
    if (data == nullptr || !Near(*data, sourcePosition) || !Near(*data, targetPosition))
        return false;
    const dtQueryFilter filter = Filter(areaMask);
    const float source[3] = {sourcePosition.x, sourcePosition.y, sourcePosition.z};
    const float target[3] = {targetPosition.x, targetPosition.y, targetPosition.z};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // Moves both ends onto the mesh; from here on start and end are the snapped points and not the
    // caller's.
    if (dtStatusFailed(
            data->query->findNearestPoly(source, data->endpointExtents, &filter, &startRef, start)) ||
        startRef == 0 ||
        dtStatusFailed(data->query->findNearestPoly(target, data->endpointExtents, &filter, &endRef, end)) ||
        endRef == 0)
        return false;
    dtPolyRef polygons[kMaxPathPolygons];
    int polygonCount = 0;
    const dtStatus found = data->query->findPath(startRef, endRef, start, end, &filter, polygons,
                                                 &polygonCount, kMaxPathPolygons);
    if (dtStatusFailed(found) || polygonCount == 0)
        return false;
    // findPath can succeed without reaching the target, so success alone doesn't make a path
    // complete: it must end on the target's polygon with neither limit flag set.
    bool complete = polygons[polygonCount - 1] == endRef && !dtStatusDetail(found, DT_PARTIAL_RESULT) &&
                    !dtStatusDetail(found, DT_BUFFER_TOO_SMALL);
    // A partial path ends at the point nearest the target on the last polygon it reached.
    if (polygons[polygonCount - 1] != endRef &&
        dtStatusFailed(data->query->closestPointOnPoly(polygons[polygonCount - 1], target, end, nullptr)))
        return false;
    float corners[kMaxCorners * 3];
    int cornerCount = 0;
    const dtStatus straight = data->query->findStraightPath(start, end, polygons, polygonCount, corners,
                                                            nullptr, nullptr, &cornerCount, kMaxCorners);
    if (dtStatusFailed(straight) || cornerCount == 0)
        return false;
    // Running out of corner space cuts the path short and makes it partial, even if the polygons
    // reached the target.
    complete = complete && !dtStatusDetail(straight, DT_BUFFER_TOO_SMALL);
    path.corners_.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i)
        path.corners_.push_back(ToVector(&corners[i * 3]));
    path.status_ = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    // True for a partial path too; a caller that needs to arrive must look at the status.
    return true;
}

bool NavMesh::RandomPoint(int areaMask, const std::function<float()>& random01, Vector3& point) {
    MeshData* data = Mesh();
    if (data == nullptr || !random01)
        return false;
    // The three numbers are drawn in separate statements to fix their order, and before the search
    // for polygons, so a seeded sequence advances equally whether or not one matches.
    const float pick = Unit(random01());
    const float s = Unit(random01());
    const float t = Unit(random01());
    const unsigned short include = navigation::IncludeFlags(areaMask);
    const dtNavMesh& mesh = *data->mesh;
    // Polygons in the mesh's own order, each as likely as its share of the ground it covers.
    std::vector<std::pair<dtPolyRef, float>> candidates;
    float total = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile == nullptr || tile->header == nullptr)
            continue;
        const dtPolyRef base = mesh.getPolyRefBase(tile);
        for (int j = 0; j < tile->header->polyCount; ++j) {
            const dtPoly& poly = tile->polys[j];
            // Skips off-mesh connections, which have no surface to stand on, and polygons outside
            // the mask.
            if (poly.getType() != DT_POLYTYPE_GROUND || (poly.flags & include) == 0)
                continue;
            float area = 0;
            // Splits the convex polygon into a fan around its first vertex, so five vertices give
            // three triangles. The area is taken in the xz plane, so a slope counts only by its
            // footprint.
            for (int k = 2; k < poly.vertCount; ++k)
                area += dtTriArea2D(&tile->verts[poly.verts[0] * 3], &tile->verts[poly.verts[k - 1] * 3],
                                    &tile->verts[poly.verts[k] * 3]);
            area = std::fabs(area);
            if (area <= 0)
                continue;
            total += area;
            // Stores the running total and not the polygon's own area, which gives the sorted list
            // that the binary search below needs.
            candidates.emplace_back(base | static_cast<dtPolyRef>(j), total);
        }
    }
    if (candidates.empty())
        return false;
    const float wanted = pick * total;
    // Finds the first running total above wanted. Areas of 2, 3 and 5 give totals of 2, 5 and 10;
    // a pick of 0.35 wants 3.5 and takes the second polygon.
    auto chosen =
        std::upper_bound(candidates.begin(), candidates.end(), wanted,
                         [](float value, const auto& candidate) { return value < candidate.second; });
    // A pick of exactly 1 wants the full total, which no entry exceeds, so the last polygon is
    // taken.
    if (chosen == candidates.end())
        --chosen;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    // This variant skips validating the reference, which was made from this same mesh just above.
    mesh.getTileAndPolyByRefUnsafe(chosen->first, &tile, &poly);
    float vertices[DT_VERTS_PER_POLYGON * 3];
    float areas[DT_VERTS_PER_POLYGON];
    // The tile stores vertices by index, while the library call needs them in one contiguous run.
    for (int k = 0; k < poly->vertCount; ++k)
        dtVcopy(&vertices[k * 3], &tile->verts[poly->verts[k] * 3]);
    float at[3];
    dtRandomPointInConvexPoly(vertices, poly->vertCount, areas, s, t, at);
    float height = at[1];
    // Replaces the height on the flat polygon with that of the detailed surface; if the lookup
    // fails, the first height stays.
    if (dtStatusSucceed(data->query->getPolyHeight(chosen->first, at, &height)))
        at[1] = height;
    point = ToVector(at);
    return true;
}

// Lends the mesh without ownership, so don't keep the pointer across Build or
// RemoveAllNavMeshData, which take the mesh out of the world.
const dtNavMesh* NavMesh::DetourMesh() {
    MeshData* data = Mesh();
    return data != nullptr ? data->mesh.get() : nullptr;
}

}  // namespace engine
