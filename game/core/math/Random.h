#pragma once

#include <cstdint>
#include <random>

namespace core {

// A seedable pseudo-random source with the draws the game makes.
class Random {
public:
    // Seeded from the device.
    Random();
    explicit Random(std::uint32_t seed) : engine_(seed) {}

    void Seed(std::uint32_t seed) { engine_.seed(seed); }
    // Uniform in [minValue, maxValue); minValue when the range is empty.
    int Next(int minValue, int maxValue);
    // Uniform in [0, 1).
    double NextDouble();

private:
    std::mt19937 engine_;
};

}  // namespace core
