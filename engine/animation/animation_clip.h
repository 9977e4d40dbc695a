// AnimationClip: what one animator state plays — a length, a loop flag, events that call handlers
// at chosen times, and tracks that move, scale, turn, show or hide nodes (or drive any float) on
// curves over the clip's time.
//
// Times are seconds into the clip. An event later than the clip's end fires at the end; an event
// before 0 fires at the start.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/messages.h"

namespace vk {

class SceneNode;

// An event calls the handler of this name, with this argument, on the scripts of the animator's
// node, as send_message does.
struct ClipEvent {
    float time = 0.0f;
    std::string handler;
    MessageArg arg;
};

enum class TrackProperty {
    PositionX,  // local position, one axis
    PositionY,
    PositionZ,
    Scale,  // local scale, all three axes together
    ScaleX,
    ScaleY,
    ScaleZ,
    EulerX,  // local Euler angles in degrees, one axis; keep X within ±90 so Y and Z read back
    EulerY,
    EulerZ,
    Float,  // anything else (a colour's alpha, a fill amount): the track's setter gets the value
};

struct CurveTrack {
    std::string target;  // path below the animator's node ("a/b"); "" is the node
    TrackProperty property = TrackProperty::Scale;
    AnimationCurve curve;               // clip time → value
    std::function<void(float)> setter;  // Float tracks only
};

struct ActiveKey {
    float time = 0.0f;
    bool active = true;
};

// Shows or hides a node: the last key at or before the clip time decides; before the first key
// the node is left as it is.
struct ActiveTrack {
    std::string target;           // as in CurveTrack
    std::vector<ActiveKey> keys;  // sorted by time
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds; NaN or negative reads as 0
    bool loop = false;
    std::vector<ClipEvent>
        events;  // sorted by time; events at one time keep the order they came in
    std::vector<CurveTrack> tracks;
    std::vector<ActiveTrack> active_tracks;

    // Builders that keep the lists sorted. An event or key at a NaN time is refused (log line).
    AnimationClip& add_event(float time, std::string handler, MessageArg arg = {});
    AnimationClip& add_track(TrackProperty property, AnimationCurve curve, std::string target = "");
    AnimationClip& add_float_track(AnimationCurve curve, std::function<void(float)> setter);
    AnimationClip& add_active_key(float time, bool active, std::string target = "");

    float safe_length() const;
};

// Sets every track's property at this clip time. Missing targets and Float tracks without a setter
// are skipped.
void apply_tracks(const AnimationClip& clip, SceneNode& root, float time);

}  // namespace vk
