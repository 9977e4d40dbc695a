// AnimationCurve: a value over time from keyframes, as panels and clips use to shape a motion.
//
// Between two keys the value follows a cubic Hermite segment built from the left key's out
// tangent and the right key's in tangent (slopes, value per second). Before the first key and
// after the last the curve holds the end value. An empty curve reads 0; one key reads its value
// everywhere. An infinite tangent makes the segment a step that holds the left key's value.
#pragma once

#include <cstddef>
#include <vector>

namespace vk {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float in_tangent = 0.0f;   // slope arriving at this key
    float out_tangent = 0.0f;  // slope leaving this key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; keys with NaN or infinite time or value are left out (with a log line).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    // Slow start and slow end: both tangents flat.
    static AnimationCurve ease_in_out(float t0, float v0, float t1, float v1);
    static AnimationCurve constant(float value);

    // Keeps the keys sorted by time; a key at a time that already has one replaces it.
    // False (and a log line) for a key with a NaN or infinite time or value.
    bool add_key(Keyframe key);
    void clear() { keys_.clear(); }

    float evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    size_t key_count() const { return keys_.size(); }
    bool empty() const { return keys_.empty(); }
    float start_time() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float end_time() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    // From the first key to the last; 0 with fewer than two keys.
    float length() const { return end_time() - start_time(); }

private:
    std::vector<Keyframe> keys_;  // sorted by time, no two at the same time
};

}  // namespace vk
