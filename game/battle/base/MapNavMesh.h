#pragma once

#include <map>
#include <string>

#include "engine/math/Bounds.h"
#include "engine/navigation/NavMesh.h"
#include "game/data/fwd.h"

namespace engine {
class Scene;
}

// The navigation mesh of a battle map, on which bots steer. For ships: the sea (layer "Water") minus the
// islands and rocks (layer "Terrain"), kept clear by the widest ship's half-width. For tanks and cars: the
// ground (layer "Terrain") where it is flat enough, minus the buildings and props standing on it (layer
// "Default"). All of it in the area "Walkable".
namespace MapNavMesh {

// For vehicles of these body bounds (the vehicles' templates by name): the largest half-width is the agent
// radius, the tallest body the agent height; cells of half the radius, tiles of 32 cells. Ground vehicles
// step up a third of the tallest body and stand on slopes up to GROUND_SLOPE degrees.
inline constexpr float GROUND_SLOPE = 40;
engine::NavMeshBuildSettings SettingsFor(const std::map<std::string, engine::Bounds>& bodies, Game title);
// The same for the process's title.
engine::NavMeshBuildSettings SettingsFor(const std::map<std::string, engine::Bounds>& bodies);
// Builds the map scene's mesh once its vehicles are known; false, with the failure logged, when none was
// built.
bool Build(engine::Scene& map, const std::map<std::string, engine::Bounds>& bodies, Game title);
bool Build(engine::Scene& map, const std::map<std::string, engine::Bounds>& bodies);

}  // namespace MapNavMesh
