#pragma once

namespace engine::Mathf {

// Two-dimensional gradient noise in 0..1: smooth, the same for the same point on every run, and 0.5 at
// every point of the integer lattice.
float PerlinNoise(float x, float y);

}  // namespace engine::Mathf
