#pragma once

// Inside the navigation layer only: the library's objects behind NavMesh.

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshCarver.h"

namespace engine::navigation {

// The library's area ids keep 0 for "no area"; our area index i is id i + 1. A polygon's flags carry the
// bit of its area, which the query filters test against the mask's low 16 bits.
constexpr int kAreaCount = 16;
inline unsigned char AreaId(int areaIndex) {
    return static_cast<unsigned char>(areaIndex + 1);
}
inline unsigned short FlagsOfAreaId(unsigned char id) {
    return id >= 1 && id <= kAreaCount ? static_cast<unsigned short>(1U << (id - 1)) : 0;
}
inline unsigned short IncludeFlags(int areaMask) {
    return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFU);
}

// The layers go into the cache as they are: a rebuild only copies them back.
struct PlainCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;
};

// A tile's rebuild makes and drops a few dozen scratch buffers, all let go of when the next rebuild starts:
// they come from one arena that the rebuilds reuse, grown to the largest rebuild's need.
class ArenaAlloc final : public dtTileCacheAlloc {
public:
    void reset() override;
    void* alloc(std::size_t size) override;
    void free(void*) override {}

private:
    struct Block {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t size = 0;
    };
    std::vector<Block> blocks_;
    std::size_t used_ = 0;
};

struct AreaFlags final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

struct FreeNavMesh {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct FreeTileCache {
    void operator()(dtTileCache* cache) const { dtFreeTileCache(cache); }
};
struct FreeQuery {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// What the rasterising of a map makes, the same for every client of the process that loads the same geometry
// with the same settings, so that it is made once: the tile layers that obstacles are carved from, and the
// mesh's tiles as they came out of them, in the mesh's tile order. Never changed once made; a client's mesh
// is a copy of its tiles over a cache of its own that reads the layers in place.
struct MeshBlueprint {
    NavMeshBuildSettings settings;
    // What it was made from: only the same faces on the same layers take it.
    std::vector<float> walkableVertices;
    std::vector<unsigned char> walkableAreas;
    std::vector<float> obstacleVertices;
    float boundsMin[3] = {};
    float boundsMax[3] = {};
    dtTileCacheParams cacheParams{};
    dtNavMeshParams meshParams{};
    struct Bytes {
        // Read only: the cache reads a layer where it lies and never writes it.
        std::unique_ptr<unsigned char[]> data;
        int size = 0;
    };
    std::vector<Bytes> layers;
    std::vector<Bytes> tiles;
};

// A client's mesh: the cache of tile layers that its obstacles are carved into, the mesh rebuilt from it,
// and the one query object that serves every query of the engine. Members go in reverse order: the query
// before the mesh, the cache before what it calls and before the layers it reads.
struct MeshData {
    std::shared_ptr<const MeshBlueprint> blueprint;
    NavMeshBuildSettings settings;
    int sceneHandle = 0;
    std::string sceneName;
    // Copied from a blueprint that another mesh of the process made.
    bool shared = false;
    // The box of the world the mesh covers; no search reaches past it.
    float boundsMin[3] = {};
    float boundsMax[3] = {};
    float endpointExtents[3] = {};
    PlainCompressor compressor;
    ArenaAlloc alloc;
    AreaFlags process;
    std::unique_ptr<dtNavMesh, FreeNavMesh> mesh;
    std::unique_ptr<dtTileCache, FreeTileCache> cache;
    // The obstacles carved into the cache's layers.
    Carver carver;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
};

// The scene's colliders as a mesh: rasterised tile by tile, or copied from the blueprint of a mesh of the
// same geometry and settings that another client of the process holds; null with `error` set on failure.
std::unique_ptr<MeshData> BuildMesh(Scene& scene, const NavMeshBuildSettings& settings, std::string& error);

}  // namespace engine::navigation
