#include "game/battle/base/MapNavMesh.h"

#include <algorithm>

#include "engine/object/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/data/GameData.h"

namespace MapNavMesh {
namespace {

constexpr const char* FLIGHT_SURFACE_LAYER = "FlightSurface";
constexpr const char* FLIGHT_RIM_LAYER = "FlightRim";

bool IsHelicopterTitle(Game title) {
    return GameData::IsGame(title, static_cast<Game>(static_cast<int32_t>(Game::RotorQuarrel) |
                                                     static_cast<int32_t>(Game::HoverLance)));
}

void KeepFlightSurfaceOutOfPhysics() {
    for (const char* name : {FLIGHT_SURFACE_LAYER, FLIGHT_RIM_LAYER}) {
        const int layer = engine::LayerMask::NameToLayer(name);
        for (int other = 0; layer >= 0 && other < engine::LayerMask::LayerCount; ++other)
            engine::Physics::IgnoreLayerCollision(layer, other);
    }
}

}  // namespace

bool HasMesh(Game title) {
    return !GameData::IsGame(title, static_cast<Game>(static_cast<int32_t>(Game::Aircrafts) |
                                                      static_cast<int32_t>(Game::OrbitLynx)));
}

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
    if (IsHelicopterTitle(title)) {
        settings.cellSize = FLIGHT_CELL;
        settings.agentClimb = FLIGHT_CLIMB;
        settings.agentSlope = FLIGHT_SLOPE;
        settings.walkableLayers = engine::LayerMask::GetMask({FLIGHT_SURFACE_LAYER, FLIGHT_RIM_LAYER});
        const int rim = engine::LayerMask::NameToLayer(FLIGHT_RIM_LAYER);
        if (rim >= 0)
            settings.layerAreas = {{rim, engine::NavMesh::GetAreaFromName("LowPriorityZone")}};
        settings.obstacleLayers = 0;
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
    if (!HasMesh(title))
        return true;
    const bool built = engine::NavMesh::Build(map, SettingsFor(bodies, title)).built;
    if (IsHelicopterTitle(title))
        KeepFlightSurfaceOutOfPhysics();
    return built;
}

bool Build(engine::Scene& map, const std::map<std::string, engine::Bounds>& bodies) {
    return Build(map, bodies, GameData::CurrentGame());
}

}  // namespace MapNavMesh
