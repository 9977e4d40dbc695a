// Animator: plays named states on its node. Each state has a clip (events and property tracks);
// transitions move between states when a trigger is set or a bool has a value, optionally only once
// the playing clip has reached its end.
//
// Timing:
//   - every_frame advances by the frame's game time, or by real time in RealTime mode (panels that
//     must move while the game is paused). Nothing happens in a frame that advances by 0: no
//     transition, no event, no track.
//   - A state starts at time 0. Each event fires once per pass, in time order, including events at
//     exactly 0 and exactly the clip's end; a looping clip fires them again every pass. A frame
//     longer than a whole loop fires the events of the pass it ends and of the pass it lands in.
//   - Transitions are looked at once per frame before the clip advances (any-state transitions
//     first, then those from the current state, each list in the order added); exit-time ones also
//     at the moment a pass ends, so a clip hands over on the frame it finishes. A transition that
//     is taken uses up its triggers; a trigger nobody uses stays set.
//   - The default state (the first one added, unless set) is entered on first activation or on the
//     first frame after states exist. Later activations carry on where the animator was, unless
//     restart_on_activate is set.
//
// An event handler may call play(), set triggers, or hide the node: the rest of that frame's work
// for the old pass is dropped.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/script.h"

namespace vk {

enum class AnimatorUpdateMode {
    GameTime,  // follows the time scale; stops while the game is paused
    RealTime,  // unscaled frame time; runs while the game is paused
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    float speed = 1.0f;  // clip seconds per animator second
};

struct AnimatorCondition {
    enum class Kind { Trigger, Bool };
    Kind kind = Kind::Trigger;
    std::string parameter;
    bool value = true;  // Bool: the value the parameter must have

    static AnimatorCondition trigger(std::string name) { return {Kind::Trigger, std::move(name)}; }
    static AnimatorCondition bool_is(std::string name, bool value) {
        return {Kind::Bool, std::move(name), value};
    }
};

struct AnimatorTransition {
    std::string from;  // a state's name, or Animator::kAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool has_exit_time = false;                 // wait for the current clip to reach its end
};

class Animator : public Script {
public:
    static constexpr std::string_view kAnyState = "Any State";

    static const HandlerTable& handler_table();
    const HandlerTable& handlers() const override { return handler_table(); }

    // --- set-up (refusals write a log line and change nothing) ---
    // Refused: an empty or taken name, a NaN or negative speed.
    bool add_state(std::string name, AnimationClip clip, float speed = 1.0f);
    bool set_default_state(std::string_view name);  // refused: no such state
    // Refused: unknown states, or no condition and no exit time (it would fire every frame).
    bool add_transition(AnimatorTransition transition);
    bool has_state(std::string_view name) const { return find_state(name) >= 0; }

    // --- parameters (any name; an unknown bool reads false) ---
    void set_trigger(std::string_view name);
    void reset_trigger(std::string_view name);
    bool is_trigger_set(std::string_view name) const;
    void set_bool(std::string_view name, bool value);
    bool get_bool(std::string_view name) const;

    // --- playback ---
    // Enters the state at time 0, even when it is the one playing. Unknown: a log line, no change.
    bool play(std::string_view state_name);
    // "" until a state has been entered.
    const std::string& current_state_name() const;
    bool is_in_state(std::string_view name) const { return current_state_name() == name; }
    float state_time() const { return time_; }  // seconds into the current pass
    // Whole passes done plus the part of this one; a finished one-shot clip reads 1.
    float normalized_time() const;
    // A non-looping clip that has reached its end and holds there.
    bool clip_finished() const { return finished_; }

    float speed() const { return speed_; }
    void set_speed(float speed);  // refused: NaN or negative

    AnimatorUpdateMode update_mode = AnimatorUpdateMode::GameTime;
    bool restart_on_activate = false;  // re-enter the default state on every later activation

    // Advances by this many seconds of the animator's own clock; every_frame calls it.
    void update(float seconds);

    void on_activate() override;
    void every_frame() override;

private:
    struct Link {
        AnimatorTransition transition;
        int from = -1;  // state index; -1 for any state
        int to = -1;
    };

    int find_state(std::string_view name) const;
    bool enter_default_state();
    void enter(int state);
    bool take_transition(bool pass_just_ended);
    bool can_take(const Link& link, bool pass_just_ended) const;
    void advance(float clip_seconds);
    bool fire_events_up_to(float time, uint64_t entry);
    void fire(const ClipEvent& event);
    std::string describe() const;

    std::vector<AnimatorState> states_;
    std::vector<Link> links_;
    int default_state_ = -1;                       // -1: the first state
    std::set<std::string, std::less<>> triggers_;  // set and not yet used by a transition
    std::map<std::string, bool, std::less<>> bools_;
    float speed_ = 1.0f;

    int current_ = -1;       // index into states_; -1 before the first entry
    float time_ = 0.0f;      // seconds into the current pass
    int passes_ = 0;         // passes of a looping clip completed since entry
    size_t next_event_ = 0;  // events of this pass before this index have fired
    bool finished_ = false;  // a non-looping clip reached its end
    uint64_t entries_ = 0;   // bumped by every state entry, so events can tell they were cut off
};

}  // namespace vk
