#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/math/Vector.h"

// The stored layout of one movable battle-screen control: its id and its saved local position and scale.
// A coordinate the stored text lacked stays empty, so that applying the record keeps the control's own
// value for it rather than a zero (a zero scale would hide the control).
struct BattleInterfaceRecord {
    int32_t id = 0;
    std::array<std::optional<float>, 2> position;
    std::array<std::optional<float>, 3> scale;

    static BattleInterfaceRecord Of(int32_t id, engine::Vector2 position, engine::Vector3 scale) {
        return {id, {position.x, position.y}, {scale.x, scale.y, scale.z}};
    }
    engine::Vector2 PositionOr(engine::Vector2 fallback) const {
        return {position[0].value_or(fallback.x), position[1].value_or(fallback.y)};
    }
    engine::Vector3 ScaleOr(engine::Vector3 fallback) const {
        return {scale[0].value_or(fallback.x), scale[1].value_or(fallback.y), scale[2].value_or(fallback.z)};
    }
};
