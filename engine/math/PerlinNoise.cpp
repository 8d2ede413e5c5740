/*
 * Computes smooth two-dimensional noise by gradients on an integer lattice. A point is split into
 * its cell and its offset within it; each of the four corners hashes to a gradient, whose dot
 * product with the offset from that corner is blended along x, then along y. The result depends
 * only on the coordinates and a constant table, so no seeding or set-up is needed.
 */
#include "engine/math/PerlinNoise.h"

#include <array>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine::Mathf {
namespace {

// The reference permutation of the improved noise; lookups wrap to its 256 entries.
constexpr std::array<unsigned char, 256> kPermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Wrapping x here lets the caller pass cx + 1 = 256, which becomes 0 and joins the last cell to
// the first. Looking x up before adding y keeps the hash from depending on x + y alone.
int Hash(int x, int y) {
    return kPermutation[(kPermutation[x & 255] + y) & 255];
}

// Runs from 0 at 0 through 0.5 at 0.5 to 1 at 1. Its slope and curvature are zero at both ends, so
// neighbouring cells meet without a crease.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0F - 15.0F) + 10.0F);
}

// The dot product of the corner's gradient (one of eight directions) with the offset from that corner.
float Gradient(int hash, float x, float y) {
    // The low three bits choose among four diagonals and four axis directions. At the corner
    // itself the offset is zero, and so is every case.
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

float PerlinNoise(float x, float y) {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    // The lattice repeats every 256 cells; wrapping the cell keeps far coordinates exact.
    const int cx = static_cast<int>(std::fmod(fx, 256.0F) + 256.0F) & 255;
    // fmod keeps the sign of its first argument, so 256 is added before the mask: -3 becomes 253,
    // while 5 becomes 261 and is masked back to 5.
    const int cy = static_cast<int>(std::fmod(fy, 256.0F) + 256.0F) & 255;
    // Measured from the floor, so the offset runs from 0 to 1 for negative coordinates too: -2.25
    // lies 0.75 into the cell at -3.
    const float dx = x - fx;
    const float dy = y - fy;
    const float u = Fade(dx);
    const float v = Fade(dy);
    const float bottom =
        LerpUnclamped(Gradient(Hash(cx, cy), dx, dy), Gradient(Hash(cx + 1, cy), dx - 1.0F, dy), u);
    // Corners to the right or above see the point at an offset smaller by one.
    const float top = LerpUnclamped(Gradient(Hash(cx, cy + 1), dx, dy - 1.0F),
                                    Gradient(Hash(cx + 1, cy + 1), dx - 1.0F, dy - 1.0F), u);
    // The blend is centred on zero, so 0.4 becomes 0.7 and a lattice point, where it is 0, becomes
    // 0.5. Clamp01 holds the result to the promised range.
    return Clamp01(LerpUnclamped(bottom, top, v) * 0.5F + 0.5F);
}

}  // namespace engine::Mathf
