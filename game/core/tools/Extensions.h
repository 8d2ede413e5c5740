#pragma once

#include <cstdint>

class Extensions {
public:
    // Both ends included; NaN is never in range.
    static bool IsInRange(float target, float min, float max) { return min <= target && target <= max; }
    static bool IsInRange(std::int32_t target, std::int32_t min, std::int32_t max) {
        return min <= target && target <= max;
    }
    // Layer numbers count modulo 32.
    static bool IsLayerInMask(std::int32_t layer, std::int32_t mask) {
        return (static_cast<std::uint32_t>(mask) >> (static_cast<std::uint32_t>(layer) & 31U) & 1U) != 0;
    }
};
