/*
 * Cuts obstacles out of navigation mesh tiles and rebuilds those tiles one per pass. Adding or
 * removing an obstacle only records a request; Update turns requests into a list of tiles, runs
 * Build on the front one, then Settle, which moves an obstacle on once its last tile is done.
 * Build marks the cuts in a fresh copy of the tile's layer, then reuses the bytes kept from an
 * earlier build or makes new ones. Init has to come first, since it sizes the obstacle and tile
 * tables that the rest index into.
 */
#include "engine/navigation/NavMeshCarver.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/navigation/NavMeshData.h"

namespace engine::navigation {

namespace {

// The cache's own bounds: requests waiting at once, and tiles waiting for a rebuild.
constexpr std::size_t kMaxRequests = 64;
constexpr std::size_t kMaxPending = 64;

bool Holds(const dtCompressedTileRef* refs, int count, dtCompressedTileRef ref) {
    return std::find(refs, refs + count, ref) != refs + count;
}

// What a rebuild makes and lets go of, from the cache's allocator.
struct Scratch {
    dtTileCacheAlloc& alloc;
    dtTileCacheLayer* layer = nullptr;
    dtTileCacheContourSet* contours = nullptr;
    dtTileCachePolyMesh* mesh = nullptr;
    // Runs on every return from Build, so a step that fails needs no cleanup of its own; what was
    // not made yet is still null.
    ~Scratch() {
        dtFreeTileCacheLayer(&alloc, layer);
        dtFreeTileCacheContourSet(&alloc, contours);
        dtFreeTileCachePolyMesh(&alloc, mesh);
    }
};

}  // namespace

void Carver::Init(const dtTileCacheParams& params) {
    obstacles_.assign(static_cast<std::size_t>(params.maxObstacles), dtTileCacheObstacle{});
    free_.clear();
    // The first free is the first obstacle, as in the cache.
    for (int i = params.maxObstacles - 1; i >= 0; --i) {
        // Salts start at 1 because salt 0 with index 0 would make ref 0, which stands for no
        // obstacle.
        obstacles_[static_cast<std::size_t>(i)].salt = 1;
        free_.push_back(i);
    }
    requests_.clear();
    pending_.clear();
    // One entry per tile index, none of them made, so the first rebuild of a tile runs in full.
    kept_.assign(static_cast<std::size_t>(params.maxTiles), Kept{});
}

// Checks both limits before changing anything, so a refused add leaves no trace. The request is
// queued before the caller fills in the shape, which works because the shape is not read until a
// later Update.
dtTileCacheObstacle* Carver::Take(unsigned char type, dtObstacleRef* ref, dtStatus& status) {
    if (requests_.size() >= kMaxRequests) {
        status = DT_FAILURE | DT_BUFFER_TOO_SMALL;
        return nullptr;
    }
    if (free_.empty()) {
        status = DT_FAILURE | DT_OUT_OF_MEMORY;
        return nullptr;
    }
    const int index = free_.back();
    free_.pop_back();
    dtTileCacheObstacle& obstacle = obstacles_[static_cast<std::size_t>(index)];
    // The salt survives the reset, so refs to earlier obstacles of this slot still fail to match.
    const unsigned short salt = obstacle.salt;
    obstacle = dtTileCacheObstacle{};
    obstacle.salt = salt;
    obstacle.type = type;
    obstacle.state = DT_OBSTACLE_PROCESSING;
    // Salt in the high 16 bits, index in the low 16: the first obstacle after Init has salt 1 and
    // index 0, so its ref is 65536.
    const dtObstacleRef made = (static_cast<dtObstacleRef>(salt) << 16) | static_cast<dtObstacleRef>(index);
    requests_.push_back({true, made});
    if (ref != nullptr)
        *ref = made;
    status = DT_SUCCESS;
    return &obstacle;
}

dtStatus Carver::AddCylinder(const float* base, float radius, float height, dtObstacleRef* ref) {
    dtStatus status;
    if (dtTileCacheObstacle* obstacle = Take(DT_OBSTACLE_CYLINDER, ref, status)) {
        dtVcopy(obstacle->cylinder.pos, base);
        obstacle->cylinder.radius = radius;
        obstacle->cylinder.height = height;
    }
    return status;
}

dtStatus Carver::AddBox(const float* center, const float* halfExtents, float yRadians, dtObstacleRef* ref) {
    dtStatus status;
    if (dtTileCacheObstacle* obstacle = Take(DT_OBSTACLE_ORIENTED_BOX, ref, status)) {
        dtVcopy(obstacle->orientedBox.center, center);
        dtVcopy(obstacle->orientedBox.halfExtents, halfExtents);
        const float coshalf = std::cos(0.5F * yRadians);
        const float sinhalf = std::sin(-0.5F * yRadians);
        // By the half-angle identities these are -sin(yRadians) / 2 and cos(yRadians) / 2, the
        // form dtMarkBoxArea takes: no turn gives 0 and 0.5, a quarter turn gives -0.5 and 0.
        obstacle->orientedBox.rotAux[0] = coshalf * sinhalf;
        obstacle->orientedBox.rotAux[1] = coshalf * coshalf - 0.5F;
    }
    return status;
}

dtStatus Carver::Remove(dtObstacleRef ref) {
    if (ref == 0)
        return DT_SUCCESS;
    if (requests_.size() >= kMaxRequests)
        return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    // The ref is not checked here; Update skips the request if the ref no longer matches its slot.
    requests_.push_back({false, ref});
    return DT_SUCCESS;
}

const dtTileCacheObstacle* Carver::Find(dtObstacleRef ref) const {
    const std::size_t index = ref & 0xFFFFU;
    // The salt tells a reused slot from the obstacle the ref was made for. A removed obstacle is
    // still found until Settle raises its salt.
    if (ref == 0 || index >= obstacles_.size() || obstacles_[index].salt != (ref >> 16))
        return nullptr;
    return &obstacles_[index];
}

// Lists the touched tiles for rebuild and records on the obstacle which of them it waits for. A
// tile that several obstacles touch is queued once but noted by each.
void Carver::Queue(dtTileCacheObstacle& obstacle) {
    obstacle.npending = 0;
    for (int j = 0; j < obstacle.ntouched; ++j)
        if (pending_.size() < kMaxPending) {
            if (std::find(pending_.begin(), pending_.end(), obstacle.touched[j]) == pending_.end())
                pending_.push_back(obstacle.touched[j]);
            obstacle.pending[obstacle.npending++] = obstacle.touched[j];
        }
}

dtStatus Carver::Update(MeshData& data, bool* upToDate) {
    // Requests wait until the earlier batch is rebuilt, so the touched and pending lists of
    // obstacles do not change halfway through it.
    if (pending_.empty()) {
        for (const Request& request : requests_) {
            const std::size_t index = request.ref & 0xFFFFU;
            // Drops a request whose obstacle is already gone: after ref 65536 is removed and
            // settled its slot has salt 2, so a second removal of 65536 does nothing.
            if (index >= obstacles_.size() || obstacles_[index].salt != (request.ref >> 16))
                continue;
            dtTileCacheObstacle& obstacle = obstacles_[index];
            if (request.add) {
                float bmin[3], bmax[3];
                data.cache->getObstacleBounds(&obstacle, bmin, bmax);
                int touched = 0;
                data.cache->queryTiles(bmin, bmax, obstacle.touched, &touched, DT_MAX_TOUCHED_TILES);
                obstacle.ntouched = static_cast<unsigned char>(touched);
            } else {
                // The touched list from the add is left as it is: the tiles that were cut are the
                // ones to rebuild without the cut.
                obstacle.state = DT_OBSTACLE_REMOVING;
            }
            Queue(obstacle);
        }
        requests_.clear();
    }
    dtStatus status = DT_SUCCESS;
    if (!pending_.empty()) {
        const dtCompressedTileRef ref = pending_.front();
        status = Build(ref, data);
        // The tile leaves the list even when its build failed, so one bad tile cannot hold up the
        // rest; the caller learns of it from the status.
        pending_.erase(pending_.begin());
        Settle(ref);
    }
    if (upToDate != nullptr)
        *upToDate = pending_.empty() && requests_.empty();
    return status;
}

// Strikes the built tile off each waiting obstacle, and finishes those left with none. An obstacle
// that touched no tile has nothing to strike off, so it finishes at the next rebuild of any tile.
void Carver::Settle(dtCompressedTileRef built) {
    for (std::size_t i = 0; i < obstacles_.size(); ++i) {
        dtTileCacheObstacle& obstacle = obstacles_[i];
        if (obstacle.state != DT_OBSTACLE_PROCESSING && obstacle.state != DT_OBSTACLE_REMOVING)
            continue;
        for (int j = 0; j < obstacle.npending; ++j)
            if (obstacle.pending[j] == built) {
                // Order does not matter here, so the last entry fills the gap.
                obstacle.pending[j] = obstacle.pending[obstacle.npending - 1];
                --obstacle.npending;
                break;
            }
        if (obstacle.npending != 0)
            continue;
        if (obstacle.state == DT_OBSTACLE_PROCESSING) {
            obstacle.state = DT_OBSTACLE_PROCESSED;
        } else {
            obstacle.state = DT_OBSTACLE_EMPTY;
            // A salt is never zero, so that no ref is zero.
            obstacle.salt = static_cast<unsigned short>(obstacle.salt + 1);
            // The salt has 16 bits: 65535 plus 1 wraps to 0, which is stepped on to 1.
            if (obstacle.salt == 0)
                ++obstacle.salt;
            free_.push_back(static_cast<int>(i));
        }
    }
}

// Remakes one mesh tile from its stored layer and the obstacles that touch it. A failure before
// replace is called leaves the old tile in the mesh and the kept result as it was.
dtStatus Carver::Build(dtCompressedTileRef ref, MeshData& data) {
    const dtTileCache& cache = *data.cache;
    const dtTileCacheParams& params = *cache.getParams();
    const unsigned int index = cache.decodeTileIdTile(ref);
    if (index >= static_cast<unsigned int>(params.maxTiles))
        return DT_FAILURE | DT_INVALID_PARAM;
    const dtCompressedTile* tile = cache.getTile(static_cast<int>(index));
    if (tile->salt != cache.decodeTileIdSalt(ref) || tile->header == nullptr)
        return DT_FAILURE | DT_INVALID_PARAM;
    // Drops the scratch memory of the previous rebuild, so nothing allocated from this arena may
    // be held across calls; what is kept lives in vectors.
    data.alloc.reset();
    Scratch scratch{data.alloc};
    // Converts the climb to whole cells of height, rounding down: a climb of 0.9 over cells of 0.2
    // gives 4.
    const int climb = static_cast<int>(params.walkableClimb / params.ch);
    // The layers go in read only: decompressing copies them out.
    dtStatus status = dtDecompressTileCacheLayer(&data.alloc, &data.compressor, tile->data, tile->dataSize,
                                                 &scratch.layer);
    if (dtStatusFailed(status))
        return status;
    dtTileCacheLayer& layer = *scratch.layer;
    const float* origin = tile->header->bmin;
    for (const dtTileCacheObstacle& obstacle : obstacles_) {
        // Obstacles being removed are left out, which is how the ground under them comes back.
        if (obstacle.state == DT_OBSTACLE_EMPTY || obstacle.state == DT_OBSTACLE_REMOVING ||
            !Holds(obstacle.touched, obstacle.ntouched, ref))
            continue;
        // Each shape writes area 0, no area, so overlapping obstacles give the same cells in
        // whatever order they are marked.
        if (obstacle.type == DT_OBSTACLE_CYLINDER)
            dtMarkCylinderArea(layer, origin, params.cs, params.ch, obstacle.cylinder.pos,
                               obstacle.cylinder.radius, obstacle.cylinder.height, 0);
        else if (obstacle.type == DT_OBSTACLE_BOX)
            dtMarkBoxArea(layer, origin, params.cs, params.ch, obstacle.box.bmin, obstacle.box.bmax, 0);
        else
            dtMarkBoxArea(layer, origin, params.cs, params.ch, obstacle.orientedBox.center,
                          obstacle.orientedBox.halfExtents, obstacle.orientedBox.rotAux, 0);
    }
    dtNavMesh& mesh = *data.mesh;
    const dtTileCacheLayerHeader& header = *tile->header;
    // Swaps the mesh's tile at this place for the given bytes, or just empties the place when
    // there are none. It takes ownership of the bytes: the mesh frees them after a successful add,
    // and a failed add frees them here.
    const auto replace = [&](unsigned char* made, int size) -> dtStatus {
        // The old tile has to go first, since addTile refuses a place that is taken. With no tile
        // there the removal fails harmlessly, so its status is not read.
        mesh.removeTile(mesh.getTileRefAt(header.tx, header.ty, header.tlayer), nullptr, nullptr);
        if (made == nullptr)
            return DT_SUCCESS;
        const dtStatus added = mesh.addTile(made, size, DT_TILE_FREE_DATA, 0, nullptr);
        if (dtStatusFailed(added))
            dtFree(made);
        return added;
    };
    Kept& kept = kept_[index];
    const std::size_t cells = static_cast<std::size_t>(header.width) * header.height;
    // Obstacles change only the areas of a layer, so equal areas mean equal input to the steps
    // below.
    if (kept.made && std::equal(kept.areas.begin(), kept.areas.end(), layer.areas, layer.areas + cells)) {
        if (kept.tile.empty())
            return replace(nullptr, 0);
        // The mesh gets its own copy from dtAlloc, as it releases tile data with dtFree, and the
        // kept bytes stay free of the links it writes.
        auto* made = static_cast<unsigned char*>(dtAlloc(kept.tile.size(), DT_ALLOC_PERM));
        if (made == nullptr)
            return DT_FAILURE | DT_OUT_OF_MEMORY;
        std::memcpy(made, kept.tile.data(), kept.tile.size());
        const dtStatus added = replace(made, static_cast<int>(kept.tile.size()));
        // After a failed add the entry is no longer used, and the next rebuild runs in full.
        kept.made = dtStatusSucceed(added);
        return added;
    }
    // Copied out of the arena, which the next rebuild resets.
    std::vector<unsigned char> areas(layer.areas, layer.areas + cells);

    status = dtBuildTileCacheRegions(&data.alloc, layer, climb);
    if (dtStatusFailed(status))
        return status;
    scratch.contours = dtAllocTileCacheContourSet(&data.alloc);
    if (scratch.contours == nullptr)
        return DT_FAILURE | DT_OUT_OF_MEMORY;
    status = dtBuildTileCacheContours(&data.alloc, layer, climb, params.maxSimplificationError,
                                      *scratch.contours);
    if (dtStatusFailed(status))
        return status;
    scratch.mesh = dtAllocTileCachePolyMesh(&data.alloc);
    if (scratch.mesh == nullptr)
        return DT_FAILURE | DT_OUT_OF_MEMORY;
    status = dtBuildTileCachePolyMesh(&data.alloc, *scratch.contours, *scratch.mesh);
    if (dtStatusFailed(status))
        return status;
    dtTileCachePolyMesh& polygons = *scratch.mesh;
    // An obstacle may cover all the ground of a tile. dtCreateNavMeshData fails without polygons,
    // so this case is settled here as a success with an empty place.
    if (polygons.npolys == 0) {
        kept = {true, std::move(areas), {}};
        return replace(nullptr, 0);
    }
    dtNavMeshCreateParams create;
    // Zeroes the fields not set below, so the tile has no detail mesh and no off-mesh links.
    std::memset(&create, 0, sizeof create);
    create.verts = polygons.verts;
    create.vertCount = polygons.nverts;
    create.polys = polygons.polys;
    create.polyAreas = polygons.areas;
    create.polyFlags = polygons.flags;
    create.polyCount = polygons.npolys;
    create.nvp = DT_VERTS_PER_POLYGON;
    create.walkableHeight = params.walkableHeight;
    create.walkableRadius = params.walkableRadius;
    create.walkableClimb = params.walkableClimb;
    create.tileX = header.tx;
    create.tileY = header.ty;
    create.tileLayer = header.tlayer;
    create.cs = params.cs;
    create.ch = params.ch;
    create.buildBvTree = false;
    dtVcopy(create.bmin, header.bmin);
    dtVcopy(create.bmax, header.bmax);
    // Works on the same area and flag arrays that create points to, so it must run before
    // dtCreateNavMeshData copies them into the tile.
    data.process.process(&create, polygons.areas, polygons.flags);
    unsigned char* made = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&create, &made, &size))
        return DT_FAILURE;
    // Kept before the mesh takes it: linking the tile in writes into its bytes.
    std::vector<unsigned char> bytes(made, made + size);
    const dtStatus added = replace(made, size);
    if (dtStatusSucceed(added))
        kept = {true, std::move(areas), std::move(bytes)};
    else
        kept.made = false;
    return added;
}

}  // namespace engine::navigation
