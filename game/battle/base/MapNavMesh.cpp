#include "game/battle/base/MapNavMesh.h"

#include <algorithm>

#include "engine/object/LayerMask.h"

namespace MapNavMesh {

engine::NavMeshBuildSettings SettingsFor(const std::map<std::string, engine::Bounds>& bodies) {
    engine::NavMeshBuildSettings settings;
    float radius = 0, height = 0;
    for (const auto& [name, body] : bodies) {
        radius = std::max(radius, body.extents().x);
        height = std::max(height, body.size().y);
    }
    if (radius > 0)
        settings.agentRadius = radius;
    // Ships are wide and the sea is open: cells of half a radius keep every strait of the maps, and tiles of
    // 32 such cells span the same ground as before at a quarter of the cells, which is what each cut of a
    // moving ship rebuilds; no ship's cut reaches past four tiles.
    settings.cellSize = settings.agentRadius / 2;
    settings.tileSize = 32;
    if (height > 0)
        settings.agentHeight = height;
    settings.walkableLayers = engine::LayerMask::GetMask({"Water"});
    settings.walkableArea = engine::NavMesh::GetAreaFromName("Walkable");
    settings.obstacleLayers = engine::LayerMask::GetMask({"Terrain"});
    return settings;
}

bool Build(engine::Scene& map, const std::map<std::string, engine::Bounds>& bodies) {
    return engine::NavMesh::Build(map, SettingsFor(bodies)).built;
}

}  // namespace MapNavMesh
