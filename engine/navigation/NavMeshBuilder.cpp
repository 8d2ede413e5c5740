/*
 * Turns a scene's colliders into a Detour mesh with a tile cache behind it. BuildMesh gathers the
 * colliders into world-space triangles, looks on a process-wide shelf for a blueprint of the same
 * triangles and settings, and has MakeBlueprint rasterise one tile by tile when there is none.
 * Either way CopyOf then makes the caller's own mesh, cache and query from the blueprint, so a
 * first build and a shared one end alike. The shelf holds weak pointers behind a mutex; a
 * blueprint lives as long as some mesh still holds it. Failures travel up as an error text beside
 * a null or false result.
 */
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshData.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"

namespace engine::navigation {

// The tile cache insists on a compressor, and this one keeps the bytes as they are, so a stored
// layer is its header followed by the raw grids. When the room is too small nothing is written,
// not even the size.
dtStatus PlainCompressor::compress(const unsigned char* buffer, const int bufferSize,
                                   unsigned char* compressed, const int maxCompressedSize,
                                   int* compressedSize) {
    if (bufferSize > maxCompressedSize)
        return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
}

// Mirrors `compress`: the stored size is also the unpacked size, so one check against the buffer
// is enough before the copy.
dtStatus PlainCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                     unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
    if (compressedSize > maxBufferSize)
        return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
}

// Takes back all memory handed out so far, so no pointer from `alloc` may be used after it. Blocks
// of 64 KiB and 100 KiB, for example, become one block of 164 KiB; a single block is kept and
// filled again from its start.
void ArenaAlloc::reset() {
    // What one arena could not hold comes as one block next time.
    if (blocks_.size() > 1) {
        std::size_t total = 0;
        for (const Block& block : blocks_)
            total += block.size;
        // The old blocks go before the new one is allocated, so that both are not held at once;
        // their sizes were summed beforehand for that reason.
        blocks_.clear();
        blocks_.push_back({std::make_unique<std::byte[]>(total), total});
    }
    used_ = 0;
}

// Hands out the next stretch of the last block; nothing is freed singly. Sizes are rounded up so
// that the next stretch starts aligned too: with an alignment of 16, a request for 20 bytes takes
// 32. The memory is not cleared, since after a reset it still holds what was written before.
void* ArenaAlloc::alloc(std::size_t size) {
    constexpr std::size_t kAlign = alignof(std::max_align_t);
    size = (size + kAlign - 1) / kAlign * kAlign;
    // `used_` counts within the last block alone and never passes its size, so the subtraction
    // cannot wrap. What is left of an earlier block stays idle until the reset.
    if (blocks_.empty() || blocks_.back().size - used_ < size) {
        // A new block is at least as large as the request, 64 KiB and the block before it. After a
        // block of 100000 bytes, a request for 1000 that no longer fits brings another 100000.
        const std::size_t grown =
            std::max({size, std::size_t{64 * 1024}, blocks_.empty() ? std::size_t{0} : blocks_.back().size});
        blocks_.push_back({std::make_unique<std::byte[]>(grown), grown});
        used_ = 0;
    }
    void* at = blocks_.back().bytes.get() + used_;
    used_ += size;
    return at;
}

// Called by the tile cache for a tile whose polygons are ready, before its mesh data is made.
// Query filters test flags and not area ids, so without this step an area mask would have nothing
// to match.
void AreaFlags::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
    for (int i = 0; i < params->polyCount; ++i)
        polyFlags[i] = FlagsOfAreaId(polyAreas[i]);
}

namespace {

// Layers a tile may hold: open water has one; a bridge or an arch would add one each.
constexpr int kMaxLayers = 8;
// The node pool of one query's search. A path search that uses it up ends with the best way found
// so far, so a long path over many polygons may come out partial.
constexpr int kMaxNodes = 4096;
constexpr float kEdgeMaxLength = 12;
// In cells, not metres: how far a simplified outline may stray from the cells' own border.
constexpr float kEdgeMaxError = 1.3F;
constexpr int kMinRegionCells = 8 * 8;
constexpr int kMergeRegionCells = 20 * 20;

// Triangle i is vertices[9i] to [9i+8], areas[i] and flat[4i] to [4i+3]. `Add` keeps the three in
// step; MakeBlueprint finally moves the first two away, after which the set must not be read by
// index any more.
struct Triangles {
    // Nine numbers and one area a triangle; their box on the ground (x and z) for the tiles' pick.
    std::vector<float> vertices;
    std::vector<unsigned char> areas;
    // In the order least x, least z, greatest x, greatest z.
    std::vector<float> flat;

    void Add(const Vector3& a, const Vector3& b, const Vector3& c, unsigned char area) {
        for (const Vector3& v : {a, b, c})
            vertices.insert(vertices.end(), {v.x, v.y, v.z});
        areas.push_back(area);
        flat.insert(flat.end(), {std::min({a.x, b.x, c.x}), std::min({a.z, b.z, c.z}),
                                 std::max({a.x, b.x, c.x}), std::max({a.z, b.z, c.z})});
    }
    std::size_t Count() const { return areas.size(); }
    // Compares bit for bit in gathering order, so the same faces in another order do not match and
    // merely cost a build of their own. The boxes follow from the vertices and need no comparison.
    bool Matches(const std::vector<float>& otherVertices,
                 const std::vector<unsigned char>& otherAreas) const {
        return vertices == otherVertices && areas == otherAreas;
    }
    // The bounds are x, y, z while the box is x, z, hence index 2 against index 1 and 3. Touching
    // counts as meeting, height is ignored, and a slanting triangle may pass although only its box
    // reaches the tile.
    bool Meets(std::size_t i, const float* bmin, const float* bmax) const {
        const float* box = &flat[i * 4];
        return box[0] <= bmax[0] && box[2] >= bmin[0] && box[1] <= bmax[2] && box[3] >= bmin[2];
    }
};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A face is walked on when it is flat enough either way up: the sea's sheet is read from its box.
unsigned char WalkableArea(const Vector3& a, const Vector3& b, const Vector3& c, float minUp,
                           unsigned char area) {
    const Vector3 normal = Vector3::Cross(b - a, c - a);
    const float length = normal.magnitude();
    // normal.y / length is the cosine of the face's slope; multiplying instead of dividing spares
    // a division by zero. At a limit of 45 degrees `minUp` is about 0.707: a 30 degree face
    // (0.866) is walked on, one of 60 degrees (0.5) is not. A face without surface has length 0
    // and gets the null area.
    return length > 0 && std::fabs(normal.y) >= minUp * length ? area : RC_NULL_AREA;
}

// Adds the collider's faces in world space. A collider that is neither a box nor a mesh adds
// nothing.
void AddShape(const Collider& collider, Triangles& into, bool walkable, float minUp, unsigned char area) {
    const Transform& transform = *collider.transform();
    auto add = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
        // One NaN or infinite corner would spoil the bounds that the whole grid is sized from, so
        // just that face is dropped.
        if (!Finite(a) || !Finite(b) || !Finite(c))
            return;
        into.Add(a, b, c, walkable ? WalkableArea(a, b, c, minUp, area) : RC_NULL_AREA);
    };
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        Vector3 corners[8];
        const Vector3 half = box->size() * 0.5F;
        // Bit 0 of the corner's index picks the side in x, bit 1 in y, bit 2 in z: corner 5
        // (binary 101) is +x, -y, +z.
        for (int i = 0; i < 8; ++i)
            corners[i] = transform.TransformPoint(box->center() + Vector3((i & 1) ? half.x : -half.x,
                                                                          (i & 2) ? half.y : -half.y,
                                                                          (i & 4) ? half.z : -half.z));
        // Each row goes round its face, so that the two triangles cut along the diagonal from its
        // first to its third corner fill it. In plain counting order they would overlap and leave
        // a gap. A level box yields 12 triangles, of which the 4 of its top and bottom count as
        // flat.
        static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& face : kFaces) {
            add(corners[face[0]], corners[face[1]], corners[face[2]]);
            add(corners[face[0]], corners[face[2]], corners[face[3]]);
        }
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        const std::vector<Vector3>& vertices = mesh->vertices();
        const std::vector<int32_t>& triangles = mesh->triangles();
        std::vector<Vector3> world(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i)
            world[i] = transform.TransformPoint(vertices[i]);
        const auto count = static_cast<int32_t>(world.size());
        // Written as i + 2 < size, since size - 2 would wrap for an empty list; one or two indices
        // left over at the end are ignored.
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const int32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            // An index outside the vertices costs its own triangle, not the rest of the mesh.
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
                continue;
            add(world[static_cast<std::size_t>(a)], world[static_cast<std::size_t>(b)],
                world[static_cast<std::size_t>(c)]);
        }
    }
}

// Fills both sets in the order in which the scene yields its colliders. That order counts:
// FindBlueprint compares the lists as they stand, and spans are merged in it.
void Gather(const Scene& scene, const NavMeshBuildSettings& settings, Triangles& walkable,
            Triangles& obstacles) {
    // The least upward share a walkable normal needs. A slope of 0 gives 1, so only level faces
    // pass; 90 gives about 0, so practically any face does.
    const float minUp = std::cos(std::clamp(settings.agentSlope, 0.0F, 90.0F) * 3.14159265F / 180.0F);
    const unsigned char area = AreaId(settings.walkableArea);
    for (const GameObject* root : scene.GetRootGameObjects()) {
        for (const Collider* collider : root->GetComponentsInChildren<Collider>()) {
            if (!collider->enabled() || collider->isTrigger())
                continue;
            // Brought into 0 to 31, which keeps the shift defined and fits the keys of
            // `layerAreas` that BuildMesh lets through.
            const int layer = collider->gameObject()->layer() & 31;
            const int layerBit = 1 << layer;
            // A layer named in both masks counts as walkable, because this test comes first.
            if (settings.walkableLayers & layerBit) {
                const auto own = settings.layerAreas.find(layer);
                AddShape(*collider, walkable, true, minUp,
                         own == settings.layerAreas.end() ? area : AreaId(own->second));
            } else if (settings.obstacleLayers & layerBit)
                AddShape(*collider, obstacles, false, minUp, area);
        }
    }
}

// Recast's structures come from its own allocator, so they go back through its free functions and
// not through delete.
struct FreeHeightfield {
    void operator()(rcHeightfield* field) const { rcFreeHeightField(field); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* field) const { rcFreeCompactHeightfield(field); }
};
struct FreeLayers {
    void operator()(rcHeightfieldLayerSet* layers) const { rcFreeHeightfieldLayerSet(layers); }
};
using Heightfield = std::unique_ptr<rcHeightfield, FreeHeightfield>;

Heightfield MakeHeightfield(rcContext& context, const rcConfig& config) {
    Heightfield field(rcAllocHeightfield());
    if (!field || !rcCreateHeightfield(&context, *field, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch))
        return nullptr;
    return field;
}

// One builder serves all tiles of a blueprint, as `made_` remembers earlier tiles by their place
// in `layers_`. While it lives, nothing else may remove or reorder entries there, and the two
// triangle sets must stay whole.
class TileBuilder {
public:
    TileBuilder(const NavMeshBuildSettings& settings, const Triangles& walkable, const Triangles& obstacles,
                const float* bmin, const float* bmax, std::vector<MeshBlueprint::Bytes>& layers)
        : walkable_(walkable), obstacles_(obstacles), layers_(layers) {
        const float cs = settings.cellSize;
        config_.cs = cs;
        config_.ch = settings.cellHeight;
        config_.walkableSlopeAngle = settings.agentSlope;
        // Rounded to the strict side: height and radius up, climb down. With the default settings
        // (height 2, climb 0.4, radius 0.5, cells 0.125 wide and 0.2 high) that is 10 cells of
        // headroom, 2 of climb and 4 of radius.
        config_.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config_.ch));
        config_.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / config_.ch));
        config_.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
        config_.maxEdgeLen = static_cast<int>(kEdgeMaxLength / cs);
        config_.maxSimplificationError = kEdgeMaxError;
        config_.minRegionArea = kMinRegionCells;
        config_.mergeRegionArea = kMergeRegionCells;
        config_.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
        config_.tileSize = settings.tileSize;
        // Erosion treats the grid's edge like a wall, so a tile is rasterised with a margin wider
        // than the agent's radius; without it a gap would open along the seams between tiles. A
        // radius of 4 cells gives a border of 7 and a grid of 64 + 14 = 78 cells a side.
        config_.borderSize = config_.walkableRadius + 3;
        config_.width = config_.tileSize + config_.borderSize * 2;
        config_.height = config_.width;
        rcVcopy(config_.bmin, bmin);
        rcVcopy(config_.bmax, bmax);
    }

    int LayerWidth() const { return config_.width; }

    // The tile's layers, added to the cache; false when the library fails.
    bool Build(int tx, int ty, std::string& error) {
        rcConfig tile = config_;
        const float side = static_cast<float>(config_.tileSize) * config_.cs;
        const float border = static_cast<float>(config_.borderSize) * config_.cs;
        // With 64 cells of 0.125 a tile is 8 wide and its border 0.875: tile 1 reaches from 7.125
        // to 16.875 past the world's corner, overlapping its neighbours. The y bounds stay the
        // world's, so spans of different tiles count from the same floor and can be compared.
        tile.bmin[0] = config_.bmin[0] + static_cast<float>(tx) * side - border;
        tile.bmin[2] = config_.bmin[2] + static_cast<float>(ty) * side - border;
        tile.bmax[0] = config_.bmin[0] + static_cast<float>(tx + 1) * side + border;
        tile.bmax[2] = config_.bmin[2] + static_cast<float>(ty + 1) * side + border;

        // Open sea makes the same spans tile after tile; what follows reads only the spans, so such a tile
        // takes the layers of the first one, placed at its own corner.
        std::vector<uint64_t> spans;
        // The first tile of open sea finds nothing to reuse, goes through the full build and is
        // recorded; later ones end here without a full heightfield.
        if (LevelSeaAlone(tile, spans) && Reuse(spans, tile, tx, ty))
            return true;
        Heightfield solid = MakeHeightfield(context_, tile);
        if (!solid) {
            error = "no memory for a heightfield";
            return false;
        }
        // The sea goes in first: a blocking column merged over it keeps its own top and stays blocked.
        error = AddWalkable(tile, *solid, [&](const float* v, unsigned char area) {
            return rcRasterizeTriangle(&context_, v, v + 3, v + 6, area, *solid, tile.walkableClimb)
                       ? std::string()
                       : std::string("the walkable surface could not be rasterised");
        });
        if (!error.empty())
            return false;
        if (!AddObstacleColumns(tile, *solid, error))
            return false;
        // Taken before the filters below change the spans' areas. LevelSeaAlone describes an
        // unfiltered column, and the two descriptions have to agree for a tile to be found again.
        spans = SpansOf(*solid);
        if (Reuse(spans, tile, tx, ty))
            return true;
        const std::size_t first = layers_.size();
        // The order matters: the first filter makes low steps next to walkable ground walkable,
        // overriding the ledge filter if it ran later. The ledge filter then blocks spans beside a
        // drop greater than the climb, and the last blocks those without headroom.
        rcFilterLowHangingWalkableObstacles(&context_, tile.walkableClimb, *solid);
        rcFilterLedgeSpans(&context_, tile.walkableHeight, tile.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&context_, tile.walkableHeight, *solid);

        std::unique_ptr<rcCompactHeightfield, FreeCompact> compact(rcAllocCompactHeightfield());
        std::unique_ptr<rcHeightfieldLayerSet, FreeLayers> layers(rcAllocHeightfieldLayerSet());
        // Only walkable spans enter the compact field. Eroding it by the radius lets a path for a
        // point hold for the agent's whole width, and it has to come before the split into layers,
        // which leaves the border out.
        if (!compact || !layers ||
            !rcBuildCompactHeightfield(&context_, tile.walkableHeight, tile.walkableClimb, *solid,
                                       *compact) ||
            !rcErodeWalkableArea(&context_, tile.walkableRadius, *compact) ||
            !rcBuildHeightfieldLayers(&context_, *compact, tile.borderSize, tile.walkableHeight, *layers)) {
            error = "the tile's layers could not be built";
            return false;
        }
        // Layers past the eighth are dropped, as MakeBlueprint reserves tile numbers for eight a
        // tile. A wholly blocked tile has none; it is still recorded, with a count of zero.
        for (int i = 0; i < std::min(layers->nlayers, kMaxLayers); ++i) {
            const rcHeightfieldLayer& layer = layers->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            header.ty = ty;
            header.tlayer = i;
            dtVcopy(header.bmin, layer.bmin);
            dtVcopy(header.bmax, layer.bmax);
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            unsigned char* bytes = nullptr;
            int size = 0;
            if (dtStatusFailed(dtBuildTileCacheLayer(&compressor_, &header, layer.heights, layer.areas,
                                                     layer.cons, &bytes, &size))) {
                error = "a tile layer could not be stored";
                return false;
            }
            // The library's buffer is its own allocation, so the layer is copied into memory the
            // blueprint can own and the original goes back through dtFree.
            MeshBlueprint::Bytes kept{std::make_unique<unsigned char[]>(static_cast<std::size_t>(size)),
                                      size};
            std::memcpy(kept.data.get(), bytes, static_cast<std::size_t>(size));
            dtFree(bytes);
            layers_.push_back(std::move(kept));
        }
        // Reached only when the whole tile succeeded. The key is new, or Reuse would have returned
        // already.
        made_.emplace(std::move(spans), Made{first, layers_.size() - first});
        return true;
    }

private:
    // Positions and not pointers, because `layers_` moves its entries as it grows.
    struct Made {
        std::size_t first = 0;
        std::size_t count = 0;
    };

    // Which side of edge a-b of triangle `v` the point (x, z) lies on, as a signed area.
    static double Side(const float* v, int a, int b, double x, double z) {
        // Worked in doubles, as products of float world coordinates would lose the digits that
        // decide the sign near an edge. For a = (0, 0) and b = (1, 0), the point (0, 1) gives 1
        // and (0, -1) gives -1; callers multiply by the triangle's own turn, so that winding does
        // not matter.
        const double ax = v[a * 3], az = v[a * 3 + 2], bx = v[b * 3], bz = v[b * 3 + 2];
        return (bx - ax) * (z - az) - (bz - az) * (x - ax);
    }

    // The tile's corners, a cell beyond its box.
    static std::array<std::pair<double, double>, 4> Around(const rcConfig& tile) {
        // Clear relies on the order: entry 0 is the least corner, entry 3 the greatest.
        const double x0 = tile.bmin[0] - tile.cs, x1 = tile.bmax[0] + tile.cs;
        const double z0 = tile.bmin[2] - tile.cs, z1 = tile.bmax[2] + tile.cs;
        return {{{x0, z0}, {x1, z0}, {x0, z1}, {x1, z1}}};
    }

    // A level triangle around the whole tile and a cell beyond: the rasteriser gives each of the tile's cells
    // the same span of it.
    static bool Covers(const float* v, const rcConfig& tile) {
        // Exact equality is meant: on a sloping face the span would differ from cell to cell, and
        // one cell could not speak for all.
        if (v[1] != v[4] || v[1] != v[7])
            return false;
        const double turn = Side(v, 0, 1, v[6], v[8]);
        if (turn == 0)
            return false;
        // A triangle is convex, so it holds the whole box once it holds its four corners. For (0,
        // 0), (100, 0), (0, 100), a box from (10, 10) to (40, 40) lies inside all three edges,
        // while the corner (60, 60) falls outside the slanting one. A tile on the diagonal between
        // a sheet's two triangles is covered by neither and is built in full.
        for (const auto& [x, z] : Around(tile))
            for (const auto& [a, b] : {std::pair{0, 1}, {1, 2}, {2, 0}})
                if (!(Side(v, a, b, x, z) * turn > 0))
                    return false;
        return true;
    }

    // A triangle a cell or more clear of the tile: the rasteriser gives none of its cells a span.
    static bool Clear(const float* v, const rcConfig& tile) {
        // Looks for a line that parts box and triangle: first the box's own sides, then the
        // triangle's edges. Needed because Meets compares boxes alone: the other half of a sea
        // sheet has a box that meets tiles its triangle never touches.
        const auto around = Around(tile);
        const double x0 = around[0].first, z0 = around[0].second, x1 = around[3].first, z1 = around[3].second;
        if (std::max({v[0], v[3], v[6]}) < x0 || std::min({v[0], v[3], v[6]}) > x1 ||
            std::max({v[2], v[5], v[8]}) < z0 || std::min({v[2], v[5], v[8]}) > z1)
            return true;
        const double turn = Side(v, 0, 1, v[6], v[8]);
        // A face seen edge on has no inside to test against; answering false merely sends the tile
        // to the full build.
        if (turn == 0)
            return false;
        // All four corners must lie outside the same edge. With the triangle (0, 0), (100, 0), (0,
        // 100), the box from (60, 60) to (70, 70) is within the triangle's box, yet wholly beyond
        // the slanting edge.
        for (const std::pair<int, int>& edge : {std::pair{0, 1}, {1, 2}, {2, 0}})
            if (std::all_of(around.begin(), around.end(), [&](const auto& corner) {
                    return Side(v, edge.first, edge.second, corner.first, corner.second) * turn < 0;
                }))
                return true;
        return false;
    }

    // One cell of the tile, at its first corner: the rasteriser finds the same cells' edges there.
    Heightfield OneCell(const rcConfig& tile) {
        rcConfig cell = tile;
        cell.width = cell.height = 1;
        cell.bmax[0] = cell.bmin[0] + cell.cs;
        cell.bmax[2] = cell.bmin[2] + cell.cs;
        return MakeHeightfield(context_, cell);
    }

    // The span the rasteriser would give each cell of a tile that `v` covers, found on one cell alone and
    // added to them all.
    bool Fill(const float* v, unsigned char area, const rcConfig& tile, rcHeightfield& solid) {
        // Only for a face that Covers accepted; for any other, the first cell would not stand for
        // the rest. The span goes in through rcAddSpan with the same climb, so it merges with
        // earlier spans as a rasterised one would.
        Heightfield probe = OneCell(tile);
        if (!probe || !rcRasterizeTriangle(&context_, v, v + 3, v + 6, area, *probe, tile.walkableClimb))
            return false;
        const rcSpan* span = probe->spans[0];
        // The face leaves no span in this cell and so none in the others; that is no failure.
        if (span == nullptr)
            return true;
        for (int y = 0; y < solid.height; ++y)
            for (int x = 0; x < solid.width; ++x)
                if (!rcAddSpan(&context_, solid, x, y, static_cast<unsigned short>(span->smin),
                               static_cast<unsigned short>(span->smax),
                               static_cast<unsigned char>(span->area), tile.walkableClimb))
                    return false;
        return true;
    }

    // A tile that no obstacle reaches, each of whose walkable faces covers it or keeps clear, has one
    // column in every cell: what SpansOf would give its field comes from a field of one cell. False for
    // any other tile, or when the library fails (the full build then tells why).
    bool LevelSeaAlone(const rcConfig& tile, std::vector<uint64_t>& spans) {
        // Tests boxes only, so an obstacle passing nearby may cost a full build but never goes
        // unnoticed.
        for (std::size_t i = 0; i < obstacles_.Count(); ++i)
            if (obstacles_.Meets(i, tile.bmin, tile.bmax))
                return false;
        Heightfield column = OneCell(tile);
        if (!column)
            return false;
        // Fill sizes its work by the field it is given, so here it stacks the covering faces in a
        // single cell. The text returned for a crossing face only stops the walk and goes no
        // further than this method.
        const std::string failed = AddWalkable(tile, *column, [&](const float* v, unsigned char) {
            return Clear(v, tile) ? std::string() : std::string("a face crosses the tile");
        });
        if (!failed.empty())
            return false;
        spans = SpansOf(*column);
        // One cell is described as a run of 1; the full field would be a single run of all its
        // cells. A grid of 78 by 78 changes {1, 1, span} into {6084, 1, span}, the very key
        // SpansOf gives the built tile.
        spans[0] = static_cast<uint64_t>(tile.width) * static_cast<uint64_t>(tile.height);
        return true;
    }

    // Puts the walkable faces that meet the tile into `field`: a face over the whole tile fills its cells, any
    // other goes to `partial` (the face, its area). What failed, or empty.
    template <class Partial>
    std::string AddWalkable(const rcConfig& tile, rcHeightfield& field, Partial partial) {
        // The set's order is kept in both uses, since merging depends on it: the full build
        // rasterises the partial faces, LevelSeaAlone merely judges them.
        for (std::size_t i = 0; i < walkable_.Count(); ++i) {
            if (!walkable_.Meets(i, tile.bmin, tile.bmax))
                continue;
            const float* v = &walkable_.vertices[i * 9];
            if (Covers(v, tile)) {
                if (!Fill(v, walkable_.areas[i], tile, field))
                    return "no memory for the walkable surface";
            } else if (std::string failed = partial(v, walkable_.areas[i]); !failed.empty()) {
                return failed;
            }
        }
        return {};
    }

    // The layers of an earlier tile of the same spans, placed at this one; false when there is none.
    bool Reuse(const std::vector<uint64_t>& spans, const rcConfig& tile, int tx, int ty) {
        const auto same = made_.find(spans);
        if (same == made_.end())
            return false;
        // Placed returns a finished copy before push_back can move `layers_`, and the range is
        // that of the first such tile, so the copies added meanwhile are not visited. The record
        // goes on naming the first tile.
        for (std::size_t i = same->second.first; i < same->second.first + same->second.count; ++i)
            layers_.push_back(Placed(layers_[i], tile, tx, ty));
        return true;
    }

    // Every span of the field, column by column, as runs of like columns (how many, how many spans, the
    // spans): open sea comes to a few numbers.
    static std::vector<uint64_t> SpansOf(const rcHeightfield& field) {
        // Cells of unlike columns break the runs: 6083 cells of sea span s and one of rock span r
        // read {6083, 1, s, 1, 1, r}. As each run states its lengths, two fields of equal size
        // give the same list only when their spans are the same.
        std::vector<uint64_t> runs, column, last;
        uint64_t repeats = 0;
        auto close = [&] {
            runs.insert(runs.end(), {repeats, last.size()});
            runs.insert(runs.end(), last.begin(), last.end());
        };
        for (int i = 0; i < field.width * field.height; ++i) {
            column.clear();
            // Packs a span into one number: bottom in the lowest bits, top above it, area above
            // both, so that none overlaps another.
            for (const rcSpan* s = field.spans[i]; s != nullptr; s = s->next)
                column.push_back(uint64_t{s->smin} | uint64_t{s->smax} << RC_SPAN_HEIGHT_BITS |
                                 uint64_t{s->area} << (2 * RC_SPAN_HEIGHT_BITS));
            if (repeats > 0 && column == last) {
                ++repeats;
                continue;
            }
            if (repeats > 0)
                close();
            last.swap(column);
            repeats = 1;
        }
        // The loop closes a run when the next begins, which leaves the last one open.
        close();
        return runs;
    }

    // A copy of `layer` for tile (tx, ty): its box is the tile's without the border, as the layers' builder
    // sets it, and its height range stays.
    MeshBlueprint::Bytes Placed(const MeshBlueprint::Bytes& layer, const rcConfig& tile, int tx,
                                int ty) const {
        MeshBlueprint::Bytes placed{std::make_unique<unsigned char[]>(static_cast<std::size_t>(layer.size)),
                                    layer.size};
        std::memcpy(placed.data.get(), layer.data.get(), static_cast<std::size_t>(layer.size));
        // The header lies uncompressed at the front of the bytes and can be changed in place. The
        // grids behind it count cells from the tile's own corner and hold for any position.
        auto* header = reinterpret_cast<dtTileCacheLayerHeader*>(placed.data.get());
        header->tx = tx;
        header->ty = ty;
        const float border = static_cast<float>(tile.borderSize) * tile.cs;
        header->bmin[0] = tile.bmin[0] + border;
        header->bmin[2] = tile.bmin[2] + border;
        header->bmax[0] = tile.bmax[0] - border;
        header->bmax[2] = tile.bmax[2] - border;
        return placed;
    }

    // Islands and rocks are solid: each column they reach is blocked from their top down to the floor, so
    // that no sea is left under an overhang or inside a hollow shell.
    bool AddObstacleColumns(const rcConfig& tile, rcHeightfield& solid, std::string& error) {
        // Obstacles go into a field of their own first, since a column's top is known only after
        // all shapes over it are in. The field is made for the first obstacle that meets the tile,
        // so other tiles pay nothing.
        Heightfield shapes;
        for (std::size_t i = 0; i < obstacles_.Count(); ++i) {
            if (!obstacles_.Meets(i, tile.bmin, tile.bmax))
                continue;
            if (!shapes && !(shapes = MakeHeightfield(context_, tile))) {
                error = "no memory for a heightfield";
                return false;
            }
            const float* v = &obstacles_.vertices[i * 9];
            if (!rcRasterizeTriangle(&context_, v, v + 3, v + 6, RC_NULL_AREA, *shapes, tile.walkableClimb)) {
                error = "an obstacle could not be rasterised";
                return false;
            }
        }
        if (!shapes)
            return true;
        for (int y = 0; y < shapes->height; ++y) {
            for (int x = 0; x < shapes->width; ++x) {
                unsigned int top = 0;
                for (const rcSpan* s = shapes->spans[x + y * shapes->width]; s != nullptr; s = s->next)
                    top = std::max(top, static_cast<unsigned int>(s->smax));
                // A top of 0 means that no obstacle reaches the cell. Spans of 5 to 9 and 20 to 30
                // become one blocked span from 0 to 30, where 0 is the lowest point of all
                // gathered geometry.
                if (top > 0 && !rcAddSpan(&context_, solid, x, y, 0, static_cast<unsigned short>(top),
                                          RC_NULL_AREA, tile.walkableClimb)) {
                    error = "no memory for an obstacle's column";
                    return false;
                }
            }
        }
        return true;
    }

    // False turns Recast's log and timers off, so failures show only in return values and the
    // texts given here.
    rcContext context_{false};
    rcConfig config_{};
    const Triangles& walkable_;
    const Triangles& obstacles_;
    std::vector<MeshBlueprint::Bytes>& layers_;
    PlainCompressor compressor_;
    // The spans of each tile built so far, and where its layers lie in `layers_`.
    std::map<std::vector<uint64_t>, Made> made_;
};

// The least number of bits that can count `value` things: 1 gives 0, 5 gives 3, 8 gives 3.
int Log2Ceil(int value) {
    int bits = 0;
    while ((1 << bits) < value)
        ++bits;
    return bits;
}

// The blueprints that some client's mesh holds; each goes with the last mesh copied from it.
struct Shelf {
    std::mutex lock;
    std::vector<std::weak_ptr<const MeshBlueprint>> blueprints;
};

Shelf& Blueprints() {
    static Shelf shelf;
    return shelf;
}

std::shared_ptr<const MeshBlueprint> FindBlueprint(const NavMeshBuildSettings& settings,
                                                   const Triangles& walkable, const Triangles& obstacles) {
    // The lock is held through the comparison. The shared pointer returned keeps the blueprint
    // alive afterwards, whatever the other meshes do.
    Shelf& shelf = Blueprints();
    const std::lock_guard guard(shelf.lock);
    std::erase_if(shelf.blueprints, [](const auto& kept) { return kept.expired(); });
    for (const auto& kept : shelf.blueprints)
        if (auto blueprint = kept.lock();
            blueprint && blueprint->settings == settings &&
            walkable.Matches(blueprint->walkableVertices, blueprint->walkableAreas) &&
            obstacles.vertices == blueprint->obstacleVertices)
            return blueprint;
    return nullptr;
}

// The shelf is not locked between the search and this call, so two builds at once may each leave
// an equal blueprint; the search then returns the first one still alive.
void KeepBlueprint(const std::shared_ptr<const MeshBlueprint>& blueprint) {
    Shelf& shelf = Blueprints();
    const std::lock_guard guard(shelf.lock);
    shelf.blueprints.push_back(blueprint);
}

// A cache over the blueprint's layers, and an empty mesh of the blueprint's size.
bool MakeCacheAndMesh(const MeshBlueprint& blueprint, MeshData& data, std::string& error) {
    // The cache keeps the addresses of the allocator, compressor and flag setter inside `data`, so
    // `data` must not move or go while the cache is in use.
    data.cache.reset(dtAllocTileCache());
    if (!data.cache || dtStatusFailed(data.cache->init(&blueprint.cacheParams, &data.alloc, &data.compressor,
                                                       &data.process))) {
        error = "the tile cache could not be made";
        return false;
    }
    data.carver.Init(*data.cache->getParams());
    // Flag 0 leaves the layer bytes with the blueprint, and the cache reads them there. The
    // blueprint therefore has to outlive the cache, which is why CopyOf stores it in the mesh
    // data.
    for (const MeshBlueprint::Bytes& layer : blueprint.layers)
        if (dtStatusFailed(data.cache->addTile(layer.data.get(), layer.size, 0, nullptr))) {
            error = "the tile cache is full";
            return false;
        }
    data.mesh.reset(dtAllocNavMesh());
    if (!data.mesh || dtStatusFailed(data.mesh->init(&blueprint.meshParams))) {
        error = "the mesh could not be made";
        return false;
    }
    return true;
}

// Needs at least one walkable triangle, as the bounds start from its first vertex. On success it
// empties both sets into the blueprint.
std::shared_ptr<const MeshBlueprint> MakeBlueprint(const NavMeshBuildSettings& settings, Triangles& walkable,
                                                   Triangles& obstacles, std::string& error) {
    auto blueprint = std::make_shared<MeshBlueprint>();
    blueprint->settings = settings;
    const float cs = settings.cellSize;
    float* bmin = blueprint->boundsMin;
    float* bmax = blueprint->boundsMax;
    dtVcopy(bmin, &walkable.vertices[0]);
    dtVcopy(bmax, &walkable.vertices[0]);
    // Obstacles count towards the bounds too, so that the highest rock and the deepest floor fit
    // the span range.
    for (const Triangles* set : {&walkable, &obstacles})
        for (std::size_t i = 0; i < set->vertices.size(); i += 3) {
            dtVmin(bmin, &set->vertices[i]);
            dtVmax(bmax, &set->vertices[i]);
        }
    int gridWidth = 0, gridHeight = 0;
    rcCalcGridSize(bmin, bmax, cs, &gridWidth, &gridHeight);
    const int ts = settings.tileSize;
    // Rounded up so that a last, partly filled tile is kept: 1500 cells make (1500 + 63) / 64 = 24
    // tiles.
    const int tilesX = (gridWidth + ts - 1) / ts;
    const int tilesY = (gridHeight + ts - 1) / ts;
    // A 32-bit polygon reference shares 22 bits between tile and polygon. A world of 24 by 24
    // tiles needs 24 * 24 * 8 = 4608 numbers, hence 13 bits, leaving 9 bits or 512 polygons a
    // tile. Beyond 14 tile bits fewer than 256 polygons would remain, so the build is refused.
    const int tileBits = Log2Ceil(std::max(1, tilesX) * std::max(1, tilesY) * kMaxLayers);
    if (tileBits > 14 || (bmax[1] - bmin[1]) / settings.cellHeight >= RC_SPAN_MAX_HEIGHT) {
        error = "the world is too large for its cells";
        return nullptr;
    }
    TileBuilder builder(settings, walkable, obstacles, bmin, bmax, blueprint->layers);
    // Cell positions are kept in bytes. With a border of 7 cells, a tile size of 241 just passes
    // (241 + 14 = 255).
    if (builder.LayerWidth() > 255) {
        error = "a tile is wider than 255 cells with its border";
        return nullptr;
    }

    dtTileCacheParams& cacheParams = blueprint->cacheParams;
    dtVcopy(cacheParams.orig, bmin);
    cacheParams.cs = cs;
    cacheParams.ch = settings.cellHeight;
    cacheParams.width = ts;
    cacheParams.height = ts;
    // These three are world units; the cache turns them into cells itself, unlike the
    // configuration in TileBuilder.
    cacheParams.walkableHeight = settings.agentHeight;
    cacheParams.walkableRadius = settings.agentRadius;
    cacheParams.walkableClimb = settings.agentClimb;
    cacheParams.maxSimplificationError = kEdgeMaxError;
    cacheParams.maxTiles = 1 << tileBits;
    cacheParams.maxObstacles = std::max(1, settings.maxObstacles);
    dtNavMeshParams& meshParams = blueprint->meshParams;
    dtVcopy(meshParams.orig, bmin);
    meshParams.tileWidth = static_cast<float>(ts) * cs;
    meshParams.tileHeight = static_cast<float>(ts) * cs;
    // The same limit as the cache's, because one cached layer becomes at most one tile of the
    // mesh.
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = 1 << (22 - tileBits);
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
            if (!builder.Build(tx, ty, error))
                return nullptr;

    // The mesh's tiles, built once from the layers and kept in the mesh's own order: a copy added in that
    // order takes the same places, so its polygons keep their references.
    MeshData built;
    // A throwaway mesh that no client sees: it exists to have its finished tiles copied, and goes
    // when this function returns.
    if (!MakeCacheAndMesh(*blueprint, built, error))
        return nullptr;
    for (int ty = 0; ty < tilesY; ++ty)
        for (int tx = 0; tx < tilesX; ++tx)
            if (dtStatusFailed(built.cache->buildNavMeshTilesAt(tx, ty, built.mesh.get()))) {
                error = "a tile of the mesh could not be built";
                return nullptr;
            }
    const dtNavMesh& mesh = *built.mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        // Slots are walked in order, and a free one has no header.
        if (tile == nullptr || tile->header == nullptr)
            continue;
        MeshBlueprint::Bytes kept{std::make_unique<unsigned char[]>(static_cast<std::size_t>(tile->dataSize)),
                                  tile->dataSize};
        std::memcpy(kept.data.get(), tile->data, static_cast<std::size_t>(tile->dataSize));
        blueprint->tiles.push_back(std::move(kept));
    }
    // Moved last, since the builder refers to these vectors until its tiles are done. They are
    // kept so that FindBlueprint can compare later builds with them.
    blueprint->walkableVertices = std::move(walkable.vertices);
    blueprint->walkableAreas = std::move(walkable.areas);
    blueprint->obstacleVertices = std::move(obstacles.vertices);
    return blueprint;
}

// A client's own mesh from the blueprint: its tiles copied, a cache of its own for its obstacles.
std::unique_ptr<MeshData> CopyOf(std::shared_ptr<const MeshBlueprint> blueprint, std::string& error) {
    auto data = std::make_unique<MeshData>();
    data->blueprint = std::move(blueprint);
    const MeshBlueprint& from = *data->blueprint;
    if (!MakeCacheAndMesh(from, *data, error))
        return nullptr;
    for (const MeshBlueprint::Bytes& tile : from.tiles) {
        // The mesh will release this memory itself (DT_TILE_FREE_DATA), so it must come from
        // Detour's allocator. It is a copy because carving replaces tiles in one client's mesh and
        // must not touch the blueprint.
        auto* bytes = static_cast<unsigned char*>(dtAlloc(tile.size, DT_ALLOC_PERM));
        if (bytes == nullptr) {
            error = "no memory for a tile of the mesh";
            return nullptr;
        }
        std::memcpy(bytes, tile.data.get(), static_cast<std::size_t>(tile.size));
        if (dtStatusFailed(data->mesh->addTile(bytes, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            // Ownership passes only when the tile is accepted; after a refusal the bytes are still
            // ours to free.
            dtFree(bytes);
            error = "a tile of the mesh could not be built";
            return nullptr;
        }
    }
    data->query.reset(dtAllocNavMeshQuery());
    if (!data->query || dtStatusFailed(data->query->init(data->mesh.get(), kMaxNodes))) {
        error = "the query could not be made";
        return nullptr;
    }
    data->settings = from.settings;
    dtVcopy(data->boundsMin, from.boundsMin);
    dtVcopy(data->boundsMax, from.boundsMax);
    // Half extents, measured from the point to each side: a radius of 8 searches 16 units either
    // way.
    data->endpointExtents[0] = data->endpointExtents[2] = from.settings.agentRadius * 2;
    data->endpointExtents[1] = from.settings.agentHeight;
    return data;
}

}  // namespace

std::unique_ptr<MeshData> BuildMesh(Scene& scene, const NavMeshBuildSettings& requested, std::string& error) {
    // Written as negations so that NaN fails too, which a plain `<= 0` would let through. The
    // limit of 0xFFFF obstacles fits the 16 bits an obstacle reference has for its index.
    if (!(requested.agentRadius > 0) || !(requested.agentHeight > 0) || !(requested.cellHeight > 0) ||
        !(requested.agentClimb >= 0) || requested.tileSize < 8 || requested.walkableArea < 0 ||
        requested.walkableArea >= kAreaCount || requested.maxObstacles < 0 ||
        requested.maxObstacles > 0xFFFF ||
        std::any_of(requested.layerAreas.begin(), requested.layerAreas.end(), [](const auto& layerArea) {
            return layerArea.first < 0 || layerArea.first > 31 || layerArea.second < 0 ||
                   layerArea.second >= kAreaCount;
        })) {
        error = "the settings are out of range";
        return nullptr;
    }
    NavMeshBuildSettings settings = requested;
    // Resolved before the search for a blueprint, so that with a radius of 8 a request for 0 and
    // one for 2 compare as equal. Zero, negative and NaN sizes all take the default.
    if (!(settings.cellSize > 0))
        settings.cellSize = settings.agentRadius / 4;
    Triangles walkable, obstacles;
    Gather(scene, settings, walkable, obstacles);
    // Obstacles alone make no mesh, and MakeBlueprint reads the first walkable vertex without
    // asking.
    if (walkable.Count() == 0) {
        error = "no collider lies on the walkable layers";
        return nullptr;
    }
    std::shared_ptr<const MeshBlueprint> blueprint = FindBlueprint(settings, walkable, obstacles);
    const bool shared = blueprint != nullptr;
    if (!shared && !(blueprint = MakeBlueprint(settings, walkable, obstacles, error)))
        return nullptr;
    std::unique_ptr<MeshData> data = CopyOf(blueprint, error);
    if (!data)
        return nullptr;
    // Shelved only once a mesh has been made from it. That mesh holds the blueprint from here on;
    // the shelf's own pointer is weak and would not keep it.
    if (!shared)
        KeepBlueprint(blueprint);
    data->shared = shared;
    data->sceneHandle = scene.handle();
    data->sceneName = scene.name();
    return data;
}

}  // namespace engine::navigation
