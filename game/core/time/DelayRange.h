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

    void Fields(engine::FieldVisitor& f);
};
