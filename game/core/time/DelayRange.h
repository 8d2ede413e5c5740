#pragma once

namespace engine {
class FieldVisitor;
}

// Bounds of a delay in seconds, set in the bots' tuning assets.
struct DelayRange {
    float min = 0.0F;
    float max = 0.0F;

    float Min() const { return min; }
    float Max() const { return max; }
    // In steps of 0.1 s between the bounds cut to whole seconds; the upper one is excluded unless equal to
    // the lower, and one below the lower counts as the lower.
    float RandWithinRange() const;

    void Fields(engine::FieldVisitor& f);
};
