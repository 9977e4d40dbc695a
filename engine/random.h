// Seeded random numbers: integers in [min, max), floats in [min, max]. The same seed gives the same
// numbers on every machine (no standard distributions, whose results differ between libraries).
#pragma once

#include <cstdint>

namespace vk {

class Random {
public:
    explicit Random(uint64_t seed = 1) { set_seed(seed); }
    void set_seed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    int range(int min, int max);          // max excluded; min when the range is empty
    float range(float min, float max);    // both ends included
    float value() { return range(0.0f, 1.0f); }
    uint64_t next();

private:
    uint64_t seed_ = 1;
    uint64_t state_ = 0;
};

}  // namespace vk
