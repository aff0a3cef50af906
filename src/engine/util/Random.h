#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's one source of randomness, seeded so that a headless run repeats exactly.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // A float in [a, b], both ends included.
    float Range(float a, float b);
    // An int in [a, b), b excluded; a when the range is empty.
    int Range(int a, int b);
    // A float in [0, 1], both ends included.
    float value();
    // True with probability `rate`. Draws only when the answer is in doubt, so a rate of
    // 0 or 1 (or beyond) leaves the rest of the sequence where it was.
    bool Chance(double rate);

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
