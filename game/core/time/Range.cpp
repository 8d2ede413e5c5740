/*
 * Computes points, clamped values, random picks and text from a range's two bounds. The bounds are
 * never checked or swapped, so min above max is accepted and the results follow from the plain
 * arithmetic. Random without an argument passes the game's shared generator to the overload that
 * does the work.
 */
#include "game/core/time/Range.h"

#include <cmath>

#include "engine/scene/Fields.h"
#include "game/core/text/Conversions.h"
#include "game/core/tools/MiscTools.h"
#include "game/core/text/StringFormat.h"

namespace Halvo::Range {

namespace {

float Clamp01(float t) {
    return t < 0.0F ? 0.0F : (t > 1.0F ? 1.0F : t);
}

}  // namespace

float Range::Lerp(float t) const {
    return min + (max - min) * Clamp01(t);
}

float Range::InversLerp(float t) const {
    return max + (min - max) * Clamp01(t);
}

// NaN fails both comparisons and comes back unchanged.
float Range::Clamp(float value) const {
    if (value < min)
        return min;
    if (value > max)
        return max;
    return value;
}

float Range::GetBySignNumber(float value, float defaultValue) const {
    if (value > 0.0F)
        return max;
    if (value < 0.0F)
        return min;
    return defaultValue;
}

Range Range::Abs() const {
    return {std::fabs(min), std::fabs(max)};
}

float Range::Random() const {
    return Random(MiscTools::random.live());
}

float Range::Random(core::Random& generator) const {
    // A float holds each whole number up to 2^24 exactly, so t reaches both 0 and 1 without
    // rounding.
    constexpr int steps = 1 << 24;
    const float t = static_cast<float>(generator.Next(0, steps + 1)) / static_cast<float>(steps);
    // Weighting the bounds keeps the whole float range from overflowing as max - min would.
    return min * (1.0F - t) + max * t;
}

std::string Range::ToString() const {
    return core::Format("[{0};{1}]", min, max);
}

std::pair<int, int> Range::GetIntMinMAx() const {
    return {core::TruncateToInt32(min), core::TruncateToInt32(max)};
}

void Range::Fields(engine::FieldVisitor& f) {
    f("min", min);
    f("max", max);
}

}  // namespace Halvo::Range
