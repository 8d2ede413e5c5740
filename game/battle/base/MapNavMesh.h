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
// "Default"). All of it in the area "Walkable". For helicopters: their flight surface (layer "FlightSurface",
// a fixed height over the ground and the sea) in "Walkable" and its rim by the walls (layer "FlightRim") in
// "LowPriorityZone". Warplanes and space ships fly without paths: their maps have no mesh.
namespace MapNavMesh {

// For vehicles of these body bounds (the vehicles' templates by name): the largest half-width is the agent
// radius, the tallest body the agent height; cells of half the radius, tiles of 32 cells. Ground vehicles
// step up a third of the tallest body and stand on slopes up to GROUND_SLOPE degrees.
inline constexpr float GROUND_SLOPE = 40;
// The flight surface is coarse and gently rolling: cells of FLIGHT_CELL metres, steps of up to FLIGHT_CLIMB
// between them and slopes up to FLIGHT_SLOPE degrees.
inline constexpr float FLIGHT_CELL = 5;
inline constexpr float FLIGHT_CLIMB = 5;
inline constexpr float FLIGHT_SLOPE = 60;
// Whether the title's maps have a mesh at all.
bool HasMesh(Game title);
engine::NavMeshBuildSettings SettingsFor(const std::map<std::string, engine::Bounds>& bodies, Game title);
// The same for the process's title.
engine::NavMeshBuildSettings SettingsFor(const std::map<std::string, engine::Bounds>& bodies);
// Builds the map scene's mesh once its vehicles are known; false, with the failure logged, when none was
// built. True with nothing built for a title without a mesh. For helicopters the flight surface's layers
// then stop meeting anything in this client's physics: the helicopters fly on it, not against it.
bool Build(engine::Scene& map, const std::map<std::string, engine::Bounds>& bodies, Game title);
bool Build(engine::Scene& map, const std::map<std::string, engine::Bounds>& bodies);

}  // namespace MapNavMesh
