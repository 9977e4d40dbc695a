/*
 * Keeps a player's best results: stars as one digit string per mode, indexed by level, and best
 * times under a key per mode and level. Readers treat a missing or damaged value as no result, and
 * writers call those readers first, so a saved result is replaced only by a better one.
 */
#include "state/level_records.h"

#include <algorithm>
#include <cmath>

#include "engine/services/pref_store.h"
#include "state/saved_keys.h"

namespace vk {

namespace {

// Levels index the string directly, so index 0 belongs to no level and the last index is 60.
constexpr size_t kStarStringLength = 61;
constexpr double kLongestTime = 24.0 * 3600.0;  // a saved time past a day is not a race time

std::string_view stars_key(int mode) {
    switch (mode) {
        case 1:
            return keys::stars_value1;
        case 2:
            return keys::stars_value2;
        case 3:
            return keys::stars_value3;
        default:
            return {};
    }
}

bool has_stars(int mode, int level) {
    return !stars_key(mode).empty() && level >= 1 && level <= kLevelsWithStars;
}

}  // namespace

int stars_for_time(double seconds, float par_three, float par_two) {
    // Without both pars there is nothing to measure against, so the full count is given; written
    // as negations, the tests catch NaN as well. With pars 60 and 80, a time of 60 earns 3, 75
    // earns 2 and 81 earns 1.
    if (!(par_three > 0.0f) || !(par_two > 0.0f)) return kMostStars;
    if (!std::isfinite(seconds)) return 1;
    if (seconds <= par_three) return 3;
    if (seconds <= par_two) return 2;
    return 1;
}

int saved_stars(const PrefStore& prefs, int mode, int level) {
    if (!has_stars(mode, level)) return 0;
    const std::string stars = prefs.get_string(stars_key(mode));
    if (static_cast<size_t>(level) >= stars.size()) return 0;
    const char digit = stars[static_cast<size_t>(level)];
    if (digit < '0' || digit > '9') return 0;
    return std::min(digit - '0', kMostStars);
}

void raise_saved_stars(PrefStore& prefs, int mode, int level, int stars) {
    if (!has_stars(mode, level)) return;
    stars = std::clamp(stars, 0, kMostStars);
    // A worse or equal replay leaves the saved digit alone.
    if (stars <= saved_stars(prefs, mode, level)) return;
    std::string saved = prefs.get_string(stars_key(mode));
    // A short or missing string is padded with zeros and keeps its earlier digits; a longer one is
    // not cut.
    if (saved.size() < kStarStringLength) saved.resize(kStarStringLength, '0');
    saved[static_cast<size_t>(level)] = static_cast<char>('0' + stars);
    prefs.set_string(stars_key(mode), saved);
}

std::string best_time_key(int mode, int level) {
    static const char* const kLists[] = {"", "normal", "ramp", "pro"};
    // The empty key tells callers to refuse; mode 2, level 7 gives "best_time_ramp_7".
    if (mode < 1 || mode > 3 || level < 1) return {};
    return std::string("best_time_") + kLists[mode] + "_" + std::to_string(level);
}

std::optional<double> saved_best_time(const PrefStore& prefs, int mode, int level) {
    const std::string key = best_time_key(mode, level);
    if (key.empty() || !prefs.has(key)) return std::nullopt;
    const double seconds = prefs.get_float(key, -1.0f);
    if (!std::isfinite(seconds) || seconds <= 0.0 || seconds > kLongestTime) return std::nullopt;
    return seconds;
}

bool record_time(PrefStore& prefs, int mode, int level, double seconds) {
    const std::string key = best_time_key(mode, level);
    if (key.empty() || !std::isfinite(seconds) || seconds <= 0.0 || seconds > kLongestTime)
        return false;
    const std::optional<double> best = saved_best_time(prefs, mode, level);
    // Equalling the best is no record. A damaged saved time reads as none, so the next valid time
    // replaces it.
    if (best && *best <= seconds) return false;
    prefs.set_float(key, static_cast<float>(seconds));
    return true;
}

std::string star_marks(int stars) {
    std::string marks;
    // With 2 stars the first two marks are filled and the rest hollow; the number of marks stays
    // the same whatever count is passed.
    for (int i = 0; i < kMostStars; ++i)
        marks += i < stars ? "\u25C6" : "\u25C7";
    return marks;
}

}  // namespace vk
