/*
 * Evaluates a gradient by sampling its colour keys and alpha keys separately with one shared
 * search, then joining the two results.
 */
#include "engine/render/Gradient.h"

namespace engine {

namespace {

template <class Key, class Value, class Read, class Blend>
Value Sample(const std::vector<Key>& keys, float time, Value none, Read read, Blend blend) {
    if (keys.empty())
        return none;
    if (time <= keys.front().time)
        return read(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        // The first span that reaches the time wins, so of two keys sharing a time the earlier
        // gives the value exactly there and the later takes over just after.
        if (time <= b.time) {
            const float span = b.time - a.time;
            return span > 0 ? blend(read(a), read(b), (time - a.time) / span) : read(b);
        }
    }
    return read(keys.back());
}

}  // namespace

Color Gradient::Evaluate(float time) const {
    Color color = Sample(
        colorKeys, time, Color(1, 1, 1, 1), [](const GradientColorKey& key) { return key.color; },
        [](Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); });
    // Replaces the alpha blended from the colour keys, which therefore never shows.
    color.a = Sample(
        alphaKeys, time, 1.0F, [](const GradientAlphaKey& key) { return key.alpha; },
        [](float a, float b, float t) { return a + (b - a) * t; });
    return color;
}

}  // namespace engine
