#pragma once
// The game's pseudo-random generator: xoshiro128** over 32-bit words. Small, fast, and the same
// seed gives the same sequence on every machine and compiler, which keeps headless runs replayable.
#include <cstdint>

namespace engine {

class Random {
public:
    Random() { InitState(1); }
    explicit Random(std::uint32_t seed) { InitState(seed); }

    // Restarts the sequence; every seed (0 included) gives a well-mixed state.
    void InitState(std::uint32_t seed);

    // Uniform whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float between min and max, both ends reachable; the ends may come in either order.
    float Range(float min, float max);
    // Uniform float in [0, 1], both ends reachable.
    float Value();
    // The raw 32-bit draw under the others.
    std::uint32_t NextUInt();

private:
    std::uint32_t s_[4];
};

}  // namespace engine
