#pragma once

// Inside the navigation layer only: the carved obstacles of a client's mesh and the rebuilds of the tiles
// they touch.

#include <recastnavigation/DetourTileCache.h>

#include <cstdint>
#include <vector>

namespace engine::navigation {

struct MeshData;

// Takes the place of the tile cache's own obstacles, with the same requests, the same order of rebuilds, the
// same bound of tiles a pass and the same room for obstacles, so that every tile ends as the cache would
// leave it, its links to its neighbours made in the same order. What it adds: a tile whose cells come out
// of its obstacles marked as they were at its last rebuild takes that rebuild's mesh again, which building
// it anew would make byte for byte; the rest of a rebuild (taking the old tile out and putting the new one
// in) goes as before.
class Carver {
public:
    void Init(const dtTileCacheParams& params);

    dtStatus AddCylinder(const float* base, float radius, float height, dtObstacleRef* ref);
    dtStatus AddBox(const float* center, const float* halfExtents, float yRadians, dtObstacleRef* ref);
    dtStatus Remove(dtObstacleRef ref);
    // The box that an obstacle's cut may touch; null for a ref of none.
    const dtTileCacheObstacle* Find(dtObstacleRef ref) const;

    // One pass: takes the requests when no rebuild is pending, then rebuilds one tile.
    dtStatus Update(MeshData& data, bool* upToDate);

private:
    struct Request {
        bool add = false;
        dtObstacleRef ref = 0;
    };
    // What a tile was last built from, and what came of it.
    struct Kept {
        bool made = false;
        std::vector<unsigned char> areas;
        // Empty: the build left no polygon, and so no tile.
        std::vector<unsigned char> tile;
    };

    // The next free obstacle, of `type`, its add requested; null with `status` telling why when none.
    dtTileCacheObstacle* Take(unsigned char type, dtObstacleRef* ref, dtStatus& status);
    void Queue(dtTileCacheObstacle& obstacle);
    dtStatus Build(dtCompressedTileRef ref, MeshData& data);
    void Settle(dtCompressedTileRef built);

    std::vector<dtTileCacheObstacle> obstacles_;
    std::vector<int> free_;
    std::vector<Request> requests_;
    std::vector<dtCompressedTileRef> pending_;
    std::vector<Kept> kept_;
};

}  // namespace engine::navigation
