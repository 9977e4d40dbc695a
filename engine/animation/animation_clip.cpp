/*
 * Builds clips and applies their tracks to a node tree. The builders insert events and active keys
 * by time, while curve tracks stay in the order they were added. apply_tracks() samples the curves
 * first and then settles which nodes are shown. It keeps nothing between calls, so it can be given
 * any clip time, forwards or backwards; events are not fired here.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/scene_node.h"

namespace vk {

namespace {

// NaN compares false with everything, so one such entry would break the ordering that the binary
// searches below rely on.
bool refuse_nan_time(float time, const std::string& clip_name, const char* what) {
    if (!std::isnan(time)) return false;
    Log::error("animation clip '" + clip_name + "': " + what + " at time NaN refused");
    return true;
}

SceneNode* track_target(SceneNode& root, const std::string& path) {
    return path.empty() ? &root : root.find(path);
}

// Changes one component and writes the others back as they were, so separate tracks can drive
// separate axes of one node.
void set_curve_property(SceneNode& node, TrackProperty property, float value) {
    glm::vec3 position = node.local_position();
    glm::vec3 scale = node.local_scale();
    switch (property) {
        case TrackProperty::PositionX:
            position.x = value;
            break;
        case TrackProperty::PositionY:
            position.y = value;
            break;
        case TrackProperty::PositionZ:
            position.z = value;
            break;
        case TrackProperty::Scale:
            scale = glm::vec3(value);
            break;
        case TrackProperty::ScaleX:
            scale.x = value;
            break;
        case TrackProperty::ScaleY:
            scale.y = value;
            break;
        case TrackProperty::ScaleZ:
            scale.z = value;
            break;
        case TrackProperty::EulerX:
        case TrackProperty::EulerY:
        case TrackProperty::EulerZ: {
            glm::vec3 euler = node.local_euler_angles();
            // The three Euler enumerators must stay consecutive and in x, y, z order: EulerZ minus
            // EulerX is 2, which picks euler[2].
            const int axis = static_cast<int>(property) - static_cast<int>(TrackProperty::EulerX);
            euler[axis] = value;
            node.set_local_euler_angles(euler);
            return;
        }
        case TrackProperty::Float:
            return;
    }
    // Only a changed vector is written, so a position track never sets the scale, and a curve
    // holding still sets nothing.
    if (position != node.local_position()) node.set_local_position(position);
    if (scale != node.local_scale()) node.set_local_scale(scale);
}

}  // namespace

AnimationClip& AnimationClip::add_event(float time, std::string handler, MessageArg arg) {
    if (refuse_nan_time(time, name, "an event")) return *this;
    // upper_bound lands after entries of equal time, which keeps events at one time in the order
    // they were added.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const ClipEvent& e) { return t < e.time; });
    events.insert(at, ClipEvent{time, std::move(handler), std::move(arg)});
    return *this;
}

AnimationClip& AnimationClip::add_track(TrackProperty property, AnimationCurve curve,
                                        std::string target) {
    // Tracks are applied in list order, so of two on the same property and target the later one
    // wins.
    tracks.push_back(CurveTrack{std::move(target), property, std::move(curve), {}});
    return *this;
}

AnimationClip& AnimationClip::add_float_track(AnimationCurve curve,
                                              std::function<void(float)> setter) {
    tracks.push_back(CurveTrack{"", TrackProperty::Float, std::move(curve), std::move(setter)});
    return *this;
}

AnimationClip& AnimationClip::add_active_key(float time, bool active, std::string target) {
    if (refuse_nan_time(time, name, "an active key")) return *this;
    // Each target has one track here, so keys added in separate calls are merged and sorted
    // together.
    auto track = std::find_if(active_tracks.begin(), active_tracks.end(),
                              [&](const ActiveTrack& t) { return t.target == target; });
    if (track == active_tracks.end()) {
        active_tracks.push_back(ActiveTrack{std::move(target), {}});
        track = active_tracks.end() - 1;
    }
    auto at = std::upper_bound(track->keys.begin(), track->keys.end(), time,
                               [](float t, const ActiveKey& k) { return t < k.time; });
    track->keys.insert(at, ActiveKey{time, active});
    return *this;
}

// An infinite length also reads as 0, so callers can divide by any result above 0 and take
// remainders with it.
float AnimationClip::safe_length() const {
    return std::isfinite(length) && length > 0.0f ? length : 0.0f;
}

void apply_tracks(const AnimationClip& clip, SceneNode& root, float time) {
    for (const CurveTrack& track : clip.tracks) {
        const float value = track.curve.evaluate(time);
        if (track.property == TrackProperty::Float) {
            if (track.setter) track.setter(value);
            continue;
        }
        if (SceneNode* node = track_target(root, track.target))
            set_curve_property(*node, track.property, value);
    }
    for (const ActiveTrack& track : clip.active_tracks) {
        const ActiveKey* decided = nullptr;
        // With keys on at 0 and off at 0.5, time 0.4 gives on and 0.5 gives off. Of two keys at
        // one time, the one added last decides.
        for (const ActiveKey& key : track.keys) {
            if (key.time > time) break;
            decided = &key;
        }
        if (!decided) continue;
        SceneNode* node = track_target(root, track.target);
        if (node && node->active_self() != decided->active) node->set_active(decided->active);
    }
}

}  // namespace vk
