#pragma once
// Smooth 2D noise for shakes and idle wobble: Ken Perlin's improved noise on a fixed permutation, so
// the same point gives the same value everywhere.

namespace engine {

// Value in 0..1 (0.5 at every whole-number lattice point), continuous in x and y.
float PerlinNoise(float x, float y);

}  // namespace engine
