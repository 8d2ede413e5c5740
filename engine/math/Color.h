/*
 * Two color forms, float channels for arithmetic and bytes for compact storage, with explicit
 * conversions between them. Arithmetic on Color treats alpha like the other channels and doesn't
 * clamp, so results may leave 0..1 until a conversion to Color32 brings them back. Color
 * comparison has a tolerance, while Color32 comparison is exact.
 */
#pragma once

#include <cstdint>

#include "engine/math/Mathf.h"

namespace engine {

// Declared ahead because Color's converting constructor takes one by value; that constructor's
// body has to wait until Color32 is complete.
struct Color32;

struct Color {
    float r = 0.0F;
    float g = 0.0F;
    float b = 0.0F;
    float a = 0.0F;

    // Leaves all four channels at 0, which is fully transparent, whereas the three-channel form
    // below defaults to opaque.
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0F) : r(r), g(g), b(b), a(a) {}
    // Each byte over 255.
    explicit constexpr Color(Color32 c);

    static constexpr Color white() { return {1.0F, 1.0F, 1.0F, 1.0F}; }
    static constexpr Color black() { return {0.0F, 0.0F, 0.0F, 1.0F}; }
    static constexpr Color red() { return {1.0F, 0.0F, 0.0F, 1.0F}; }
    static constexpr Color green() { return {0.0F, 1.0F, 0.0F, 1.0F}; }
    static constexpr Color blue() { return {0.0F, 0.0F, 1.0F, 1.0F}; }
    // The engine's yellow is slightly warm, not pure (1, 1, 0).
    static constexpr Color yellow() { return {1.0F, 235.0F / 255.0F, 4.0F / 255.0F, 1.0F}; }
    static constexpr Color cyan() { return {0.0F, 1.0F, 1.0F, 1.0F}; }
    static constexpr Color magenta() { return {1.0F, 0.0F, 1.0F, 1.0F}; }
    static constexpr Color gray() { return {0.5F, 0.5F, 0.5F, 1.0F}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0.0F, 0.0F, 0.0F, 0.0F}; }

    // With t outside 0..1 this extrapolates: clear to red at t = 2 gives red 2 and alpha 2.
    static constexpr Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static constexpr Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
};

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
        : r(r), g(g), b(b), a(a) {}
    // Each channel clamped to 0..1, times 255, rounded to the nearest (halves to even).
    explicit Color32(Color c);

    friend constexpr bool operator==(Color32, Color32) = default;
};

constexpr Color::Color(Color32 c) : r(c.r / 255.0F), g(c.g / 255.0F), b(c.b / 255.0F), a(c.a / 255.0F) {}

constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
// Alpha is multiplied too, so tinting with an alpha of 0.5 halves the alpha of the result.
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
// Scales alpha as well: gray times 2 is (1, 1, 1, 2), not opaque white.
constexpr Color operator*(Color x, float d) {
    return {x.r * d, x.g * d, x.b * d, x.a * d};
}
constexpr Color operator*(float d, Color x) {
    return x * d;
}
constexpr Color operator/(Color x, float d) {
    return {x.r / d, x.g / d, x.b / d, x.a / d};
}
// Approximate, as for vectors: squared distance of the four channels below 1e-10.
constexpr bool operator==(Color x, Color y) {
    // A NaN in any channel makes the sum NaN and the comparison false, so such a color doesn't
    // equal even itself. Small differences can also add up: equality of x with y and y with z
    // doesn't imply that x equals z.
    Color d = x - y;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 0.00001F * 0.00001F;
}

}  // namespace engine
