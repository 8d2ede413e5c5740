#include "game/battle/base/MapNavMesh.h"

#include <algorithm>

#include "engine/object/LayerMask.h"
#include "game/data/GameData.h"

namespace MapNavMesh {

engine::NavMeshBuildSettings SettingsFor(const std::map<std::string, engine::Bounds>& bodies, Game title) {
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
    settings.walkableArea = engine::NavMesh::GetAreaFromName("Walkable");
    if (GameData::IsGame(
            title, static_cast<Game>(static_cast<int32_t>(Game::Tanks) | static_cast<int32_t>(Game::Cars)))) {
        // Tracks and wheels ride over kerbs and rubble of a third of the body's height; a building is a
        // wall whatever its roof, so it blocks its whole column.
        settings.agentClimb = settings.agentHeight / 3;
        settings.agentSlope = GROUND_SLOPE;
        settings.walkableLayers = engine::LayerMask::GetMask({"Terrain"});
        settings.obstacleLayers = engine::LayerMask::GetMask({"Default"});
        return settings;
    }
    settings.walkableLayers = engine::LayerMask::GetMask({"Water"});
    settings.obstacleLayers = engine::LayerMask::GetMask({"Terrain"});
    return settings;
}

engine::NavMeshBuildSettings SettingsFor(const std::map<std::string, engine::Bounds>& bodies) {
    return SettingsFor(bodies, GameData::CurrentGame());
}

bool Build(engine::Scene& map, const std::map<std::string, engine::Bounds>& bodies, Game title) {
    return engine::NavMesh::Build(map, SettingsFor(bodies, title)).built;
}

bool Build(engine::Scene& map, const std::map<std::string, engine::Bounds>& bodies) {
    return Build(map, bodies, GameData::CurrentGame());
}

}  // namespace MapNavMesh
