#include "engine/util/Random.h"

namespace engine {

float Random::value() {
    // Dividing by the largest draw includes 1 itself, as a closed range needs.
    return static_cast<float>(static_cast<double>(engine_()) / static_cast<double>(std::mt19937_64::max()));
}

bool Random::Chance(double rate) {
    if (rate >= 1) return true;
    if (!(rate > 0)) return false;
    return value() < rate;
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> pick(a, b - 1);
    return pick(engine_);
}

}  // namespace engine
