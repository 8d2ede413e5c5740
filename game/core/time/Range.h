#pragma once

#include <limits>
#include <string>
#include <utility>

namespace core {
class Random;
}
namespace engine {
class FieldVisitor;
}

namespace Halvo::Range {

// A closed interval of floats, by default the whole finite float range. Arithmetic combines two
// ranges bound by bound.
class Range {
public:
    float min = std::numeric_limits<float>::lowest();
    float max = std::numeric_limits<float>::max();

    Range() = default;
    Range(float min, float max) : min(min), max(max) {}

    float Min() const { return min; }
    float Max() const { return max; }
    // t is clamped to 0..1.
    float Lerp(float t) const;
    // From max to min, t clamped to 0..1.
    float InversLerp(float t) const;
    bool IsInRange(float value) const { return min <= value && value <= max; }
    float Diff() const { return max - min; }
    // Unclamped: 1.5 lies beyond max.
    float ByPercent(float p) const { return min + (max - min) * p; }
    float Clamp(float value) const;
    // max for a positive value, min for a negative one, the default for 0.
    float GetBySignNumber(float value, float defaultValue) const;
    // Not reordered: [-5;2] gives [5;2].
    Range Abs() const;
    // Uniform from min to max, both ends included, from the game's generator.
    float Random() const;
    float Random(core::Random& generator) const;
    // "[1;2.5]".
    std::string ToString() const;
    // Cut toward zero.
    std::pair<int, int> GetIntMinMAx() const;
    void Deconstruct(float& outMin, float& outMax) const {
        outMin = min;
        outMax = max;
    }

    friend Range operator+(const Range& a, const Range& b) { return {a.min + b.min, a.max + b.max}; }
    friend Range operator-(const Range& a, const Range& b) { return {a.min - b.min, a.max - b.max}; }
    friend Range operator*(const Range& a, const Range& b) { return {a.min * b.min, a.max * b.max}; }
    friend Range operator/(const Range& a, const Range& b) { return {a.min / b.min, a.max / b.max}; }

    void Fields(engine::FieldVisitor& f);
};

}  // namespace Halvo::Range
