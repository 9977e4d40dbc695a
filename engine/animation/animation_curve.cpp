/*
 * Stores keyframes and interpolates between them. Both the constructor and the factories go
 * through add_key(), which rejects unusable keys and keeps times sorted and unique; evaluate()
 * relies on that for its binary search and its division.
 */
#include "engine/animation/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"

namespace vk {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    for (const Keyframe& key : keys)
        add_key(key);
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // From (0, 0) to (2, 1) the slope is 0.5. With equal times the second key replaces the first,
    // leaving a constant v1.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::ease_in_out(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::constant(float value) {
    return AnimationCurve({{0.0f, value, 0.0f, 0.0f}});
}

bool AnimationCurve::add_key(Keyframe key) {
    if (!std::isfinite(key.time) || !std::isfinite(key.value)) {
        Log::error("animation curve key (" + std::to_string(key.time) + ", " +
                   std::to_string(key.value) + ") refused: time and value must be numbers");
        return false;
    }
    // NaN tangents would poison every value of the segment; flat is the safe reading.
    if (std::isnan(key.in_tangent)) key.in_tangent = 0.0f;
    if (std::isnan(key.out_tangent)) key.out_tangent = 0.0f;

    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // Replacing on an equal time keeps every segment longer than zero, so evaluate() never divides
    // by a zero span.
    if (at != keys_.end() && at->time == key.time)
        *at = key;
    else
        keys_.insert(at, key);
    return true;
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // The first key after `time`; there is one before it, since time lies inside the range.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    // Tested before the arithmetic: at the left key h10 is 0, and 0 times infinity would give NaN.
    if (std::isinf(k0.out_tangent) || std::isinf(k1.in_tangent)) return k0.value;

    const float span = k1.time - k0.time;
    // The blend runs on s from 0 to 1, so tangents, given per second, are scaled by span. With
    // flat tangents from 0 to 1, s = 0.25 gives 0.15625.
    const float s = (time - k0.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * span * k0.out_tangent + h01 * k1.value +
           h11 * span * k1.in_tangent;
}

}  // namespace vk
