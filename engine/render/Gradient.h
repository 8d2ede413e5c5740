#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Fields.h"

namespace engine {

struct GradientColorKey {
    Color color{1, 1, 1, 1};
    float time = 0;

    void Fields(FieldVisitor& f) {
        f("color", color);
        f("time", time);
    }
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;

    void Fields(FieldVisitor& f) {
        f("alpha", alpha);
        f("time", time);
    }
};

// A colour over a time of 0 to 1: the colour and the alpha blend linearly between their keys (given by
// ascending time) and hold before the first key and after the last. Without keys it is opaque white.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    Color Evaluate(float time) const;
    void Fields(FieldVisitor& f) {
        f("colorKeys", colorKeys);
        f("alphaKeys", alphaKeys);
    }
};

}  // namespace engine
