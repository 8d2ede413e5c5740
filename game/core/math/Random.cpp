/*
 * Turns 32-bit engine draws into bounded integers and doubles. A given seed repeats its results
 * only if the calls come in the same order, since both methods advance the one engine.
 */
#include "game/core/math/Random.h"

namespace core {

Random::Random() : engine_(std::random_device{}()) {}

int Random::Next(int minValue, int maxValue) {
    if (maxValue <= minValue)
        return minValue;
    // Taken in 64 bits because the span may not fit an int: the full int range gives 4294967295.
    std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxValue) - minValue);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % range;
    std::uint64_t draw;
    // For a range of 10 the limit is 4294967290, so the six highest draws are thrown away and
    // tried again.
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(minValue + static_cast<std::int64_t>(draw % range));
}

double Random::NextDouble() {
    // 27 high bits and 26 low bits form a 53-bit integer, and dividing by 2^53 keeps the result
    // below 1.
    std::uint64_t high = engine_() >> 5;
    std::uint64_t low = engine_() >> 6;
    return static_cast<double>((high << 26) | low) / 9007199254740992.0;
}

}  // namespace core
