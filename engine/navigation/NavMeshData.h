#pragma once

// Inside the navigation layer only: the library's objects behind NavMesh.

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

#include <memory>
#include <string>

#include "engine/navigation/NavMesh.h"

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

// A built mesh: the cache of tile layers that obstacles are carved into, the mesh rebuilt from it, and the
// one query object that serves every query of the engine. Members go in reverse order: the query before the
// mesh, the cache before what it calls.
struct MeshData {
    NavMeshBuildSettings settings;
    int sceneHandle = 0;
    std::string sceneName;
    // The box of the world the mesh covers; no search reaches past it.
    float boundsMin[3] = {};
    float boundsMax[3] = {};
    float endpointExtents[3] = {};
    PlainCompressor compressor;
    dtTileCacheAlloc alloc;
    AreaFlags process;
    std::unique_ptr<dtNavMesh, FreeNavMesh> mesh;
    std::unique_ptr<dtTileCache, FreeTileCache> cache;
    std::unique_ptr<dtNavMeshQuery, FreeQuery> query;
};

// Rasterises the scene's colliders tile by tile into the cache and the mesh; null with `error` set on
// failure.
std::unique_ptr<MeshData> BuildMesh(Scene& scene, const NavMeshBuildSettings& settings, std::string& error);

}  // namespace engine::navigation
