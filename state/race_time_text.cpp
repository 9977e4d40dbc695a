#include "state/race_time_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vk {

namespace {

constexpr double kLongestShown = 1e9;  // seconds; keeps the count of milliseconds in range

// Whole milliseconds first: a time kept as a float (a saved best) reads as the time it was, not a
// hair under it, before the tenths and seconds are cut down.
long long milliseconds_of(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0) return 0;
    return std::llround(std::min(seconds, kLongestShown) * 1000.0);
}

}  // namespace

std::string race_timer_text(double seconds) {
    const long long whole = milliseconds_of(seconds) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

long long race_tenths(double seconds) {
    return milliseconds_of(seconds) / 100;
}

std::string lap_time_text(double seconds) {
    const long long tenths = race_tenths(seconds);
    const long long whole = tenths / 10;
    char text[40];
    std::snprintf(text, sizeof text, "%lld:%02lld.%lld", whole / 60, whole % 60, tenths % 10);
    return text;
}

}  // namespace vk
