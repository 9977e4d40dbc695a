// Adding to a stored count. A saved value can be anything up to the int limit (an old file, a
// hand-edited one), so sums stop at the limit rather than wrap into a negative balance.
#pragma once

#include <limits>

namespace vk {

constexpr int add_saturated(int count, int amount) {
    constexpr long long kMax = std::numeric_limits<int>::max();
    constexpr long long kMin = std::numeric_limits<int>::min();
    const long long sum = static_cast<long long>(count) + amount;
    return static_cast<int>(sum > kMax ? kMax : sum < kMin ? kMin : sum);
}

}  // namespace vk
