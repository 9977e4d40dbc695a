/*
 * Draws integers and floats from one seeded state, so the order of calls decides each result.
 */
#include "engine/random.h"

namespace vk {

void Random::set_seed(uint64_t seed) {
    seed_ = seed;
    state_ = seed;
}

// splitmix64: small, fast, and the same everywhere.
uint64_t Random::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Widened first because max - min can overflow int; for 3 to 7 the span is 4, giving 3 to 6.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(next() % span));
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    constexpr double kTop = static_cast<double>((1u << 24) - 1);
    // The top 24 bits divided by their largest value.
    const double unit = static_cast<double>(next() >> 40) / kTop;  // 0..1, both ends reachable
    return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

}  // namespace vk
