#pragma once

#include <cstdint>
#include <string_view>

#include "engine/object/fwd.h"

namespace Halvo::Constants {

// The layers the game relies on, by the names of the project's layer table; a name the table lacks
// stands for layer -1.
class Layer {
public:
    Layer() = delete;

    static constexpr const char* DEFAULT = "Default";
    static constexpr const char* PLAYER = "Player";
    static constexpr const char* FRIEND = "Friend";
    static constexpr const char* ENEMY = "Enemy";
    static constexpr const char* BONUS = "Bonus";
    static constexpr const char* TERRAIN = "Terrain";
    static constexpr const char* WATER = "Water";
    static constexpr const char* PARALLEL_WORLD = "ParallelWorld";
    static constexpr const char* TANK_BUMPER = "TankBumper";
    static constexpr const char* OUT_OF_MAP = "OutOfMap";
    static constexpr const char* IGNORE_RAYCAST = "Ignore Raycast";
    static constexpr const char* CRIT_ZONE = "CritZone";
    static constexpr const char* IGNORE_SHOOT = "IgnoreShoot";
    static constexpr const char* TRAP = "Trap";

    static bool IsEqual(int32_t layer, std::string_view layerName);
    static bool IsEqual(const engine::GameObject& gameObject, std::string_view layerName);
    // An unknown name tests bit 31, as -1 modulo 32 does.
    static bool IsLayerInMask(int32_t mask, std::string_view layerName);
};

}  // namespace Halvo::Constants
