#pragma once

#include <map>
#include <string>

#include "engine/math/Bounds.h"
#include "engine/navigation/NavMesh.h"

namespace engine {
class Scene;
}

// The navigation mesh of a battle map, on which bot ships steer: the sea (layer "Water") minus the islands
// and rocks (layer "Terrain"), all of it in the area "Walkable", kept clear by the widest ship's half-width.
namespace MapNavMesh {

// For ships of these body bounds (the vehicles' templates by name): the largest half-width is the agent
// radius, the tallest body the agent height; cells of half the radius, tiles of 32 cells.
engine::NavMeshBuildSettings SettingsFor(const std::map<std::string, engine::Bounds>& bodies);
// Builds the map scene's mesh once its ships are known; false, with the failure logged, when none was built.
bool Build(engine::Scene& map, const std::map<std::string, engine::Bounds>& bodies);

}  // namespace MapNavMesh
